#include "ui/pages/setting/online_acct/online_acct_views.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/setting/role_auth/role_auth_pages.h"
#include "ui/pages/setting/staff/staff_views.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

OnlineAcctLogic *obtainOnlineAcctLogic(const OnlineAcctPorts &ports)
{
    if (DI::isRegistered<OnlineAcctLogic>())
        return DI::find<OnlineAcctLogic>();
    return DI::put(new OnlineAcctLogic(ports));
}

QColor onlineAcctToneColor(AcctStateTone tone, bool phone)
{
    switch (tone) {
    case AcctStateTone::main: return IColors::c_main_default();
    case AcctStateTone::alert: return phone ? IColors::fromHexARGB(0xFFFA6400) : IColors::c_text_red();
    case AcctStateTone::pending: return IColors::fromHexARGB(0xFFF7B500);
    case AcctStateTone::unknown: return IColors::c_text_black(Opa::p90);
    }
    return IColors::c_text_black();
}

namespace {

// The bank's icon on a white circle; a bank without an icon of its own gets the default one.
void acctBankBadge(QPainter &p, const QRect &r, const QString &iconName)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    const QRect inner = r.adjusted(r.width() / 6, r.height() / 6, -r.width() / 6, -r.height() / 6);
    QPixmap icon = IImage::renderedSvg(iconName, inner.size());
    if (icon.isNull())
        icon = IImage::renderedSvg(QStringLiteral("icon_bank_default"), inner.size());
    p.drawPixmap(inner, icon);
    p.restore();
}

QWidget *acctLine(QWidget *parent)
{
    auto *l = new QWidget(parent);
    l->setFixedHeight(1);
    l->setAttribute(Qt::WA_StyledBackground);
    l->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_line().name()));
    return l;
}

// A tappable tile of the desktop grid.
class AcctTile : public QWidget {
public:
    AcctTile(const OnlineAcct &acct, std::function<void()> onTap, QWidget *parent) : QWidget(parent), _acct(acct), _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("onlineAcctTile"));
        setMinimumSize(360, 180);
        setCursor(Qt::PointingHandCursor);
    }
    int heightForWidth(int w) const override { return w / 2; }
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = rect().adjusted(8, 8, -8, -8);
        QFont f = font();
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(IColors::c_text_black());
        const QString head = QStringLiteral("收款商户号  ") + QString::number(_acct.merchant_id);
        p.drawText(QRect(r.left(), r.top(), r.width(), 24), Qt::AlignLeft | Qt::AlignVCenter, head);
        const QFontMetrics fm(f);
        p.setPen(onlineAcctToneColor(AcctEditDispatcher::applyStatusTone(_acct.apply_status), false));
        p.drawText(QRect(r.left() + fm.horizontalAdvance(head) + 12, r.top(), r.width(), 24), Qt::AlignLeft | Qt::AlignVCenter,
                   AcctEditDispatcher::applyStatusText(_acct.apply_status));
        const QString income = AcctEditDispatcher::incomeType(_acct.income_type);
        // An account without an income type shows an empty tag.
        const int tagW = fm.horizontalAdvance(income) + 12;
        const QString name = fm.elidedText(_acct.business_lisence_name + QStringLiteral("   "), Qt::ElideRight, r.width() - tagW - 8);
        p.setPen(IColors::c_text_black());
        p.drawText(QRect(r.left(), r.top() + 28, r.width(), 24), Qt::AlignLeft | Qt::AlignVCenter, name);
        const QRect tag(r.left() + fm.horizontalAdvance(name) + 4, r.top() + 30, tagW, 20);
        const QColor tagColor = _acct.income_type == 1 ? IColors::c_text_red() : QColor(0x2E, 0xB8, 0x5C);
        p.setPen(tagColor);
        p.drawRoundedRect(tag, 3, 3);
        p.drawText(tag, Qt::AlignCenter, income);
        // The card, drawn on the account background picture.
        const QRectF card(r.left(), r.top() + 58, r.width(), r.height() - 58);
        p.drawPixmap(card.toRect(), IImage::renderedSvg(QStringLiteral("icon_online_acct_background"), card.size().toSize()));
        acctBankBadge(p, QRect(int(card.left()) + 16, int(card.top()) + 14, 40, 40), AcctEditDispatcher::bankIconName(_acct.bank_name));
        p.setPen(Qt::white);
        const int tx = int(card.left()) + 68;
        p.drawText(QRect(tx, int(card.top()) + 10, int(card.width()) - 80, 22), Qt::AlignLeft | Qt::AlignVCenter, _acct.bank_name);
        p.drawText(QRect(tx, int(card.top()) + 34, int(card.width()) - 80, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   Helper::showContentWithStars(_acct.bank_card_code));
        p.drawText(QRect(tx, int(card.top()) + 58, int(card.width()) - 80, 22), Qt::AlignLeft | Qt::AlignVCenter, _acct.open_account_name);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    OnlineAcct _acct;
    std::function<void()> _onTap;
};

