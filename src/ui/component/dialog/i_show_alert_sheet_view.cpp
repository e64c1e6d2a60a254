/*
 * Builds the layers for alerts, bottom sheets and half-screen panels and pushes them as routes.
 * Each opener finds a navigator, wraps the content in an ICommonAlertLayer through the route's
 * builder, and pushes it with a completion that tells the caller of the close. The layer paints
 * the barrier, places the content according to its mode and turns presses beside the content into
 * onOutsideTap. Entry animations start after the push, because they need the route's widget. The
 * half-screen variant hosts a nested navigator and keeps its dismissible flag in Global.
 */
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/accessible/component_accessible.h"

#include "common/helper_center/global.h"
#include "common/style/i_size.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/navigator.h"
#include "router/nest_navigator.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/dialog/hd_nest_home_view.h"
#include "ui/view/router/navigator_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Share of the width given to the golden panel: a 1366 wide layer gives 844.19, rounded to 844.
constexpr double kGolden = 0.618;
// Share of the width given to the tap area of the half-screen mode: 1366 gives 521.81, rounded to
// 522.
constexpr double kHalfScreenTapShare = 0.382;
// Outside taps of a dismissible alert close it at most once in this many seconds.
constexpr double kOutsideTapSeconds = 3;

void hideEveryKeyboard() { FrameworkHooks::callHideKeyboard(); }

// Gives nullptr, with a log entry, when the key or its navigator is missing; callers have to test
// for it.
Navigator *mainNavigator()
{
    NavigatorKey *key = NestNavigator::getNestNavigator();
    Navigator *nav = key ? key->navigator() : nullptr;
    if (!nav)
        MineLogUtil::log(QStringLiteral("dialog: the main navigator is not available"));
    return nav;
}

// A route whose pop requests are refused and reported; only an explicit pop closes it.
void guardPops(Route *route, PopInvokedResult report, std::function<void()> beforeReport = {})
{
    // Returning false refuses the request, hence didPop false here. The report with true comes
    // from the completion given to pushLayer. beforeReport runs first, so the report sees its
    // effects.
    route->onPopRequest = [report = std::move(report), beforeReport = std::move(beforeReport)] {
        if (beforeReport)
            beforeReport();
        if (report)
            report(false, std::any());
        return false;
    };
}

} // namespace

// Takes the main navigator's size once both sides are positive, so a navigator not yet laid out is
// skipped. Next comes the design size, and 1366 x 768 if that is empty too.
QSize dialogWindowSize()
{
    NavigatorKey *key = NestNavigator::getNestNavigator();
    if (Navigator *nav = key ? key->navigator() : nullptr; nav && nav->width() > 0 && nav->height() > 0)
        return nav->size();
    const QSizeF design = ISize::tabletSize();
    return design.isEmpty() ? QSize(1366, 768) : design.toSize();
}

// Arranges the content by mode: filling the layer, placed by hand as a sheet, or in a panel to the
// right of a tap area. _tapArea and _panel are created just for golden and halfScreen, so code
// using them has to check the mode first.
ICommonAlertLayer::ICommonAlertLayer(Mode mode, QWidget *content, QColor barrier, QWidget *parent)
    : QWidget(parent), _mode(mode), _content(content), _barrier(barrier)
{
    componentAccessible::install();
    setObjectName(QStringLiteral("alertLayer"));
    setFocusPolicy(Qt::StrongFocus);
    switch (mode) {
    case Mode::fullWindow: {
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(content, 1);
        break;
    }
    case Mode::sheet:
        // Placed by hand (placeSheet): the content's top follows the entry's progress.
        content->setParent(this);
        // No layout manages the content in this mode, so the layer has to watch it for size
        // changes itself.
        content->installEventFilter(this);
        break;
    case Mode::golden:
    case Mode::halfScreen: {
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        _tapArea = new QWidget(this);
        _tapArea->setObjectName(QStringLiteral("alertTapArea"));
        _panel = new QWidget(this);
        _panel->setObjectName(QStringLiteral("alertPanel"));
        auto *pl = new QVBoxLayout(_panel);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(0);
        if (mode == Mode::golden) {
            // The content chooses its own height, centred in the full height.
            pl->addStretch(1);
            pl->addWidget(content);
            pl->addStretch(1);
        } else {
            pl->addWidget(content, 1);
        }
        lay->addWidget(_tapArea, 1);
        lay->addWidget(_panel);
        break;
    }
    }
}

// Progress 0 puts the content's top at the layer's bottom edge, out of sight; 1 shows it at full
// height.
void ICommonAlertLayer::setSheetProgress(double progress)
{
    _sheetProgress = progress;
    placeSheet();
}

