#pragma once
// "/ai_product_list" ("确认商品"): the goods matched to the recognised lines of the first
// generation, one AIProductCell each, with the counts and "确定" below.
#include "api_center/model/ai/ai_product_model.h"
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"

#include <functional>

class AIProductListDispatcher;
struct AIBillPorts;
struct AIRecognitionV1Ports;
class QLabel;
class QVBoxLayout;

// One matched line: the keyword, the pictures, the goods or the notice, and the replace line.
class AIProductCell : public QWidget {
    Q_OBJECT
public:
    AIProductCell(const AIProductModel &row, std::function<void()> replace, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

class AIProductListPage : public BaseStateful {
    Q_OBJECT
public:
    AIProductListPage(const AIBillPorts &ports, const AIRecognitionV1Ports &pickers, const SendArguments &arguments,
                      QWidget *parent = nullptr);

    AIProductListDispatcher *dispatcher() const { return _dispatcher; }
    QList<AIProductCell *> cells() const;

private:
    void rebuildRows();

    AIProductListDispatcher *_dispatcher;
    QVBoxLayout *_rows = nullptr;
};