// The state banner above a detail (status 4 and 5).
QWidget *acctBanner(const OnlineAcct &acct, QWidget *parent)
{
    const AcctStateBanner b = AcctEditDispatcher::banner(acct);
    if (!b.shown)
        return nullptr;
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("onlineAcctBanner"));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#onlineAcctBanner { background: %1; border-radius: 6px; }")
                         .arg(IColors::fromHexARGB(b.failed ? 0xFFFCE9E8 : 0xFFE5F8FA).name()));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(16, 12, 16, 12);
    h->addWidget(IImage::assetSvg(b.failed ? QStringLiteral("icon_state_failure") : QStringLiteral("icon_state_reviewing"), {.size = QSizeF(28, 28)}, w));
    auto *v = new QVBoxLayout;
    v->addWidget(settingkit::label(b.title, 16, IColors::c_text_black(), 500, w));
    auto *line = settingkit::label(b.line, 14, TextSet::textColor(WhatSet::normalSecondary), 400, w);
    line->setObjectName(QStringLiteral("onlineAcctBannerLine"));
    line->setWordWrap(true);
    v->addWidget(line);
    h->addLayout(v, 1);
    return w;
}

} // namespace

// ---- application pop-up and embedded view ----

OnlineAcctApplyView::OnlineAcctApplyView(bool isDialog, QString url, QWidget *parent) : QWidget(parent), _isDialog(isDialog), _url(std::move(url))
{
    setObjectName(QStringLiteral("OnlineAcctApplyView"));
    _card = new QWidget(this);
    _card->setObjectName(QStringLiteral("onlineAcctApplyCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    _card->setStyleSheet(QStringLiteral("#onlineAcctApplyCard { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 #E6F8FA, stop:1 #FFFFFF); }"));
    auto *outer = new QVBoxLayout(_card);
    outer->setContentsMargins(isDialog ? 30 : 24, isDialog ? 10 : 30, isDialog ? 30 : 16, 30);
    if (isDialog) {
        auto *top = new QHBoxLayout;
        top->addStretch(1);
        ICustomButtonArgs x;
        x.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.size = QSizeF(16, 16)});
        x.backgroundColors = {Qt::transparent};
        x.borderColor = Qt::transparent;
        x.padding = QMargins(6, 6, 6, 6);
        QPointer<OnlineAcctApplyView> self(this);
        x.onTap = [self] {
            if (self)
                if (Route *r = Route::of(self); r && r->isCurrent())
                    IRouter::pop();
        };
        auto *close = new ICustomButton(x, _card);
        close->setObjectName(QStringLiteral("onlineAcctApplyClose"));
        top->addWidget(close);
        outer->addLayout(top);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    auto *title = new QLabel(_card);
    title->setTextFormat(Qt::RichText);
    title->setText(QStringLiteral("<span style=\"font-size:20px\">扫码收银费率</span><span style=\"font-size:32px; color:%1\"> 0.25%</span>")
                       .arg(IColors::c_main_default().name()));
    text->addWidget(title);
    text->addSpacing(5);
    auto *badge = settingkit::label(QStringLiteral("有效期至2026年底，扫码立即开通"), 17, QColor(0x0E, 0x9A, 0xA8), 400, _card);
    badge->setStyleSheet(QStringLiteral("background: #DDF5F7; border-radius: 4px; padding: 2px 8px;"));
    text->addWidget(badge, 0, Qt::AlignLeft);
    text->addSpacing(isDialog ? 24 : 20);
    const QList<QPair<QString, QString>> points = {
        {QStringLiteral("零成本接入"), QStringLiteral("无需购买POS机等扫码设备，减少开店成本")},
        {QStringLiteral("聚合支付"), QStringLiteral("支持支付宝、微信等多种支付方式，收款不抹零")},
        {QStringLiteral("对账便捷"), QStringLiteral("告别手工记账，自动统计收款，提高对账效率")},
        {QStringLiteral("极速收款"), QStringLiteral("即刻申请即刻审核，资金第2个工作日到账")},
    };
    for (int i = 0; i < points.size(); ++i) {
        auto *pr = new QHBoxLayout;
        auto *dot = new QWidget(_card);
        dot->setObjectName(QStringLiteral("onlineAcctPointMark"));
        dot->setFixedSize(15, 15);
        dot->setAttribute(Qt::WA_StyledBackground);
        dot->setStyleSheet(QStringLiteral("#onlineAcctPointMark { background: %1; border-radius: 7px; }").arg(IColors::c_main_default().name()));
        auto *dotLayout = new QHBoxLayout(dot);
        dotLayout->setContentsMargins(0, 0, 0, 0);
        dotLayout->addWidget(IImage::assetSvg(QStringLiteral("icon_done"), {.color = QColor(Qt::white), .size = QSizeF(11, 11)}, dot), 0,
                             Qt::AlignCenter);
        pr->addWidget(dot, 0, Qt::AlignTop);
        auto *pv = new QVBoxLayout;
        pv->setSpacing(2);
        pv->addWidget(settingkit::label(points[i].first, 16, IColors::c_text_black(), 500, _card));
        auto *d = settingkit::label(points[i].second, 14, IColors::c_text_black(Opa::p60), 400, _card);
        d->setWordWrap(true);
        pv->addWidget(d);
        pr->addLayout(pv, 1);
        text->addLayout(pr);
        if (i + 1 < points.size())
            text->addSpacing(12);
    }
    row->addLayout(text, 1);
    auto *qrCol = new QVBoxLayout;
    qrCol->setSpacing(0);
    // The QR stands 10 inside a framed box; a picture under the box points at the phone.
    auto *qrBox = new QWidget(_card);
    qrBox->setObjectName(QStringLiteral("onlineAcctApplyQrBox"));
    qrBox->setFixedSize(196, 171);
    auto *frame = IImage::assetSvg(QStringLiteral("icon_online_acct_c1"),
                                   {.fileFormat = IFileFormat::svg, .fit = BoxFit::cover, .size = QSizeF(196, 171)}, qrBox);
    frame->setObjectName(QStringLiteral("onlineAcctApplyQrFrame"));
    frame->setGeometry(0, 0, 196, 171);
    auto *qrBoxLayout = new QVBoxLayout(qrBox);
    qrBoxLayout->setContentsMargins(10, 10, 10, 10);
    auto *qrLabel = new QLabel(qrBox);
    qrLabel->setObjectName(QStringLiteral("onlineAcctApplyQr"));
    qrLabel->setAlignment(Qt::AlignCenter);
    const QImage qr = qrImage(151);
    if (!qr.isNull())
        qrLabel->setPixmap(QPixmap::fromImage(qr));
    qrBoxLayout->addWidget(qrLabel);
    qrCol->addWidget(qrBox);
    auto *under = IImage::assetSvg(QStringLiteral("icon_online_acct_c2"),
                                   {.fileFormat = IFileFormat::svg, .size = QSizeF(182, 78)}, _card);
    under->setObjectName(QStringLiteral("onlineAcctApplyUnder"));
    under->setFixedSize(182, 78);
    qrCol->addWidget(under, 0, Qt::AlignHCenter);
    qrCol->addStretch(1);
    row->addLayout(qrCol);
    outer->addLayout(row);
    if (!isDialog) {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 20, 0, 0);
        l->addWidget(_card);
    }
}

