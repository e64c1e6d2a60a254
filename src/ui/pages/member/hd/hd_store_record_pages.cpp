/*
 * Builds three desktop record tables: prepaid records of all members, one member's balance changes
 * and one member's points. Each page pairs a static columns(), which gives headings, widths and
 * alignment, with a rowOf() that copies those columns and fills in text by position, so the two
 * must keep the same column order. The filter widgets pass the user's choice to the page's logic
 * object through callbacks. When the logic's item list changes, the shared table builder repaints
 * the list, and rows are read from the logic as they are drawn.
 */
#include "ui/pages/member/hd/hd_store_record_pages.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Turns heading and flex pairs into columns. The first is left-aligned and the others are centred,
// and the bottom cell copies the heading's alignment so that a total lines up with its column.
QList<CommonListItem> storeRecordCols(std::initializer_list<std::pair<const char *, int>> heads)
{
    QList<CommonListItem> cols;
    bool first = true;
    for (const auto &h : heads) {
        CommonListItem c;
        // The headings are plain char literals with Chinese text, so they are decoded as UTF-8
        // before the translation lookup.
        c.title = iTr(QString::fromUtf8(h.first));
        c.flex = h.second;
        c.titleAlignment = (first ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        c.bottomAlignment = c.titleAlignment;
        cols << c;
        first = false;
    }
    return cols;
}

// Logic must be a QObject whose items member is observable and returns an indexable list when
// called. Callers name both template arguments because Record can't be deduced from a plain
// function pointer passed as a std::function.
template <typename Logic, typename Record>
CommonListView *storeRecordTable(Logic *logic, QList<CommonListItem> heads, std::function<QList<CommonListItem>(const Record &)> rowOf,
                                 bool sums, QWidget *parent)
{
    // The row builder is stored in the table and may run after the logic is gone, so it holds a
    // guarded pointer instead of the raw one.
    QPointer<Logic> lp(logic);
    auto *table = CommonListView::forList(
        logic, std::move(heads),
        [lp, rowOf](int i) {
            HDCommonListCell row;
            row.index = i;
            // An index outside the current list gives a row with its index set but no cells. With
            // 5 items, 4 is the last index that gets text.
            if (lp && i >= 0 && i < lp->items().size())
                row.items = rowOf(lp->items()[i]);
            return row; // a tap does nothing
        },
        {.showBottom = sums}, parent);
    // The table is the connection's context object, so the connection ends with the table and the
    // lambda can't run on a deleted one. A table without a refresher is skipped.
    QObject::connect(&logic->items, &RxBase::changed, table, [table] {
        if (table->refresher())
            table->refresher()->update();
    });
    return table;
}

} // namespace

// ---- all members ----

QList<CommonListItem> HDStoreRecordPage::columns(double sumRecharge, double sumGift)
{
    // The totals sit in cells 4 and 5, under the recharge and gift amounts, and the caption in
    // cell 0. Moving a heading means changing these indexes and those in rowOf().
    QList<CommonListItem> cols =
        storeRecordCols({{"会员名称", 2}, {"手机号", 3}, {"时间", 3}, {"类型", 2}, {"充值金额", 3}, {"赠送金额", 3}, {"操作人", 2}});
    cols[0].bottomText = iTr(QStringLiteral("合计"));
    cols[4].bottomText = memberRealText(sumRecharge);
    cols[5].bottomText = memberRealText(sumGift);
    return cols;
}

QList<CommonListItem> HDStoreRecordPage::rowOf(const PrepaidRecord &r)
{
    // Starting from the heading columns gives each cell the same flex and alignment as its
    // heading. The zero sums are placeholders, since the shown totals are set on the table by
    // updateSums().
    QList<CommonListItem> cols = columns(0, 0);
    cols[0].text = r.company_name;
    cols[1].text = r.phone;
    cols[2].text = r.revise_at.isEmpty() ? QStringLiteral("--") : r.revise_at;
    cols[3].text = StoreRecordLogic::typeText(r.type);
    cols[4].text = INumber::formatCurrency(r.recharge_amt);
    cols[5].text = INumber::formatCurrency(r.gift_amt);
    cols[6].text = r.operator_name;
    return cols;
}

HDStoreRecordPage::HDStoreRecordPage(QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("HDStoreRecordPage"));
    IWidgetUtil::fillBackground(this, Qt::white, 10);
    // An already registered logic is reused, and one is registered only when none is found.
    _logic = DI::find<StoreRecordLogic>();
    if (!_logic)
        _logic = DI::put<StoreRecordLogic>();
    // Runs before the filter widgets are built, because they take their starting search text, type
    // and date range from the logic below.
    _logic->resetAndRefresh();
    QPointer<StoreRecordLogic> lp(_logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(16, 10, 16, 0);
    ISearchBarArgs sa;
    sa.hintText = iTr(QStringLiteral("会员名称/手机号"));
    sa.text = _logic->searchText();
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    _search = new ISearchBar(sa, top);
    _search->setFixedWidth(300);
    row->addWidget(_search);
    row->addSpacing(16);
    row->addWidget(new QLabel(iTr(QStringLiteral("储值类型：")), top));
    ISelectiveCellArgs ca;
    ca.checkers = _logic->typeOptions;
    ca.width = 140;
    ca.onTapSelect = [lp](const QList<FilterChecker> &chosen) {
        // An empty choice is ignored and leaves the current type as it is. Only the first chosen
        // entry counts.
        if (lp && !chosen.isEmpty())
            lp->chooseType(chosen.first());
    };
    auto *type = new ISelectiveCell({_logic->selectedType()}, ca, top);
    type->setObjectName(QStringLiteral("storeRecordType"));
    row->addWidget(type);
    row->addStretch();
    col->addWidget(top);
    ICustomDateViewArgs da;
    da.timeItem = _logic->dateRange();
    da.onChanged = [lp](const TimeItem &t) {
        if (lp)
            lp->chooseRange(t);
    };
    da.margin = QMargins(16, 10, 16, 10);
    col->addWidget(new ICustomDateView(da, this));
    _table = storeRecordTable<StoreRecordLogic, PrepaidRecord>(_logic, columns(0, 0), &HDStoreRecordPage::rowOf, true, this);
    col->addWidget(_table, 1);
    // The signals below report later changes only, so the current sums are written once by hand.
    // This needs _table to exist already.
    updateSums();
    connect(&_logic->sumRecharge, &RxBase::changed, this, [this] { updateSums(); });
    connect(&_logic->sumGift, &RxBase::changed, this, [this] { updateSums(); });
}

