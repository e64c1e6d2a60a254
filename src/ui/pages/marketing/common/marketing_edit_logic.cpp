/*
 * Holds one marketing activity while it is created, copied or edited, and sends it off. The pages
 * change the observable `marketing` through the toChange and toChoose methods, while the goods
 * lines live in a product chooser that initConstant must set up first. Opening a saved activity
 * loads its detail, then the products behind it, and rebuilds one line per saved entry. toSave
 * validates, then creates, updates or hands the activity back to the opener, depending on
 * `operation`. Goods entries and chooser lines are matched by index, so both must change together.
 */
#include "ui/pages/marketing/common/marketing_edit_logic.h"

#include "api_center/api/marketing_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/base_helper.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/marketing_edit_send.h"

#include <QHash>
#include <QPair>
#include <QSignalBlocker>

namespace {

// An empty message shows nothing, so a failure without text stays silent.
void marketingEditToast(const QString &message)
{
    if (!message.isEmpty())
        IToast::showToast(iTr(message));
}

ActivityFullDiscRules marketingEmptyRule() { return ActivityFullDiscRules{}; }

} // namespace

// The ports are passed on for tabLogic and then moved into _ports. Members initialise in
// declaration order, so tabLogic has to stay declared ahead of _ports, or it would be given
// moved-from ports.
MarketingEditLogic::MarketingEditLogic(MarketingPorts ports, QObject *parent)
    : BaseController(parent), tabLogic(TabMarketingLogic::obtain(ports)), weekNames(IDateTime::chineseWeekNames()),
      _ports(std::move(ports))
{
    // Reads _ports, not the parameter, which has been moved from by now.
    Ports::require("MarketingEditLogic", {ORVANE_PORT(_ports, jump), ORVANE_PORT(_ports, pop)});
    marketing.set(newActivity());
}

// Starting state of an activity: type 1, id 0, no discount and one blank rule. The empty disc
// differs from 0.0: _validate refuses type 1 while it is unset.
Marketing MarketingEditLogic::newActivity()
{
    Marketing m;
    ActivityBase &b = m.activity_base;
    b.type = 1;
    b.customer_scope_type = 1;
    b.product_scope_type = 2;
    b.repeat_type = 1;
    b.status = 0;
    b.id = 0;
    b.disc.reset();
    m.activity_full_disc_rules = {marketingEmptyRule()};
    return m;
}

// Run this before goods are shown, chosen or saved. Without a chooser, chosenItems is empty,
// toChooseProduct and deleteProduct return at once, and _validate refuses for lack of goods.
void MarketingEditLogic::initConstant()
{
    if (!_chooser)
        _chooser = ChooseProductHelper::putChooseProductLogic(BillType::marketing);
    _chooser->activityEditor = this;
    // The chooser's "确定" hands the goods entries of the lines it stored.
    connect(_chooser, &ChooseProductLogic::activityGoodsConfirmed, this,
            [this](const QList<ActivityProducts> &goods) { marketing.update([&goods](Marketing &m) { m.activity_products = goods; }); });
}

QList<SaleItem> MarketingEditLogic::chosenItems() const { return _chooser ? _chooser->confirmedProducts() : QList<SaleItem>{}; }

// Entry point for a new activity: sets the type, then fills in a validity of today from first to
// last second.
void MarketingEditLogic::initMarketingData(int type)
{
    marketing.update([type](Marketing &m) { m.activity_base.type = type; });
    initDateTime();
}

void MarketingEditLogic::initDateTime()
{
    // Signals of `marketing` stay blocked until the method returns, so this default filling
    // notifies no listener.
    const QSignalBlocker quiet(&marketing);
    marketing.update([](Marketing &m) {
        const QString today = IDateTime::commonFormatDateTime();
        m.activity_base.start_date = today;
        m.activity_base.end_date = today;
        m.activity_base.start_time = QStringLiteral("00:00:00");
        m.activity_base.end_time = QStringLiteral("23:59:59");
    });
}

