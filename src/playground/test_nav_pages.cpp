/*
 * Builds the playground's navigation pages: a split page with its own nested navigator, a
 * half-screen sheet with views pushed inside it, and a chain of routed pages. Buttons pass a route
 * and its arguments to the router, and the navigator id given with a jump or a pop decides which
 * stack changes. The router pages also keep state in controllers registered with DI, which can be
 * found from other pages. Router 3 uses this to write a returned remark into Router 1's
 * controller, whose change signal updates the text shown there. Shared helpers give the pages the
 * same column layout and button rows.
 */
#include "playground/test_nav_pages.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "playground/test_playground.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Compact one-line JSON, suited to a log line.
QString navJsonText(const Json &j) { return QString::fromStdString(j.dump()); }

// The arguments of the router's current route (the main navigator's top).
QString navCurrentRouteArguments()
{
    const std::optional<SendArguments> a = IRouter::topSendArguments();
    return a ? navJsonText(a->toJson()) : QStringLiteral("null");
}

// WA_StyledBackground is needed because a plain QWidget subclass does not paint a style sheet
// background by itself. The rule names the page's class so that it does not spread to child
// widgets of other classes. HexArgb keeps the alpha of the colour. The column has no spacing of
// its own, so the gaps are exactly those the callers add.
QVBoxLayout *navColumn(QWidget *page, const QString &name, const QColor &background)
{
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    // When this is called from a base class constructor, metaObject() does not yet know the
    // derived class. The rule still applies later, since a Qt type selector also matches
    // subclasses.
    page->setStyleSheet(QStringLiteral("%1 { background: %2; }").arg(QString::fromLatin1(page->metaObject()->className()), background.name(QColor::HexArgb)));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    return col;
}

// A column of buttons, each after a gap, left-aligned.
void navAddButton(QVBoxLayout *col, QWidget *button, int gap, int side = 0)
{
    // The gap comes before the button, so the first button also stands clear of the bar above it.
    col->addSpacing(gap);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(side, 0, side, 0);
    // The alignment keeps the button at its own width; without it the row would stretch it across
    // the page.
    row->addWidget(button, 0, Qt::AlignLeft);
    col->addLayout(row);
}

// Looks at the main navigator only, and answers false when that navigator does not exist.
bool navHasRoute(const QString &name)
{
    Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
    return nav && nav->routeNames().contains(name);
}

const QColor kNavGreenAccent(0x69, 0xF0, 0xAE);
const QColor kNavPurpleAccent(0x7C, 0x4D, 0xFF);

} // namespace

// ---- split page and nested routes ----

TestCPage::TestCPage(std::optional<double> screenWidth, QWidget *parent) : BaseStateless<BaseController>(QString(), parent)
{
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestCPage"), IColors::c_background());
    col->addWidget(navigationBar({.titleText = QStringLiteral("C Page")}));
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    _left = new QWidget(this);
    _left->setObjectName(QStringLiteral("testCLeft"));
    _left->setAttribute(Qt::WA_StyledBackground);
    _left->setStyleSheet(QStringLiteral("#testCLeft { background: %1; }").arg(kNavGreenAccent.name()));
    // The smaller part of the golden section: at a screen width of 1000 the left side gets 382 and
    // the navigator the remaining 618. The cast drops the fraction, so 1366 gives 521. The width
    // stays fixed afterwards and a resize changes only the right side.
    _left->setFixedWidth(int(playground::screenWidth(screenWidth) * 0.382));
    row->addWidget(_left);
    // The key of number 99 outlives the page and is reused by the next one.
    _nested = new Navigator(NestNavigator::setNestNavigator(NestNavID::test), &IBuildPage::getOnGenerateRoute, this);
    _nested->setObjectName(QStringLiteral("testNestNavigator"));
    row->addWidget(_nested, 1);
    col->addLayout(row, 1);
    QString error;
    // A failed start is only logged: the page stays open with its bar and left side, and no first
    // nested route.
    if (!_nested->start(QStringLiteral("/test_nest1"), &error))
        MineLogUtil::log(QStringLiteral("TestCPage: ") + error);
}

TestNest1Page::TestNest1Page(const SendArguments &, QWidget *parent) : BaseStateless<BaseController>(QString(), parent)
{
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestNest1Page"), IColors::c_white());
    col->addWidget(navigationBar({.titleText = QStringLiteral("嵌套路由1")}));
    // The jump names NestNavID::test, so the new page opens in the right half of the split page
    // and the left half stays in view.
    navAddButton(col, playground::button(QStringLiteral("嵌套路由2"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_nest2"), ITransition::push, FromWhere::none,
                                              QStringLiteral("2222"), QStringLiteral("2222")),
                                NestNavID::test);
    }), 10);
    col->addStretch(1);
}

