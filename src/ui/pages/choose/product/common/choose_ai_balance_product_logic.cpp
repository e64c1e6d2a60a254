/*
 * Turns scale recognition or typed text into a list of goods and reports the clerk's pick back to
 * the recogniser. recognizeAiProduct passes its codes to searchAiProduct, while manualRefresh uses
 * the typed text; both go through onRefresh into _loadProducts. isAiRecognize, recognizedCodes,
 * searchText and pageNum carry the state between these calls, so they have to be set before a load
 * starts. A load takes a ticket from _tickets, and an answer whose ticket is no longer accepted
 * changes nothing.
 */
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_scale.h"
#include "ui/base/di.h"
#include "common/enum/enum_names.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "router/i_router.h"

#include <QElapsedTimer>

ChooseAiBalanceProductLogic::ChooseAiBalanceProductLogic(BillType billType, QObject *parent)
    : BaseController(parent), billType(billType)
{
}

void ChooseAiBalanceProductLogic::initConstant() { initSet(); }

ChooseAiBalanceProductLogic *ChooseAiBalanceProductLogic::of(BillType billType)
{
    // The bill type's name is the container tag, so the choosers of one bill type share one
    // controller. resetCashierAiBalance below looks up the tag "sale" directly and depends on this
    // naming.
    const QString tag = enumName(billType);
    if (auto *found = DI::find<ChooseAiBalanceProductLogic>(tag))
        return found;
    return DI::put<ChooseAiBalanceProductLogic>(new ChooseAiBalanceProductLogic(billType), tag);
}

void ChooseAiBalanceProductLogic::viewWillDisappear() { MineLogUtil::log(QStringLiteral("调用了销毁")); }

bool ChooseAiBalanceProductLogic::tipHiddenBy(const QString &stored, const QString &today)
{
    // The stored text is what closeTip saved: the word never, or the date text of that moment. The
    // comparison is on plain text, so both sides must come from the same format.
    return stored == QLatin1String("never") || stored == today;
}

void ChooseAiBalanceProductLogic::initSet()
{
    const QString tip = BillStorage::getCashierAIBalanceTip();
    MineLogUtil::log(QStringLiteral("getCashierAIBalanceTip ") + tip);
    isShowTip = !tipHiddenBy(tip, IDateTime::commonFormatDateTime());
    isOpenAiFresh = SettingStorage::getOpenAiFresh();
    isUnitKg = SettingStorage::getAiFreshUnitIsKg();
    // Must follow the assignment of isUnitKg, because the label is derived from the fresh value.
    unitLabel = isUnitKg() ? QStringLiteral("kg") : QStringLiteral("斤");
}

void ChooseAiBalanceProductLogic::recognizeAiProduct(bool showLoading)
{
    FrameworkHooks::callHideKeyboard();
    isAiRecognize = true;
    if (!aiFreshDispatcher) {
        FrameworkHooks::callShowToast(QStringLiteral("AI秤初始化中，请稍候再试"));
        return;
    }
    // Only a run with showLoading is stopped by the closed switch; a run without it goes to the
    // recogniser whatever the switch says.
    if (showLoading && !isOpenAiFresh()) {
        MineLogUtil::log(QStringLiteral("AI智能收银开关未开启"));
        FrameworkHooks::callShowToast(QStringLiteral("请开启AI智能收银"));
        return;
    }
    if (showLoading) {
        IToastLoadingArgs loading; // touches pass
        loading.message = QStringLiteral("正在识别商品...\n请耐心等待");
        IToast::showLoading(loading);
    }
    // The clock is copied into the callback together with its start time, so elapsed there covers
    // the whole recognition.
    QElapsedTimer clock;
    clock.start();
    QPointer<ChooseAiBalanceProductLogic> self(this);
    // Ends a run that brought no usable code: the old goods must not stay listed as if they had
    // been recognised, and the refresh indicator and loading display have to stop.
    auto noCodes = [self] {
        if (!self)
            return;
        self->products.set({});
        self->refreshController->refreshCompleted();
        FrameworkHooks::callDismissLoading();
    };
    aiFreshDispatcher->recognize(
        [self, clock, noCodes](const AiFreshDispatcher::Results &results) {
            if (!self || self->isClosed())
                return;
            MineLogUtil::log(QStringLiteral("dfff ") + QString::number(clock.elapsed()) + QStringLiteral(" ms"));
            QList<QString> codes;
            // Empty codes are dropped before the limit is applied, so they take up no place: seven
            // results with two empty codes still give five codes.
            for (const AIRecognizeResult &r : results)
                if (!r.code.isEmpty())
                    codes.append(r.code);
            if (codes.isEmpty())
                return noCodes();
            // Seven codes are cut to the first five. The recogniser's order is kept, because
            // _loadProducts lists the goods in it.
            if (codes.size() > kMaxCodes)
                codes = codes.mid(0, kMaxCodes);
            self->searchAiProduct(codes);
        },
        [self, noCodes](const QString &error) {
            // The recogniser's reply could not be read: nothing recognised, the overlay goes.
            if (self && !self->isClosed())
                noCodes();
        });
}