// Loads a saved activity and replaces the edited one with it. A failure only shows the message and
// leaves the current activity in place.
void MarketingEditLogic::queryActivityDetail(int64_t activityId, std::optional<Operation> op)
{
    MarketingApi::queryActivityDetail(
        this, activityId, [](BackCode, const QString &msg) { marketingEditToast(msg); },
        [this, op](BackCode, const QString &, const Json &result) {
            MineLogUtil::log(QStringLiteral("查询到详情::: ") + QString::fromStdString(result.dump()));
            marketing.set(Marketing::fromJson(result));
            // Must follow the set above, since it reads the product ids from the activity just
            // stored. A copy changes only base fields afterwards, so the goods query is the same
            // for both.
            queryProductDetailByIds();
            if (op == Operation::copy)
                handleCopyData();
            marketing.refresh();
        });
}

// Turns the loaded activity into a new one: id and status go back to 0 and both dates to today.
// Name, times, goods and rules stay as loaded.
void MarketingEditLogic::handleCopyData()
{
    marketing.update([](Marketing &m) {
        const QString today = IDateTime::commonFormatDateTime();
        m.activity_base.status = 0;
        m.activity_base.id = 0;
        m.activity_base.start_date = today;
        m.activity_base.end_date = today;
    });
}

// Fetches the products behind the saved entries and builds the display lines from them. A product
// saved with two SKUs puts its id into the list twice.
void MarketingEditLogic::queryProductDetailByIds()
{
    const QList<ActivityProducts> entries = marketing().activity_products;
    QList<int64_t> ids;
    for (const ActivityProducts &p : entries)
        ids.append(p.product_id);
    // Kept for toChooseProduct, which passes these ids to the chooser as the activity's own goods.
    // Set before the request, so they are there even if it fails.
    ownProductIds = ids;
    MarketingApi::queryProductDetailByIds(
        this, ids, [](BackCode, const QString &) {},
        [this, entries](BackCode, const QString &, const Json &result) {
            // A reply without a usable list counts as empty, and then the lines already held stay
            // untouched.
            const Json list = result.is_object() && result.contains("list") ? Check::checkListValue(result.at("list")) : Json::array();
            if (list.empty())
                return;
            // Indexed by product id so that several entries can share one detail. If product 7 was
            // saved with SKUs 1 and 2, both entries find the same row and give two lines.
            QHash<int64_t, ProductDetail> details;
            for (const Json &row : list)
                if (row.is_object()) {
                    const ProductDetail d = ProductDetail::fromJson(row);
                    details.insert(d.base.id, d);
                }
            // One line per saved entry, so lines and entries stay in step: several SKUs of one
            // goods give several lines, and each line keeps its entry's SKU and unit.
            QList<SaleItem> lines;
            for (const ActivityProducts &p : entries) {
                SaleItem line;
                const auto found = details.constFind(p.product_id);
                // An entry whose product is not in the reply still gets a line from its saved name
                // and price. Skipping it would shift later lines against their entries, and
                // deleteProduct would then remove the wrong one.
                if (found != details.constEnd()) {
                    line = assembleProductTrans(*found);
                } else {
                    line.product_id = p.product_id;
                    line.product_name = p.product_name;
                    line.prc = p.prc;
                }
                // The saved entry wins over the detail here: assembleProductTrans takes the first
                // unit, which need not be the one this entry was saved with. An empty saved unit
                // name leaves the detail's name.
                line.product_sku_id = p.product_sku_id;
                line.unit_index = p.unit_index;
                if (!p.unit_name.isEmpty())
                    line.unit_name = p.unit_name;
                lines.append(line);
            }
            // The lines go to loadedItems and to the chooser, because chosenItems, validation and
            // deletion read the chooser's list.
            loadedItems.set(lines);
            if (_chooser)
                _chooser->confirmedProducts.set(lines);
            marketing.refresh();
        });
}

