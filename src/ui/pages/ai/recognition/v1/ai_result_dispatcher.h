#pragma once
// The recognised table of a bill picture (goods, quantity, unit) as the user corrects it, and
// the matching of the corrected rows to the merchant's goods.
#include "api_center/model/other/task_records.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include <QList>
#include <QObject>

class AIResultDispatcher : public QObject {
    Q_OBJECT
public:
    explicit AIResultDispatcher(AIBillPorts ports, QObject *parent = nullptr);

    FromWhere where = FromWhere::none;
    QList<AIPictureModel> rows;

    void setArguments(const SendArguments &arguments);
    // A confirmed edit takes the row's place; an index outside the table changes nothing.
    void replaceRow(int index, const AIPictureModel &row);
    // "下一步": the current rows to the cloud, the matched goods to the goods list.
    void next();

    // The quantity as the table and the row editor show it: the quantity decimals, no trailing
    // zeros, no grouping.
    static QString qtyText(double qty);

signals:
    void rowsChanged();

private:
    const AIBillPorts _ports;
};
