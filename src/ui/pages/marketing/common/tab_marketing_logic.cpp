/*
 * Drives the marketing list and the detail beside it: loads both, filters by status and keyword,
 * ends activities and opens the editor. Filters are stored in members first and a refresh then
 * reads them through _requestBody, so a new filter has to be set before onRefresh. A detail is
 * loaded in two steps: the activity gives the goods ids, and these start a second query for the
 * goods. Stale answers are held off by a ticket for the list and by one cancel token each for the
 * detail and its goods.
 */
#include "ui/pages/marketing/common/tab_marketing_logic.h"

#include "common/utils/i_debounce.h"

#include "api_center/api/marketing_api.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/base_helper.h"
#include "ui/base/ports.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/marketing_edit_send.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"

#include <QPointer>

namespace {

void tabMarketingToast(const QString &message)
{
    if (!message.isEmpty())
        IToast::showToast(message);
}

} // namespace

TabMarketingLogic::TabMarketingLogic(MarketingPorts ports, QObject *parent)
    : BaseListDetailController<MarketingListItem>(false, 0, parent), priceDigit(FuncSettingCenter::priceDigit()),
      _ports(std::move(ports))
{
    // Names the three ports this controller calls; pop and the pickers are not among them.
    Ports::require("TabMarketingLogic", {ORVANE_PORT(_ports, confirm), ORVANE_PORT(_ports, chooseType), ORVANE_PORT(_ports, jump)});
    // Gives the detail a blank activity to show until the first one is loaded.
    marketing.set(emptyActivity());
    initConstant();
}

TabMarketingLogic *TabMarketingLogic::obtain(const MarketingPorts &ports)
{
    // The ports count just for the call that creates the controller; when one is already
    // registered it is returned with the ports it was made with.
    return DI::isRegistered<TabMarketingLogic>() ? DI::find<TabMarketingLogic>() : DI::put(new TabMarketingLogic(ports));
}

Marketing TabMarketingLogic::emptyActivity()
{
    Marketing m;
    ActivityBase &b = m.activity_base;
    b.customer_scope_type = 0;
    b.id = 0;
    b.product_scope_type = 2;
    b.repeat_type = 1;
    // Status 0 and type 0 match none of the values the pages test for, so a blank activity is
    // neither running nor ended, neither discount nor full reduction.
    b.status = 0;
    b.type = 0;
    b.disc.reset();
    return m;
}

void TabMarketingLogic::initConstant() { billType = BillType::marketing; }

void TabMarketingLogic::viewWillAppear()
{
    BaseListDetailController<MarketingListItem>::viewWillAppear();
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::marketingView);
}

MarketingListRequest TabMarketingLogic::_requestBody() const
{
    MarketingListRequest r;
    // Built from the members at the moment of the call, so each page request carries the filter
    // then in force.
    r.fuzzy_name = keyword;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.status = status();
    r.type.reset(); // the list is never filtered by type
    return r;
}

void TabMarketingLogic::loadDataListApi(std::optional<int64_t>, const ListTicket &ticket)
{
    MarketingApi::queryActivityList(
        this, _requestBody(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            // Checked before anything is written, so an answer to an earlier filter cannot
            // overwrite the counts or close the loading view of the current request.
            if (!isCurrent(ticket)) {
                loadSuc(ticket, {}, 0); // logs and drops the stale answer
                return;
            }
            LoadingManager::dismissLoading(); // a toast shown meanwhile (a save's) stays
            const MarketingList list = MarketingList::fromJson(result);
            // The counts feed the tab labels in statusTabs and are taken before the rows go in.
            onGoingNum = int(list.on_going_num);
            notStartedNum = int(list.not_started_num);
            QList<MarketingListItem> rows;
            rows.reserve(list.list.size());
            for (const Marketing &m : list.list)
                rows.append(MarketingListItem(m));
            loadSuc(ticket, rows, int(list.total));
        });
}

