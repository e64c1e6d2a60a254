/*
 * Declares small widgets for trying out state and callback wiring, with accessors through which
 * other code can look at the texts, buttons and selection they hold. TestEPage and TestChildView
 * are the coupled pair: the child takes a shared controller and a callback when it is constructed,
 * while TestEPage keeps a controller of the same type next to its own strings. The bar-only pages
 * differ just in the name and title they hand to their common base.
 */
#pragma once
// Playground pages of state, bars and callbacks: a counter shown by two kinds of area, a page
// and its child view calling each other, the bar variants, and three bare pages.
#include "playground/test_logic.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"
#include "ui/base/rx.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

// Forward declarations are enough because this header uses these types only through pointers; a
// source that calls into them needs their full definitions.
class ICustomButton;
class ITabController;
class TestTextSlot;

class TestDPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestDPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);
    TestLogic *logic() const { return _logic; }
    // The two areas: the reactive one, then the builder bound to the id "count".
    TestTextSlot *countText(int area) const { return _texts[area]; }
    QColor boxColor(int area) const;

private:
    void buildArea(int area);
    TestLogic *_logic = nullptr;
    // Both arrays are indexed by area, so the valid values are 0 and 1, and countText does no
    // range check. The entries start as null.
    TestTextSlot *_texts[2] = {nullptr, nullptr};
    QWidget *_boxes[2] = {nullptr, nullptr};
};

class TestChildView : public BaseStateful {
    Q_OBJECT
public:
    TestChildView(const QString &text, std::shared_ptr<TestChildController> controller,
                  std::function<void(const QString &)> childCallFather2, QWidget *parent = nullptr);
    QString shownText() const { return _shown; }
    ICustomButton *tapButton() const { return _button; }

private:
    void rebuildText();
    // Shared ownership: the controller stays alive while this view holds it, even if another
    // holder lets go first.
    std::shared_ptr<TestChildController> _controller;
    // Held by value, so the callable lives as long as the view; anything it captures by reference
    // must last as long as it can still be called.
    std::function<void(const QString &)> _second;
    QString _shown;
    TestTextSlot *_text = nullptr;
    ICustomButton *_button = nullptr;
};

class TestEPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestEPage(QWidget *parent = nullptr);
    QString father1() const { return _father1; }
    QString father2() const { return _father2; }
    TestChildView *child() const { return _child; }
    ICustomButton *tapButton() const { return _button; }
    const std::shared_ptr<TestChildController> &childController() const { return _controller; }

private:
    void rebuildText();
    // Made by the member initialiser, so the controller already exists when the constructor body
    // runs.
    std::shared_ptr<TestChildController> _controller = std::make_shared<TestChildController>();
    QString _childText = QStringLiteral("child");
    QString _father1 = QStringLiteral("father1");
    QString _father2 = QStringLiteral("father2");
    TestTextSlot *_text = nullptr;
    TestChildView *_child = nullptr;
    ICustomButton *_button = nullptr;
};

class TestAPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestAPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);
    static QString tabText(int index);
    int currentTab() const { return _tab; }
    QString shownText() const;
    // The bottom tab items, in order.
    QList<ICustomButton *> tabButtons() const { return _tabs; }

private:
    void select(int index);
    int _tab = 0;
    TestTextSlot *_content = nullptr;
    QList<ICustomButton *> _tabs;
};

class TestFPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestFPage(QWidget *parent = nullptr);
    ITabController *tabController() const { return _tabs; }

private:
    ITabController *_tabs = nullptr;
};

// A page that only carries a navigation bar whose back pops the main navigator.
class TestBarOnlyPage : public BaseStateful {
    Q_OBJECT
public:
    TestBarOnlyPage(const QString &name, const QString &title, QWidget *parent = nullptr);
};

class TestMPage : public TestBarOnlyPage {
    Q_OBJECT
public:
    explicit TestMPage(QWidget *parent = nullptr) : TestBarOnlyPage(QStringLiteral("TestMPage"), QStringLiteral("MM Page"), parent) {}
};

class TestNPage : public TestBarOnlyPage {
    Q_OBJECT
public:
    explicit TestNPage(QWidget *parent = nullptr) : TestBarOnlyPage(QStringLiteral("TestNPage"), QStringLiteral("NN Page"), parent) {}
};

class TestOPage : public TestBarOnlyPage {
    Q_OBJECT
public:
    explicit TestOPage(QWidget *parent = nullptr) : TestBarOnlyPage(QStringLiteral("TestOPage"), QStringLiteral("OO Page"), parent) {}
};
