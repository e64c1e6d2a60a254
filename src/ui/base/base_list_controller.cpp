/*
 * Holds the non-template part of the list controllers: view makers installed from outside, log
 * texts, and the tickets that decide which reply may change a list. A request gets its ticket from
 * issue, and its reply must pass accept before the list is touched.
 */
#include "ui/base/base_list_controller.h"

#include "common/utils/i_date_time.h"

namespace listbase {

ViewMakers &viewMakers()
{
    static ViewMakers makers;
    return makers;
}

QWidget *emptyView(const QString &icon, const QString &text, double gap, QWidget *parent)
{
    // Gives nullptr until a maker is installed, so callers must cope with having no view.
    return viewMakers().empty ? viewMakers().empty(icon, text, gap, parent) : nullptr;
}

QWidget *detailLoadingView(QWidget *parent)
{
    return viewMakers().detailLoading ? viewMakers().detailLoading(parent) : nullptr;
}

QString requestDate(const QString &day)
{
    return IDateTime::commonFormatDateTime(day);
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

ListTicket ListTickets::issue(bool isRefresh)
{
    _latestIsRefresh = isRefresh;
    _pending = true;
    return ListTicket{isRefresh, ++_latest};
}

bool ListTickets::accept(const ListTicket &ticket, const QObject *controller)
{
    // A ticket passes once: after issuing 1 and then 2, reply 1 is dropped, reply 2 clears
    // _pending, and a second reply 2 is dropped too.
    if (isCurrent(ticket)) {
        _pending = false;
        return true;
    }
    MineLogUtil::log(QStringLiteral("list reply dropped (a newer request took over): ") + listbase::controllerText(controller) +
                     (ticket.isRefresh ? QStringLiteral(" refresh #") : QStringLiteral(" load more #")) +
                     QString::number(ticket.serial));
    return false;
}