TestNest2Page::TestNest2Page(const SendArguments &arguments, QWidget *parent) : BaseStateless<BaseController>(QString(), parent)
{
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestNest2Page"), IColors::c_white());
    // The back action names the nested navigator, so it returns to the previous page in the right
    // half and leaves the split page itself open.
    col->addWidget(navigationBar({.leadCallback = [](const QString &) { IRouter::pop(std::nullopt, NestNavID::test); },
                                  .titleText = QStringLiteral("嵌套路由2")}));
    navAddButton(col, playground::button(QStringLiteral("嵌套路由3"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_nest3"), ITransition::push, FromWhere::none,
                                              QStringLiteral("3333"), QStringLiteral("3333")),
                                NestNavID::test);
    }), 10);
    col->addStretch(1);
    // The two log lines may differ: the first shows the arguments of the main navigator's top
    // route, the second those this nested page was given.
    MineLogUtil::log(QStringLiteral("args args args nest 00: ") + navCurrentRouteArguments());
    MineLogUtil::log(QStringLiteral("args args args nest 22: ") + navJsonText(arguments.toJson()));
}

TestNest3Page::TestNest3Page(const SendArguments &, QWidget *parent) : BaseStateless<BaseController>(QString(), parent)
{
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestNest3Page"), IColors::c_white());
    col->addWidget(navigationBar({.titleText = QStringLiteral("嵌套路由3")}));
    col->addStretch(1);
    MineLogUtil::log(QStringLiteral("args args args nest 33: ") + navCurrentRouteArguments());
}

// ---- golden-section half screen ----

TestNestViewBase::TestNestViewBase(const SendArguments &arguments, const QString &title, std::function<void()> back,
                                   QWidget *parent)
    : BaseStateless<BaseController>(QString(), parent), _arguments(arguments)
{
    // A shared object name for the time being; the three derived views replace it with their own
    // in their constructors.
    _column = navColumn(this, QStringLiteral("TestNestView"), IColors::c_white());
    // The callback is called without a check, so each derived view must pass a back function that
    // is not empty. They differ in it: the first view pops without naming a navigator, the other
    // two pop inside the sheet.
    _column->addWidget(navigationBar({.leadCallback = [back](const QString &) { back(); }, .titleText = title}));
    MineLogUtil::log(QStringLiteral("detail detail detail: ") + barCode());
}

// Gives an empty string when the arguments carry no TestProductSend. It reads _arguments, which
// the constructor sets before its body runs, so the log line there can already call this.
QString TestNestViewBase::barCode() const
{
    const auto *p = _arguments.paramsAs<TestProductSend>();
    return p ? p->product.base.bar_code : QString();
}

// Appends to the end of the column, so a derived view must add its stretch after its last button;
// a button added later would land below the stretch, at the bottom.
QWidget *TestNestViewBase::addButton(const QString &text, std::function<void()> onTap)
{
    ICustomButton *b = playground::button(text, std::move(onTap));
    navAddButton(_column, b, 20);
    return b;
}

TestNest1View::TestNest1View(const SendArguments &arguments, QWidget *parent)
    : TestNestViewBase(arguments, QStringLiteral("商品详情"), [] { IRouter::pop(); }, parent)
{
    setObjectName(QStringLiteral("TestNest1View"));
    // Opens the editing view in the sheet's own navigator with a new sample product, so the bar
    // code logged there differs from this view's.
    addButton(QStringLiteral("编辑商品"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_nest2_v"), ITransition::push, FromWhere::none, QString(),
                                              QString(), playground::sampleProductParams(QStringLiteral("88888888888888"))),
                                NestNavID::goldenDivide);
    });
    // The cast holds because navColumn() installed a QVBoxLayout on this widget. The stretch takes
    // the spare height and keeps the buttons at the top.
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

// Opens the sheet with the given arguments, whose router key selects the first view. The callback
// is handed on as onClosed and may be left out, as the home page does.
void TestNest1View::show(const SendArguments &arguments, std::function<void()> done)
{
    HalfScreenAlertArgs args;
    // Black at 26 percent opacity: 0.26 * 255 is 66.3, rounded to an alpha of 66.
    args.barrierColor = QColor(0, 0, 0, qRound(0.26 * 255));
    args.onClosed = std::move(done);
    iShowHalfScreenCommonAlert(arguments, args);
}

