/*
 * Builds the phone page that invites a user into the exchange group and lets them save its QR
 * picture. The constructor stacks a navigation bar over a scroll area, which holds a header of
 * fixed height and a rounded panel of three tips, with the group's texts taken from the page's own
 * _info. The header places its children by hand on each resize, while the rest is left to layouts.
 * A tap on the save button hands the QR address in _info to the helper, which the page owns. The
 * route must be registered before it can be opened.
 */
#include "ui/pages/setting/other/mobile_customer_interact_page.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/base/base_page.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/other/customer_service_helper.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// With the 130 high QR picture, it starts at (386 - 130) / 2 = 128 and the label at 128 + 130 + 10
// = 268. A save button 32 high would start at 386 - 34 - 32 = 320, so the label has 52 between the
// two.
constexpr int kInteractTopHeight = 386;

// The picture as wide as the page with the titles 40 from its top, the QR in its centre, the
// label 10 under the QR and the save button 34 above its bottom.
class PhoneInteractTop : public QWidget {
public:
    using QWidget::QWidget;
    // All five children must be set before the first resize event, which uses them without a null
    // check. The constructor can still fix the height earlier, because Qt holds back the resize
    // event of a hidden widget until it is shown.
    QWidget *bg = nullptr;
    QWidget *titles = nullptr;
    QWidget *qr = nullptr;
    QWidget *label = nullptr;
    QWidget *save = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        const int w = width(), h = height();
        bg->setGeometry(rect());
        titles->setGeometry(0, 40, w, titles->sizeHint().height());
        // The picture keeps the size it already has, whereas the titles, label and button are
        // sized from their hints.
        const QSize q = qr->size();
        qr->move((w - q.width()) / 2, (h - q.height()) / 2);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the first
        // row below the picture before the gap of 10.
        const int labelTop = qr->geometry().bottom() + 1 + 10;
        label->setGeometry(0, labelTop, w, label->sizeHint().height());
        const QSize b = save->sizeHint();
        save->setGeometry((w - b.width()) / 2, h - 34 - b.height(), b.width(), b.height());
    }
};

} // namespace

// By the time the body runs, info has been moved from, so everything below reads _info instead.
MobileCustomerInteractPage::MobileCustomerInteractPage(CustomerServiceHelper *helper, InteractGroupInfo info, QWidget *parent)
    : BaseStateless<>(parent), _helper(helper), _info(std::move(info))
{
    setObjectName(QStringLiteral("MobileCustomerInteractPage"));
    // The page becomes the helper's parent and deletes it with itself, which keeps the raw pointer
    // valid for the save button's tap. The helper must not be null.
    _helper->setParent(this);
    IWidgetUtil::fillBackground(this, Qt::white);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(navigationBar({.backgroundColor = Qt::white, .titleText = QStringLiteral("用户交流群"), .transition = ITransition::present}));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, so a change of page width reaches the header's
    // resizeEvent.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("InteractBody"));
    IWidgetUtil::fillBackground(body, Qt::white);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    auto *top = new PhoneInteractTop(body);
    top->setObjectName(QStringLiteral("InteractTop"));
    top->setFixedHeight(kInteractTopHeight);
    top->bg = IImage::assetSvg(QStringLiteral("icon_customer_interact_bg_mobile"),
                               {.fileFormat = IFileFormat::svg, .fit = BoxFit::cover}, top);
    // A plain holder with its own layout gives the two titles one common size hint, from which the
    // header takes their height.
    top->titles = new QWidget(top);
    auto *tl = new QVBoxLayout(top->titles);
    tl->setContentsMargins(16, 0, 16, 0);
    tl->setSpacing(4);
    tl->addWidget(new ICommonText(TextSet::medium(_info.main_title, {.fontSize = IFontSize::s30}), {}, top->titles));
    tl->addWidget(new ICommonText(TextSet::normal(_info.main_sub_title), {}, top->titles));
    top->qr = CustomerServiceHelper::qrPicture(_info.user_qrcode, QSize(130, 130), top);
    top->label = new ICommonText(TextSet::set(QStringLiteral("微信扫码 加客服进交流群"),
                                              {.color = IColors::c_black(Opa::p60), .fontSize = IFontSize::s14}),
                                 {.textAlign = Qt::AlignHCenter}, top);
    _save = new ICustomButton({.text = QStringLiteral("保存至相册"),
                               .textStyleSet = TextSet::normal(QString(), {.fontSize = IFontSize::s14}),
                               .radius = 16,
                               .width = 140,
                               .height = 32,
                               .onTap = [this] {
                                   MineLogUtil::log(QStringLiteral("保存至相册"));
                                   _helper->saveImageToPhotoFromNetwork(_info.user_qrcode);
                               }},
                              top);
    top->save = _save;
    list->addWidget(top);

    auto *points = new QWidget(body);
    points->setObjectName(QStringLiteral("InteractPoints"));
    points->setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, so the fill and the round corners do not
    // spread to the rows and texts inside the panel.
    points->setStyleSheet(QStringLiteral("#InteractPoints { background: %1; border-radius: 8px; }").arg(IColors::c_sub_background().name()));
    auto *pl = new QVBoxLayout(points);
    pl->setContentsMargins(20, 20, 20, 20);
    pl->setSpacing(24);
    const std::pair<QString, QString> tips[] = {{_info.sub_title1, _info.sub_content1},
                                                {_info.sub_title2, _info.sub_content2},
                                                {_info.sub_title3, _info.sub_content3}};
    for (int i = 0; i < 3; ++i) {
        auto *row = new QWidget(points);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(10);
        // The pictures are numbered from 1 and the array from 0, so tips[0] goes with
        // icon_interact_tip1.
        rl->addWidget(IImage::assetSvg(QStringLiteral("icon_interact_tip") + QString::number(i + 1),
                                      {.fileFormat = IFileFormat::svg, .size = QSizeF(36, 36)}, row));
        auto *texts = new QVBoxLayout;
        texts->addWidget(new ICommonText(TextSet::medium(tips[i].first, {.color = IColors::c_black(Opa::p80)}), {}, row));
        texts->addWidget(new ICommonText(TextSet::set(tips[i].second, {.color = IColors::c_black(Opa::p60), .fontSize = IFontSize::s14}),
                                         {}, row));
        rl->addLayout(texts, 1);
        pl->addWidget(row);
    }
    auto *wrap = new QHBoxLayout;
    wrap->setContentsMargins(16, 5, 16, 20);
    wrap->addWidget(points);
    list->addLayout(wrap);
    // On a tall screen the stretch takes the spare height, which keeps the header and the panel at
    // the top.
    list->addStretch(1);
}


// The route's arguments are ignored. Each opening makes a new helper, which passes to the page,
// and asks the ad center for the group info at that moment.
void registerMobileCustomerInteractPage()
{
    IBuildPage::registerPage(QStringLiteral("/mobile_customer_interact"), [](const SendArguments &) {
        return new MobileCustomerInteractPage(new CustomerServiceHelper(), IAdCenter::instance().getInteractGroupInfo());
    });
}
