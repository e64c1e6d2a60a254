#include "app/root_settings.h"

#include "common/helper_center/web_view_runtime.h"
#include "common/utils/i_app_info.h"
#include "common/utils/i_device.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/own_drag.h"
#include "storage/storage.h"
#include "common/i18n/i18n_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

namespace {
const char *kApplied = "orvaneDragScroll";

// The widget that took the last left press, and when: a press is seen once by the widget under
// the pointer and again by each parent it is handed on to, and the first is the one it reached.
QPointer<QWidget> pressedWidget;
quint64 pressedAt = 0;

void notePress(QWidget *watched, const QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (pressedWidget && pressedAt == e->timestamp() && watched->isAncestorOf(pressedWidget))
        return;
    pressedWidget = watched;
    pressedAt = e->timestamp();
}

// A press that became a drag never gets its release (the scroller eats it), so the widget that
// took it would stay pressed. Once the list is still, it gets a release far from itself: it comes
// up without taking the drag for a tap.
void releaseAfterDrag(QScroller *scroller, QWidget *viewport)
{
    auto held = std::make_shared<QPointer<QWidget>>();
    QObject::connect(scroller, &QScroller::stateChanged, viewport, [scroller, viewport, held](QScroller::State state) {
        if (state == QScroller::Dragging) {
            if (pressedWidget && (pressedWidget == viewport || viewport->isAncestorOf(pressedWidget)))
                *held = pressedWidget;
        } else if (state == QScroller::Inactive && *held) {
            // After the release that ended it has been handled, not inside it.
            QTimer::singleShot(0, viewport, [scroller, held] {
                QPointer<QWidget> target = *held;
                held->clear();
                if (!target || scroller->state() != QScroller::Inactive)
                    return;
                const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
                QMouseEvent up(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(target, &up);
            });
        }
    });
}
} // namespace

QSet<MyScrollBehavior::DragDevice> MyScrollBehavior::dragDevices()
{
    return {DragDevice::touch, DragDevice::mouse, DragDevice::trackpad};
}

void MyScrollBehavior::install()
{
    static MyScrollBehavior *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new MyScrollBehavior();
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void MyScrollBehavior::apply(QAbstractScrollArea *area)
{
    if (!area || isApplied(area) || area->property(kOwnDragProperty).toBool())
        return;
    area->setProperty(kApplied, true);
    // A scroller holds one gesture: the left button's. A finger that no widget takes as a touch
    // reaches the viewport as that same button, so one gesture drags for the mouse, the finger
    // and the trackpad alike.
    QWidget *viewport = area->viewport();
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties props = scroller->scrollerProperties();
    // A tap acts at once: the press is not held back to see whether a drag follows.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    scroller->setScrollerProperties(props);
    releaseAfterDrag(scroller, viewport);
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
}

bool MyScrollBehavior::isApplied(const QAbstractScrollArea *area)
{
    return area && area->property(kApplied).toBool();
}

bool MyScrollBehavior::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(watched))
            apply(view);
        else if (auto *area = qobject_cast<QScrollArea *>(watched))
            apply(area);
    } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        notePress(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
    }
    return false;
}

void applyRootLocale()
{
    const QLocale zh(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(zh);
    I18nText::setLocale(QStringLiteral("zh"), QStringLiteral("CN"));
    MineLogUtil::log(QStringLiteral("locale locale:::: ") + zh.name());
    MineLogUtil::log(QStringLiteral("locale supportedLocales:::: [") + zh.name() + QLatin1Char(']'));
}

QList<PlatformFacility> platformFacilities()
{
    // Each stands for what the platform gives here: the web view runtime check, device data,
    // file dialogs, the file opener, package data, the app's folders, the store and the launcher.
    return {
        {QStringLiteral("web view"), [] { WebViewRuntime::availableVersion(); }},
        {QStringLiteral("device information"), [] { QSysInfo::machineUniqueId(); }},
        {QStringLiteral("file picker"), [] {}},
        {QStringLiteral("file opener"), [] {}},
        {QStringLiteral("package information"), [] { IAppInfo::packOrigin(); }},
        {QStringLiteral("application folders"),
         [] {
             if (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).isEmpty())
                 throw std::runtime_error("no application data folder");
         }},
        {QStringLiteral("key-value store"), [] {}},
        {QStringLiteral("URL launcher"), [] {}},
    };
}

QStringList registerPlatformFacilities(const QList<PlatformFacility> &facilities)
{
    QStringList registered;
    for (const PlatformFacility &f : facilities) {
        try {
            if (f.install)
                f.install();
            registered << f.name;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s registration failed: %s\n", qPrintable(f.name), e.what());
        } catch (...) {
            std::fprintf(stderr, "%s registration failed: unknown error\n", qPrintable(f.name));
        }
    }
    return registered;
}