void ChooseAiBalanceProductLogic::searchAiProduct(const QList<QString> &codes)
{
    // Mode and codes go into the members first, because _loadProducts builds its request from
    // them.
    isAiRecognize = true;
    recognizedCodes = codes;
    onRefresh();
}

void ChooseAiBalanceProductLogic::manualRefresh()
{
    // The codes of the last recognition may stay where they are: with the mode off, _loadProducts
    // leaves them out of the request.
    isAiRecognize = false;
    onRefresh();
}

void ChooseAiBalanceProductLogic::onRefresh(bool showLoading) { _loadProducts(true, showLoading); }

void ChooseAiBalanceProductLogic::loadMore()
{
    // pageNum passes 1 only after a page has been accepted. Before that there is nothing to
    // continue, so just the footer is released.
    if (pageNum > 1)
        _loadProducts(false, false);
    else
        refreshController->loadComplete();
}

void ChooseAiBalanceProductLogic::_endLoad(bool isRefresh)
{
    // Pulling down and loading more have separate indicators, so the one that belongs to this load
    // has to be ended.
    if (isRefresh)
        refreshController->refreshCompleted();
    else
        refreshController->loadComplete();
    emit rebuild();
}

void ChooseAiBalanceProductLogic::_loadProducts(bool isRefresh, bool showLoading)
{
    if (isRefresh) {
        pageNum = 1;
        // The refresh replaces a load-more that is still running, so its footer is released here
        // instead of waiting for an answer that will be dropped.
        if (_tickets.isLoadingMore())
            refreshController->loadComplete();
        refreshController->resetNoData();
    }
    ProductTransRequest request;
    request.page_num = pageNum;
    request.page_size = kPageSize;
    request.product_type_id = 0;
    // Recognition searches by PLU codes alone; typed text left over from a search would narrow the
    // result.
    request.strcmp = isAiRecognize ? QString() : searchText;
    request.company_id = 0;
    request.need_prc = request.need_product_bundle = request.need_stock = true;
    request.hide_no_stock = FuncSettingCenter::isHideNoStockProduct();
    request.hide_stop = true;
    request.only_weight_unit = true;
    if (isAiRecognize)
        request.plu_codes = recognizedCodes;
    // Mode and codes are copied, so the answer is sorted by what this request asked for even if
    // the members have changed since.
    const bool recognition = isAiRecognize;
    const QList<QString> codes = recognizedCodes;
    // A newer recognition or search makes the answer of an older one stale.
    const ListTicket ticket = _tickets.issue(isRefresh);
    // Everything is captured by value, because on a refresh this runs only after the network check
    // has answered.
    auto post = [this, request, ticket, showLoading, recognition, codes] {
        if (showLoading)
            FrameworkHooks::callShowLoading();
        ProductApi::queryProductList(
            this, request,
            [this, ticket](BackCode, const QString &msg) {
                if (!_tickets.accept(ticket, this))
                    return;
                FrameworkHooks::callShowToast(msg);
                _endLoad(ticket.isRefresh);
            },
            [this, ticket, recognition, codes](BackCode, const QString &, const Json &result) {
                if (!_tickets.accept(ticket, this))
                    return;
                FrameworkHooks::callDismissLoading();
                const ProductTrans page = ProductTrans::fromJson(result);
                if (ticket.isRefresh)
                    products.set({});
                // With 30 goods listed and a total of 30, a load-more marks the end and drops the
                // answer. On a refresh the list was just emptied, so only a total of 0 gets here,
                // and the refresh still has to finish below.
                if (products().size() >= page.total) {
                    refreshController->loadNoData();
                    if (!ticket.isRefresh)
                        return;
                }
                _endLoad(ticket.isRefresh);
                if (recognition) {
                    // The recogniser's order, one goods per code; goods no code names stay out.
                    QList<ProductTransItem> ordered;
                    // The outer loop over codes sets the order: codes 12, 7 with rows 7, 12, 12
                    // give the first 12 and then 7, the break skipping the second 12.
                    for (const QString &code : codes)
                        for (const ProductTransItem &row : page.list)
                            if (row.plu_code == code) {
                                ordered.append(row);
                                break;
                            }
                    products.set(ordered);
                } else {
                    // A search adds its page at the end, so goods from earlier pages keep their
                    // place.
                    products.update([&page](QList<ProductTransItem> &list) { list.append(page.list); });
                }
                // Raised only after an accepted answer, so a load that failed asks for the same
                // page again.
                ++pageNum;
            });
    };
    // Only a refresh waits for the network check; a load-more is sent at once.
    if (!isRefresh)
        return post();
    QPointer<ChooseAiBalanceProductLogic> self(this);
    FrameworkHooks::callCheckNetwork([self, ticket, post](bool available) {
        // A newer load may have started during the check; sending this one would be pointless,
        // since its answer would be dropped.
        if (!self || self->isClosed() || !self->_tickets.isCurrent(ticket))
            return;
        if (!available) {
            // No request goes out, so no answer will settle the ticket; it is settled here before
            // the indicator stops.
            self->_tickets.accept(ticket, self);
            self->_endLoad(true);
            return;
        }
        post();
    });
}

