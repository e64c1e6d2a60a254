#pragma once
// "/ai_recognition_result": the table read from a bill picture (goods, quantity, unit); a tap on
// a cell opens the row editor, "下一步" matches the rows to the merchant's goods.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

class AIResultDispatcher;
struct AIBillPorts;
class QVBoxLayout;

class AIRecognitionResultPage : public BaseStateful {
    Q_OBJECT
public:
    AIRecognitionResultPage(const AIBillPorts &ports, const SendArguments &arguments, QWidget *parent = nullptr);

    AIResultDispatcher *dispatcher() const { return _dispatcher; }
    // A tap on a cell of the row at index.
    void touchRow(int index, TouchRowWhere where);

private:
    void rebuildRows();

    AIResultDispatcher *_dispatcher;
    QVBoxLayout *_rows = nullptr;
};
