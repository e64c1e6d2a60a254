// Suspended sales (挂单): put aside, stored, taken back with their goods reloaded from the cloud.
#include "api_center/api/sku_api.h"
#include "api_center/model/product/skus.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <QHash>
#include <cmath>

namespace {

// Adds the line quantities as they stand, without unit conversion: 2 of a large unit and 3 of a
// small one give 5.
double waitQtySum(const Sale &s)
{
    double q = 0.0;
    for (const SaleItem &l : s.items)
        q += l.qty;
    return q;
}

} // namespace

void CashierLogic::_initWaitFinishSale()
{
    // Anything stored that is not an object with a "list" array yields an empty list, which still
    // replaces the one in memory.
    const Json stored = BillStorage::getWaitFinishSale();
    QList<Sale> list;
    if (stored.is_object()) {
        const auto it = stored.find("list");
        if (it != stored.end() && it->is_array())
            for (const Json &e : *it) {
                if (!e.is_object())
                    continue;
                try {
                    Sale s = Sale::fromJson(e);
                    // A stored total that is zero within the tolerance is rebuilt from the lines.
                    // Any other total is kept as stored, even where it differs from their sum.
                    if (std::abs(s.sum_qty) <= INumber::kTolerance)
                        s.sum_qty = waitQtySum(s);
                    list.append(std::move(s));
                } catch (...) {
                    // A damaged entry is skipped; the others stay.
                    MineLogUtil::log(QStringLiteral("挂单读取失败，已跳过"));
                }
            }
    }
    waitFinishSales.set(list);
}

// Writes the whole list, not one entry, so callers change waitFinishSales first and then call
// this. The returned StoreWrite tells later whether the write reached the disk.
StoreWrite CashierLogic::_cacheWaitFinishSale()
{
    Json list = Json::array();
    for (const Sale &s : waitFinishSales())
        list.push_back(s.toJson());
    return BillStorage::saveWaitFinishSale(Json{{"list", list}});
}

bool CashierLogic::canGetWaitFinishSale() const { return !waitFinishSales().isEmpty() && sale().items.isEmpty(); }

void CashierLogic::addWaitFinishSale()
{
    if (!checkSale())
        return;
    // At the limit nothing is put aside and the sale on the counter stays untouched. Confirming
    // the alert leads to the held sales, where one can be taken back or deleted.
    if (waitFinishSales().size() >= kMaxWaitFinishSales) {
        _alert(QString(), QStringLiteral("挂单数量已达上限"), [this] { gotoFinishLastSale(); }, QStringLiteral("去删除"));
        return;
    }
    // These two choices live in the controllers, not in the sale, so they are written into it
    // before the copy is made. restoreLastSale reads them back from there.
    sale.update([this](Sale &s) {
        s.base.is_do_small_change = isDoSmallChange();
        s.base.discount_type = enumName(discountLogic->discountType);
    });
    Sale copy = Sale::fromJson(sale().toJson());
    copy.base.create_at = IDateTime::formatToDateTimeNow();
    // The newest held sale goes to index 0. Indexes handed to restoreLastSale and
    // deleteWaitFinishSale count from that end.
    waitFinishSales.update([&copy](QList<Sale> &list) { list.prepend(copy); });
    const StoreWrite saved = _cacheWaitFinishSale();
    initSaleDetail();
    _refresh();
    // Told once the list is on the disk; a write that fails is told by the store instead, and
    // the sale stays in the list (written with the next write that reaches the disk).
    saved.then(CallContext::guard(this, [](bool persisted) {
        if (persisted)
            IToast::showToast(QStringLiteral("挂单成功"));
    }));
}

void CashierLogic::gotoFinishLastSale()
{
    // With a single held sale there is nothing to choose, so it is taken back directly. With
    // several, or none, the list screen opens.
    if (waitFinishSales().size() == 1) {
        restoreLastSale(0);
        return;
    }
    if (_ports.openWaitFinishSaleList)
        _ports.openWaitFinishSaleList();
}

void CashierLogic::restoreLastSale(int index)
{
    if (index < 0 || index >= waitFinishSales().size())
        return;
    // The sale on the counter, if any, is replaced: the clerk chose to take this one back.
    Sale taken = Sale::fromJson(waitFinishSales().at(index).toJson());
    // Its hold time served the held list only: back on the counter it is dated by the cloud when
    // it is posted, as a fresh sale is (bill, receipt and shift count the time it was paid).
    taken.base.create_at.clear();
    // Must be set before the goods are reloaded: fetchProductSkus takes the customer and the shop
    // of its request from the current sale.
    sale.set(taken);
    // Memory and disk drop the held entry before the cloud answers, so from here on the sale
    // exists on the counter only. The separate copy in taken stays usable after the removal.
    waitFinishSales.update([index](QList<Sale> &list) { list.removeAt(index); });
    _cacheWaitFinishSale();
    isDoSmallChange = taken.base.is_do_small_change;
    // The names compared here have to match what enumName wrote when the sale was put aside.
    // Renaming a DiscountType value would leave sales already on the disk unrecognised.
    if (taken.base.discount_type == u"disc")
        discountLogic->discountType = DiscountType::disc;
    else if (taken.base.discount_type == u"preferentialAmt")
        discountLogic->discountType = DiscountType::preferentialAmt;
    // The built-in walk-in customer, marked by company_is_sys, has no member detail to load.
    if (taken.base.company_id > 0 && taken.base.company_is_sys == 0)
        _loadMemberDetail(taken.base.company_id);
    // The stored lines stay on the counter until the answer arrives and are then replaced as a
    // whole. The refresh after this call already shows them in the meantime.
    toLoadSkusAndUpdateItems(taken.items, CallContext::guard(this, [this](const QList<SaleItem> &lines) {
                                 sale.update([&lines](Sale &s) { s.items = lines; });
                                 _modifyChooseItems();
                                 _refresh();
                             }));
    _refresh();
}

