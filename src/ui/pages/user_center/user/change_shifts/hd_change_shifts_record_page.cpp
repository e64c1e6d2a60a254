/*
 * Shows finished hand-overs in a table under a period picker, both driven by the shared
 * ChangeShiftsLogic. A chosen range is written to the controller, which reloads; the new rows come
 * back through its items signal and the table redraws. Heading and rows are built by the same
 * function, so they cannot drift apart.
 */
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"

#include <QVBoxLayout>

// One entry here defines a column completely: heading, width share, alignment and cell text. The
// shares add up to 14, of which each time column has 3 and the others 2. A column added or moved
// here changes heading and rows together.
QList<CommonListItem> HDChangeShiftsRecordPage::columns(const ChangeShifts &s)
{
    const struct {
        const char *title;
        int flex;
        Qt::Alignment titleAlignment;
        QString text;
    } cols[] = {
        {"收银员", 2, Qt::AlignLeft | Qt::AlignVCenter, s.operator_name},
        {"开始时间", 3, Qt::AlignCenter, HDChangeShiftsView::shiftTime(s.start_time)},
        {"结束时间", 3, Qt::AlignCenter, HDChangeShiftsView::shiftTime(s.end_time)},
        {"销售额", 2, Qt::AlignCenter, INumber::formatDoubleNumber(2, s.sale_amt)},
        {"充值金额", 2, Qt::AlignCenter, INumber::formatDoubleNumber(2, s.recharge_amt)},
        {"实收现金", 2, Qt::AlignCenter, INumber::formatDoubleNumber(2, s.cash_amt)},
    };
    QList<CommonListItem> out;
    for (const auto &c : cols) {
        CommonListItem item;
        item.title = iTr(QString::fromUtf8(c.title));
        item.titleAlignment = c.titleAlignment;
        item.text = c.text;
        item.alignment = Qt::AlignCenter;
        item.flex = c.flex;
        out << item;
    }
    return out;
}

HDChangeShiftsRecordPage::HDChangeShiftsRecordPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDChangeShiftsRecordPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDChangeShiftsRecordPage { background: white; }"));
    // Opened from the dialog, this is the dialog's own controller, so the period and the rows are
    // shared with it.
    _logic = ChangeShiftsLogic::obtain();
    _logic->items = QList<ChangeShifts>{};

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = iTr(QStringLiteral("交接班记录"));
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    // The period: a chosen range refreshes with the overlay.
    ICustomDateViewArgs dates;
    dates.timeItem = _logic->timeItem();
    dates.dateType = DateType::trans;
    // The callbacks below hold a guarded pointer, which turns null when the controller is
    // destroyed before the page.
    QPointer<ChangeShiftsLogic> logic = _logic;
    dates.onChanged = [logic](const TimeItem &item) {
        if (!logic)
            return;
        // The period has to be stored before the refresh, because loadData reads the dates from
        // timeItem.
        logic->timeItem = item;
        logic->onRefresh(true);
    };
    _period = new ICustomDateView(dates);
    _period->setObjectName(QStringLiteral("period"));
    auto *periodRow = new QVBoxLayout;
    periodRow->setContentsMargins(16, 0, 16, 0);
    periodRow->addWidget(_period);
    col->addLayout(periodRow);

    _table = CommonListView::forList(
        _logic.data(), columns(ChangeShifts{}),
        [logic](int i) {
            HDCommonListCell row;
            row.index = i;
            row.padding = QMargins(12, 16, 12, 16);
            // The list can be replaced between a layout and a redraw, so an index outside it gives
            // a row without cells instead of reading past the end.
            if (logic && i >= 0 && i < logic->items().size())
                row.items = columns(logic->items()[i]);
            return row; // a tap does nothing
        },
        {}, this);
    _table->setObjectName(QStringLiteral("shiftTable"));
    connect(&_logic->items, &RxBase::changed, _table, [this] {
        if (_table->refresher())
            _table->refresher()->update();
    });
    // Keeps the picker in step when the period is changed on the controller from elsewhere.
    connect(&_logic->timeItem, &RxBase::changed, this, [this] {
        if (_logic)
            _period->setTimeItem(_logic->timeItem());
    });
    col->addWidget(_table, 1);
    // Comes last, so the table is already listening when the rows arrive. The false asks for no
    // overlay, unlike a refresh after a range change.
    _logic->onRefresh(false);
}