void TabMarketingLogic::loadDetailApi(int64_t detailId, std::function<void()> done)
{
    // A cancelled token stays cancelled, so the new request needs a fresh one. When the user goes
    // quickly from one activity to another, the earlier request is cancelled and the last one
    // chosen counts.
    cancelToken->cancel();
    cancelToken = std::make_shared<CancelToken>();
    id = detailId;
    MarketingApi::queryActivityDetail(
        ApiContext(this, cancelToken), detailId,
        [this](BackCode, const QString &msg) {
            tabMarketingToast(msg);
            detailLoading = false; // the detail must leave its loading view
            emit rebuild();
        },
        [this, done](BackCode, const QString &, const Json &result) {
            const Marketing m = Marketing::fromJson(result);
            marketing.set(m);
            marketing.refresh();
            QList<int64_t> ids;
            for (const ActivityProducts &p : m.activity_products)
                ids.append(p.product_id);
            // Has to be set before queryProductDetailByIds, which takes its ids from here and not
            // from a parameter.
            productIds.set(ids);
            queryProductDetailByIds();
            // Runs once the activity and its ids are in place; the goods may still be on their
            // way, and their answer emits a rebuild of its own.
            if (done)
                done();
            emit rebuild();
        });
}

void TabMarketingLogic::queryProductDetailByIds()
{
    _goodsToken->cancel(); // the goods of an activity shown before must not land on this one
    _goodsToken = std::make_shared<CancelToken>();
    MarketingApi::queryProductDetailByIds(
        ApiContext(this, _goodsToken), productIds(), [](BackCode, const QString &) {},
        [this](BackCode, const QString &, const Json &result) {
            // An answer without a "list" counts as an empty one, so the goods shown before are
            // cleared in that case too.
            const Json list = result.is_object() && result.contains("list") ? Check::checkListValue(result.at("list")) : Json::array();
            activityProducts.update([](QList<ProductTransItem> &l) { l.clear(); });
            for (const Json &row : list)
                if (row.is_object())
                    activityProducts.update([&row](QList<ProductTransItem> &l) { l.append(assembleProductTrans(ProductDetail::fromJson(row))); });
            emit rebuild();
        });
}

ProductTransItem TabMarketingLogic::assembleProductTrans(const ProductDetail &d)
{
    ProductTransItem t;
    t.id = d.base.id;
    t.name = d.base.name;
    t.status = d.base.status;
    // Goods without price rows or units show 0 and "".
    const PrcItem prc = d.prc_list.isEmpty() ? PrcItem{} : d.prc_list.first();
    // Both bounds take the price of the first price row, so MarketingTexts::retailPriceText shows
    // a single price for these goods, not a range.
    t.max_custom_prc1 = t.min_custom_prc1 = prc.custom_prc1;
    // A missing member price becomes 0, which memberPriceText turns into an empty text.
    t.min_custom_prc2 = t.max_custom_prc2 = prc.custom_prc2.value_or(0.0);
    t.picture1 = d.base.picture1;
    t.picture2 = d.base.picture2;
    t.picture3 = d.base.picture3;
    t.picture4 = d.base.picture4;
    t.picture5 = d.base.picture5;
    // The goods' own bar code comes first. Without one, goods with specifications list the codes
    // of their SKUs, skipping empty ones: "A1", "" and "B2" give "A1/B2".
    if (!d.base.bar_code.isEmpty()) {
        t.bar_code = d.base.bar_code;
    } else if (d.base.spec_num >= 1) {
        QStringList codes;
        for (const SpecUnitSkuItem &s : d.spec_unit_sku_list)
            if (!s.code.isEmpty())
                codes.append(s.code);
        t.bar_code = codes.join(QLatin1Char('/'));
    }
    t.unit_name = d.unit_list.isEmpty() ? QString() : d.unit_list.first().name;
    return t;
}

QList<MarketingStatusTab> TabMarketingLogic::statusTabs() const
{
    // The order on screen is status 2, 1, 3, so an index must not be used as a status; each tab
    // carries its own. The ended tab shows no count.
    return {{iTr(QStringLiteral("已开始(")) + QString::number(onGoingNum()) + QStringLiteral(")"), 2},
            {iTr(QStringLiteral("未开始(")) + QString::number(notStartedNum()) + QStringLiteral(")"), 1},
            {iTr(QStringLiteral("已结束")), 3}};
}

