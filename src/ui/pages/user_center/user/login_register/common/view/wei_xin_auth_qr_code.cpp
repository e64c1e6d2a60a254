/*
 * Paints two widgets by hand: a two-step progress marker, and a QR panel with a card, loading
 * ring, cover, caption and red tip. The panel is driven through setState, which keeps the key and
 * status, rebuilds the QR image when needed and runs the ring's timer only while the status is
 * none. paintEvent then derives the whole look from that stored state, so there are no child
 * widgets to keep in step. A click on a cover that asks for a refresh goes back to the owner
 * through the onRefresh callback; the panel fetches no key itself.
 */
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "platform/devices/codes_api.h"
#include "platform/devices/device_plugin.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/user_center/user/login_register/common/auth3rd_helper.h"


#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

StepIndicator::StepIndicator(int step, FromWhere from, QWidget *parent) : QWidget(parent), _step(step), _from(from)
{
    setObjectName(QStringLiteral("StepIndicator"));
    setFixedSize(340, 60);
}

// Any other origin gives a null string, and the second marker is then drawn with no text under it.
QString StepIndicator::secondLabel() const
{
    if (_from == FromWhere::bindWeiXin)
        return QStringLiteral("微信扫码绑定");
    if (_from == FromWhere::userAcctLogOff)
        return QStringLiteral("注销完成");
    return QString();
}

void StepIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor main = IColors::c_main_default();
    const QColor grey = IColors::c_black(Opa::p30);
    // The connecting line takes the main colour at step 2, the same step at which marker 1 turns
    // into a tick.
    const QColor line = _step == 2 ? main : grey;
    const int cy = 12;
    const QPointF m1(50, cy), m2(200 + 70, cy);
    p.setPen(QPen(line, 0.6));
    // The three pieces join into one line from 67 (50 + radius 12 + gap 5) to 253 (270 - 12 - 5),
    // so the line never touches the circles.
    p.drawLine(QPointF(m1.x() + 12 + 5, cy), QPointF(100, cy));
    p.drawLine(QPointF(100, cy), QPointF(200, cy));
    p.drawLine(QPointF(200, cy), QPointF(m2.x() - 12 - 5, cy));
    QFont f = font();
    f.setPixelSize(18);
    f.setWeight(QFont::Medium);
    // A finished step is a filled disc with a tick and returns early; the others are a white disc
    // with a number, grey when the step is still ahead. The lambda changes the shared painter's
    // pen, brush and font, so the label code after it has to set its own font and pen.
    const auto marker = [&](QPointF c, int n, bool done, bool ahead) {
        const QRectF r(c.x() - 12, c.y() - 12, 24, 24);
        if (done) {
            p.setPen(Qt::NoPen);
            p.setBrush(main);
            p.drawEllipse(r);
            p.drawPixmap(QRectF(c.x() - 6, c.y() - 6, 12, 12).toRect(),
                         IImage::renderedSvg(QStringLiteral("icon_done"), QSize(24, 24), QColor(Qt::white)));
            return;
        }
        const QColor col = ahead ? IColors::c_black(Opa::p50) : main;
        p.setPen(QPen(col, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QString::number(n));
    };
    // Step 1 shows "1" in the main colour and "2" in grey; step 2 shows a tick and "2" in the main
    // colour.
    marker(m1, 1, _step == 2, false);
    marker(m2, 2, false, _step == 1);
    QFont lf = font();
    lf.setPixelSize(13);
    p.setFont(lf);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 29, 100, 20), Qt::AlignCenter, QStringLiteral("身份认证"));
    // The label boxes are centred on the markers: 0 + 100 / 2 = 50 and 200 + 140 / 2 = 270. Moving
    // a marker means moving its box too.
    p.drawText(QRectF(200, 29, 140, 20), Qt::AlignCenter, secondLabel());
}