void CashierLogic::deleteWaitFinishSale(int index)
{
    if (index < 0 || index >= waitFinishSales().size())
        return;
    _alert(QStringLiteral("温馨提示"), QStringLiteral("确定删除挂单？"), [this, index] {
        // The list may have become shorter while the alert was open, so the upper bound is checked
        // again before removeAt. A negative index was refused above.
        if (index >= waitFinishSales().size())
            return;
        waitFinishSales.update([index](QList<Sale> &list) { list.removeAt(index); });
        _cacheWaitFinishSale();
        _refresh();
        if (waitFinishSales().isEmpty() && _ports.closeTopPage)
            _ports.closeTopPage();
    });
}

void CashierLogic::fetchProductSkus(const QList<SaleItem> &items, std::function<void(const QList<Skus> &)> callback)
{
    SkuListByIdsRequest request;
    // One entry per line, duplicates included: the same product sold in two units is asked for
    // twice.
    for (const SaleItem &l : items)
        request.sku_list.append(SkuItemRequest{l.product_id, l.product_sku_id});
    request.company_id = sale().base.company_id;
    request.shop_id = sale().base.shop_id;
    request.need_stock_prc = true;
    request.need_product_bundle = true;
    request.need_activity = true;
    // A failure's toast takes the loading's place, also for an answer that brought no text: the
    // taken-back sale then stays as it was stored.
    SkuApi::querySkuListByIds(
        this, request, [](BackCode, const QString &msg) { IToast::showToast(msg.isEmpty() ? IToast::emptyToastText() : msg); },
        [callback](BackCode, const QString &, const Json &result) {
            QList<Skus> rows;
            const Json list = result.value("product_skus", Json::array());
            for (const Json &e : Check::checkListValue(list))
                if (e.is_object())
                    rows.append(Skus::fromJson(e));
            LoadingManager::dismiss();
            callback(rows);
        });
}

void CashierLogic::toLoadSkusAndUpdateItems(const QList<SaleItem> &items, std::function<void(const QList<SaleItem> &)> done)
{
    // Without lines the callback runs at once, before this function returns, and no loading or
    // request is started.
    if (items.isEmpty()) {
        done(items);
        return;
    }
    IToast::showLoading();
    fetchProductSkus(items, [this, items, done](const QList<Skus> &rows) {
        // The pointers refer to elements of rows and are valid only inside this callback. If two
        // rows carry the same id, the later one wins.
        QHash<int64_t, const Skus *> byId;
        for (const Skus &r : rows)
            byId.insert(r.base.id, &r);
        const bool isMember = sale().base.company_is_sys == 0;
        const bool zeroSale = FuncSettingCenter::isOpenZeroSale();
        QList<SaleItem> lines = items;
        bool removed = false;
        for (SaleItem &l : lines) {
            const Skus *entry = byId.value(l.product_id, nullptr);
            const Unit *unit = nullptr;
            // A product with a status above 1 gets no unit here and falls into the removal branch
            // below, just like a unit index the product no longer has.
            if (entry && entry->base.status <= 1)
                for (const Unit &u : entry->unit_list)
                    if (u.unit_index == l.unit_index) {
                        unit = &u;
                        break;
                    }
            if (!entry || entry->base.status > 1 || !unit || unit->id <= 0) {
                // Lines are only marked inside the loop and taken out after it, because removing
                // while iterating would invalidate the loop. It also gives one alert however many
                // lines go.
                l.sku_status = 1;
                removed = true;
                continue;
            }
            l.unit_name = unit->name;
            l.product_name = entry->base.name;
            l.bar_code = entry->base.bar_code;
            l.activity = entry->activity;
            if (entry->activity && entry->activity->in_activity && entry->activity->activity_info) {
                const Marketing &m = *entry->activity->activity_info;
                // Scope type 1 shows the activity for any customer. Any other scope shows it only
                // when the sale's customer is a member.
                l.is_show_activity = m.activity_base.customer_scope_type == 1 || isMember;
                ActivityDetail d;
                d.activity_id = m.activity_base.id;
                d.activity_type = m.activity_base.type;
                d.activity_full_disc_rules = m.activity_full_disc_rules;
                l.activity_detail = d;
            } else {
                l.is_show_activity = false;
            }
            if (!entry->stock_list.isEmpty())
                l.cur_stock = entry->stock_list.first().cur_stock;
            // The quantity is converted to unit 0 before it is compared with the stock. With a
            // ratio of 12, 3 units are 36; against a stock of 30 the excess is 6, so the tip shows
            // unless zero-stock selling is on.
            l.is_show_stock_tip =
                !zeroSale && l.qty * UnitHelper::calculateTransformUnitRatio(l.unit_index, 0, entry->unit_list) - l.cur_stock
                                 > INumber::kTolerance;
            // Runs last so that the calculation sees the refreshed unit, activity and stock of the
            // line.
            _dispatcher.calculationItem(true, l);
        }
        if (removed) {
            _alert(QString(), QStringLiteral("部分商品被删除或停用，已移除"), nullptr, QString(), true);
            lines.removeIf([](const SaleItem &l) { return l.sku_status == 1; });
        }
        done(lines);
    });
}
