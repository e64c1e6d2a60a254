/*
 * Builds the user-group pop-up and keeps its panel centred in the space it is given. show reads
 * the group's entry, makes the view with a new helper and returns the route of the alert that
 * carries it. The constructor stacks a fixed-size top area over three tips in one panel. Neither
 * the view nor the top area has a layout, so each places its own overlapping children in
 * resizeEvent.
 */
#include "ui/pages/setting/other/hd_customer_interact_pop_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/other/customer_service_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kInteractPictureHeight = 360;
constexpr int kInteractQr = 130;

// The upper picture with the titles, the QR picture and its label laid over it.
class InteractTop : public QWidget {
public:
    // The background is created first and so lies undermost; the titles, the QR picture and its
    // label are stacked over it in that order. The QR widget is also handed back through qr, which
    // must not be null.
    InteractTop(const InteractGroupInfo &info, QWidget **qr, QWidget *parent) : QWidget(parent)
    {
        // Comes first because the background takes its size from width() and height(). The widget
        // is still hidden, so Qt holds the resize event back until it is shown, when the children
        // that resizeEvent uses exist.
        setFixedSize(HDCustomerInteractPopView::kPanelWidth, kInteractPictureHeight);
        IImageArgs bg;
        bg.size = QSizeF(width(), height());
        bg.fit = BoxFit::cover;
        bg.fileFormat = IFileFormat::svg;
        _bg = IImage::assetSvg(QStringLiteral("icon_customer_interact_bg"), bg, this);
        _titles = new QWidget(this);
        auto *t = new QVBoxLayout(_titles);
        t->setContentsMargins(20, 0, 20, 0);
        t->setSpacing(4);
        // Left aligned, as the phone page's titles.
        t->addWidget(new ICommonText(TextSet::medium(info.main_title, {.fontSize = IFontSize::s30}), {}, _titles));
        t->addWidget(new ICommonText(TextSet::normal(info.main_sub_title), {}, _titles));
        _qr = CustomerServiceHelper::qrPicture(info.user_qrcode, QSize(kInteractQr, kInteractQr), this);
        *qr = _qr;
        _label = new ICustomButton({.text = QStringLiteral("微信扫码 加客服进交流群"),
                                    .textStyleSet = TextStyleSet{.color = IColors::c_black(Opa::p60), .fontSize = IFontSize::s14},
                                    .backgroundColors = {Qt::white},
                                    .borderWidth = 0,
                                    .radius = 12,
                                    .height = 24,
                                    .padding = QMargins(10, 0, 10, 0)},
                                   this);
        // A button control used only for its looks: mouse events pass through it to what lies
        // beneath.
        _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        _bg->setGeometry(rect());
        _titles->setGeometry(0, 20, width(), _titles->sizeHint().height());
        // In the 640 by 360 area this gives left 255 and top 115. QRect::bottom() is the last row
        // inside, 244, so the + 1 below steps outside it and the label starts at 257, 12 under the
        // picture.
        const QRect qr(QPoint((width() - kInteractQr) / 2, (height() - kInteractQr) / 2), QSize(kInteractQr, kInteractQr));
        _qr->setGeometry(qr);
        const QSize label = _label->sizeHint();
        _label->setGeometry((width() - label.width()) / 2, qr.bottom() + 1 + 12, label.width(), label.height());
    }

private:
    QWidget *_bg = nullptr;
    QWidget *_titles = nullptr;
    QWidget *_qr = nullptr;
    QWidget *_label = nullptr;
};