// Sizes the content to the full width and its wanted height, then shifts it by the entry's
// progress. With a layer height of 768, a content height of 300 and progress 0.5, the top is 768 -
// 150 = 618; at progress 1 it is 468. Does nothing in the other modes, where layouts do the
// placing.
void ICommonAlertLayer::placeSheet()
{
    if (_mode != Mode::sheet || !_content)
        return;
    const int w = width();
    int h = _content->hasHeightForWidth() ? _content->heightForWidth(w) : _content->sizeHint().height();
    // The maximum is applied last and wins over the minimum. Content with a fixed height, such as
    // ICommonSheetMenus, has both equal and gets exactly that height.
    h = std::min(std::max(h, _content->minimumHeight()), _content->maximumHeight());
    // Before the first resize the layer may have no height, and limiting to it would squash the
    // content to 0.
    if (height() > 0)
        h = std::min(h, height());
    const int top = height() - int(std::lround(h * _sheetProgress));
    _content->setGeometry(0, top, w, h);
}

bool ICommonAlertLayer::eventFilter(QObject *watched, QEvent *e)
{
    // The content's own layout changed (a margin, a limit): placed again once it has settled.
    if (watched == _content && e->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, [this] { placeSheet(); }, Qt::QueuedConnection);
    // The event is passed on, not swallowed, because the content still needs it for its own
    // layout.
    return QWidget::eventFilter(watched, e);
}

bool ICommonAlertLayer::event(QEvent *e)
{
    // The content asks for another size (its layout changed): it is placed again.
    if (e->type() == QEvent::LayoutRequest)
        placeSheet();
    return QWidget::event(e);
}

void ICommonAlertLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), _barrier);
}

// Golden fixes the panel's width and caps the content at the layer's height, so the centred
// content can't grow past the window. Half-screen fixes the tap area instead. A sheet is placed
// anew, since its top depends on the layer's height.
void ICommonAlertLayer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (_mode == Mode::golden) {
        _panel->setFixedWidth(int(std::lround(width() * kGolden)));
        if (_content)
            _content->setMaximumHeight(height());
    } else if (_mode == Mode::halfScreen) {
        _tapArea->setFixedWidth(int(std::lround(width() * kHalfScreenTapShare)));
    } else if (_mode == Mode::sheet) {
        placeSheet();
    }
}

void ICommonAlertLayer::mousePressEvent(QMouseEvent *e)
{
    // Only presses that no control of the content took arrive here.
    e->accept();
    const QPoint pos = e->position().toPoint();
    bool outside = false;
    switch (_mode) {
    // The content fills the layer here, so position says nothing: a press that gets this far
    // counts as outside. Content with a card has to accept the presses on that card itself.
    case Mode::fullWindow: outside = true; break;
    case Mode::sheet: outside = !_content || !_content->geometry().contains(pos); break;
    case Mode::golden:
    // Just the tap area counts. The empty parts of the golden panel above and below the content
    // don't close it.
    case Mode::halfScreen: outside = _tapArea->geometry().contains(pos); break;
    }
    if (outside && onOutsideTap)
        onOutsideTap();
}

void ICommonAlertLayer::keyPressEvent(QKeyEvent *e)
{
    // Every key that arrives is taken, so unhandled ones don't reach the layer's parents.
    e->accept();
    if (e->key() != Qt::Key_Escape)
        return;
    // Esc asks the route as a back request does, and only where a barrier tap could dismiss it.
    Route *route = Route::of(this);
    // maybePop lets onPopRequest answer. Alerts set up by guardPops therefore refuse Esc and
    // report false, while sheets have no such guard.
    if (route && route->isCurrent() && route->barrierDismissible)
        route->navigator()->maybePop();
}

// The navigator nearest above a widget (nullptr when it stands in none).
static Navigator *nearestNavigator(QWidget *context)
{
    for (QWidget *w = context; w; w = w->parentWidget())
        if (auto *nav = qobject_cast<Navigator *>(w))
            return nav;
    return nullptr;
}

// The navigator a layer of content opens on (the one nearest the context, else the main one),
// the keyboards hidden first; without one the content is dropped.
static Navigator *layerNavigator(QWidget *content, QWidget *context = nullptr)
{
    hideEveryKeyboard();
    Navigator *nav = context ? nearestNavigator(context) : nullptr;
    if (!nav)
        nav = mainNavigator();
    // No layer will take over the content, so it is deleted here; after a nullptr the caller must
    // not touch it again.
    if (!nav)
        delete content;
    return nav;
}