QImage OnlineAcctApplyView::qrImage(int side) const { return staffQrImage(_url, side); }

Route *OnlineAcctApplyView::show(const QString &url, PopInvokedResult onPopInvokedResult)
{
    CommonAlertArgs args;
    args.onPopInvokedResult = std::move(onPopInvokedResult);
    return iShowCommonAlert(new OnlineAcctApplyView(true, url), args);
}

void OnlineAcctApplyView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!_isDialog)
        return;
    const int w = 600; // whatever the window's width
    const int h = _card->sizeHint().height();
    _card->setGeometry((width() - w) / 2, std::max(0, (height() - h) / 2), w, h);
}

HDOnlineAcctWechatAuthView::HDOnlineAcctWechatAuthView(QString imageUrl, QWidget *parent) : QWidget(parent), _imageUrl(std::move(imageUrl))
{
    setObjectName(QStringLiteral("HDOnlineAcctWechatAuthView"));
    _card = settingkit::panel(QStringLiteral("wechatAuthCard"), this);
    auto *v = new QVBoxLayout(_card);
    v->setContentsMargins(20, 20, 20, 20);
    v->setSpacing(20);
    auto *top = new QHBoxLayout;
    top->addWidget(settingkit::label(QStringLiteral("微信或者支付宝实名认证"), 18, IColors::c_text_title(), 500, _card), 1);
    ICustomButtonArgs x;
    x.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.size = QSizeF(16, 16)});
    x.backgroundColors = {Qt::transparent};
    x.borderColor = Qt::transparent;
    QPointer<HDOnlineAcctWechatAuthView> self(this);
    x.onTap = [self] {
        if (self)
            if (Route *r = Route::of(self); r && r->isCurrent())
                IRouter::pop();
    };
    auto *close = new ICustomButton(x, _card);
    close->setObjectName(QStringLiteral("wechatAuthClose"));
    top->addWidget(close, 0, Qt::AlignTop);
    v->addLayout(top);
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    line->addWidget(IImage::assetSvg(QStringLiteral("icon_report_account_wechat"), {.size = QSizeF(20, 20)}, _card));
    line->addWidget(settingkit::label(QStringLiteral("微信扫码下方二维码申请在线账户"), 16, IColors::c_text_black(), 400, _card));
    line->addStretch(1);
    v->addLayout(line);
    const int h = int(dialogWindowSize().height() / 2);
    auto *picture = IImage::network(_imageUrl, {.size = QSizeF(h * 673.0 / 903.0, h)}, _card);
    picture->setObjectName(QStringLiteral("wechatAuthPicture"));
    v->addWidget(picture, 0, Qt::AlignHCenter);
    v->addWidget(settingkit::label(QStringLiteral("请使用营业执照对应法人的微信扫码"), 16, TextSet::textColor(WhatSet::disable), 400, _card), 0, Qt::AlignHCenter);
}

