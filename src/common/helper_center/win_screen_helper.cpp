#include "common/helper_center/win_screen_helper.h"

#include "common/utils/mine_log_util.h"

#include <QGuiApplication>
#include <QScreen>

QList<WinScreenHelper::Display> WinScreenHelper::systemDisplays()
{
    QList<Display> out;
    int index = 0;
    for (QScreen *s : QGuiApplication::screens()) {
        Display d;
        d.id = QString::number(index++);
        d.name = s->name();
        d.size = s->geometry().size();
        d.visiblePosition = s->geometry().topLeft();
        d.visibleSize = s->availableGeometry().size();
        d.scaleFactor = s->devicePixelRatio();
        out << d;
    }
    return out;
}

namespace {

// The whole record: id, name, size, visible position and size, scale ("null" when absent).
QString displayText(const WinScreenHelper::Display &d)
{
    const QString position = d.visiblePosition ? QStringLiteral("(%1, %2)").arg(d.visiblePosition->x()).arg(d.visiblePosition->y())
                                               : QStringLiteral("null");
    const QString scale = d.scaleFactor ? QString::number(*d.scaleFactor) : QStringLiteral("null");
    return QStringLiteral("{id: %1, name: %2, size: %3x%4, visiblePosition: %5, visibleSize: %6x%7, scaleFactor: %8}")
        .arg(d.id, d.name)
        .arg(d.size.width())
        .arg(d.size.height())
        .arg(position)
        .arg(d.visibleSize.width())
        .arg(d.visibleSize.height())
        .arg(scale);
}

} // namespace

void WinScreenHelper::getAllScreenInfo(const QList<Display> &displays, bool touchScreen)
{
    isTouchScreenSupport = touchScreen;
    MineLogUtil::log(QStringLiteral("isTouchScreenSupport：") + (touchScreen ? QStringLiteral("true") : QStringLiteral("false")));
    hasSecondScreen = displays.size() > 1;
    for (const Display &d : displays) {
        MineLogUtil::log(QStringLiteral("屏信息：") + displayText(d));
        if (d.visiblePosition && *d.visiblePosition == QPoint(0, 0))
            mainScreen = d;
        else
            secondScreen = d;
    }
}

void WinScreenHelper::setWindowSize()
{
    isMainWindowMaximized = false;
    if (mainScreen.size.width() > 1366) {
        mainWindowSize = QSize(1366, 768);
    } else {
        mainWindowSize = mainScreen.size;
        isMainWindowMaximized = true;
    }
    if (hasSecondScreen) {
        const double s2 = secondScreen.scaleFactor.value_or(1.0);
        secondWindowSize = QSizeF((secondScreen.size.width() + 20) * s2, (secondScreen.size.height() + 30) * s2);
        const double s1 = mainScreen.scaleFactor.value_or(1.0);
        secondWindowOffset = QPointF((mainScreen.size.width() - 8) * s1, -10);
    }
}