// One level into the sheet: going back pops the goldenDivide navigator and so returns to the first
// view instead of leaving the sheet.
TestNest2View::TestNest2View(const SendArguments &arguments, QWidget *parent)
    : TestNestViewBase(arguments, QStringLiteral("商品编辑"), [] { IRouter::pop(std::nullopt, NestNavID::goldenDivide); }, parent)
{
    setObjectName(QStringLiteral("TestNest2View"));
    addButton(QStringLiteral("跳转嵌入导航3"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_nest3_v"), ITransition::push, FromWhere::none, QString(),
                                              QString(), playground::sampleProductParams(QStringLiteral("99999999999999"))),
                                NestNavID::goldenDivide);
    });
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

TestNest3View::TestNest3View(const SendArguments &arguments, QWidget *parent)
    : TestNestViewBase(arguments, QStringLiteral("嵌入导航3"), [] { IRouter::pop(std::nullopt, NestNavID::goldenDivide); }, parent)
{
    setObjectName(QStringLiteral("TestNest3View"));
    // The two buttons show the two scopes of a pop: this one removes a single view from the
    // sheet's navigator, while the next names no navigator and is meant to close the sheet with
    // all its views.
    addButton(QStringLiteral("返回上一个导航"), [] { IRouter::pop(std::nullopt, NestNavID::goldenDivide); });
    addButton(QStringLiteral("完全关闭嵌入的子导航"), [] { IRouter::pop(); });
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

// ---- router pages ----

TestRouter1Page::TestRouter1Page(QWidget *parent) : BaseStateless<TestRouter1Logic>(QString(), parent)
{
    // Registers the controller only when there is none, so an existing one keeps its last remark
    // and the page shows it again when reopened. This must come before the first use of
    // controller() below.
    if (!DI::isRegistered<TestRouter1Logic>())
        DI::put<TestRouter1Logic>();
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestRouter1Page"), QColor(Qt::yellow));
    col->addWidget(navigationBar({.titleText = QStringLiteral("Router1 Page")}));
    navAddButton(col, playground::button(QStringLiteral("跳转路由2"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_router2"), ITransition::push, FromWhere::none,
                                              QStringLiteral("222"), QStringLiteral("2222")),
                                NestNavID::appMain, [](const PopArguments &) {});
    }, 100), 20, 20);
    _area = new TestTextSlot({TextSet::normal(QString())}, {}, this);
    _area->setObjectName(QStringLiteral("router1Area"));
    _area->setContentsMargins(20, 0, 20, 0);
    col->addWidget(_area);
    col->addStretch(1);
    // Reads the controller anew on each call and shows just the label when there is none.
    auto refresh = [this] {
        TestRouter1Logic *logic = controller();
        _area->setText(QStringLiteral("上次返回：") + (logic ? logic->lastRemark() : QString()));
    };
    // The signal reports only later changes, so the text is filled once by hand to show a remark
    // that was set before this page existed.
    refresh();
    // With the page as context object, Qt drops the connection when the page is destroyed, so a
    // controller that outlives the page does not call into it.
    if (TestRouter1Logic *logic = controller())
        connect(&logic->lastRemark, &RxBase::changed, this, refresh);
}

// Returns an empty string when there is no text area.
QString TestRouter1Page::areaText() const { return _area ? _area->plainText() : QString(); }

TestRouter2Page::TestRouter2Page(const SendArguments &arguments, QWidget *parent) : BaseStateless<TestRouter2Logic>(QString(), parent)
{
    // A second Router 2 page takes over a controller that is still registered, so openedWith then
    // holds the newer page's remark, for example "再来一个222" in place of "222".
    TestRouter2Logic *logic = DI::isRegistered<TestRouter2Logic>() ? controller() : DI::put<TestRouter2Logic>();
    logic->openedWith = arguments.remark;
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestRouter2Page"), IColors::c_background());
    col->addWidget(navigationBar({.titleText = QStringLiteral("Router2 Page")}));
    col->addSpacing(20);
    // The text is built once from the current remark and is not bound to it, so a page lower in
    // the stack keeps its own wording when the shared value changes. The assignment above must
    // therefore come first.
    auto *text = new ICommonText(TextSet::normal(QStringLiteral("打开参数：") + logic->openedWith()), {}, this);
    text->setContentsMargins(20, 0, 20, 0);
    col->addWidget(text);
    navAddButton(col, playground::button(QStringLiteral("跳转路由3"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_router3"), ITransition::push, FromWhere::none,
                                              QStringLiteral("333"), QStringLiteral("3333")));
    }), 20, 20);
    col->addStretch(1);
}

