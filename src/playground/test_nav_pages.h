#pragma once
// Playground pages of the router: a split page with a nested navigator on its right, the
// golden-section half screen with its three views, and five router pages on the main navigator.
#include "playground/test_logic.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"
#include "ui/base/rx.h"

#include <functional>
#include <optional>

class Navigator;

class TestCPage : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    explicit TestCPage(std::optional<double> screenWidth = std::nullopt, QWidget *parent = nullptr);
    QWidget *leftBox() const { return _left; }
    Navigator *nested() const { return _nested; }

private:
    QWidget *_left = nullptr;
    Navigator *_nested = nullptr;
};

// The pages of the nested navigator of TestCPage.
class TestNest1Page : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    explicit TestNest1Page(const SendArguments &arguments, QWidget *parent = nullptr);
};

class TestNest2Page : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    explicit TestNest2Page(const SendArguments &arguments, QWidget *parent = nullptr);
};

class TestNest3Page : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    explicit TestNest3Page(const SendArguments &arguments, QWidget *parent = nullptr);
};

// The views of the golden-section half screen; each keeps the arguments it was opened with.
class TestNestViewBase : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    TestNestViewBase(const SendArguments &arguments, const QString &title, std::function<void()> back,
                     QWidget *parent = nullptr);
    const SendArguments &arguments() const { return _arguments; }
    // The bar code of the goods payload ("" when the payload is no goods record).
    QString barCode() const;

protected:
    QWidget *addButton(const QString &text, std::function<void()> onTap);

private:
    SendArguments _arguments;
    class QVBoxLayout *_column = nullptr;
};

class TestNest1View : public TestNestViewBase {
    Q_OBJECT
public:
    explicit TestNest1View(const SendArguments &arguments, QWidget *parent = nullptr);
    // Opens the half screen with the first view; done runs when it has closed.
    static void show(const SendArguments &arguments, std::function<void()> done = {});
};

class TestNest2View : public TestNestViewBase {
    Q_OBJECT
public:
    explicit TestNest2View(const SendArguments &arguments, QWidget *parent = nullptr);
};

class TestNest3View : public TestNestViewBase {
    Q_OBJECT
public:
    explicit TestNest3View(const SendArguments &arguments, QWidget *parent = nullptr);
};

// ---- router pages ----

class TestRouter1Page : public BaseStateless<TestRouter1Logic> {
    Q_OBJECT
public:
    explicit TestRouter1Page(QWidget *parent = nullptr);
    QString areaText() const;

private:
    class TestTextSlot *_area = nullptr;
};

class TestRouter2Page : public BaseStateless<TestRouter2Logic> {
    Q_OBJECT
public:
    explicit TestRouter2Page(const SendArguments &arguments, QWidget *parent = nullptr);
};

class TestRouter3Page : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    explicit TestRouter3Page(QWidget *parent = nullptr);
};

class TestRouter4Page : public BaseStateful {
    Q_OBJECT
public:
    explicit TestRouter4Page(const SendArguments &arguments, QWidget *parent = nullptr);
    TestRouter4Logic *logic() const { return _logic; }

private:
    TestRouter4Logic *_logic = nullptr;
};

class TestRouter5Page : public BaseStateful {
    Q_OBJECT
public:
    explicit TestRouter5Page(QWidget *parent = nullptr);
    // Pops down to "/test_router1" when it is on the main navigator, else pops once.
    static void backToRouter1();
};