QString HDOnlineAcctWechatAuthView::defaultImageUrl()
{
    return QStringLiteral("https://static.retail.example/retail/online_acct/wechat_real_name_auth.png");
}

void HDOnlineAcctWechatAuthView::show() { iShowCommonAlert(new HDOnlineAcctWechatAuthView()); }

void HDOnlineAcctWechatAuthView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int w = width() / 2; // at most half the screen's width and 80 % of its height
    const int h = std::min(_card->sizeHint().height(), int(height() * 0.8));
    _card->setGeometry((width() - w) / 2, std::max(0, (height() - h) / 2), w, h);
}

// ---- desktop ----

HdOnlineAcctDetailView::HdOnlineAcctDetailView(OnlineAcctLogic *logic, QWidget *parent)
    : BaseStateless<OnlineAcctLogic>(QString(), parent), _logic(logic)
{
    setObjectName(QStringLiteral("HdOnlineAcctDetailView"));
    const OnlineAcct a = logic ? logic->onlineAcct : OnlineAcct();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *b = new QVBoxLayout(body);
    b->setContentsMargins(24, 20, 24, 20);
    b->setSpacing(10);
    if (QWidget *banner = acctBanner(a, body))
        b->addWidget(banner);
    auto section = [&](const QString &title, const QList<QPair<QString, QString>> &rows) {
        b->addWidget(settingkit::label(iTr(title), 17, IColors::c_text_title(), 500, body));
        for (const auto &[label, value] : rows) {
            auto *l = settingkit::label(label + QStringLiteral(" : ") + value, 15, IColors::c_text_black(), 400, body);
            l->setObjectName(QStringLiteral("onlineAcctLine"));
            b->addWidget(l);
        }
    };
    section(QStringLiteral("基本信息"), {{QStringLiteral("收款商户号"), QString::number(a.merchant_id)},
                                         {QStringLiteral("商户主体"), a.business_lisence_name},
                                         {QStringLiteral("主体类型"), AcctEditDispatcher::incomeType(a.income_type)},
                                         {QStringLiteral("经营名称"), a.business_name},
                                         {QStringLiteral("经营类目"), a.industry_name}});
    section(QStringLiteral("结算信息"), {{QStringLiteral("开户名"), a.open_account_name},
                                         {QStringLiteral("银行名称"), a.bank_name},
                                         {QStringLiteral("银行账户"), Helper::showContentWithStars(a.bank_card_code)}});
    b->addWidget(settingkit::label(iTr(QStringLiteral("支付方式")), 17, IColors::c_text_title(), 500, body));
    auto *table = new QWidget(body);
    table->setObjectName(QStringLiteral("onlineAcctPayTable"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    const QStringList heads{QStringLiteral("支付方式"), QStringLiteral("开通状态"), QStringLiteral("费率"), QStringLiteral("结算周期")};
    for (int c = 0; c < heads.size(); ++c) {
        auto *h = settingkit::label(heads[c], 15, IColors::c_text_black(), 500, table);
        h->setAlignment(Qt::AlignCenter);
        h->setMinimumHeight(40);
        h->setAutoFillBackground(true);
        QPalette pal = h->palette();
        pal.setColor(QPalette::Window, IColors::c_background());
        h->setPalette(pal);
        grid->addWidget(h, 0, c);
    }
    // The first two channels; a shorter list gives fewer rows, never a read past its end.
    const int rows = int(std::min<qsizetype>(2, a.pay_list.size()));
    for (int r = 0; r < rows; ++r) {
        const QString pay = a.pay_list.at(r);
        const QString state = AcctEditDispatcher::channelText(AcctEditDispatcher::isChannelOpen(a, pay));
        const QString rate = r < a.scan_rate_list.size() ? a.scan_rate_list.at(r) : QString();
        QWidget *stateCell = nullptr;
        if (AcctEditDispatcher::needsWechatVerify(a, pay)) {
            auto *link = new QLabel(table);
            link->setObjectName(QStringLiteral("onlineAcctVerify"));
            link->setAlignment(Qt::AlignCenter);
            link->setTextFormat(Qt::RichText);
            link->setText(QStringLiteral("%1<br><span style=\"font-size:12px; color:#969696\">请完成实名认证，</span>"
                                         "<a href=\"verify\" style=\"font-size:12px; color:%2; text-decoration:none\">立即认证</a>")
                              .arg(state.toHtmlEscaped(), IColors::c_main_default().name()));
            link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
            connect(link, &QLabel::linkActivated, link, [] { HDOnlineAcctWechatAuthView::show(); });
            stateCell = link;
            _payStates << state + QStringLiteral("\n请完成实名认证，立即认证");
        } else {
            auto *l = settingkit::label(state, 15, IColors::c_text_black(), 400, table);
            l->setAlignment(Qt::AlignCenter);
            stateCell = l;
            _payStates << state;
        }
        const int gridRow = 1 + r * 2;
        QStringList texts{pay, QString(), rate, QStringLiteral("T+1")};
        for (int c = 0; c < 4; ++c) {
            QWidget *cell = c == 1 ? stateCell : settingkit::label(texts[c], 15, IColors::c_text_black(), 400, table);
            if (auto *lbl = qobject_cast<QLabel *>(cell))
                lbl->setAlignment(Qt::AlignCenter);
            cell->setMinimumHeight(48);
            grid->addWidget(cell, gridRow, c);
        }
        if (r + 1 < rows)
            grid->addWidget(acctLine(table), gridRow + 1, 0, 1, 4);
    }
    b->addWidget(table);
    b->addStretch(1);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 10, 24, 16);
    buttons->addStretch(1);
    QPointer<OnlineAcctLogic> lp = logic;
    auto *cancel = settingkit::button(QStringLiteral("取消"), [lp] {
        if (lp)
            lp->closeDetail();
    }, QStringLiteral("onlineAcctCancel"), false, 16, this);
    _cancel = cancel;
    buttons->addWidget(cancel);
    if (AuthSetting::onlineAcctModify() && AcctEditDispatcher::mayChange(a)) {
        auto *modify = settingkit::button(QStringLiteral("修改"), [lp] {
            if (lp)
                lp->fetchApplyMerchantUrl(false);
        }, QStringLiteral("onlineAcctModify"), true, 16, this);
        _modify = modify;
        buttons->addWidget(modify);
    }
    col->addLayout(buttons);
}

HDOnlineAcctView::HDOnlineAcctView(OnlineAcctLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDOnlineAcctView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = settingkit::panel(QStringLiteral("onlineAcctPanel"), this);
    outer->addWidget(panel);
    _col = new QVBoxLayout(panel);
    _col->setContentsMargins(0, 0, 0, 0);
    auto *later = new RebuildLater(this, {&_logic->isLoaded, &_logic->isShowDetail, &_logic->onlineAccts}, [this] { rebuild(); });
    connect(_logic, &OnlineAcctLogic::update, later, &RebuildLater::request);
    rebuild();
}

void HDOnlineAcctView::rebuild()
{
    if (!_logic)
        return;
    _tiles.clear();
    _add = nullptr;
    _detail = nullptr;
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *c = new QVBoxLayout(_content);
    c->setContentsMargins(16, 16, 16, 16);
    _col->addWidget(_content);
    if (!_logic->isLoaded())
        return; // an empty panel until the first reply
    if (_logic->isShowDetail()) {
        _detail = new HdOnlineAcctDetailView(_logic, _content);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(_detail);
        return;
    }
    QPointer<OnlineAcctLogic> lp = _logic;
    if (_logic->onlineAccts().isEmpty()) {
        ICustomButtonArgs add;
        add.text = QStringLiteral("新增在线账户");
        add.textStyleSet = TextSet::normal(add.text, {.color = IColors::c_main_default(), .fontSize = IFontSize::s16});
        add.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.size = QSizeF(18, 18)});
        add.backgroundColors = {IColors::c_white()};
        add.borderColor = IColors::c_main_default();
        add.padding = QMargins(14, 6, 14, 6);
        add.onTap = [lp] {
            if (lp)
                lp->fetchApplyMerchantUrl(true);
        };
        // Without accounts the pane holds only the add button.
        auto *b = new ICustomButton(add, _content);
        b->setObjectName(QStringLiteral("onlineAcctAdd"));
        _add = b;
        c->addWidget(b, 0, Qt::AlignLeft);
        c->addStretch(1);
        return;
    }
    c->addWidget(settingkit::label(QStringLiteral("在线账户"), 18, IColors::c_text_title(), 500, _content));
    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    const QList<OnlineAcct> accts = _logic->onlineAccts();
    for (int i = 0; i < accts.size(); ++i) {
        const int64_t id = accts.at(i).id;
        auto *tile = new AcctTile(accts.at(i), [lp, id] {
            if (lp)
                lp->queryOnlineAcctDetailInfo(id);
        }, _content);
        _tiles << tile;
        grid->addWidget(tile, i / 2, i % 2);
    }
    c->addLayout(grid);
    c->addStretch(1);
}

