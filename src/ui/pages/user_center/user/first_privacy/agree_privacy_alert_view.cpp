/*
 * Builds the consent panel and opens it as a dialog. The constructor wires the two buttons
 * straight to the callbacks it is given, while show wraps the agreeing one so that the dialog
 * closes first. Taps on the agreement links take another path: each highlighted phrase carries a
 * tag, and openAgreement turns that tag into the web page to open. Reading an agreement thus
 * neither closes the dialog nor counts as an answer.
 */
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/web/common_web_url.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kPrivacyTerms = QStringLiteral(
    "      感谢您选择使用Quenby软件服务(“本服务”)！在您使用本服务前，请务必谨慎阅读、充分理解并同意《用户协议》、《隐私政策》各项条款，"
    "特别是免除或者限制责任的条款、对用户权利进行限制的条款等，以及开通或使用某项服务的单独协议或规则。除非您同意并接受《用户协议》、"
    "《隐私政策》的内容，否则您无权登录或使用本服务的任何部分或全部。一旦您选择“同意”，将意味您同意且认可《用户协议》、《隐私政策》"
    "的全部条款并同意受其约束。\n");

// The white panel itself: it takes every press, so only its controls act.
class AgreePrivacyPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(rect());
    }
    // The base handler ignores a press, which would pass it on to the parent; an empty override
    // leaves it accepted, so it ends here.
    void mousePressEvent(QMouseEvent *) override {}
};

} // namespace

AgreePrivacyAlertView::AgreePrivacyAlertView(std::function<void()> onDisagree, std::function<void()> onAgree, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AgreePrivacyAlertView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The stretch above takes all the free height and pushes the panel down to the bottom edge.
    outer->addStretch(1);
    _panel = new AgreePrivacyPanel(this);
    _panel->setObjectName(QStringLiteral("agreePrivacyPanel"));
    outer->addWidget(_panel);

    auto *col = new QVBoxLayout(_panel);
    col->setContentsMargins(40, 24, 40, 24);
    col->setSpacing(12);
    auto *title = new ICommonText(TextSet::navigationTitle(QStringLiteral("用户协议与隐私政策")), {.textAlign = Qt::AlignHCenter}, _panel);
    title->setObjectName(QStringLiteral("privacyTitle"));
    col->addWidget(title);
    auto *terms = new ICommonText(TextSet::normal(kPrivacyTerms, {.fontSize = IFontSize::s15, .height = 1.5}),
                                  {.textAlign = Qt::AlignLeft, .textBreakStyle = TextBreakStyle::word}, _panel);
    terms->setObjectName(QStringLiteral("privacyTerms"));
    col->addWidget(terms);

    OnlyRichSet rich;
    HighLightSet user = HighLightSet::highLight(QStringLiteral("用户协议"), IColors::c_main_default(), IFontSize::s15);
    // The tags are matched by their beginnings in openAgreement, so a renamed tag has to be
    // changed there as well.
    user.tag = QStringLiteral("user-agreement");
    HighLightSet privacy = HighLightSet::highLight(QStringLiteral("隐私政策"), IColors::c_main_default(), IFontSize::s15);
    privacy.tag = QStringLiteral("privacy-agreement");
    rich.highLights = {user, privacy};
    // Needs no view, since openAgreement is static; the tag alone decides what opens.
    rich.textOnTap = [](const TextSet &piece) { AgreePrivacyAlertView::openAgreement(piece.tag); };
    // Both highlighted phrases occur word for word in this sentence; a new wording must keep them
    // in step with the highlights above.
    _links = new ICommonText(TextSet::normal(QStringLiteral("查看最新版《用户协议》和《隐私政策》"), {.fontSize = IFontSize::s15, .height = 1.5}),
                             {.whatText = WhatText::rich, .textAlign = Qt::AlignLeft, .onlyRichSet = rich}, _panel);
    _links->setObjectName(QStringLiteral("privacyLinks"));
    col->addWidget(_links);
    col->addSpacing(8);

    // The button only calls what it was given. A view built directly, without show, leaves the
    // closing to its caller.
    _agree = new ICustomButton({.text = QStringLiteral("同意"),
                                .textStyleSet = TextSet::medium(QString(), {.color = IColors::c_white(), .fontSize = IFontSize::s15}),
                                .height = 44, .onTap = std::move(onAgree)},
                               _panel);
    _agree->setObjectName(QStringLiteral("privacyAgree"));
    col->addWidget(_agree);
    _disagree = new ICustomButton({.text = QStringLiteral("不同意并退出"),
                                   .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p40),
                                                                               .fontSize = IFontSize::s15}),
                                   .backgroundColors = {IColors::c_white()}, .borderColor = QColor(Qt::transparent),
                                   .height = 44, .onTap = std::move(onDisagree)},
                                  _panel);
    _disagree->setObjectName(QStringLiteral("privacyDisagree"));
    col->addWidget(_disagree);
}

Route *AgreePrivacyAlertView::show(std::function<void()> onDisagree, std::function<void()> onAgree,
                                   PopInvokedResult onPopInvokedResult)
{
    // The dialog is popped before onAgree runs, because onAgree may itself change the route. The
    // first-run page replaces the current route there; in the other order it would replace the
    // dialog's, and the pop would then hit the new page.
    auto agree = [onAgree = std::move(onAgree)] {
        IRouter::pop();
        if (onAgree)
            onAgree();
    };
    // onDisagree goes in unwrapped, so the dialog is still open while it runs.
    auto *view = new AgreePrivacyAlertView(std::move(onDisagree), std::move(agree));
    return iShowCommonAlert(view, {.barrierDismissible = false, .onPopInvokedResult = std::move(onPopInvokedResult)});
}

WebEntrance AgreePrivacyAlertView::openAgreement(const QString &tag)
{
    WebEntrance entrance = WebEntrance::none;
    // Looks for the text anywhere in the tag and tries the privacy policy first, so a tag holding
    // both parts opens that one.
    if (tag.contains(QStringLiteral("privacy-")))
        entrance = WebEntrance::privacyAgreement;
    else if (tag.contains(QStringLiteral("user-")))
        entrance = WebEntrance::userAgreement;
    else
        return entrance;
    MineLogUtil::log(QStringLiteral("tapSet tapSet: ") + tag);
    CommonWebUrl::jumpToWebView(entrance);
    return entrance;
}