TestRouter3Page::TestRouter3Page(QWidget *parent) : BaseStateless<BaseController>(QString(), parent)
{
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestRouter3Page"), kNavPurpleAccent);
    col->addWidget(navigationBar({.titleText = QStringLiteral("Router3 Page")}));
    // The lambda captures nothing and works with locals and DI alone, so it does not rely on this
    // page still existing after popUntil().
    navAddButton(col, playground::button(QStringLiteral("返回路由1"), [] {
        PopArguments back;
        back.isEmpty = false;
        back.remark = QStringLiteral("3333 back");
        back.tag = QStringLiteral("3333 back");
        // Router 2's jump to this page passes no result callback and Router 1's ignores its
        // result, so the remark is also written straight into Router 1's controller. That
        // assignment raises the change signal which refreshes the text. Without a registered
        // controller nothing is written and the log shows "null".
        IRouter::popUntil(back);
        // Router 1's area shows what came back last.
        TestRouter1Logic *logic = DI::find<TestRouter1Logic>();
        if (logic)
            logic->lastRemark = back.remark;
        MineLogUtil::log(QStringLiteral("router1 logic: ") + (logic ? logic->lastRemark() : QStringLiteral("null")));
    }), 20, 20);
    navAddButton(col, playground::button(QStringLiteral("返回上个路由"), [] { IRouter::pop(); }), 20, 20);
    // Pushes onto the stack instead of returning to the page below, so it becomes Router 1, 2, 3,
    // 2 and grows with every round.
    navAddButton(col, playground::button(QStringLiteral("再来一个路由2"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_router2"), ITransition::push, FromWhere::none,
                                              QStringLiteral("再来一个222"), QStringLiteral("再来一个2222")),
                                NestNavID::appMain, [](const PopArguments &) {});
    }), 20, 20);
    col->addStretch(1);
}

TestRouter4Page::TestRouter4Page(const SendArguments &arguments, QWidget *parent) : BaseStateful(parent)
{
    // Finds the registered controller or creates it, and keeps the pointer in a member for the
    // rest of the constructor. As with Router 2, a controller that is reused has its remark
    // overwritten by the newest page.
    _logic = DI::isRegistered<TestRouter4Logic>() ? DI::find<TestRouter4Logic>() : DI::put<TestRouter4Logic>();
    _logic->openedWith = arguments.remark;
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestRouter4Page"), IColors::c_background());
    col->addWidget(playground::pageBar({.title = QStringLiteral("Router4 Page")}, this));
    col->addSpacing(20);
    // Built after openedWith is set, because the text takes the value at this moment and does not
    // follow later changes.
    auto *text = new ICommonText(TextSet::normal(QStringLiteral("打开参数：") + _logic->openedWith()), {}, this);
    text->setContentsMargins(20, 0, 20, 0);
    col->addWidget(text);
    navAddButton(col, playground::button(QStringLiteral("跳转路由5"), [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_router5"), ITransition::push, FromWhere::none,
                                              QStringLiteral("555"), QStringLiteral("5555")));
    }), 20, 20);
    col->addStretch(1);
}

// Shared by the bar's back arrow and the button, so both end in the same place. With Router 1 on
// the main stack, popUntil() gets its key as the target; without it, for instance when Router 5
// was reached another way, there is no such target and a single page is popped.
void TestRouter5Page::backToRouter1()
{
    if (navHasRoute(QStringLiteral("/test_router1"))) {
        PopArguments back;
        back.removeToRouterKey = QStringLiteral("/test_router1");
        IRouter::popUntil(back);
    } else {
        IRouter::pop();
    }
}

TestRouter5Page::TestRouter5Page(QWidget *parent) : BaseStateful(parent)
{
    QVBoxLayout *col = navColumn(this, QStringLiteral("TestRouter5Page"), IColors::c_background());
    col->addWidget(playground::pageBar({.title = QStringLiteral("Router5 Page"), .lead = [] { backToRouter1(); }}, this));
    col->addSpacing(20);
    // Built directly instead of through playground::button() to give it two background colours of
    // its own.
    auto *b = new ICustomButton({.text = QStringLiteral("返回指定路由"),
                                 .backgroundColors = {QColor(0xFF, 0x8A, 0x80), QColor(0xFF, 0x17, 0x44)},
                                 .height = 44, .onTap = [] { backToRouter1(); }},
                                this);
    b->setObjectName(QStringLiteral("返回指定路由"));
    b->setFixedHeight(44);
    auto *row = new QHBoxLayout();
    // The upper margin of 50 adds to the spacing of 20 above, so the button stands 70 below the
    // bar. With no alignment given, it fills the width between the side margins of 30.
    row->setContentsMargins(30, 50, 30, 0);
    row->addWidget(b);
    col->addLayout(row);
    col->addStretch(1);
}