// ---- phone ----

QString OnlineAcctCell::nameLine(const OnlineAcct &acct)
{
    const QString income = AcctEditDispatcher::incomeType(acct.income_type);
    return income.isEmpty() ? acct.business_lisence_name : acct.business_lisence_name + QStringLiteral(" (") + income + QStringLiteral(")");
}

void OnlineAcctCell::paint(QPainter &p, const QRect &row, const OnlineAcct &acct)
{
    const QRect r = row.adjusted(0, 8, 0, 0);
    p.fillRect(r, Qt::white);
    QFont f = p.font();
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(IColors::c_text_black());
    p.drawText(QRect(r.left() + 16, r.top() + 10, r.width() - 32, 24), Qt::AlignLeft | Qt::AlignVCenter,
               iTr(QStringLiteral("收款商户号")) + QStringLiteral("  ") + QString::number(acct.merchant_id));
    p.setPen(onlineAcctToneColor(AcctEditDispatcher::applyStatusTone(acct.apply_status), true));
    p.drawText(QRect(r.left() + 16, r.top() + 10, r.width() - 32, 24), Qt::AlignRight | Qt::AlignVCenter,
               AcctEditDispatcher::applyStatusText(acct.apply_status));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(TextSet::textColor(WhatSet::disable));
    p.drawText(QRect(r.left() + 16, r.top() + 36, r.width() - 32, 20), Qt::AlignLeft | Qt::AlignVCenter, nameLine(acct));
    p.fillRect(QRect(r.left() + 16, r.top() + 64, r.width() - 32, 1), IColors::c_line());
    const QRect badge(r.left() + 16, r.top() + 80, 44, 44);
    acctBankBadge(p, badge, AcctEditDispatcher::bankIconName(acct.bank_name));
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(IColors::c_text_black());
    p.drawText(QRect(r.left() + 72, r.top() + 74, r.width() - 88, 20), Qt::AlignLeft | Qt::AlignVCenter, acct.bank_name);
    p.drawText(QRect(r.left() + 72, r.top() + 94, r.width() - 88, 20), Qt::AlignLeft | Qt::AlignVCenter,
               Helper::showContentWithStars(acct.bank_card_code));
    p.drawText(QRect(r.left() + 72, r.top() + 114, r.width() - 88, 20), Qt::AlignLeft | Qt::AlignVCenter, acct.open_account_name);
}

