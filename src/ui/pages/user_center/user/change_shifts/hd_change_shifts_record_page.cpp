#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"

#include "router/i_router.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"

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
    _period = new QLabel;
    bar->addWidget(_period);
    col->addLayout(bar);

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

    connect(&_logic->items, &RxBase::changed, this, &HDChangeShiftsRecordPage::rebuild);
    connect(_logic, &BaseController::rebuild, this, &HDChangeShiftsRecordPage::rebuild);
    rebuild();
    _logic->onRefresh(false);
}

void HDChangeShiftsRecordPage::rebuild()
{
    if (!_logic)
        return;
    const TimeItem period = _logic->timeItem();
    _period->setText(period.begin + QStringLiteral(" - ") + period.end);
    const QList<ChangeShifts> &rows = _logic->items();
    _table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ChangeShifts &s = rows[i];
        const QStringList cells = {s.operator_name, s.start_time, s.end_time, shiftMoney(s.sale_amt),
                                   shiftMoney(s.recharge_amt), shiftMoney(s.cash_amt)};
        for (int c = 0; c < cells.size(); ++c)
            _table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}
