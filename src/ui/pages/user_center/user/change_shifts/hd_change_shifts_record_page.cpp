#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"

#include "common/i18n/i18n_text.h"
#include "router/i_router.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString shiftMoney(double v) { return QString::number(v, 'f', 2); }

} // namespace

HDChangeShiftsRecordPage::HDChangeShiftsRecordPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDChangeShiftsRecordPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDChangeShiftsRecordPage { background: white; }"));
    _logic = ChangeShiftsLogic::obtain();
    _logic->items = QList<ChangeShifts>{};

    auto *col = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *back = new QPushButton(QStringLiteral("‹"));
    back->setObjectName(QStringLiteral("back"));
    back->setFlat(true);
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 26px; background: transparent; }"));
    connect(back, &QPushButton::clicked, this, [] { IRouter::pop(); });
    bar->addWidget(back);
    auto *title = new QLabel(iTr(QStringLiteral("交接班记录")));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    bar->addWidget(title);
    bar->addStretch();
    col->addLayout(bar);
    // The period: a chosen range refreshes with the overlay.
    ICustomDateViewArgs dates;
    dates.timeItem = _logic->timeItem();
    dates.dateType = DateType::trans;
    QPointer<ChangeShiftsLogic> logic = _logic;
    dates.onChanged = [logic](const TimeItem &item) {
        if (!logic)
            return;
        logic->timeItem = item;
        logic->onRefresh(true);
    };
    _period = new ICustomDateView(dates);
    _period->setObjectName(QStringLiteral("period"));
    col->addWidget(_period);

    const QStringList heads = {QStringLiteral("收银员"), QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                               QStringLiteral("销售额"), QStringLiteral("充值金额"), QStringLiteral("实收现金")};
    _table = new QTableWidget(0, int(heads.size()), this);
    _table->setObjectName(QStringLiteral("shiftTable"));
    QStringList shown;
    for (const QString &h : heads)
        shown << iTr(h);
    _table->setHorizontalHeaderLabels(shown);
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    _table->verticalHeader()->hide();
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    col->addWidget(_table, 1);

    // At once: only the table's cells change, no control goes.
    connect(&_logic->items, &RxBase::changed, this, &HDChangeShiftsRecordPage::rebuild);
    connect(_logic, &BaseController::rebuild, this, &HDChangeShiftsRecordPage::rebuild);
    rebuild();
    _logic->onRefresh(false);
}

void HDChangeShiftsRecordPage::rebuild()
{
    if (!_logic)
        return;
    _period->setTimeItem(_logic->timeItem());
    const QList<ChangeShifts> &rows = _logic->items();
    _table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ChangeShifts &s = rows[i];
        // Times read as in the hand-over dialog ("yyyy.MM.dd HH:mm:ss").
        const QStringList cells = {s.operator_name, HDChangeShiftsView::shiftTime(s.start_time), HDChangeShiftsView::shiftTime(s.end_time),
                                   shiftMoney(s.sale_amt),
                                   shiftMoney(s.recharge_amt), shiftMoney(s.cash_amt)};
        for (int c = 0; c < cells.size(); ++c)
            _table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}
