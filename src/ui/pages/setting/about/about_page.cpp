/*
 * Builds the about pane: a white scrolling body clipped to rounded corners, with the logo, title
 * and version mark above one row per entry of the title table. The row title ties the parts
 * together: it is the cell's text, its object name, the value the tap handler branches on and the
 * key that picks the web entry. The upgrade dot is coloured from what the upgrade helper knows
 * while the page is built, and again when the upgrade load calls back.
 */
#include "ui/pages/setting/about/about_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_app_info.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/app_popup/app_upgrade_helper.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// These titles are also keys: the constructor and agreementEntrance compare against the same
// literals, so a changed wording has to be changed there too. The order here is the order on
// screen.
const char *const kAboutRows[] = {"服务协议", "隐私政策", "个人信息收集清单", "第三方信息共享清单", "版本更新"};

// The round upgrade mark; a radius past half the side draws a circle.
class UpgradeDot : public QWidget {
public:
    using QWidget::QWidget;
    // A plain field triggers no repaint, so whoever sets it has to call update() afterwards, as
    // refreshDot does.
    QColor color = Qt::white;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // At the 5 by 5 size set by the page, half the side is 2.5, so the radius of 6 is past it.
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

} // namespace

AboutVersionMark::AboutVersionMark(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("AboutVersionMark")); }

void AboutVersionMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(IColors::c_border_color(Opa::p60), 1));
    p.setBrush(Qt::white);
    // A 1 px pen is centred on its path, so the path is moved in by half a pixel. On a 40 by 20
    // mark it runs from 0.5 to 39.5 across and the stroke covers 0 to 40; without the inset the
    // outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

