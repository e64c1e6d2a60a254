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
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QStandardPaths>
#include <cstdio>
#include <exception>

namespace {
const char *kApplied = "orvaneDragScroll";
}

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
