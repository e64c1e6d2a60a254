/*
 * Shows a dialog with two pictures and reports which activity type was tapped. A tap goes through
 * choose to the callback that show installed, which stores the side and pops the dialog; the
 * caller hears of it in onClosed. The close icon takes the same path with an empty side, which
 * onClosed tells apart and does not report.
 */
#include "ui/pages/marketing/common/marketing_select_view.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace {

QWidget *marketingSelectPicture(const QString &name, QWidget *parent, std::function<void()> onTap)
{
    ICustomButtonArgs a;
    a.icon = IImage::assetSvg(name, {.iconSize = QSizeF(240, 150)});
    a.backgroundColors = {Qt::transparent};
    a.borderColor = QColor(Qt::transparent);
    a.width = 240;
    a.height = 150;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

MarketingSelectView::MarketingSelectView(OnChosen onChosen, QWidget *parent) : QWidget(parent), _onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("MarketingSelectView"));
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("marketingSelectCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#marketingSelectCard { background: white; border-radius: 12px; }"));
    // Less the side margins of 24 this leaves 532, enough for two pictures of 240 and the gap of
    // 28 (508).
    card->setFixedWidth(580);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 16, 24, 32);
    col->setSpacing(24);
    auto *head = new QHBoxLayout();
    // As wide as the close button on the other side, so the title sits in the middle of the card.
    head->addSpacing(28);
    auto *title = new QLabel(iTr(QStringLiteral("选择营销活动")), card);
    QFont f;
    f.setPixelSize(18);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    head->addWidget(title, 1);
    ICustomButtonArgs close;
    close.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)});
    close.backgroundColors = {Qt::transparent};
    close.borderColor = QColor(Qt::transparent);
    close.width = 28;
    close.height = 28;
    // The buttons' callbacks hold a guarded pointer, so a tap arriving after the view is gone does
    // nothing.
    QPointer<MarketingSelectView> self(this);
    close.onTap = [self] {
        if (self)
            self->choose(QString());
    };
    auto *closeButton = new ICustomButton(close, card);
    closeButton->setObjectName(QStringLiteral("marketingSelectClose"));
    head->addWidget(closeButton);
    col->addLayout(head);
    auto *pictures = new QHBoxLayout();
    pictures->setSpacing(28);
    pictures->addWidget(marketingSelectPicture(QStringLiteral("icon_discount"), card, [self] {
        if (self)
            self->choose(QStringLiteral("left"));
    }));
    pictures->addWidget(marketingSelectPicture(QStringLiteral("icon_full_discount"), card, [self] {
        if (self)
            self->choose(QStringLiteral("right"));
    }));
    col->addLayout(pictures);
    outer->addWidget(card, 0, Qt::AlignCenter);
}

void MarketingSelectView::choose(const QString &side)
{
    if (_onChosen)
        _onChosen(side);
}

Route *MarketingSelectView::show(OnChosen onChosen, std::function<void()> closed)
{
    // The answer waits for the close, so the editor opens over no dialog.
    auto answer = std::make_shared<QString>();
    // Both lambdas share the string, so the side written here is still there when onClosed runs,
    // even if the view has already been destroyed.
    auto *view = new MarketingSelectView([answer](const QString &side) {
        *answer = side;
        IRouter::pop();
    });
    CommonAlertArgs args;
    args.onClosed = [answer, onChosen = std::move(onChosen), closed = std::move(closed)] {
        // Still empty when the dialog closed without a tap on a picture; then onChosen is skipped,
        // while closed runs either way.
        if (!answer->isEmpty() && onChosen)
            onChosen(*answer);
        if (closed)
            closed();
    };
    return iShowCommonAlert(view, args);
}