// Flattens a product detail into one line, taking the first price row, first unit and first stock
// row as its representatives.
SaleItem MarketingEditLogic::assembleProductTrans(const ProductDetail &d)
{
    SaleItem s;
    s.product_id = d.base.id;
    s.product_name = d.base.name;
    s.picture1 = d.base.picture1;
    s.picture2 = d.base.picture2;
    s.picture3 = d.base.picture3;
    s.picture4 = d.base.picture4;
    s.picture5 = d.base.picture5;
    // Goods without price rows, units or stock rows give 0 and "".
    const PrcItem prc = d.prc_list.isEmpty() ? PrcItem{} : d.prc_list.first();
    s.prc = prc.custom_prc1;
    s.custom_prc2 = prc.custom_prc2.value_or(0.0);
    s.unit_name = d.unit_list.isEmpty() ? QString() : d.unit_list.first().name;
    s.cur_stock = d.stock_list.isEmpty() ? 0.0 : d.stock_list.first().cur_stock;
    // The product's own bar code comes first. Otherwise, with spec_num of at least 1, the
    // non-empty SKU codes are joined: "A1", "" and "B2" give "A1/B2". If neither applies, the
    // line's bar code is left unset.
    if (!d.base.bar_code.isEmpty()) {
        s.bar_code = d.base.bar_code;
    } else if (d.base.spec_num >= 1) {
        QStringList codes;
        for (const SpecUnitSkuItem &k : d.spec_unit_sku_list)
            if (!k.code.isEmpty())
                codes.append(k.code);
        s.bar_code = codes.join(QLatin1Char('/'));
    }
    return s;
}

QString MarketingEditLogic::activityTitle() const
{
    return iTr(marketing().activity_base.type == 1 ? QStringLiteral("限时折扣") : QStringLiteral("满减活动"));
}

// Weekdays on which the activity runs, as numbers from 1. Repeat type 1 means all seven and
// ignores the stored text; otherwise the comma-separated text is parsed.
QList<int> MarketingEditLogic::getWeekDays() const
{
    const ActivityBase &b = marketing().activity_base;
    if (b.repeat_type == 1)
        return {1, 2, 3, 4, 5, 6, 7};
    QList<int> days;
    if (b.repeat_week_days.isEmpty())
        return days;
    for (const QString &piece : b.repeat_week_days.split(QLatin1Char(','))) {
        // A piece that is not a number becomes 0 instead of being dropped, so "1,3,x" gives 1, 3,
        // 0.
        bool ok = false;
        const int d = piece.trimmed().toInt(&ok);
        days.append(ok ? d : 0);
    }
    return days;
}

// Joins the day names with a full-width comma. Day 1 is index 0 of weekNames, and a number outside
// the list, such as 0, adds an empty name.
QString MarketingEditLogic::getWeeksText(const QList<int> &days) const
{
    QString text;
    for (int d : days)
        text += weekNames.value(d - 1) + QChar(0xFF0C);
    // Drops the trailing comma; on an empty text this does nothing, so no days give an empty
    // string.
    text.chop(1);
    return text;
}

// The name field shows what was typed already: nothing needs telling.
void MarketingEditLogic::toChangeName(const QString &name)
{
    const QSignalBlocker quiet(&marketing);
    marketing.update([&](Marketing &m) { m.activity_base.name = name; });
}

void MarketingEditLogic::toChangeDisc(std::optional<double> disc)
{
    marketing.update([&](Marketing &m) { m.activity_base.disc = disc.value_or(0.0); });
}

void MarketingEditLogic::toChooseDate(const QString &end, const QString &start)
{
    marketing.update([&](Marketing &m) {
        m.activity_base.start_date = start;
        m.activity_base.end_date = end;
    });
}

