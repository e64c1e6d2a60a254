#pragma once
// Small views of the bill pages: the add-goods bar of a bill editor and the trade-type side panel.
#include "ui/component/bar/model/filter_model.h"

#include <QList>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A white bar of two halves: "选择商品" on the left, "扫码添加" on the right; repeated taps within a
// second are dropped.
class ChooseProductEntryCell : public QWidget {
    Q_OBJECT
public:
    ChooseProductEntryCell(std::function<void()> onChoose, std::function<void()> onScan, QWidget *parent = nullptr);
    QWidget *chooseHalf() const { return _choose; }
    QWidget *scanHalf() const { return _scan; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> _onChoose;
    std::function<void()> _onScan;
    QWidget *_choose = nullptr;
    QWidget *_scan = nullptr;
};

// The right-hand panel "选择交易类型".
class ChooseTradeTypeView : public QWidget {
    Q_OBJECT
public:
    using Chosen = std::function<void(const OperationItem &)>;
    explicit ChooseTradeTypeView(Chosen onChosen, QWidget *parent = nullptr);

    static QList<OperationItem> tradeTypes();
    // Shows the panel; closed runs when it has closed.
    static void showTradeTypeMenu(Chosen onChosen, std::function<void()> closed = {});
    void choose(int row);

private:
    Chosen _onChosen;
};

// The desktop bill editor's body: a row in a new content widget whose first part is the white
// editor column (the widget named name), for the page to fill and to add its side part to.
struct HDBillEditBody {
    QWidget *content = nullptr;
    QHBoxLayout *row = nullptr;
    QWidget *left = nullptr;
    QVBoxLayout *col = nullptr;
};
HDBillEditBody hdBillEditBody(const QString &name);