// n picks both the object name and the icon: 2 gives InteractTip2 and icon_interact_tip2.
QWidget *interactTip(int n, const QString &title, const QString &content, QWidget *parent)
{
    auto *tip = new QWidget(parent);
    tip->setObjectName(QStringLiteral("InteractTip") + QString::number(n));
    auto *col = new QVBoxLayout(tip);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    IImageArgs icon;
    icon.size = QSizeF(40, 40);
    icon.fileFormat = IFileFormat::svg;
    col->addWidget(IImage::assetSvg(QStringLiteral("icon_interact_tip") + QString::number(n), icon, tip), 0, Qt::AlignHCenter);
    col->addWidget(new ICommonText(TextSet::medium(title, {.color = IColors::c_black(Opa::p80)}), {.textAlign = Qt::AlignHCenter}, tip));
    col->addWidget(new ICommonText(TextSet::set(content, {.color = IColors::c_black(Opa::p60), .fontSize = IFontSize::s14}),
                                   {.textAlign = Qt::AlignHCenter}, tip));
    // Takes the spare height, so a tip with less text keeps its icon and title level with its
    // neighbours'.
    col->addStretch(1);
    return tip;
}

} // namespace

HDCustomerInteractPopView::HDCustomerInteractPopView(CustomerServiceHelper *helper, InteractGroupInfo info, QWidget *parent)
    : BaseStateless<>(parent), _helper(helper), _info(std::move(info))
{
    setObjectName(QStringLiteral("HDCustomerInteractPopView"));
    // The view becomes the helper's parent and deletes it with itself; the caller must pass a
    // non-null helper and not delete it.
    _helper->setParent(this);
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("InteractPanelBody"));
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 24);
    col->setSpacing(0);
    col->addWidget(new InteractTop(_info, &_qr, inner));
    col->addSpacing(10);
    auto *tips = new QHBoxLayout;
    tips->setContentsMargins(16, 0, 16, 0);
    tips->setSpacing(16);
    // Equal stretch shares the width: 640 less 32 of margins and 32 of gaps leaves 576, so 192
    // each unless a tip's minimum is wider.
    tips->addWidget(interactTip(1, _info.sub_title1, _info.sub_content1, inner), 1);
    tips->addWidget(interactTip(2, _info.sub_title2, _info.sub_content2, inner), 1);
    tips->addWidget(interactTip(3, _info.sub_title3, _info.sub_content3, inner), 1);
    col->addLayout(tips);
    _panel = ILayout::constrainedBoxBorderRadius(inner, {.margin = QMargins(), .radius = 8}, this);
    _panel->setObjectName(QStringLiteral("InteractPanel"));
    _panel->setFixedWidth(kPanelWidth);

    IImageArgs closeArgs;
    closeArgs.size = QSizeF(16, 16);
    closeArgs.fileFormat = IFileFormat::svg;
    closeArgs.fit = BoxFit::scaleDown;
    _close = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_close"), closeArgs),
                                .backgroundColors = {Qt::transparent},
                                .borderWidth = 0,
                                .width = 44,
                                .height = 40,
                                .onTap = [] { IRouter::pop(); }},
                               _panel);
    _close->setObjectName(QStringLiteral("InteractClose"));
}

Route *HDCustomerInteractPopView::show(std::function<void()> onClosed)
{
    CommonAlertArgs args;
    args.onClosed = std::move(onClosed);
    return iShowCommonAlert(new HDCustomerInteractPopView(new CustomerServiceHelper(), IAdCenter::instance().getInteractGroupInfo()),
                            args);
}

void HDCustomerInteractPopView::resizeEvent(QResizeEvent *)
{
    // Side margins of half the width less the panel's: the panel stays 640 wide and centred.
    const int side = std::max(0, (width() - kPanelWidth) / 2);
    // A panel that wants 700 gets 700 in a window 900 high, with its top at 100; in one 600 high
    // it is cut to 600 and starts at 0.
    const int height = std::min(this->height(), _panel->sizeHint().height());
    _panel->setGeometry(side, std::max(0, (this->height() - height) / 2), kPanelWidth, height);
    // Measured from the panel's corner, as the button is its child: x is 596. Raising it keeps the
    // panel's content from covering it and taking its clicks.
    _close->setGeometry(kPanelWidth - 44, 0, 44, 40);
    _close->raise();
}
