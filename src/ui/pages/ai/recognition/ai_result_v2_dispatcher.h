#pragma once
// The picture's recognised table of the second generation: which columns hold the goods name,
// unit, quantity, price and amount, the rows as the user corrects them (written back into the
// recognition result), and "下一步", which has the corrected result matched to goods.
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include <QObject>
#include <map>

class AIResultV2Dispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr double kPollSeconds = 0.25;

    explicit AIResultV2Dispatcher(AIBillPorts ports, QObject *parent = nullptr);
    // The ports it was made with (the page's own steps use them too).
    const AIBillPorts &ports() const { return _ports; }

    AIProductCommon productCommon;
    std::map<QString, int> columns; // "name", "unit", "qty", "price", "amount"
    QList<AIProductFormModel> rows;
    bool keepRecognisedCompany = false;
    FromWhere where = FromWhere::none;

    // The page's opening: the argument, its company, then initData.
    void _initConstant(const SendArguments &arguments);
    void initData();
    void updateCommonProduct(int index, const AIProductFormModel &row);
    // A typed cell: sets the row's field of that kind and writes the row back.
    void editCell(int index, TouchRowWhere where, const QString &text);
    bool isNoContainsPrice() const;
    bool isNoContainsAmount() const;
    bool needUpdatePrc() const;
    bool hasBody() const { return !productCommon.body.isEmpty(); }

    // "下一步" (debounced).
    void next();
    void _queryText2product();
    void _queryTaskStatus(std::function<void(const Json &list)> callback, int64_t taskId, double percent = 0);

private:
    // What the goods list is opened with besides the lines.
    struct ListSend {
        Company company;
        bool needUpdatePrc = true;
        QString trust_column;
        FromWhere where = FromWhere::none;
    };
    const AIBillPorts _ports;
    ListSend _listSend() const;
    static void _openProductList(const AIBillPorts &ports, const ListSend &with, const Json &list);
};
