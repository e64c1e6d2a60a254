/*
 * Shows a fixed card with an icon and a short text, then removes its own route after a delay. The
 * constructor builds the card and starts the timer, so no further call is needed. When the time is
 * up, _closeWhenOnTop pops the route or tries again later.
 */
#include "ui/pages/cashier/common/view/cashier_success_view.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

CashierSuccessView::CashierSuccessView(const QString &text, QWidget *parent)
    : BaseStateless(QString(), parent), _text(text.isEmpty() ? QStringLiteral("收款成功") : text)
{
    setObjectName(QStringLiteral("CashierSuccessView"));
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *card = new CashierViewKit::RoundedCard(Qt::white, 16, this);
    // Inside the margins 232 by 156 remain; the 96 high icon and the spacing of 16 leave 44 for
    // the text.
    card->setFixedSize(280, 220);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 32, 24, 32);
    col->setSpacing(16);
    IImageArgs ia;
    ia.fileFormat = IFileFormat::svg;
    ia.fit = BoxFit::scaleDown;
    ia.size = QSizeF(96, 96);
    auto *icon = IImage::assetSvg(QStringLiteral("icon_cashier_success"), ia, card);
    icon->setFixedSize(96, 96);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    auto *label = CashierViewKit::label(_text, 18, IColors::c_text_black(), 500, card);
    label->setObjectName(QStringLiteral("cashierSuccessText"));
    label->setAlignment(Qt::AlignCenter);
    col->addWidget(label);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    Helper::delayed(this, [this] { _closeWhenOnTop(); }, kShowSeconds);
}

// Covered at 1.2 s, it tries again about every 0.3 s. The retries stop once the route is popped or
// the view has no route or navigator left.
void CashierSuccessView::_closeWhenOnTop()
{
    // Covered by another route it waits until it is on top again, so it never stays for good.
    if (!CashierViewKit::closeOwnRoute(this) && Route::of(this) && Route::of(this)->navigator())
        Helper::delayed(this, [this] { _closeWhenOnTop(); }, 0.3);
}

// An empty text becomes the default "收款成功" in the constructor.
Route *CashierSuccessView::show(const QString &text)
{
    CommonAlertArgs a;
    a.barrierDismissible = false;
    return iShowCommonAlert(new CashierSuccessView(text), a);
}
