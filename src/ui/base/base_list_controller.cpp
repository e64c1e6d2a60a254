#include "ui/base/base_list_controller.h"

#include <QDate>

namespace listbase {

QString requestDate(const QString &day)
{
    const QDate d = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : day;
}

QString controllerText(const QObject *controller)
{
    return QString::fromLatin1(controller->metaObject()->className()) + QStringLiteral("(0x") +
           QString::number(quintptr(controller), 16) + QLatin1Char(')');
}

void logResetFlag(const QObject *controller, const char *step, bool flag)
{
    MineLogUtil::log(QStringLiteral("isWilResetAndRefresh ") + controllerText(controller) + QString::fromLatin1(step) +
                     (flag ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace listbase