void TabMarketingLogic::toChangeType(int newStatus, int index)
{
    // Both are set before the refresh: status goes into the request, statusIndex moves the marked
    // tab.
    status = newStatus;
    statusIndex = index;
    onRefresh();
}

void TabMarketingLogic::searchChanged(const QString &text)
{
    // The keyword is kept at once and just the refresh waits for a pause in typing, so a refresh
    // for another reason meanwhile already uses the new text.
    keyword = text;
    QPointer<TabMarketingLogic> self(this);
    // The delayed call can come after the controller is gone, hence the guarded pointer.
    IDebounce::debounceValueChange([self] {
        if (self)
            self->onRefresh();
    });
}

void TabMarketingLogic::searchSubmitted(const QString &text, bool showLoading)
{
    // Unlike typing, a submit refreshes without waiting.
    keyword = text;
    onRefresh(std::nullopt, showLoading);
}

void TabMarketingLogic::toFinishActivity(const Marketing &m)
{
    // The activity is captured by value, because the user may confirm long after the caller's
    // reference has ended.
    _ports.confirm(iTr(QStringLiteral("温馨提示")), iTr(QStringLiteral("确定结束当前活动吗？")),
                                       [this, m] { finishActivity(m); });
}

void TabMarketingLogic::finishActivity(const Marketing &m)
{
    const int64_t activityId = m.activity_base.id;
    MarketingApi::finishActivity(
        this, activityId, [](BackCode, const QString &msg) { tabMarketingToast(msg); },
        [this, activityId](BackCode, const QString &msg, const Json &) {
            tabMarketingToast(msg);
            // Reloads the detail and the list, since ending an activity changes its status, its
            // actions and the tab counts. On failure there is just the message and nothing is
            // reloaded.
            loadDetail(activityId);
            onRefresh();
            // Marks the sale goods chooser as needing a refresh, as it may hold data from before
            // the activity ended.
            BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
        });
}

void TabMarketingLogic::jumperAddPage()
{
    _ports.chooseType([this](const QString &answer) {
        // "right" opens a full reduction (type 2), any other answer a discount (type 1). The type
        // dialog reports nothing when closed without a choice, so then no editor opens.
        jumperEditPage(Operation::add, std::nullopt, answer == QStringLiteral("right") ? 2 : 1);
    });
}

void TabMarketingLogic::jumperEditPage(Operation operation, const std::optional<Marketing> &item, int type)
{
    auto send = std::make_shared<MarketingEditSend>();
    // Just the id travels, not the activity: for modify and copy marketingEditSetUp queries the
    // detail by it. A new activity has id 0, and the editor starts it from the type.
    send->id = item ? item->activity_base.id : 0;
    send->operation = operation;
    send->type = type;
    _ports.jump(
        SendArguments(QStringLiteral("/hd_marketing_edit"), ITransition::push, FromWhere::none, QString(), QString(), send));
}

void TabMarketingLogic::jumperCopyPage(const Marketing &m) { jumperEditPage(Operation::copy, m, int(m.activity_base.type)); }

QString TabMarketingLogic::convertWeekDays(const QString &text)
{
    static const QStringList names = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
                                      QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
    QStringList out;
    // "1,3,9,x" gives "周一，周三": pieces that are no number or lie outside 1 to 7 are dropped. The
    // rest keep their order and any repeats, and an empty text gives an empty result.
    for (const QString &piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int day = piece.trimmed().toInt(&ok); // "1, 3" reads as 1 and 3
        if (ok && day >= 1 && day <= 7)
            out.append(names[day - 1]);
    }
    return out.join(QChar(0xFF0C));
}

void TabMarketingLogic::openPhoneDetail()
{
    // The argument record is empty, so no activity id goes with the jump.
    if (_ports.jump)
        _ports.jump(SendArguments(QStringLiteral("/mobile_marketing_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                  std::make_shared<IParams>()));
}
