/*
 * Prepares the label printing page from the route's arguments and ties it to its controller. The
 * controller gets its origin, search text and category before the frame is built, because the
 * frame reads them while building. After that, changes of the category or the items refresh the
 * filter bar or the rows.
 */
#include "ui/pages/product/bulk_operation/mobile_bulk_print_product_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/button/i_custom_button.h"

#include <QHBoxLayout>

namespace {

// The origin and the payload are read before the first query goes out (one turn later).
BulkPrintProductLogic *mobileBulkPrintLogic(const SendArguments &arguments)
{
    auto *made = new BulkPrintProductLogic;
    made->isFromDetail = arguments.where == FromWhere::productDetailView;
    // With no payload of this type the search text stays as the controller made it.
    if (const auto *send = arguments.paramsAs<BulkPrintProductSend>()) {
        MineLogUtil::log(QStringLiteral("param:::: ") + QString::fromStdString(send->toJson().dump()));
        made->match = send->match;
    }
    // Set before the frame is built: this page shows the category's name as it is, so without a
    // category the filter would have no text.
    made->currentCategory = BulkPrintProductLogic::wholeOfCategory();
    return made;
}

} // namespace

MobileBulkPrintProductPage::MobileBulkPrintProductPage(const SendArguments &arguments, QWidget *parent)
    : MobileBulkProductPage(parent)
{
    const bool built = build(mobileBulkPrintLogic(arguments), arguments,
                             {.objectName = QStringLiteral("MobileBulkPrintProductPage"),
                              .title = QStringLiteral("选择商品"),
                              .emptyText = QStringLiteral("暂无数据"),
                              .rowHeight = 132,
                              .leave = [this] { close(); }});
    // After a failed build there is neither a controller nor a filter bar to work on.
    if (!built)
        return;
    filterBar()->setVisible(!_logic->isFromDetail);
    // At once: only a category picked in the drop-down changes it.
    connect(&_logic->currentCategory, &RxBase::changed, this, [this] { rebuildFilterBar(); });
    connect(&_logic->items, &RxBase::changed, this, [this] { reloadRows(); });
}

void MobileBulkPrintProductPage::addActionButtons(QHBoxLayout *h, QWidget *bar, int n)
{
    QPointer<BulkPrintProductLogic> lp(_logic);
    h->addSpacing(8);
    ICustomButtonArgs print;
    print.text = iTr(QStringLiteral("打印标签"));
    TextStyleSet white;
    white.color = QColor(Qt::white);
    print.textStyleSet = white;
    // Paler while nothing is picked, matching the disabled state.
    print.backgroundColors = {n > 0 ? IColors::c_main_default() : IColors::c_main_default(Opa::p40)};
    print.height = 40;
    print.enable = n > 0;
    print.onTap = [lp] {
        if (!lp)
            return;
        // Asked again at the tap: n is the count from when the bar was built, and the current one
        // may differ by now.
        if (lp->currentSelectCount() <= 0) {
            FrameworkHooks::callShowToast(iTr(QStringLiteral("请选择要打印标签的商品")));
            return;
        }
        lp->_goToPrintPreview();
    };
    _print = new ICustomButton(print, bar);
    h->addWidget(_print, 2);
}

void MobileBulkPrintProductPage::close() { IRouter::pop(); }
