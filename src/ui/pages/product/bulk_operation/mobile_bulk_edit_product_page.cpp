/*
 * Turns the shared phone bulk frame into the page that starts and stops goods. It hands the frame
 * a new controller and the page's texts, and the frame calls back for the two buttons at each
 * rebuild of the bottom bar. Both buttons are therefore made anew with the pick count of that
 * moment, and their taps go straight to the controller.
 */
#include "ui/pages/product/bulk_operation/mobile_bulk_edit_product_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"

#include <QHBoxLayout>

MobileBulkEditProductPage::MobileBulkEditProductPage(const SendArguments &arguments, QWidget *parent)
    : MobileBulkProductPage(parent)
{
    build(new BulkEditProductLogic, arguments,
          {.objectName = QStringLiteral("MobileBulkEditProductPage"),
           .title = QStringLiteral("批量启用/停用"),
           .emptyText = QStringLiteral("暂无商品数据"),
           .rowHeight = 112,
           .leave = [] { IRouter::pop(); }});
}

void MobileBulkEditProductPage::addActionButtons(QHBoxLayout *h, QWidget *bar, int n)
{
    // Guarded, so a tap after the controller is gone does nothing.
    QPointer<BulkEditProductLogic> lp(_logic);
    h->addStretch(1);
    ICustomButtonArgs recover;
    recover.text = iTr(QStringLiteral("启用"));
    TextStyleSet dim;
    dim.color = n > 0 ? IColors::c_text_title() : IColors::c_text_hint();
    recover.textStyleSet = dim;
    recover.backgroundColors = {QColor(Qt::white)};
    recover.borderColor = IColors::c_border_color();
    recover.width = 96;
    recover.height = 40;
    recover.enable = n > 0;
    recover.onTap = [lp] {
        if (lp)
            lp->recoverProducts();
    };
    _recover = new ICustomButton(recover, bar);
    // Copied, so both buttons share size and enable state; with nothing picked both are off.
    ICustomButtonArgs stop = recover;
    stop.text = iTr(QStringLiteral("停用"));
    TextStyleSet white;
    white.color = QColor(Qt::white);
    stop.textStyleSet = white;
    stop.backgroundColors = {IColors::c_main_default()};
    // The copy would otherwise carry the outlined button's border.
    stop.borderColor.reset();
    stop.onTap = [lp] {
        if (lp)
            lp->stopProducts();
    };
    _stop = new ICustomButton(stop, bar);
    h->addWidget(_recover);
    h->addWidget(_stop);
}
