/*
 * Keeps the paged goods list of the replace page and rebuilds a recognised line around the goods
 * or SKU picked. setArguments comes first, since it supplies the line to copy and the search text;
 * refresh then loads page 1 and loadMore the pages after it, both through _load. Goods with
 * spec_num 0 go through select and confirm, while chooseSpec takes the way over the SKU chooser.
 * Both ways end in finished with a new line, and the stored line stays unchanged.
 */
#include "ui/pages/ai/recognition/ai_replace_product_dispatcher.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QPointer>

AIReplaceProductDispatcher::AIReplaceProductDispatcher(QObject *parent) : QObject(parent) {}

void AIReplaceProductDispatcher::setArguments(const SendArguments &arguments)
{
    // Arguments of another type leave line as it was.
    if (const auto *send = arguments.paramsAs<AIReplaceProductSendPop>())
        line = aiCopyProduct(send->product);
    // user_text can be absent, so it is tested before it is read. Without it, or without a name on
    // the line, the search text is cleared.
    searchText = !line.name.isEmpty() && line.user_text ? line.user_text->product_name : QString();
}

void AIReplaceProductDispatcher::refresh(bool showLoading) { _load(true, showLoading); }

void AIReplaceProductDispatcher::loadMore()
{
    // pageNum is the next page to ask for. It goes above 1 once page 1 has arrived, so nothing is
    // appended before the first load has succeeded.
    if (pageNum > 1 && !noMoreData)
        _load(false, false);
}

void AIReplaceProductDispatcher::_load(bool isRefresh, bool showLoading)
{
    // The network check and the request answer later, when the dispatcher may be gone; the lambdas
    // therefore hold a QPointer and test it instead of using this.
    QPointer<AIReplaceProductDispatcher> self(this);
    auto send = [self, isRefresh, showLoading] {
        if (!self)
            return;
        if (showLoading)
            IToast::showLoading();
        ProductTransRequest r;
        r.need_prc = false;
        r.need_product_bundle = true;
        r.need_stock = false;
        r.page_num = self->pageNum;
        r.product_type_id = 0;
        r.strcmp = self->searchText;
        ProductApi::queryProductList(
            self.data(), r,
            [self](BackCode, const QString &msg) {
                IToast::showToast(msg);
                if (self)
                    emit self->loadEnded();
            },
            [self, isRefresh](BackCode, const QString &, const Json &result) {
                // Dismissed ahead of the self test, so the overlay goes even when the dispatcher
                // no longer exists.
                LoadingManager::dismiss();
                if (!self)
                    return;
                self->total = Check::checkIntValue(result.is_object() && result.contains("total") ? result["total"] : Json());
                QList<ProductTransItem> fresh;
                const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
                for (const Json &j : list)
                    fresh.append(ProductTransItem::fromJson(j));
                // The old rows are dropped here and not when the refresh starts, so a failed or
                // offline refresh leaves them in place. pageNum then goes from 1 to 2.
                if (isRefresh) {
                    self->rows.clear();
                    self->pageNum = 1;
                }
                self->rows.append(fresh);
                self->pageNum += 1;
                // With a total of 45 and 20 rows a page, the flag is false at 20 and 40 rows and
                // true at 45. A total of 0 with no rows ends the paging at once.
                self->noMoreData = self->rows.size() >= self->total;
                emit self->loadEnded();
                emit self->rowsChanged();
            });
    };
    // A further page skips the network check and keeps pageNum; a refresh resets the paging first.
    if (!isRefresh) {
        send();
        return;
    }
    pageNum = 1;
    noMoreData = false;
    FrameworkHooks::callCheckNetwork([self, showLoading, send](bool online) {
        if (!self)
            return;
        if (!online) {
            if (showLoading)
                LoadingManager::showLoading(false, 3, {.text = QStringLiteral("正在加载")});
            // Both signals are sent offline too, so that a page waiting for the end of the load
            // gets it.
            emit self->loadEnded();
            emit self->rowsChanged();
            return;
        }
        send();
    });
}