void MarketingEditLogic::toChooseTime(const QString &end, const QString &start)
{
    QString endTime = end;
    // The end minute counts in full: "18:30" and "18:30:00" both become "18:30:59". Text without a
    // colon, such as an empty one, is stored as it is.
    if (end.contains(QLatin1Char(':'))) {
        const QStringList parts = end.split(QLatin1Char(':'));
        endTime = parts.value(0) + QLatin1Char(':') + parts.value(1) + QStringLiteral(":59");
    }
    marketing.update([&](Marketing &m) {
        m.activity_base.start_time = start;
        m.activity_base.end_time = endTime;
    });
}

void MarketingEditLogic::toChangeRepeatType(int repeatType)
{
    marketing.update([&](Marketing &m) { m.activity_base.repeat_type = repeatType; });
}

void MarketingEditLogic::toChangeWeekDays(const QString &days)
{
    MineLogUtil::log(QStringLiteral("weekDays weekDays weekDays ") + days);
    marketing.update([&](Marketing &m) { m.activity_base.repeat_week_days = days; });
}

void MarketingEditLogic::toChangeCustomerScope(int scope)
{
    marketing.update([&](Marketing &m) { m.activity_base.customer_scope_type = scope; });
}

// Changes one or both amounts of a rule; an amount passed as nullopt keeps its value. The warning
// flags are not recomputed here, that is left to validateRule.
void MarketingEditLogic::toChangeRule(int index, std::optional<double> fullAmt, std::optional<double> reduceAmt)
{
    marketing.update([&](Marketing &m) {
        // An index outside the list changes nothing.
        if (index < 0 || index >= m.activity_full_disc_rules.size())
            return;
        ActivityFullDiscRules &r = m.activity_full_disc_rules[index];
        if (fullAmt)
            r.full_amt = *fullAmt;
        if (reduceAmt)
            r.reduce_amt = *reduceAmt;
    });
}

// Gives the rules consecutive numbers from 1. After the middle one of 1, 2, 3 is removed, the
// remaining 1, 3 become 1, 2.
void MarketingEditLogic::numberRules()
{
    const QList<ActivityFullDiscRules> &rules = marketing().activity_full_disc_rules;
    bool numbered = true;
    for (int i = 0; i < rules.size(); ++i)
        numbered = numbered && rules[i].seq == i + 1;
    // Leaves early so that a correctly numbered list causes no update of `marketing`.
    if (numbered)
        return;
    marketing.update([](Marketing &m) {
        for (int i = 0; i < m.activity_full_disc_rules.size(); ++i)
            m.activity_full_disc_rules[i].seq = i + 1;
    });
}

void MarketingEditLogic::addRule()
{
    // The limit is kMaxRules, but the message spells out ten, so the two have to be changed
    // together.
    if (marketing().activity_full_disc_rules.size() >= kMaxRules) {
        IToast::showToast(iTr(QStringLiteral("最多添加10条规则")));
        return;
    }
    marketing.update([](Marketing &m) { m.activity_full_disc_rules.append(marketingEmptyRule()); });
}

void MarketingEditLogic::removeRule(int index)
{
    // The last rule cannot be removed, so removal never empties the list.
    if (marketing().activity_full_disc_rules.size() <= 1 || index < 0 || index >= marketing().activity_full_disc_rules.size())
        return;
    marketing.update([index](Marketing &m) { m.activity_full_disc_rules.removeAt(index); });
    validateRule(); // a flag computed against the removed rule must not stay
}