// The alert's entry: its layer fades in along an ease-in-out-back curve.
static void fadeIn(Route *route)
{
    // Without a layer or a transition time the effect is never installed, and the layer is drawn
    // at full opacity at once.
    QWidget *layer = route ? route->widget() : nullptr;
    if (!layer || route->transitionMs <= 0)
        return;
    auto *effect = new QGraphicsOpacityEffect(layer);
    // Set before the animation starts, so the layer doesn't flash at full opacity first.
    effect->setOpacity(0);
    layer->setGraphicsEffect(effect);
    auto *anim = new QPropertyAnimation(effect, "opacity", layer);
    anim->setObjectName(QStringLiteral("alertEntry"));
    anim->setDuration(route->transitionMs);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    // This curve dips below 0 near its start and rises above 1 near its end. The effect limits
    // opacity to 0..1, so those parts show as fully clear or fully opaque.
    anim->setEasingCurve(QEasingCurve::InOutBack);
    // Once it stands the layer is drawn plainly again.
    QPointer<QWidget> shown(layer);
    // Clearing the effect also deletes it and ends the cost of drawing the layer through an
    // offscreen image. The animation is a child of the layer, so closing the alert early ends it
    // too.
    QObject::connect(anim, &QAbstractAnimation::finished, layer, [shown] {
        if (shown)
            shown->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Puts a layer's route on top: no slide, its barrier as asked, the focus on the layer (keys go
// to it, not to the page under it).
static Route *pushLayer(Navigator *nav, Route *route, bool dismissible, Route::Completion popped)
{
    // Both are set before the push, so the navigator already finds them when it takes the route.
    route->barrierDismissible = dismissible;
    route->slide = RouteSlide::none;
    nav->push(route, std::move(popped));
    if (route->widget())
        route->widget()->setFocus();
    return route;
}

// Opens content as an alert on the main navigator, over the full window or as the golden panel.
// Back requests are refused and reported; closing takes an explicit pop. Gives nullptr, with the
// content deleted, when there is no navigator.
Route *showCommonAlertLayer(QWidget *content, CommonAlertArgs args)
{
    Navigator *nav = layerNavigator(content);
    if (!nav)
        return nullptr;
    const auto mode = args.isGoldenScreen ? ICommonAlertLayer::Mode::golden : ICommonAlertLayer::Mode::fullWindow;
    const QColor barrier = args.barrierColor.value_or(defaultBarrierColor());
    const bool dismissible = args.barrierDismissible;
    const SendArguments arguments = args.arguments.value_or(SendArguments());

    // Captures the one content widget, so it must run once: a second layer would take the content
    // away from the first.
    auto builder = [content, mode, barrier, dismissible]() -> QWidget * {
        auto *layer = new ICommonAlertLayer(mode, content, barrier);
        layer->onOutsideTap = [dismissible] {
            MineLogUtil::log(QStringLiteral("iShowCommonAlert 点击了弹窗外部区域, barrierDismissible: ") +
                             (dismissible ? QStringLiteral("true") : QStringLiteral("false")));
            // An explicit pop isn't subject to the refusal set by guardPops. A tap that doesn't
            // dismiss the alert still hides the keyboard.
            if (dismissible)
                IDebounce::debounce([] { IRouter::pop(); }, QString(), kOutsideTapSeconds);
            hideEveryKeyboard();
        };
        return layer;
    };
    auto *route = new Route(RouteKind::dialog, RouteSettings{QString(), false, std::any(arguments)}, builder);
    guardPops(route, args.onPopInvokedResult);
    // Runs when the route has been closed: first the report with true and the result, then the
    // plain close notice.
    Route *pushed = pushLayer(nav, route, dismissible, [report = args.onPopInvokedResult, closed = args.onClosed](const std::any &result) {
        if (report)
            report(true, result);
        if (closed)
            closed();
    });
    fadeIn(pushed);
    return pushed;
}

// The sheet's entry: its content comes up from the bottom edge, decelerating, in the route's
// transition time.
static void slideUp(Route *route)
{
    auto *layer = route ? qobject_cast<ICommonAlertLayer *>(route->widget()) : nullptr;
    if (!layer || route->transitionMs <= 0)
        return;
    // Moved out of sight before the animation starts, so the content isn't seen in its final place
    // first.
    layer->setSheetProgress(0);
    auto *anim = new QVariantAnimation(layer);
    anim->setObjectName(QStringLiteral("sheetEntry"));
    anim->setDuration(route->transitionMs);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    // Fast at first, then slowing: at half the time progress is 0.875, so content 300 high shows
    // 263 of its pixels.
    anim->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(anim, &QVariantAnimation::valueChanged, layer,
                     [layer](const QVariant &v) { layer->setSheetProgress(v.toDouble()); });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Opens content as a bottom sheet on the navigator nearest to args.context, or on the main one. No
// pop guard is set and no pop result is reported; the caller just hears of the close through
// onClosed.
Route *showCommonSheetLayer(QWidget *content, CommonSheetArgs args)
{
    Navigator *nav = layerNavigator(content, args.context);
    if (!nav)
        return nullptr;
    const bool dismissible = args.isDismissible;
    auto builder = [content, dismissible]() -> QWidget * {
        auto *layer = new ICommonAlertLayer(ICommonAlertLayer::Mode::sheet, content, sheetBarrierColor());
        QPointer<ICommonAlertLayer> guard(layer);
        // A sheet that isn't dismissible answers an outside tap by hiding the keyboard and stays
        // open.
        layer->onOutsideTap = [guard, dismissible] {
            Route *route = guard ? Route::of(guard) : nullptr;
            if (!dismissible) {
                hideEveryKeyboard();
                return;
            }
            // Pops the navigator the sheet really stands on, which may be a nested one chosen
            // through the context. The isCurrent test keeps a tap from closing a different route
            // that lies above the sheet.
            if (route && route->isCurrent())
                route->navigator()->pop();
        };
        return layer;
    };
    Route *pushed = pushLayer(nav, new Route(RouteKind::bottomSheet, RouteSettings{}, builder), dismissible,
                              [closed = args.onClosed](const std::any &) {
                                  if (closed)
                                      closed();
                              });
    slideUp(pushed);
    return pushed;
}

// Opens a panel around a nested navigator. Unlike the other two it receives no content widget, so
// there is nothing to delete when the main navigator is missing, and it starts no entry animation.
Route *showHalfScreenCommonAlertLayer(const SendArguments &arguments, HalfScreenAlertArgs args)
{
    IKeyboard::hideWindowsKeyboard();
    Navigator *nav = mainNavigator();
    if (!nav)
        return nullptr;
    // Has to come before the nested navigator starts on "/hd_nest_home" in layerBuilder.
    HDNestHomeView::registerRoute();
    // The outside tap reads this shared flag when it happens, not a captured copy, so changing the
    // flag while the panel is open changes what a tap does.
    Global::instance().barrierDismissible = args.barrierDismissible;
    const QColor barrier = args.barrierColor.value_or(defaultBarrierColor());

    auto builder = []() -> QWidget * {
        auto *nested = new Navigator(NestNavigator::setNestNavigator(NestNavID::goldenDivide),
                                     &IBuildPage::getOnGenerateRoute);
        nested->setObjectName(QStringLiteral("halfScreenNavigator"));
        return nested;
    };
    // The layer is built around the nested navigator; the navigator starts once it is in place.
    auto layerBuilder = [builder, barrier]() -> QWidget * {
        // The cast holds because builder creates nothing but a Navigator; it must change along
        // with builder.
        auto *nested = static_cast<Navigator *>(builder());
        auto *layer = new ICommonAlertLayer(ICommonAlertLayer::Mode::halfScreen, nested, barrier);
        layer->onOutsideTap = [] {
            const bool dismissible = Global::instance().barrierDismissible;
            MineLogUtil::log(QStringLiteral("iShowHalfScreenCommonAlert halfScreenBarrierDismissible: ") +
                             (dismissible ? QStringLiteral("true") : QStringLiteral("false")));
            if (dismissible)
                IRouter::pop();
            hideEveryKeyboard();
        };
        QString error;
        // A failed start is just logged. The layer is returned all the same, so the route still
        // opens and can be closed.
        if (!nested->start(QStringLiteral("/hd_nest_home"), &error))
            MineLogUtil::log(QStringLiteral("iShowHalfScreenCommonAlert: ") + error);
        return layer;
    };
    // The arguments travel in the outer route's settings; the nested navigator is started with a
    // route name alone.
    auto *route = new Route(RouteKind::dialog, RouteSettings{QString(), false, std::any(arguments)}, layerBuilder);
    const PopInvokedResult report = args.onPopInvokedResult;
    guardPops(route, report, [] {
        MineLogUtil::log(QStringLiteral("iShowHalfScreenCommonAlert pop: false"));
        Global::instance().barrierDismissible = true;
    });
    // On close the shared flag goes back to true before the callbacks run, so a panel opened from
    // one of them can set its own value without losing it here.
    return pushLayer(nav, route, args.barrierDismissible, [report, closed = args.onClosed](const std::any &result) {
        MineLogUtil::log(QStringLiteral("iShowHalfScreenCommonAlert pop: true"));
        Global::instance().barrierDismissible = true;
        if (report)
            report(true, result);
        if (closed)
            closed();
    });
}