// The totals are part of the column definitions, so a new sum means replacing the whole set. Sums
// of 100 and 20 put 100 in cell 4 and 20 in cell 5.
void HDStoreRecordPage::updateSums() { _table->setColumns(columns(_logic->sumRecharge(), _logic->sumGift())); }

// ---- one member's balance changes ----

QList<CommonListItem> HDStoreRecordDetailPage::columns()
{
    return storeRecordCols({{"时间", 3}, {"类型", 2}, {"单据编号", 3}, {"余额变动", 3}, {"操作人", 2}});
}

QList<CommonListItem> HDStoreRecordDetailPage::rowOf(const PrepaidRecord &r)
{
    QList<CommonListItem> cols = columns();
    cols[0].text = r.create_at;
    cols[1].text = StoreRecordDetailLogic::typeText(r.type);
    cols[2].text = r.bill_code.isEmpty() ? QStringLiteral("--") : r.bill_code;
    // Takes the whole record, not a single amount field, so the logic class decides how the change
    // is written.
    cols[3].text = StoreRecordDetailLogic::amountText(r);
    cols[4].text = r.operator_name;
    return cols;
}

HDStoreRecordDetailPage::HDStoreRecordDetailPage(QWidget *parent) : BaseStateless<StoreRecordDetailLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDStoreRecordDetailPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    StoreRecordDetailLogic *logic = controller();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("余额变动明细"));
    col->addWidget(navigationBar(nav));
    // Without a controller the page keeps its navigation bar but gets no filters and no table.
    if (!logic)
        return;
    QPointer<StoreRecordDetailLogic> lp(logic);
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(16, 0, 16, 0);
    ICustomDateViewArgs da;
    da.timeItem = logic->timeItem();
    da.onChanged = [lp](const TimeItem &t) {
        if (lp)
            lp->onSelectTime(t);
    };
    row->addWidget(new ICustomDateView(da, top));
    row->addStretch();
    row->addWidget(new QLabel(iTr(QStringLiteral("记录类型：")), top));
    ISelectiveCellArgs ca;
    // The filter object may be null. The selector then gets no options, and a default-constructed
    // entry as its selection.
    ca.checkers = logic->filter ? logic->filter->recordTypeOptions : QList<FilterChecker>();
    ca.maxShowCount = 10;
    ca.width = 140;
    ca.onTapSelect = [lp](const QList<FilterChecker> &chosen) {
        if (lp && !chosen.isEmpty())
            lp->chooseRecordType(chosen.first());
    };
    auto *type = new ISelectiveCell({logic->filter ? logic->filter->recordType() : FilterChecker()}, ca, top);
    type->setObjectName(QStringLiteral("recordType"));
    row->addWidget(type);
    col->addWidget(top);
    // This table has no totals row, so columns() sets no bottom texts.
    _table = storeRecordTable<StoreRecordDetailLogic, PrepaidRecord>(logic, columns(), &HDStoreRecordDetailPage::rowOf, false, this);
    col->addWidget(_table, 1);
}

// ---- one member's points ----

QList<CommonListItem> HDPointsDetailPage::columns()
{
    return storeRecordCols({{"日期", 2}, {"类型", 3}, {"单据编号", 2}, {"积分变动", 2}});
}

QList<CommonListItem> HDPointsDetailPage::rowOf(const BonusRecord &r)
{
    QList<CommonListItem> cols = columns();
    cols[0].text = r.create_at;
    cols[1].text = PointsDetailLogic::originText(r.origin);
    cols[2].text = r.bill_code;
    // A negative change keeps its minus sign, while a positive one gets no plus: -50 shows as
    // "-50" and 50 as "50".
    cols[3].text = QString::number(r.bonus);
    return cols;
}

HDPointsDetailPage::HDPointsDetailPage(QWidget *parent) : BaseStateless<PointsDetailLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDPointsDetailPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    PointsDetailLogic *logic = controller();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("积分明细"));
    col->addWidget(navigationBar(nav));
    // The navigation bar is added before this check, so the page still has its title when there is
    // no controller.
    if (!logic)
        return;
    QPointer<PointsDetailLogic> lp(logic);
    ICustomDateViewArgs da;
    da.timeItem = logic->timeItem();
    da.onChanged = [lp](const TimeItem &t) {
        if (lp)
            lp->onSelectTime(t);
    };
    da.margin = QMargins(16, 0, 16, 10);
    col->addWidget(new ICustomDateView(da, this));
    _table = storeRecordTable<PointsDetailLogic, BonusRecord>(logic, columns(), &HDPointsDetailPage::rowOf, false, this);
    col->addWidget(_table, 1);
}

StoreRecordLogic *HDStoreRecordPage::logic() const { return _logic; }