// Recomputes the warning flags of the whole list, since a change to one rule can also affect the
// next. It shows no message; _validate turns the flags into refusals.
void MarketingEditLogic::validateRule()
{
    marketing.update([](Marketing &m) {
        QList<ActivityFullDiscRules> &rules = m.activity_full_disc_rules;
        for (ActivityFullDiscRules &r : rules) {
            // Within one rule the reduction may equal the full amount but not exceed it: 100 off
            // 100 passes, 101 off 100 is flagged.
            r.reduce_over_full_warn = r.reduce_amt > r.full_amt;
            r.full_amt_warn = false;
            r.reduce_amt_warn = false;
        }
        // Starts at the second rule because the first has none to compare with. Both amounts must
        // rise strictly: after 100/10, a rule of 200/20 passes, 100/20 sets full_amt_warn and
        // 200/10 sets reduce_amt_warn.
        for (int i = 1; i < rules.size(); ++i) {
            const ActivityFullDiscRules &p = rules[i - 1];
            rules[i].full_amt_warn = !(rules[i].full_amt > p.full_amt);
            rules[i].reduce_amt_warn = rules[i].reduce_amt <= p.reduce_amt;
        }
    });
}

void MarketingEditLogic::toChooseProduct()
{
    if (!_chooser)
        return;
    // The selection starts from the confirmed lines, so the chooser opens with the current goods
    // ticked. Set this and the ids before the jump, so the page finds them on opening.
    _chooser->selectedProducts.set(chosenItems());
    _chooser->activityProductIds = ownProductIds;
    _ports.jump(SendArguments(QStringLiteral("/hd_choose_product"), ITransition::push, FromWhere::none, QString(),
                                                  QString(), std::make_shared<ChooseProductSendPop>(BillType::marketing)));
}

// Removes one goods line from the chooser and the entry at the same index from the activity.
void MarketingEditLogic::deleteProduct(int index)
{
    // The index is checked against the chooser's lines; the stored goods are checked separately
    // below, as they may be fewer.
    if (!_chooser || index < 0 || index >= chosenItems().size())
        return;
    _chooser->confirmedProducts.update([index](QList<SaleItem> &l) { l.removeAt(index); });
    // The lines stand entry for entry with the stored goods (one line per entry when read back).
    marketing.update([index](Marketing &m) {
        if (index < m.activity_products.size())
            m.activity_products.removeAt(index);
    });
    emit rebuild();
}

void MarketingEditLogic::toSave()
{
    // No right is checked here: the pages that open the editor offer it only to those who hold it.
    if (!_validate())
        return;
    // A second tap during a running request ends here, so one activity is not sent twice. The
    // request callbacks clear the flag on success and on failure.
    if (isSubmitting())
        return;
    isSubmitting = true;
    switch (operation) {
    // A copy is created like a new activity, as handleCopyData has already reset its id to 0.
    case Operation::add:
    case Operation::copy:
        createMarketing();
        break;
    case Operation::modify:
        updateMarketing();
        break;
    // No request is made in this mode: the prepared activity travels back to the opening page with
    // the pop.
    case Operation::onlyEditNoSave: {
        auto pop = std::make_shared<MarketingEditPop>();
        pop->marketing = toSubmitData();
        _ports.pop(PopArguments::make(pop));
        break;
    }
    default:
        break;
    }
}

// Stops at the first failed check and shows its message, so only one toast appears per attempt.
// Pure date or time order is not compared here, only presence.
bool MarketingEditLogic::_validate()
{
    validateRule(); // no stale flag may pass a bad rule or block a good one
    const Marketing &m = marketing();
    const ActivityBase &b = m.activity_base;
    auto refuse = [](const char *text) {
        IToast::showToast(iTr(QString::fromUtf8(text)));
        return false;
    };
    if (b.name.isEmpty())
        return refuse("请输入活动名称");
    if (b.start_date.isEmpty())
        return refuse("请选择开始日期");
    if (b.start_time.isEmpty())
        return refuse("请选择开始时间");
    if (b.end_date.isEmpty())
        return refuse("请选择结束日期");
    if (b.end_time.isEmpty())
        return refuse("请选择结束时间");
    // Looks at the chooser's confirmed lines, not at activity_products.
    if (chosenItems().isEmpty())
        return refuse("请选择商品");
    if (b.type == 1 && !b.disc)
        return refuse("请输入活动折扣");
    // Rules matter only for types other than 1. The comparison with the previous rule is reported
    // ahead of the rule's own reduction check.
    if (b.type != 1)
        for (const ActivityFullDiscRules &r : m.activity_full_disc_rules) {
            if (r.full_amt_warn || r.reduce_amt_warn)
                return refuse("需大于上个规则的金额");
            if (r.reduce_over_full_warn)
                return refuse("减免金额不能大于满减金额");
        }
    // Repeat type 2 needs at least one stored weekday.
    if (b.repeat_type == 2 && b.repeat_week_days.isEmpty())
        return refuse("请选择重复的星期");
    return true;
}