MobileOnlineAcctPage::MobileOnlineAcctPage(OnlineAcctLogic *logic, QWidget *parent)
    : BaseStateless<OnlineAcctLogic>(QString(), parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileOnlineAcctPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("在线账户");
    bar.backgroundColor = IColors::c_background();
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    QPointer<OnlineAcctLogic> lp = _logic;
    ICommonRefresherArgs ra;
    ra.itemExtent = OnlineAcctCell::kHeight;
    ra.onRefresh = [lp] {
        if (lp)
            lp->onRefresh();
    };
    ra.emptyBeforeFirstReply = true;
    ra.emptyWidget = [lp] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("onlineAcctEmpty"));
        auto *v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(IImage::assetSvg(QStringLiteral("icon_none_acct"), {.size = QSizeF(120, 120)}, w), 0, Qt::AlignHCenter);
        v->addWidget(settingkit::label(iTr(QStringLiteral("暂无收款账户请申请开通")), 15, IColors::c_text_gray(), 400, w), 0, Qt::AlignHCenter);
        // Outlined in the main colour.
        auto *apply = new ICustomButton({.text = iTr(QStringLiteral("立即申请")),
                                         .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default(),
                                                                                     .fontSize = IFontSize::s16}),
                                         .backgroundColors = {IColors::c_white()},
                                         .borderColor = IColors::c_main_default(),
                                         .padding = QMargins(14, 6, 14, 6),
                                         .onTap =
                                             [lp] {
                                                 if (lp)
                                                     lp->goToAddOnlineAcctUrl();
                                             }},
                                        w);
        apply->setObjectName(QStringLiteral("onlineAcctApply"));
        v->addWidget(apply, 0, Qt::AlignHCenter);
        v->addStretch(2);
        return w;
    };
    ra.itemBuilder = [lp](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        if (lp && i >= 0 && i < lp->onlineAccts().size())
            OnlineAcctCell::paint(p, r, lp->onlineAccts().at(i));
    };
    ra.onItemTap = [lp](int i) {
        if (!lp || i < 0 || i >= lp->onlineAccts().size())
            return;
        MineLogUtil::log(QStringLiteral("点击了") + QString::number(i));
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_online_acct_detail"), ITransition::push, FromWhere::none, QString(),
                                              QString(), std::make_shared<OnlineAcctDetailSend>(lp->onlineAccts().at(i).id)));
    };
    _list = new ICommonRefresher(_logic->refreshController, true, int(_logic->onlineAccts().size()), std::move(ra), this);
    connect(&_logic->onlineAccts, &RxBase::changed, _list, [this] {
        if (_logic)
            _list->setItemCount(int(_logic->onlineAccts().size()));
    });
    col->addWidget(_list, 1);
}