void AIReplaceProductDispatcher::select(const ProductTransItem &goods)
{
    // Goods with specs need a SKU, which a tick cannot tell, so they are ignored here.
    if (goods.spec_num != 0)
        return;
    chosen = goods;
    emit rowsChanged();
}

void AIReplaceProductDispatcher::chooseSpec(const ProductTransItem &goods)
{
    // The tick is cleared first; otherwise leaving the chooser without a SKU would let confirm
    // take the goods ticked before.
    chosen = ProductTransItem{};
    emit rowsChanged();
    IToast::showLoading();
    QPointer<AIReplaceProductDispatcher> self(this);
    ProductApi::queryProductDetailRaw(
        this, goods.id,
        [self, goods](BackCode, const QString &, const Json &detail) {
            LoadingManager::dismiss();
            if (!self || !self->showSpecChooser)
                return;
            self->showSpecChooser(detail, [self, goods](const SpecUnitSkuItem &sku) {
                if (!self)
                    return;
                MineLogUtil::log(QString::fromStdString(sku.toJson().dump()));
                ProductTransItem g = goods;
                // The SKU's picture goes into the copy handed on and into the loaded rows of the
                // same goods. A SKU without one leaves the goods' own picture.
                if (!sku.picture.isEmpty()) {
                    g.picture1 = sku.picture;
                    for (ProductTransItem &r : self->rows)
                        if (r.id == g.id)
                            r.picture1 = sku.picture;
                }
                if (self->finished)
                    self->finished(self->lineFromSku(g, sku));
            });
        },
        [](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            IToast::showToast(msg);
        });
}

void AIReplaceProductDispatcher::confirm()
{
    if (chosen.id == 0) {
        IToast::showToast(QStringLiteral("请选择要更换的商品"));
        return;
    }
    if (finished)
        finished(lineFromGoods(chosen));
}

namespace {

void replaceTakePictures(AIProductModel &m, const ProductTransItem &g)
{
    m.picture1 = g.picture1;
    m.picture2 = g.picture2;
    m.picture3 = g.picture3;
    m.picture4 = g.picture4;
    m.picture5 = g.picture5;
}

} // namespace

// Starts from a copy of the recognised line, so fields not assigned here keep their recognised
// values.
AIProductModel AIReplaceProductDispatcher::lineFromGoods(const ProductTransItem &g) const
{
    AIProductModel m = aiCopyProduct(line);
    m.product_id = g.id;
    // The first SKU stands for the goods; 0 means that the goods list none. Calling first() on an
    // empty list is not allowed, hence the test.
    m.product_sku_id = g.product_sku_ids.isEmpty() ? 0 : g.product_sku_ids.first();
    m.name = g.name;
    m.unit_index = 0;
    m.unit_name = g.unit_name;
    m.spec_detail_names = g.product_spec;
    replaceTakePictures(m, g);
    m.has_product = true;
    m.product_type = g.product_type;
    m.use_batch = g.use_batch;
    m.use_shelf_life = g.use_shelf_life;
    return m;
}

// The counterpart of lineFromGoods for a picked SKU: SKU id, SKU number and spec names come from
// sku, the name, unit and pictures from g, whose first picture chooseSpec may already have
// replaced.
AIProductModel AIReplaceProductDispatcher::lineFromSku(const ProductTransItem &g, const SpecUnitSkuItem &sku) const
{
    AIProductModel m = aiCopyProduct(line);
    m.sku_number = sku.sku_number;
    m.product_sku_id = sku.product_sku_id;
    m.product_id = g.id;
    m.name = g.name;
    m.unit_index = 0;
    m.unit_name = g.unit_name;
    replaceTakePictures(m, g);
    m.has_product = true;
    m.spec_detail_names = aiJoinedSpecNames(sku);
    return m;
}
