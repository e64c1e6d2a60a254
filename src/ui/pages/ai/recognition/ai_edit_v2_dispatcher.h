#pragma once
// The working object of the second-generation recognition entry page: the request record (the
// trading partner and the stock-in or return flag), the tab titles and free badges, and the two
// roads from a picture or an order text to the recognised goods.
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include <QObject>
#include <map>

class AIEditV2Dispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr double kPollSeconds = 0.1;
    static constexpr double kOverlaySeconds = 60;

    explicit AIEditV2Dispatcher(AIBillPorts ports, QObject *parent = nullptr);
    // The ports it was made with (the page's own steps use them too).
    const AIBillPorts &ports() const { return _ports; }

    AIRecognitionEditV2Send request;
    std::map<int, QString> tabTitles;
    bool pictureFree = true;
    bool textFree = true;

    // The page argument, when it is the request record.
    void setArguments(const SendArguments &arguments);
    // The page's opening: the argument, the badges, the default customer and a fresh speech token.
    void open(const SendArguments &arguments);
    void initFree();
    void loadInitialCompany();
    void pickImage();
    void _queryRecognitionCommonPic(const QString &file);
    void queryRecognitionText(const QString &text);
    void _queryText2product(AIProductCommon record);
    void _queryTaskStatus(std::function<void(const Json &list)> callback, int64_t taskId, double percent = 0);

    // The bar title of a tab: whether the free badge follows, and the text.
    bool titleHasBadge(int tab) const;
    QString titleText(int tab) const;

signals:
    void companyChanged();

private:
    const AIBillPorts _ports;
    static void _openProductList(const AIBillPorts &ports, const Json &list);
};
