#include "ui/view/router/navigator_view.h"

#include "router/route_hooks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPixmap>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The dimmed layer under a dialog or sheet; a tap on it outside the content closes the route.
class Barrier : public QWidget {
public:
    Barrier(QWidget *content, RouteKind kind) : _content(content)
    {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.4);"));
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        if (kind == RouteKind::bottomSheet) {
            lay->addStretch(1);
            lay->addWidget(content);
        } else {
            lay->addStretch(1);
            lay->addWidget(content, 0, Qt::AlignHCenter);
            lay->addStretch(1);
        }
        if (content->styleSheet().isEmpty() && !IWidgetUtil::hasBackgroundFill(content))
            content->setStyleSheet(QStringLiteral("background: white;"));
    }
    std::function<void()> onBarrierTap;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (_content && !_content->geometry().contains(e->position().toPoint()) && onBarrierTap)
            onBarrierTap();
    }

private:
    QPointer<QWidget> _content;
};

QWidget *placeholderPage(const QString &key, const QString &page) { return new RoutePlaceholderPage(key, page); }

// A finger that goes down on a page still sliding in holds the page where it stands until the
// lift. Otherwise the control pressed has moved away by the lift, which then lands beside it,
// and the tap is lost: the first tap after a page opens, and on a slow till most often.
class SlideHold : public QObject {
public:
    SlideHold(QPropertyAnimation *slide, QWidget *page) : QObject(slide), _slide(slide), _page(page)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            if (_slide->state() == QAbstractAnimation::Running && onPage(watched)) {
                _slide->pause();
                _held = true;
            }
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            // Wherever the lift lands (the pressed control may be gone), once it has been handled.
            if (_held) {
                _held = false;
                QTimer::singleShot(0, _slide, [slide = _slide] {
                    if (slide->state() == QAbstractAnimation::Paused)
                        slide->resume();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool onPage(QObject *watched) const
    {
        auto *w = qobject_cast<QWidget *>(watched);
        return w && _page && (w == _page || _page->isAncestorOf(w));
    }

    QPropertyAnimation *_slide;
    QPointer<QWidget> _page;
    bool _held = false;
};

} // namespace

void installNavigatorViews() { RouteHooks::instance().placeholderPage = &placeholderPage; }

Navigator::Navigator(NavigatorKey *key, RouteFactory factory, QWidget *parent)
    : QWidget(parent), RouteStack(key, std::move(factory), this)
{
    // A route table's pages stand as their placeholders wherever a navigator shows them.
    if (!RouteHooks::instance().placeholderPage)
        installNavigatorViews();
    setFocusPolicy(Qt::StrongFocus);
}

Navigator::~Navigator() { removeAllRoutes(); }

void Navigator::buildPage(Route *route)
{
    route->setParent(this);
    QWidget *page = route->_builder ? route->_builder() : new QWidget;
    if (!page)
        page = new QWidget;
    page->setParent(this);
    route->setPage(page, page);
}

void Navigator::showPage(Route *route, bool animate)
{
    QWidget *page = route->widget();
    layoutRoute(route);
    page->show();
    page->raise();
    updateVisibility();
    if (animate && route->kind() == RouteKind::page && route->slide != RouteSlide::none && route->transitionMs > 0 &&
        width() > 0 && height() > 0) {
        auto *anim = new QPropertyAnimation(page, "pos", page);
        anim->setDuration(route->transitionMs);
        anim->setStartValue(route->slide == RouteSlide::fromBottom ? QPoint(0, height()) : QPoint(width(), 0));
        anim->setEndValue(QPoint(0, 0));
        new SlideHold(anim, page);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void Navigator::hidePage(Route *route)
{
    QWidget *page = route->widget();
    if (!page)
        return;
    // A pop-up route takes its transition time to close: the page goes at once (its controls are
    // gone), and a picture of it stays over the navigator, fading, letting every tap through.
    if (route->kind() == RouteKind::popup && route->transitionMs > 0 && page->isVisible() && !page->size().isEmpty()) {
        auto *ghost = new QLabel(this);
        ghost->setObjectName(QStringLiteral("closingPopupRoute"));
        ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only what the page draws: where it is clear, the page below shows through.
        QPixmap picture(page->size() * page->devicePixelRatioF());
        picture.setDevicePixelRatio(page->devicePixelRatioF());
        picture.fill(Qt::transparent);
        page->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        ghost->setPixmap(picture);
        ghost->setGeometry(page->geometry());
        auto *fade = new QGraphicsOpacityEffect(ghost);
        ghost->setGraphicsEffect(fade);
        ghost->show();
        ghost->raise();
        auto *anim = new QPropertyAnimation(fade, "opacity", ghost);
        anim->setDuration(route->transitionMs);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        connect(anim, &QPropertyAnimation::finished, ghost, &QObject::deleteLater);
        anim->start();
    }
    page->hide();
}

void Navigator::notifyStackChanged() { emit stackChanged(); }

Route *Navigator::showDialog(QWidget *content, Route::Completion onComplete, bool barrierDismissible)
{
    return showOverRoute(RouteKind::dialog, RouteSlide::none, content, std::move(onComplete), barrierDismissible);
}

Route *Navigator::showBottomSheet(QWidget *content, Route::Completion onComplete, bool barrierDismissible)
{
    return showOverRoute(RouteKind::bottomSheet, RouteSlide::fromBottom, content, std::move(onComplete),
                         barrierDismissible);
}

Route *Navigator::showOverRoute(RouteKind kind, RouteSlide slide, QWidget *content, Route::Completion onComplete,
                                bool barrierDismissible)
{
    auto *route = new Route(kind, RouteSettings{}, nullptr);
    route->barrierDismissible = barrierDismissible;
    route->slide = slide;
    QPointer<Route> guard(route);
    route->_builder = [this, content, guard, kind]() -> QWidget * {
        auto *barrier = new Barrier(content, kind);
        barrier->onBarrierTap = [this, guard] {
            if (guard && guard->barrierDismissible && topRoute() == guard)
                pop();
        };
        return barrier;
    };
    install(route, std::move(onComplete), false);
    return route;
}

void Navigator::layoutRoute(Route *route)
{
    if (QWidget *page = route->widget())
        page->setGeometry(rect());
}

void Navigator::updateVisibility()
{
    // Everything from the topmost page up stays visible (overlays show the page below them).
    const std::vector<Route *> &stack = routes();
    int firstShown = 0;
    for (int i = int(stack.size()) - 1; i >= 0; --i) {
        if (stack[size_t(i)]->kind() == RouteKind::page) {
            firstShown = i;
            break;
        }
    }
    for (int i = 0; i < int(stack.size()); ++i) {
        QWidget *w = stack[size_t(i)]->widget();
        if (!w)
            continue;
        w->setVisible(i >= firstShown);
        if (i >= firstShown)
            w->raise();
    }
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (Route *r : routes())
        layoutRoute(r);
}

RoutePlaceholderPage::RoutePlaceholderPage(const QString &routerKey, const QString &pageName, QWidget *parent)
    : QWidget(parent), _key(routerKey), _page(pageName)
{
    setObjectName(pageName);
    IWidgetUtil::fillBackground(this, Qt::white);
    auto *lay = new QVBoxLayout(this);
    _label = new QLabel(routerKey, this);
    _label->setAlignment(Qt::AlignCenter);
    lay->addWidget(_label);
}

QString RoutePlaceholderPage::shownText() const { return _label->text(); }
