/*
 * Builds the port set that ties the marketing controllers to the real navigator, alert, type
 * dialog and range sheet. Both jump and pop go to the appMain navigator, so a page opened by one
 * is left by the other. showMenu and showWeekSheet stay unset here, which leaves the pages on
 * their own sheets.
 */
#include "ui/pages/marketing/common/marketing_ports_view.h"

#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/picker/date_sheet_picker.h"
#include "ui/component/picker/p_duration.h"
#include "ui/pages/marketing/common/marketing_select_view.h"

MarketingPorts marketingScreenPorts()
{
    MarketingPorts h;
    h.jump = [](const SendArguments &a) { IRouter::jumpToNextPage(a, NestNavID::appMain); };
    h.pop = [](const std::optional<PopArguments> &a) { IRouter::pop(a, NestNavID::appMain); };
    h.confirm = [](const QString &title, const QString &message, std::function<void()> ok) {
        ICommonAlertViewArgs args;
        args.title = title;
        args.message = message;
        args.rightOnTap = std::move(ok);
        ICommonAlertView::show(args);
    };
    h.chooseType = [](std::function<void(const QString &)> answer) { MarketingSelectView::show(std::move(answer)); };
    h.pickRange = [](const QString &begin, const QString &end, bool times, const QDate &minDate,
                     std::function<void(const QString &, const QString &)> done) {
        DateSheetPicker().showRange(
            nullptr, begin, end,
            [times, done](const QString &start, const QString &stop, TimeType) {
                // Times go through as the sheet gives them; dates are rewritten below.
                if (times) {
                    done(start, stop);
                    return;
                }
                // The sheet answers "yyyyMMdd".
                auto dashed = [](const QString &t) {
                    // "20250301" becomes "2025-03-01", the form pickRange promises; a text that
                    // does not parse is handed on unchanged.
                    const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
                    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : t;
                };
                // Both captures are copies, since the sheet may answer after pickRange has
                // returned.
                done(dashed(start), dashed(stop));
            },
            times ? DateMode::HM : DateMode::YMD, false, 0, PDuration(minDate.year(), minDate.month(), minDate.day()));
    };
    return h;
}
