#pragma once
// The matched goods of the first generation ("确认商品"): the page's own copies of the lines, the
// matched count taken once at the start, and the replacement of a line by similar goods (the
// replace page) or by another attribute set of its goods (the attribute chooser).
#include "api_center/model/ai/ai_product_model.h"
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

#include <QList>
#include <QObject>

class AIProductListDispatcher : public QObject {
    Q_OBJECT
public:
    AIProductListDispatcher(AIBillPorts ports, AIRecognitionV1Ports pickers, QObject *parent = nullptr);

    QList<AIProductModel> rows;
    int matchedCount = 0;

    void setArguments(const SendArguments &arguments);
    // "点击更换" of the row at index.
    void replace(int index);

    // The bottom lines: "识别成功：N" and "共N个商品".
    QString matchedText() const;
    QString totalText() const;

    // The texts a cell shows.
    static QString keywordText(const AIProductModel &row); // "" when the line has no keyword
    static QStringList specTags(const AIProductModel &row);
    static QString qtyText(const AIProductModel &row);
    static QString replaceText(const AIProductModel &row); // "" when nothing can be replaced
    static QStringList pictures(const AIProductModel &row);

signals:
    void rowsChanged();

private:
    const AIBillPorts _ports;
    const AIRecognitionV1Ports _pickers;
    void _replaceProduct(int index);
    void _chooseSpec(int index);
    // Each line carries a serial of its own, so a late answer finds its line even after others moved.
    QList<int> _serials;
    int _nextSerial = 1;
    int _indexOf(int serial) const { return int(_serials.indexOf(serial)); }
};