WeiXinAuthQRCode::WeiXinAuthQRCode(WhereWxAuth where, QString key, QRCodeStatus status, std::function<void()> onRefresh,
                                   QWidget *parent)
    : QWidget(parent), _where(where), _onRefresh(std::move(onRefresh))
{
    setObjectName(QStringLiteral("WeiXinAuthQRCode"));
    setFixedSize(300, 340);
    // The timer has to exist before setState runs at the end of this constructor, because setState
    // starts or stops it.
    _spin = new QTimer(this);
    _spin->setInterval(16);
    connect(_spin, &QTimer::timeout, this, [this] {
        // Each tick adds about 0.0133 of a turn, so 75 ticks make a full one; fmod keeps the value
        // below 1.
        _spinTurn = std::fmod(_spinTurn + 16.0 / 1200.0, 1.0); // one turn per 1.2 s
        update();
    });
    setState(key, status);
}

void WeiXinAuthQRCode::setState(const QString &key, QRCodeStatus status)
{
    // A call that changes only the status keeps the image already made. A null image counts as
    // fresh as well, so a failed encoding is tried again on the next call, and the constructor's
    // first call always gets past this test.
    const bool fresh = key != _key || _image.isNull();
    _key = key;
    _status = status;
    if (fresh)
        _image = key.isEmpty() ? QImage() : qrImage(_qrCodeUrl(), 200);
    // Only the ring is animated, so the 16 ms repaints stop as soon as there is another status to
    // show.
    if (_status == QRCodeStatus::none)
        _spin->start();
    else
        _spin->stop();
    update();
}

bool WeiXinAuthQRCode::isSpinning() const { return _spin->isActive(); }

QString WeiXinAuthQRCode::_qrCodeUrl() const
{
    const QString url = Auth3rdHelper::weiXinAuthUrlOrPath(_key, _where);
    MineLogUtil::log(QStringLiteral("qrCode qrCode: ") + url);
    return url;
}