AboutPage::AboutPage(QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("AboutPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(SettingHelper::margin());
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the viewport's size, which the centred logo and the stretches below
    // rely on.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("AboutBody"));
    IWidgetUtil::fillBackground(body, Qt::white);
    scroll->setWidget(body);
    // The box clips the white scroll body, so all four corners stay round.
    auto *box = ILayout::constrainedBoxBorderRadius(
        scroll, {.margin = {}, .padding = QMargins(0, int(SettingHelper::hdContentTBPadding), 0, 0), .radius = MenuSet::gap},
        this);
    box->setObjectName(QStringLiteral("AboutBox"));
    outer->addWidget(box);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(int(SettingHelper::hdContentLRPadding), 0, 40, 20);
    col->setSpacing(0);
    col->addSpacing(10);
    col->addWidget(IImage::assetSvg(QStringLiteral("icon_logo"), {.size = QSizeF(60, 60)}, body), 0, Qt::AlignHCenter);
    col->addSpacing(16);
    auto *titleLine = new QHBoxLayout;
    // Equal stretches at both ends keep the title and its version mark centred as one group.
    titleLine->addStretch(1);
    titleLine->addWidget(new ICommonText(TextSet::medium(QStringLiteral("VelmoraAI零售"), {.fontSize = IFontSize::title}), {}, body));
    titleLine->addSpacing(8);
    // The text paints only itself: the mark's white box and border are painted by its frame.
    auto *mark = new AboutVersionMark(body);
    auto *markLine = new QHBoxLayout(mark);
    markLine->setContentsMargins(4, 1, 4, 1);
    _version = new ICommonText(TextSet::medium(QStringLiteral("V") + IAppInfo::version(), {.fontSize = IFontSize::s12}), {}, mark);
    _version->setObjectName(QStringLiteral("AboutVersion"));
    markLine->addWidget(_version);
    titleLine->addWidget(mark, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    col->addLayout(titleLine);
    col->addSpacing(10);
    col->addWidget(new ICommonText(TextSet::set(QStringLiteral("让 生 意 更 简 单"), {.color = IColors::c_black(Opa::p60)}),
                                   {.textAlign = Qt::AlignHCenter}, body));
    col->addSpacing(30);
    for (const char *t : kAboutRows) {
        const QString title = QString::fromUtf8(t);
        // Stays null for the agreement rows, which hand the cell only their title.
        QWidget *leading = nullptr;
        if (title == QStringLiteral("版本更新")) {
            // The dot follows the title itself, not the row's right end.
            leading = new QWidget;
            auto *hl = new QHBoxLayout(leading);
            hl->setContentsMargins(0, 0, 0, 0);
            hl->setSpacing(0);
            auto *text = new ICommonText(TextSet::normal(title), {.overflow = TextOverflow::ellipsis, .maxLines = 2}, leading);
            text->setObjectName(QStringLiteral("cellTitle"));
            // The text, the dot and their holder let mouse events through, so a press on them
            // reaches the row cell beneath.
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            hl->addWidget(text, 0, Qt::AlignVCenter);
            hl->addSpacing(5);
            _dot = new UpgradeDot(leading);
            _dot->setObjectName(QStringLiteral("AboutUpgradeDot"));
            _dot->setFixedSize(5, 5);
            _dot->setAttribute(Qt::WA_TransparentForMouseEvents);
            hl->addWidget(_dot, 0, Qt::AlignVCenter);
            leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        auto *row = new IArrowChooseCell({.title = title,
                                          .leading = leading,
                                          .onTap =
                                              [title] {
                                                  // The version row has no web page: it must return
                                                  // here, or it would go on to open the entry none.
                                                  if (title == QStringLiteral("版本更新")) {
                                                      IUpgradeHelper().checkUpgrade(QStringLiteral("/about"));
                                                      return;
                                                  }
                                                  CommonWebUrl::jumpToWebView(agreementEntrance(title));
                                              },
                                          .showSeparator = true,
                                          .padding = QMargins(0, 16, 0, 16),
                                          .radius = 0},
                                         body);
        // row() finds the cell by this name, so it has to stay equal to the title.
        row->setObjectName(title);
        col->addWidget(row);
    }
    col->addStretch(1);
    // Must follow the loop, which creates the dot. It shows what the helper already knows without
    // waiting for the load.
    refreshDot();
    // The answer may come after the page has gone: then it draws nothing.
    QPointer<AboutPage> self(this);
    // The answer itself is not read: refreshDot asks the helper again. The isDisposed check covers
    // a page that still exists but has been disposed.
    IUpgradeHelper().loadUpgradeInfo([self](const Json &) {
        if (self && !self->isDisposed)
            self->setState([self] { self->refreshDot(); });
    });
}

// Matches the whole title exactly; anything else, "版本更新" included, gives none.
WebEntrance AboutPage::agreementEntrance(const QString &rowTitle)
{
    if (rowTitle == QStringLiteral("服务协议"))
        return WebEntrance::userAgreement;
    if (rowTitle == QStringLiteral("隐私政策"))
        return WebEntrance::privacyAgreement;
    if (rowTitle == QStringLiteral("个人信息收集清单"))
        return WebEntrance::userInfoCollection;
    if (rowTitle == QStringLiteral("第三方信息共享清单"))
        return WebEntrance::thirdPartyInfoShare;
    return WebEntrance::none;
}

// Searches the page's children by object name and returns null for a title that has no row.
IArrowChooseCell *AboutPage::row(const QString &title) const { return findChild<IArrowChooseCell *>(title); }

// Asks the helper on each call, so the page keeps no upgrade state of its own that could go stale.
QColor AboutPage::upgradeDotColor() const { return IUpgradeHelper().hasUpgrade() ? IColors::c_text_red() : IColors::c_white(); }

void AboutPage::refreshDot()
{
    // The cast holds because _dot is only ever given an UpgradeDot, a type known to this source
    // alone, which is why the field is a plain QWidget.
    if (auto *dot = static_cast<UpgradeDot *>(_dot)) {
        dot->color = upgradeDotColor();
        dot->update();
    }
}
