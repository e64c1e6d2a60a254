#include "ui/pages/setting/about/about_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_app_info.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/app_popup/app_upgrade_helper.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char *const kAboutRows[] = {"服务协议", "隐私政策", "个人信息收集清单", "第三方信息共享清单", "版本更新"};

} // namespace

AboutPage::AboutPage(QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("AboutPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(SettingHelper::margin());
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#AboutBox { background: white; border-radius: %1px; }").arg(MenuSet::gap));
    outer->addWidget(box);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, int(SettingHelper::hdContentTBPadding), 0, 0);
    auto *scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("AboutBody"));
    IWidgetUtil::fillBackground(body, Qt::white);
    scroll->setWidget(body);
    boxLayout->addWidget(scroll);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(int(SettingHelper::hdContentLRPadding), 0, 40, 20);
    col->setSpacing(0);
    col->addSpacing(10);
    col->addWidget(IImage::assetSvg(QStringLiteral("icon_logo"), {.size = QSizeF(60, 60)}, body), 0, Qt::AlignHCenter);
    col->addSpacing(16);
    auto *titleLine = new QHBoxLayout;
    titleLine->addStretch(1);
    titleLine->addWidget(new ICommonText(TextSet::medium(QStringLiteral("VelmoraAI零售"), {.fontSize = IFontSize::title}), {}, body));
    titleLine->addSpacing(8);
    _version = new ICommonText(TextSet::medium(QStringLiteral("V") + IAppInfo::version(), {.fontSize = IFontSize::s12}), {}, body);
    _version->setObjectName(QStringLiteral("AboutVersion"));
    _version->setStyleSheet(QStringLiteral("#AboutVersion { background: white; border: 1px solid rgba(176,176,176,153); border-radius: 4px; }"));
    titleLine->addWidget(_version);
    titleLine->addStretch(1);
    col->addLayout(titleLine);
    col->addSpacing(10);
    col->addWidget(new ICommonText(TextSet::set(QStringLiteral("让 生 意 更 简 单"), {.color = IColors::c_black(Opa::p60)}),
                                   {.textAlign = Qt::AlignHCenter}, body));
    col->addSpacing(30);
    for (const char *t : kAboutRows) {
        const QString title = QString::fromUtf8(t);
        QWidget *mark = nullptr;
        if (title == QStringLiteral("版本更新")) {
            auto *holder = new QWidget;
            auto *hl = new QHBoxLayout(holder);
            hl->setContentsMargins(5, 0, 0, 0);
            _dot = new QWidget(holder);
            _dot->setObjectName(QStringLiteral("AboutUpgradeDot"));
            _dot->setFixedSize(5, 5);
            hl->addWidget(_dot);
            mark = holder;
        }
        auto *row = new IArrowChooseCell({.title = title,
                                          .mark = mark,
                                          .onTap =
                                              [title] {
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
        row->setObjectName(title);
        col->addWidget(row);
    }
    col->addStretch(1);
    refreshDot();
    // The answer may come after the page has gone: then it draws nothing.
    QPointer<AboutPage> self(this);
    IUpgradeHelper().loadUpgradeInfo([self](const Json &) {
        if (self && !self->isDisposed)
            self->setState([self] { self->refreshDot(); });
    });
}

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

IArrowChooseCell *AboutPage::row(const QString &title) const { return findChild<IArrowChooseCell *>(title); }

QColor AboutPage::upgradeDotColor() const { return IUpgradeHelper().hasUpgrade() ? IColors::c_text_red() : IColors::c_white(); }

void AboutPage::refreshDot()
{
    if (_dot)
        _dot->setStyleSheet(QStringLiteral("#AboutUpgradeDot { background: %1; border-radius: 2px; }").arg(upgradeDotColor().name()));
}