// Asks the device plugin for the module grid and copies it into an image with one pixel per grid
// cell. An empty text, a plugin that does not open or a failed write gives a null image, which
// paintEvent skips and setState tries to build again.
QImage WeiXinAuthQRCode::qrImage(const QString &text, int side)
{
    if (text.isEmpty())
        return {};
    // The cast is unchecked, so the name and entry passed here must belong to a CodesApi; a null
    // result stays null and is caught below.
    auto *codes = static_cast<CodesApi *>(DevicePlugin::open(QStringLiteral("codes"), kCodesEntryName, kCodesApiVersion));
    CodeModules m;
    if (!codes || !codes->write(CodeSymbology::qrCode, text, side, side, 0, &m))
        return {};
    QImage img(m.width, m.height, QImage::Format_RGB32);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            img.setPixel(x, y, m.dark(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    return img;
}

// Status none shows the ring and success the bare code; every other status, didScan included, dims
// the code.
bool WeiXinAuthQRCode::hasCover() const
{
    return _status != QRCodeStatus::none && _status != QRCodeStatus::success;
}

// didScan has a cover but falls to the default here, since paintEvent draws a tick for it instead
// of text.
QStringList WeiXinAuthQRCode::coverTexts() const
{
    const QString failed = _where == WhereWxAuth::scanQrCodeLoginRegister ? QStringLiteral("验证失败")
                           : _where == WhereWxAuth::scanQrCodeBind       ? QStringLiteral("绑定失败")
                                                                         : QString();
    switch (_status) {
    case QRCodeStatus::expire: return {QStringLiteral("二维码已过期"), QStringLiteral("请点击刷新")};
    case QRCodeStatus::error: return {QStringLiteral("获取二维码失败"), QStringLiteral("请点击刷新")};
    case QRCodeStatus::refuse:
    case QRCodeStatus::didBindOther: return {failed, QStringLiteral("请重新扫码")};
    default: return {};
    }
}

QString WeiXinAuthQRCode::tip() const
{
    const bool signIn = _where == WhereWxAuth::scanQrCodeLoginRegister;
    if (_status == QRCodeStatus::refuse)
        return signIn ? QStringLiteral("您已取消此次授权") : QStringLiteral("您已取消此次绑定");
    if (_status == QRCodeStatus::didBindOther)
        return signIn ? QStringLiteral("该微信已绑定其他账号，请登录该账号解绑后重新授权")
                      : QStringLiteral("该微信已绑定其他账号，请登录该账号解绑后重新绑定");
    return QString();
}

// Shared by painting and the click test, so the area that reacts is the area that is drawn. At the
// fixed width of 300 the left edge is (300 - 220) / 2 = 40.
QRect WeiXinAuthQRCode::codeRect() const { return QRect((width() - 220) / 2, 16, 220, 220); }

void WeiXinAuthQRCode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect card((width() - 260) / 2, 0, 260, 280);
    // A soft shadow: rings of fading black around the card, a little lower than it.
    p.setPen(Qt::NoPen);
    constexpr int kBlur = 10;
    // The widest ring comes first with alpha 2 and the narrowest last with 2 + 9 / 2 = 6. The
    // rings overlap, so the dark adds up towards the card, which is painted over the middle
    // afterwards.
    for (int i = kBlur; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 2 + (kBlur - i) / 2));
        p.drawRoundedRect(QRectF(card).adjusted(-i, -i + 3, i, i + 3), 10 + i, 10 + i);
    }
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 10, 10);
    const QRect code = codeRect();
    if (_status == QRCodeStatus::none) {
        p.setPen(QPen(IColors::c_black(Opa::p20), 2));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise, so the minus sign makes
        // the ring turn clockwise: a turn of 0.25 starts it at -1440, or -90 degrees. The 270
        // degree span leaves a quarter open.
        p.drawArc(QRect(code.center() - QPoint(12, 12), QSize(24, 24)), int(-_spinTurn * 360 * 16), 270 * 16);
    } else if (!_image.isNull()) {
        // The inset of 10 on each side leaves 200 of the 220 pixels, the side asked for in
        // setState, and keeps a white margin around the code.
        p.drawImage(code.adjusted(10, 10, -10, -10), _image);
    }
    if (hasCover()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 204));
        p.drawRect(code);
        QFont f = font();
        f.setPixelSize(15);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        if (_status == QRCodeStatus::didScan) {
            p.setBrush(QColor(0x07, 0xC1, 0x60));
            p.drawEllipse(QRect(code.center() - QPoint(25, 25), QSize(50, 50)));
            p.drawPixmap(QRect(code.center() - QPoint(14, 14), QSize(28, 28)),
                         IImage::renderedSvg(QStringLiteral("icon_done"), QSize(56, 56), QColor(Qt::white)));
        } else {
            p.drawPixmap(QRect(code.center().x() - 14, code.center().y() - 44, 28, 28),
                         IImage::renderedSvg(QStringLiteral("icon_refresh"), QSize(56, 56)));
            const QStringList lines = coverTexts();
            p.setPen(Qt::white);
            if (!lines.isEmpty())
                p.drawText(QRect(code.left(), code.center().y() - 10, code.width(), 22), Qt::AlignCenter, lines[0]);
            if (lines.size() > 1)
                p.drawText(QRect(code.left(), code.center().y() + 16, code.width(), 22), Qt::AlignCenter, lines[1]);
        }
    }
    QFont cf = font();
    cf.setPixelSize(15);
    p.setFont(cf);
    p.setPen(Qt::black);
    // The caption: the WeChat mark, then "微信扫码", centred together under the code.
    const QString caption = QStringLiteral("微信扫码");
    const int textW = QFontMetrics(cf).horizontalAdvance(caption);
    // The icon (24), the gap (6) and the text are centred as one block, so the text below starts
    // 30 to the right of the row's edge.
    const int left = card.left() + (card.width() - (24 + 6 + textW)) / 2;
    const QRect captionRow(left, code.bottom() + 8, 24 + 6 + textW, 30);
    p.drawPixmap(QRect(captionRow.left(), captionRow.center().y() - 12, 24, 24),
                 IImage::renderedSvg(QStringLiteral("icon_weixin"), QSize(48, 48)));
    p.drawText(captionRow.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    if (!tip().isEmpty()) {
        p.setPen(IColors::c_text_red());
        p.drawText(QRect(0, card.bottom() + 16, width(), 40), Qt::AlignHCenter | Qt::TextWordWrap, tip());
    }
}

void WeiXinAuthQRCode::mousePressEvent(QMouseEvent *e)
{
    // didScan is covered too but shows a tick and no refresh prompt, so a click there does
    // nothing.
    if (hasCover() && _status != QRCodeStatus::didScan && codeRect().contains(e->pos()) && _onRefresh)
        _onRefresh();
}