double ChooseAiBalanceProductLogic::getProductQty(const QString &unitName) const
{
    // The weight is held in the shown unit and the scale helper expects kilograms. One 斤 is half a
    // kilogram, so 3 斤 become 1.5 before the conversion to unitName.
    const double kilograms = isUnitKg() ? weight() : weight() / 2;
    return INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), ChooseScale::transformWeightByUnit(unitName, kilograms));
}

void ChooseAiBalanceProductLogic::updateProductPlu(const ProductTransItem &product)
{
    // The shown weight goes with the feedback; leaving the mode must not lose it.
    hideAiBalance(true);
    if (!product.plu_code.isEmpty())
        return _sendFeedback(product, product.plu_code);
    QPointer<ChooseAiBalanceProductLogic> self(this);
    // Goods without a PLU code get one from this call, so the feedback waits for the answer. An
    // answer without plu_code still sends the feedback, with an empty code.
    ProductApi::updateProductPlu(this, product.id, [self, product](BackCode, const QString &, const Json &result) {
        if (!self)
            return;
        const QString code = result.is_object() && result.contains("plu_code") ? Check::checkStringValue(result["plu_code"]) : QString();
        self->_sendFeedback(product, code);
    });
}

void ChooseAiBalanceProductLogic::_sendFeedback(const ProductTransItem &product, const QString &pluCode)
{
    if (!aiFreshDispatcher)
        return;
    AIFreshFeedbackProduct feedback;
    feedback.code = pluCode;
    feedback.name = product.name;
    feedback.weight = weight();
    aiFreshDispatcher->feedback(feedback);
}

void ChooseAiBalanceProductLogic::hideAiBalance(bool confirmProduct)
{
    // Set before isShowAiBalance, so whoever reacts to the mode closing can already tell a
    // confirmed pick from a plain exit.
    isConfirmProduct = confirmProduct;
    isShowAiBalance = false;
    searchText.clear();
    products.set({});
    recognizedCodes.clear();
}

void ChooseAiBalanceProductLogic::closeTip(bool neverTip)
{
    isShowTip = false;
    BillStorage::saveCashierAIBalanceTip(neverTip ? QStringLiteral("never") : IDateTime::commonFormatDateTime());
    IRouter::pop();
}

// The settings switch sits below the chooser it refreshes, so the refresh is defined here.
void AiFreshLogic::resetCashierAiBalance()
{
    // Uses find and not of(), so changing the setting does not create a controller for a chooser
    // that is not there.
    if (auto *cashier = DI::find<ChooseAiBalanceProductLogic>(QStringLiteral("sale")))
        cashier->initSet();
}