// Prepares the activity for sending and returns it. The stored activity itself is changed, so the
// part that doesn't belong to the type is gone from the editor as well.
Marketing MarketingEditLogic::toSubmitData()
{
    marketing.update([](Marketing &m) {
        Json goods = Json::array();
        for (const ActivityProducts &p : m.activity_products)
            goods.push_back(p.toJson());
        MineLogUtil::log(QStringLiteral("activity_products activity_products 111") + QString::fromStdString(goods.dump()));
        // Type 1 carries a discount and no rules; other types carry rules and a discount of 0.0.
        if (m.activity_base.type == 1)
            m.activity_full_disc_rules.clear();
        else
            m.activity_base.disc = 0.0;
        MineLogUtil::log(QStringLiteral("marketing.value ") + QString::fromStdString(m.toJson().dump()));
    });
    return marketing();
}

// Sends the activity as a new one. On success it reports the event, leaves the page and has the
// list reload and open the new activity.
void MarketingEditLogic::createMarketing()
{
    IToast::showLoading();
    MarketingApi::createMarketing(
        this, toSubmitData(),
        [this](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            isSubmitting = false;
            marketingEditToast(msg);
        },
        [this](BackCode, const QString &, const Json &result) {
            isSubmitting = false;
            LoadingManager::dismiss();
            sendBuryPoint();
            MineLogUtil::log(QStringLiteral("创建活动：") + QString::fromStdString(result.dump()));
            IToast::showToast(iTr(QStringLiteral("创建活动成功")));
            TabMarketingLogic *list = tabLogic;
            _ports.pop(std::nullopt);
            if (list) {
                list->onRefresh();
                // The id comes from the reply, since the edited activity still has 0. A reply
                // without an id gives 0.
                const int64_t newId = result.is_object() && result.contains("id") ? Check::checkIntValue(result.at("id")) : 0;
                list->loadDetailApi(newId, [] {});
            }
            BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
        });
}

void MarketingEditLogic::updateMarketing()
{
    IToast::showLoading();
    // Taken before sending and captured by value, so the reply reloads the detail of the activity
    // that was sent.
    const int64_t activityId = marketing().activity_base.id;
    MarketingApi::updateActivity(
        this, toSubmitData(),
        [this](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            isSubmitting = false;
            marketingEditToast(msg);
        },
        [this, activityId](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            isSubmitting = false;
            MineLogUtil::log(QStringLiteral("创建活动：") + QString::fromStdString(result.dump()));
            IToast::showToast(iTr(QStringLiteral("更新活动成功")));
            TabMarketingLogic *list = tabLogic;
            _ports.pop(std::nullopt);
            if (list) {
                list->loadDetail(activityId);
                list->onRefresh();
            }
            BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
        });
}

// Called after a successful creation only, not after an update. Types other than 1 and 2 report
// nothing.
void MarketingEditLogic::sendBuryPoint()
{
    const int64_t type = marketing().activity_base.type;
    if (type == 2)
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::marketingCreateMJSuccess);
    else if (type == 1)
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::marketingCreateXSZKSuccess);
}

// Null until initConstant has run.
ChooseProductLogic *MarketingEditLogic::chooser() const { return _chooser; }
