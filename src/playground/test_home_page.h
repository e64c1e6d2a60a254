#pragma once
// The playground's root: one button per entry, in a wrap whose buttons can be dragged (a drop
// changes nothing, so the buttons keep the order of the entries).
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ICustomButton;

class TestButtonCfg {
public:
    QString title;
    SendArguments args;
    QString message;
    QString tag;

    Json toJson() const;
};

// Lays its items out left to right, at most maxPerRow to a row; an item dragged with the mouse
// follows it and its drop reports (from, to) to onReorder, then the items stand as onReorder left them.
class TestReorderWrap : public QWidget {
    Q_OBJECT
public:
    TestReorderWrap(double itemWidth, int spacing, int runSpacing, int maxPerRow, QWidget *parent = nullptr);

    void addItem(QWidget *item);
    const QList<QWidget *> &items() const { return _items; }
    // Moves an item from one place to another (what a drop handler may call).
    void moveItem(int from, int to);
    std::function<void(int from, int to)> onReorder;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    int perRow(int width) const;
    QRect slot(int index, int width) const;
    int slotAt(QPoint p) const;
    void place();

    double _itemWidth;
    int _spacing;
    int _runSpacing;
    int _maxPerRow;
    QList<QWidget *> _items;
    QPointer<QWidget> _pressed;
    QPoint _pressAt;
    QPoint _grabOffset;
    bool _dragging = false;
};

class TestHomePage : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    explicit TestHomePage(std::optional<double> screenWidth = std::nullopt, QWidget *parent = nullptr);

    // Made afresh on every build, in table order.
    static QList<TestButtonCfg> entries();
    static double buttonWidth(double screenWidth);
    // What a tap on an entry does.
    static void open(const TestButtonCfg &cfg);

    TestReorderWrap *wrap() const { return _wrap; }
    QList<ICustomButton *> buttons() const;

private:
    TestReorderWrap *_wrap = nullptr;
};
