/*
 * Keeps the page's own copies of the recognised lines, completes them from the cloud's goods and
 * hands them to the purchase goods chooser. The constructor copies the lines, initConstant fills
 * in names, pictures and prices, and later edits change rows by index and emit rowsChanged. A
 * confirmation queries the goods again, builds items from the answer, leaves the page through the
 * ports and then passes the items on. _handedOver makes sure that just one confirmation gets that
 * far.
 */
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"

#include "api_center/api/product_api.h"
#include "api_center/api/sku_api.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/skus.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>
#include <map>

namespace {

const Json &listV2Field(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

QString listV2UserName(const AIProductModel &row) { return row.user_text ? row.user_text->product_name : QString(); }

} // namespace

AIProductListV2Logic::AIProductListV2Logic(AIBillPorts ports, const SendArguments &arguments, QObject *parent)
    : QObject(parent), _ports(std::move(ports))
{
    // The confirmation calls these ports unchecked while leaving the page, so they are required
    // before any line is shown.
    Ports::require("AIProductListV2Logic", {ORVANE_PORT(_ports, popUntil), ORVANE_PORT(_ports, pop),
                                            ORVANE_PORT(_ports, popAndPushNamed), ORVANE_PORT(_ports, isPurEditOpen)});
    if (const auto *send = arguments.paramsAs<AIProductListV2SendPop>()) {
        needUpdatePrc = send->needUpdatePrc;
        company = send->company;
        trust_column = send->trust_column;
        for (const AIProductModel &line : send->products) {
            AIProductModel row = aiCopyProduct(line);
            // A line recognised without a quantity starts with 1.
            if (row.qty == 0.0)
                row.qty = 1;
            rows.append(row);
        }
    }
}

void AIProductListV2Logic::initConstant()
{
    QPointer<AIProductListV2Logic> self(this);
    // Asks for the matched lines only. A failed query shows its message and leaves the rows as
    // they were recognised.
    _fetchProductSkus(rows, true, [this](const Json &result) { _applyOpening(result); }, [] {});
}

// Asks the cloud for the goods of the chosen lines and answers through done or failed. With
// onlyMatched a line is chosen by has_product, otherwise by a positive product_id.
void AIProductListV2Logic::_fetchProductSkus(const QList<AIProductModel> &lines, bool onlyMatched,
                                             std::function<void(const Json &result)> done, std::function<void()> failed)
{
    SkuListByIdsRequest request;
    for (const AIProductModel &l : lines)
        if (onlyMatched ? l.has_product : l.product_id > 0)
            request.sku_list.append(SkuItemRequest{l.product_id, l.product_sku_id});
    // With nothing to ask, done runs at once, before this method returns, with an empty object. A
    // list holding only new goods therefore still gets its rowsChanged and can still be confirmed.
    if (request.sku_list.isEmpty()) {
        done(Json::object());
        return;
    }
    if (company)
        request.company_id = company->id;
    request.need_product_bundle = true;
    SkuApi::querySkuListByIds(
        this, request,
        [failed](BackCode, const QString &msg) {
            IToast::showToast(msg);
            failed();
        },
        [done](BackCode, const QString &, const Json &result) { done(result); });
}

void AIProductListV2Logic::_applyOpening(const Json &result)
{
    // Keyed by goods id, so several rows of the same goods are filled from one answer.
    std::map<int64_t, Skus> byId;
    for (const Json &j : Check::checkListValue(listV2Field(result, "product_skus"))) {
        Skus s = Skus::fromJson(j);
        byId[s.base.id] = s;
    }
    for (AIProductModel &row : rows) {
        // A row whose goods are not in the answer keeps its recognised texts and price.
        auto it = byId.find(row.product_id);
        if (it == byId.end())
            continue;
        const Skus &s = it->second;
        row.name = s.base.name;
        row.product_type = s.base.product_type;
        row.picture1 = s.base.picture1;
        row.picture2 = s.base.picture2;
        row.picture3 = s.base.picture3;
        row.picture4 = s.base.picture4;
        row.picture5 = s.base.picture5;
        row.spec_detail_names = s.base.product_spec;
        // The SKU must match in both id and unit. If none does, the attribute text of the goods,
        // set just above, stays.
        for (const SpecUnitSkuItem &sku : s.spec_unit_sku_list)
            if (sku.product_sku_id == row.product_sku_id && sku.unit_index == row.unit_index) {
                row.spec_detail_names = sku.spec_detail_names;
                row.code = sku.code;
                row.unit_index = sku.unit_index;
                break;
            }
        // Goods without a price list keep the recognised price, as do all rows when needUpdatePrc
        // is off.
        if (!s.prc_list.isEmpty() && needUpdatePrc)
            row.oprc = s.prc_list.first().pur_prc;
        // Worked out again for each found row, since the price or the starting quantity may have
        // changed: 12.5 times 3 gives 37.5.
        row.amt = INumber::toDoubleFromDoubleNumber(2, row.oprc * row.qty);
    }
    emit rowsChanged();
}

// The first flag that is set decides: a line with both similar goods and several attributes shows
// the tip for similar goods.
QString AIProductListV2Logic::tipOf(const AIProductModel &row)
{
    if (row.has_product)
        return QStringLiteral("匹配成功");
    if (row.multiple_product)
        return QStringLiteral("有多个类似商品");
    if (row.multiple_spec)
        return QStringLiteral("有多个规格商品");
    return QStringLiteral("新商品");
}

QString AIProductListV2Logic::keywordText(const AIProductModel &row)
{
    if (!row.user_text)
        return QStringLiteral("  ");
    const UserText &u = *row.user_text;
    return u.product_name + QLatin1Char(' ') + u.spec_name + QLatin1Char(' ') + u.qty + u.unit_name;
}

QString AIProductListV2Logic::goodsText(const AIProductModel &row)
{
    const QString text = row.name + QLatin1Char(' ') + row.spec_detail_names;
    // An empty name and empty attributes still leave the joining space, so the text is trimmed
    // before the test. Such a line shows the name from the user's own text.
    if (text.trimmed().isEmpty() && !listV2UserName(row).isEmpty())
        return listV2UserName(row);
    return text;
}

QString AIProductListV2Logic::qtyText(const AIProductModel &row)
{
    // Whole quantities show one decimal and others just the digits they need: 3 becomes 3.0 and
    // 2.25 stays 2.25.
    if (row.qty == double(qint64(row.qty)))
        return QString::number(row.qty, 'f', 1);
    return QString::number(row.qty, 'f', QLocale::FloatingPointShortest);
}

QString AIProductListV2Logic::prcText(const AIProductModel &row)
{
    // Zero, negative and vanishingly small prices count as no price and leave the cell blank.
    if (row.oprc <= kNoPrice)
        return QString();
    return INumber::formatCurrency(row.oprc, FuncSettingCenter::priceDigit()) + QLatin1Char(' ');
}

QString AIProductListV2Logic::amtText(const AIProductModel &row)
{
    if (row.oprc <= kNoPrice) // the price decides, not the amount
        return QString();
    return QLatin1Char(' ') + INumber::formatCurrency(row.amt, FuncSettingCenter::priceDigit());
}

QString AIProductListV2Logic::unitText(const AIProductModel &row)
{
    if (row.unit_name.trimmed().isEmpty() && row.user_text && !row.user_text->unit_name.isEmpty())
        return row.user_text->unit_name;
    return row.unit_name;
}

void AIProductListV2Logic::deleteRow(int index)
{
    if (index < 0 || index >= rows.size())
        return;
    rows.removeAt(index);
    emit rowsChanged();
}

void AIProductListV2Logic::changeProduct(int index)
{
    QPointer<AIProductListV2Logic> self(this);
    // The debounced step can run after the page has closed, hence the guarded pointer. The index
    // is checked again in _replaceProduct, as rows may have been deleted meanwhile.
    IDebounce::debounce([self, index] {
        if (self)
            self->_replaceProduct(index);
    }, QStringLiteral("AIProductListV2Logic.change"));
}

void AIProductListV2Logic::_replaceProduct(int index)
{
    if (index < 0 || index >= rows.size())
        return;
    QPointer<AIProductListV2Logic> self(this);
    const AIProductModel row = rows.at(index);
    // Here the goods are settled and only the attributes are open, so the raw detail of product_id
    // is fetched for the chooser. Other lines go to the replacement panel.
    if (row.multiple_spec) {
        IToast::showLoading();
        ProductApi::queryProductDetailRaw(
            this, row.product_id,
            [self, index](BackCode, const QString &, const Json &detail) {
                LoadingManager::dismiss();
                if (!self || !self->showSpecChooser)
                    return;
                // The chooser may answer much later, so self is tested once more and applySpec
                // checks the index against the rows of that moment.
                self->showSpecChooser(detail, [self, index](const SpecUnitSkuItem &sku) {
                    if (self)
                        self->applySpec(index, sku);
                });
            },
            [](BackCode, const QString &msg) {
                LoadingManager::dismiss();
                IToast::showToast(msg);
            });
        return;
    }
    if (!showReplacePanel)
        return;
    showReplacePanel(row, [self, index](const PopArguments &result) {
        // Rows may have been removed while the panel was open, so the upper bound is tested again.
        // A panel closed without a result changes nothing.
        if (!self || result.isEmpty || index >= self->rows.size())
            return;
        const auto *pop = result.paramsAs<AIReplaceProductSendPop>();
        if (!pop)
            return;
        // The whole line is replaced, quantity and price included, by what the panel returned.
        self->rows[index] = pop->product;
        emit self->rowsChanged();
        IToast::showToast(QStringLiteral("更换成功"));
    });
}

void AIProductListV2Logic::applySpec(int index, const SpecUnitSkuItem &sku)
{
    if (index < 0 || index >= rows.size())
        return;
    AIProductModel &row = rows[index];
    // An SKU without a picture leaves the line's present one. Quantity, price and unit are not
    // touched either.
    if (!sku.picture.isEmpty())
        row.picture1 = sku.picture;
    row.sku_number = sku.sku_number;
    row.product_sku_id = sku.product_sku_id;
    row.spec_detail_names = aiJoinedSpecNames(sku);
    emit rowsChanged();
    IToast::showToast(QStringLiteral("更换成功"));
}

void AIProductListV2Logic::confirm()
{
    QPointer<AIProductListV2Logic> self(this);
    IDebounce::debounce([self] {
        if (self)
            self->_doConfirm();
    }, QStringLiteral("AIProductListV2Logic.confirm"));
}

// Queries the goods of the lines with a goods id and finishes with the answer. When the query
// fails, _handedOver is still false, so the user can confirm again.
void AIProductListV2Logic::_doConfirm()
{
    if (_handedOver)
        return;
    // The rows stay as they are until the hand-over is certain: the table still shows every line,
    // and a failed query must not leave the new goods out of the next confirmation.
    const QList<AIProductModel> all = rows;
    QList<AIProductModel> kept;
    for (const AIProductModel &l : all)
        if (l.product_id > 0)
            kept.append(l);
    QPointer<AIProductListV2Logic> self(this);
    // The callback holds copies of the lines, so the items reflect the list as it was when the
    // confirmation began.
    _fetchProductSkus(
        kept, false,
        [self, all, kept](const Json &result) {
            // A second confirmation's late answer finds the page already handed over and gone.
            if (self && !self->_handedOver)
                self->_finishConfirm(all, kept, result);
        },
        [] {});
}

QList<BatchIProductItem> AIProductListV2Logic::handOverItems(const QList<AIProductModel> &lines, const QList<ProductDetail> &details)
{
    QList<BatchIProductItem> items;
    for (const AIProductModel &row : lines) {
        // New goods have no detail to attach, so the item carries the user's name for them and the
        // unit name. Each such line stays an item of its own and is not merged.
        if (row.product_id < 1) {
            BatchIProductItem b;
            b.name = listV2UserName(row);
            b.unitName = row.unit_name;
            b.qty = row.qty;
            b.prc = row.oprc;
            b.isAddSpec = true;
            b.isNew = true;
            items.append(b);
            continue;
        }
        const ProductDetail *detail = nullptr;
        for (const ProductDetail &d : details)
            if (d.base.id == row.product_id) {
                detail = &d;
                break;
            }
        if (!detail)
            continue;
        // One item per goods, SKU and unit: later lines add their quantity, the first line's price stands.
        bool merged = false;
        // Two lines of the same SKU and unit, 2 at price 10 and 3 at price 12, become one item of
        // 5 at price 10. An unset SKU id compares as 0, which matches lines without an SKU.
        for (BatchIProductItem &b : items)
            if (!b.isNew && b.productDetail && b.productDetail->base.id == row.product_id &&
                b.productSkuId.value_or(0) == row.product_sku_id && b.unitIndex.value_or(0) == row.unit_index) {
                b.qty += row.qty;
                merged = true;
                break;
            }
        if (merged)
            continue;
        BatchIProductItem b;
        b.name = detail->base.name;
        b.qty = row.qty;
        b.prc = row.oprc;
        b.isAddSpec = true;
        b.isNew = false;
        b.productDetail = *detail;
        // Left unset for 0, so that the item does not name an SKU that does not exist.
        if (row.product_sku_id > 0)
            b.productSkuId = row.product_sku_id;
        b.unitIndex = row.unit_index;
        items.append(b);
    }
    return items;
}

void AIProductListV2Logic::_finishConfirm(const QList<AIProductModel> &all, const QList<AIProductModel> &kept, const Json &result)
{
    QList<ProductDetail> details;
    for (const Json &j : Check::checkListValue(listV2Field(result, "product_skus")))
        details.append(ProductDetail::fromJson(j));
    // Built from all lines, new goods included, before rows shrinks to the lines with a goods id.
    const QList<BatchIProductItem> items = handOverItems(all, details);
    rows = kept;
    // Set before the navigation, so that an answer to another confirmation arriving from here on
    // is refused.
    _handedOver = true;

    PopArguments back = PopArguments::make(IParams::empty(), QString(), QString(), QStringLiteral("/ai_recognition_edit_v2"));
    _ports.popUntil(back);
    // popUntil has gone back to the recognition entry page. With a purchase editor already open
    // that page is popped too, otherwise a new editor takes its place.
    if (_ports.isPurEditOpen()) {
        _ports.pop();
    } else {
        _ports.popAndPushNamed(SendArguments(QStringLiteral("/pur_edit"), ITransition::push, FromWhere::none, QString(), QString(),
                                                    std::make_shared<BillSendPop>(BillType::pur, 0, Operation::add, Json(), false)));
    }
    // The items are added right below, without waiting for the pushed page, so an editor logic is
    // registered here if there is none yet.
    if (!DI::isRegistered<PurEditLogic>())
        DI::put(new PurEditLogic(_ports.stockBills, SendArguments(QStringLiteral("/pur_edit"))));
    if (ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(BillType::pur))
        chooser->batchAddProduct(items);
}
