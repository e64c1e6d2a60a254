#include "common/helper_center/win_screen_helper.h"

#include "common/utils/mine_log_util.h"

#include <QGuiApplication>
#include <QScreen>

QList<WinScreenHelper::Display> WinScreenHelper::systemDisplays()
{
    QList<Display> out;
    int index = 0;
    for (QScreen *s : QGuiApplication::screens())
        out << displayRecord(QString::number(index++), s->name(), s->geometry(), s->availableGeometry(), s->devicePixelRatio());
    return out;
}

WinScreenHelper::Display WinScreenHelper::displayRecord(const QString &id, const QString &name, const QRect &whole,
                                                        const QRect &visible, double scaleFactor)
{
    Display d;
    d.id = id;
    d.name = name;
    d.size = whole.size();
    // The visible area is what the task bar leaves free: its corner and its size.
    d.visiblePosition = visible.topLeft();
    d.visibleSize = visible.size();
    d.scaleFactor = scaleFactor;
    return d;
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
    _firstListed = displays.isEmpty() ? Display() : displays.first();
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
    // No display's visible area starts at (0, 0) when the task bar sits at the top or the left of
    // the main one: the windows are then placed by the display the system lists first (its
    // primary), not by an empty record (a main window of no size).
    const Display &main = mainScreen.size.isEmpty() && !_firstListed.size.isEmpty() ? _firstListed : mainScreen;
    if (main.size.width() > 1366) {
        mainWindowSize = QSize(1366, 768);
    } else if (!main.size.isEmpty()) {
        mainWindowSize = main.size;
        isMainWindowMaximized = true;
    }
    if (hasSecondScreen) {
        const double s2 = secondScreen.scaleFactor.value_or(1.0);
        secondWindowSize = QSizeF((secondScreen.size.width() + 20) * s2, (secondScreen.size.height() + 30) * s2);
        const double s1 = main.scaleFactor.value_or(1.0);
        secondWindowOffset = QPointF((main.size.width() - 8) * s1, -10);
    }
}