MobileOnlineAcctDetailPage::MobileOnlineAcctDetailPage(OnlineAcctLogic *logic, const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileOnlineAcctDetailPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("在线账户详情");
    _col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    new RebuildLater(this, {&_logic->detailAcct}, [this] { rebuild(); });
    rebuild();
    if (const auto *send = arguments.paramsAs<OnlineAcctDetailSend>())
        _logic->doLoadOnlineAcctInfo(send->id);
}

void MobileOnlineAcctDetailPage::rebuild()
{
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    _content = scroll;
    auto *body = new QWidget;
    auto *b = new QVBoxLayout(body);
    b->setContentsMargins(12, 12, 12, 20);
    b->setSpacing(0);
    const OnlineAcct a = _logic ? _logic->detailAcct() : OnlineAcct();
    if (QWidget *banner = acctBanner(a, body)) {
        b->addWidget(banner);
        b->addSpacing(8);
    }
    auto section = [&](const QString &title, const QList<QPair<QString, QString>> &rows) {
        auto *t = settingkit::label(iTr(title), 15, IColors::c_text_gray(), 500, body);
        t->setContentsMargins(4, 12, 4, 8);
        b->addWidget(t);
        for (int i = 0; i < rows.size(); ++i) {
            INormalInputCellArgs c;
            c.title = iTr(rows[i].first);
            c.text = rows[i].second;
            c.textAlign = Qt::AlignRight;
            c.cellStatus = CellStatus::disable;
            c.showSeparator = i + 1 < rows.size();
            c.radius = 0;
            auto *cell = new INormalInputCell(c, body);
            cell->setObjectName(QStringLiteral("acctRow_") + rows[i].first);
            cell->setProperty("acctValue", rows[i].second);
            b->addWidget(cell);
        }
    };
    section(QStringLiteral("基本信息"), {{QStringLiteral("收款商户号"), QString::number(a.merchant_id)},
                                         {QStringLiteral("商户主体"), a.business_lisence_name},
                                         {QStringLiteral("主体类型"), AcctEditDispatcher::incomeType(a.income_type)},
                                         {QStringLiteral("经营名称"), a.business_name},
                                         {QStringLiteral("经营类目"), a.industry_name}});
    section(QStringLiteral("结算信息"), {{QStringLiteral("开户名"), a.open_account_name},
                                         {QStringLiteral("银行名称"), a.bank_name},
                                         {QStringLiteral("银行账户"), Helper::showContentWithStars(a.bank_card_code)}});
    auto *t = settingkit::label(iTr(QStringLiteral("支付信息")), 15, IColors::c_text_gray(), 500, body);
    t->setContentsMargins(4, 12, 4, 8);
    b->addWidget(t);
    auto payRow = [&](const QString &icon, const QString &name, bool open) {
        auto *w = new QWidget(body);
        w->setObjectName(QStringLiteral("acctPay_") + name);
        w->setAttribute(Qt::WA_StyledBackground);
        w->setStyleSheet(QStringLiteral("background: white;"));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(16, 12, 16, 12);
        h->addWidget(IImage::assetSvg(icon, {.size = QSizeF(22, 22)}, w));
        h->addWidget(settingkit::label(iTr(name), 15, IColors::c_text_black(), 400, w), 1);
        auto *state = settingkit::label(AcctEditDispatcher::channelText(open), 15, IColors::c_text_black(), 400, w);
        state->setObjectName(QStringLiteral("acctPayState"));
        h->addWidget(state);
        b->addWidget(w);
    };
    payRow(QStringLiteral("icon_acct_wx"), QStringLiteral("微信"), AcctEditDispatcher::isWechatOpen(a));
    b->addWidget(acctLine(body));
    payRow(QStringLiteral("icon_acct_zfb"), QStringLiteral("支付宝"), AcctEditDispatcher::isAlipayOpen(a));
    b->addSpacing(20);
    b->addStretch(1);
    scroll->setWidget(body);
    _col->addWidget(scroll, 1);
}

QString MobileOnlineAcctDetailPage::valueOf(const QString &label) const
{
    if (auto *w = _content ? _content->findChild<QWidget *>(QStringLiteral("acctRow_") + label) : nullptr)
        return w->property("acctValue").toString();
    return QString();
}

OnlineAcctPorts onlineAcctScreenPorts()
{
    OnlineAcctPorts ports;
    ports.showApply = [](const QString &url) { OnlineAcctApplyView::show(url); };
    return ports;
}

void registerOnlineAcctPages(const OnlineAcctPorts &ports)
{
    IBuildPage::registerPage(QStringLiteral("/mobile_online_acct"),
                             [ports](const SendArguments &) { return new MobileOnlineAcctPage(obtainOnlineAcctLogic(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_online_acct_detail"), [ports](const SendArguments &a) {
        return new MobileOnlineAcctDetailPage(obtainOnlineAcctLogic(ports), a);
    });
}
