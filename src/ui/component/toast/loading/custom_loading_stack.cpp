/*
 * Draws one loading or toast box, an optional indicator above an optional text, centred in a
 * transparent layer. The constructor builds the contents from the set, fitInto sizes the layer,
 * and the resize that follows runs layoutBox, which computes the rectangles paintEvent uses. The
 * set does not change afterwards, so different contents need a new widget.
 */
#include "ui/component/toast/loading/custom_loading_stack.h"

#include "common/utils/mine_log_util.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/text/i_common_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr int kPadding = 20;
constexpr int kTextPadding = 5;
constexpr int kGap = 10;
constexpr double kRadius = 8;
// Room around the box for its shadow: the offset 4, the spread 1 and three times half the blur 8.
constexpr int kShadowRoom = 4 + 1 + 3 * 4 + 2;
} // namespace

CustomLoadingStack::CustomLoadingStack(LoadingBoxSet set, QWidget *parent) : QWidget(parent), _set(std::move(set))
{
    // With passThrough on, clicks go to the widgets behind and the mouse handlers below do not
    // run.
    setAttribute(Qt::WA_TransparentForMouseEvents, _set.passThrough);
    if (_set.indicator) {
        _indicator = _set.indicator(this);
        // The maker may return null, for instance when no spinner view is installed; the box then
        // goes without an indicator.
        if (_indicator)
            _indicator->show();
    }
    if (!_set.text.isEmpty()) {
        const TextSet run = TextSet::normal(_set.text, {.color = _set.textColor});
        _text = std::make_unique<TextBlock>(
            QList<TextSpan>{TextSpan{run.text, TextSet::toTextStyleFromTextSet(run), false, std::nullopt}},
            TextSet::toStrutStyleFromTextSet(run), Qt::AlignHCenter, TextOverflow::clip, std::nullopt);
    }
}

CustomLoadingStack::~CustomLoadingStack() = default;

void CustomLoadingStack::fitInto(const QRect &area)
{
    // A topStrip of 50 in an area of 400 x 800 at the origin gives a layer at (16, 50) of 368 x
    // 750. The strip and the side margins lie outside the widget, so it takes no clicks there.
    const int top = int(std::lround(_set.topStrip));
    setGeometry(QRect(area.left() + 16, area.top() + top, std::max(0, area.width() - 32),
                      std::max(0, area.height() - top)));
}

void CustomLoadingStack::resizeEvent(QResizeEvent *) { layoutBox(); }

void CustomLoadingStack::layoutBox()
{
    const int maxInner = std::max(0, width() - 2 * kPadding);
    QSize ind = _indicator ? _indicator->sizeHint() : QSize();
    QSizeF txt;
    if (_text) {
        const double natural = _text->naturalSize().width();
        // Short text keeps its natural width and the box shrinks around it. In a layer 368 wide
        // maxInner is 328, so longer text is laid out at 318.
        const double w = std::min(natural, double(maxInner - 2 * kTextPadding));
        txt = QSizeF(std::ceil(w), _text->heightForWidth(w));
    }
    const int gap = (_indicator && _text) ? kGap : 0;
    const int textW = _text ? int(txt.width()) + 2 * kTextPadding : 0;
    const int textH = _text ? int(std::ceil(txt.height())) + 2 * kTextPadding : 0;
    // A 30 x 30 spinner over a text of 68 x 24 gives textW 78 and textH 34, so the inside is 78 x
    // 74 with the gap and the box 118 x 114.
    const int innerW = std::max(ind.width(), textW);
    const int innerH = ind.height() + gap + textH;
    const int bw = innerW + 2 * kPadding, bh = innerH + 2 * kPadding;
    _box = QRect((width() - bw) / 2, (height() - bh) / 2, bw, bh);
    int y = _box.top() + kPadding;
    if (_indicator) {
        _indicator->setGeometry(_box.left() + (bw - ind.width()) / 2, y, ind.width(), ind.height());
        y += ind.height() + gap;
    }
    if (_text)
        _textRect = QRectF(_box.left() + (bw - txt.width()) / 2.0, y + kTextPadding, txt.width(), txt.height());
    update();
}

void CustomLoadingStack::paintEvent(QPaintEvent *)
{
    if (_box.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = IBoxDecoration::roundedPath(QRectF(_box), IBoxDecoration::borderRadius(ICorner::all, kRadius));
    if (_set.shadowColor.alpha() > 0) {
        // The spinner repaints the box many times a second; the blurred shadow is made once per box size.
        if (_shadow.isNull() || _shadowFor != _box.size()) {
            _shadowFor = _box.size();
            _shadow = QImage(_box.size() + QSize(2 * kShadowRoom, 2 * kShadowRoom), QImage::Format_ARGB32_Premultiplied);
            _shadow.fill(Qt::transparent);
            QPainter s(&_shadow);
            s.setRenderHint(QPainter::Antialiasing);
            // The outline is in widget coordinates; the shift puts the box's corner at (19, 19) of
            // the image, and drawImage takes the same 19 off again, so shadow and box line up.
            IBoxDecoration::paintBoxShadows(s, outline.translated(kShadowRoom - _box.left(), kShadowRoom - _box.top()),
                                            {IBoxShadow{.color = _set.shadowColor, .offset = QPointF(4, 4),
                                                        .blurRadius = 8, .spreadRadius = 1}});
        }
        p.drawImage(_box.topLeft() - QPoint(kShadowRoom, kShadowRoom), _shadow);
    }
    p.fillPath(outline, _set.boxColor);
    if (_text)
        _text->paint(p, _textRect);
}

void CustomLoadingStack::mousePressEvent(QMouseEvent *e)
{
    MineLogUtil::log("不穿透点击事件，就在这里消费掉吧");
    // Accepting the press keeps it from going on to the parent widget.
    e->accept();
}

void CustomLoadingStack::mouseReleaseEvent(QMouseEvent *e) { e->accept(); }
