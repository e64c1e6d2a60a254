/*
 * Draws the number panel as one widget and turns mouse clicks into callbacks. The constructor
 * fixes the measurements, then lays out a list of keys, each with an id, a label and a rectangle;
 * painting and hit testing both work from that list. A press remembers the key under the pointer,
 * and a release on the same key passes its id to tap(), which picks the callback. The panel holds
 * no text of its own, so editing is left to the callbacks.
 */
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/size_adapt.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/text_set.h"
#include "common/i18n/i18n_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

INumberKeyboardView::INumberKeyboardView(std::function<void()> clearCallback, std::function<void()> sureCallback,
                                         std::function<void(const QString &)> insertCallback,
                                         std::function<void()> deleteCallback, INumberKeyboardViewArgs args,
                                         QWidget *parent)
    : QWidget(parent), _clear(std::move(clearCallback)), _sure(std::move(sureCallback)),
      _delete(std::move(deleteCallback)), _insert(std::move(insertCallback)), _args(std::move(args))
{
    // Sizes given in the arguments are used as they are; just the defaults go through the screen
    // scaling. All of them must be set before layoutNumberInput(), which computes the key
    // rectangles from them.
    _numberWidth = _args.itemWidth.value_or(SizeAdapt::iw(ISize::keyboard_small_with));
    _numberHeight = _args.itemHeight.value_or(SizeAdapt::iw(ISize::keyboard_small_height));
    _marginW = _args.marginW.value_or(SizeAdapt::iw(ISize::keyboard_small_margin_w));
    _marginH = _args.marginH.value_or(SizeAdapt::iw(ISize::keyboard_small_margin_h));
    _radius = _args.radius.value_or(SizeAdapt::ir(ISize::keyboard_small_radius));
    _numberFontSize = _args.numberFontSize.value_or(IFontSize::s28);
    _textFontSize = _args.textFontSize.value_or(IFontSize::s20);
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background with this attribute, so paintEvent() must cover the whole
    // widget; its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    layoutNumberInput();
    const QSizeF s = numberInputSize();
    // The widget is rounded up so that fractional sizes do not cut off the edge, but the callback
    // gets the exact size: a width of 360.4 makes a widget 361 wide and reports 360.4.
    setFixedSize(qCeil(s.width()), qCeil(s.height()));
    if (_args.sizeCallback)
        _args.sizeCallback(s);
}

QSizeF INumberKeyboardView::numberInputSize() const
{
    const int c = _args.isShowQuickAddNumber ? 5 : 4;
    // Twice the margin lies between keys and at both edges. With keys 80 wide, a margin of 4 and
    // four columns, the width is 320 + 4 * 5 * 2 = 360. The last key ends at 8 + 3 * 88 + 80 =
    // 352, which leaves 8 at the right. This formula and cell() must change together.
    return {_numberWidth * c + _marginW * (c + 1) * 2, _numberHeight * 4 + _marginH * 5 * 2};
}

QString INumberKeyboardView::sureLabel() const
{
    // A missing and an empty label both fall back to the translated default.
    return _args.sureText && !_args.sureText->isEmpty() ? *_args.sureText : iTr(QStringLiteral("确定"));
}

QSize INumberKeyboardView::sizeHint() const { return numberInputSize().toSize(); }

void INumberKeyboardView::layoutNumberInput()
{
    _keys.clear();
    // Each key sits in a cell with a margin on every side; the panel adds one more at its edges.
    const double cellW = _numberWidth + _marginW * 2, cellH = _numberHeight + _marginH * 2;
    // A key over several rows also takes in the gaps between them. With a height of 50 and a
    // margin of 4, two rows give 100 + 8 = 108, so the key ends level with the bottom of its
    // second row.
    auto cell = [&](int col, int row, int rows = 1) {
        return QRectF(_marginW * 2 + col * cellW, _marginH * 2 + row * cellH, _numberWidth,
                      _numberHeight * rows + _marginH * 2 * (rows - 1));
    };
    int col = 0;
    if (_args.isShowQuickAddNumber) {
        const char *amounts[] = {"100", "50", "10", "5"};
        // The "q" prefix keeps the ids unique: without it, quick amount "5" and digit "5" would be
        // the same key to keyRect() and tap().
        for (int r = 0; r < 4; ++r)
            _keys.append({QStringLiteral("q") + amounts[r], QString::fromLatin1(amounts[r]), cell(col, r)});
        ++col;
    }
    const char *digits[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {".", "0", "00"}};
    // The digits start at column 1 when the quick amounts are shown, otherwise at column 0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            _keys.append({QString::fromLatin1(digits[r][c]), QString::fromLatin1(digits[r][c]), cell(col + c, r)});
    col += 3;
    _keys.append({QStringLiteral("delete"), QString(), cell(col, 0)});
    _keys.append({QStringLiteral("clear"), iTr(QStringLiteral("清空")), cell(col, 1)});
    _keys.append({QStringLiteral("sure"), sureLabel(), cell(col, 2, 2)});
}

QRectF INumberKeyboardView::keyRect(const QString &id) const
{
    for (const Key &k : _keys)
        if (k.id == id)
            return k.rect;
    // An unknown id gives an empty rectangle.
    return {};
}

void INumberKeyboardView::insertTextCallback(const QString &text)
{
    MineLogUtil::log(QStringLiteral("点击了自定义键盘 = ") + text);
    if (_insert)
        _insert(text);
}

void INumberKeyboardView::tap(const QString &id)
{
    if (id == QLatin1String("delete")) {
        if (_delete)
            _delete();
    } else if (id == QLatin1String("clear")) {
        if (_clear)
            _clear();
    } else if (id == QLatin1String("sure")) {
        if (_sure)
            _sure();
    } else if (id.startsWith(QLatin1Char('q'))) {
        // The amount is read from the id itself: "q50" gives 50.0.
        if (_args.quickAddCallback)
            _args.quickAddCallback(id.mid(1).toDouble());
    } else {
        // What remains are the digits, "." and "00", whose ids are the very text to insert.
        insertTextCallback(id);
    }
}

int INumberKeyboardView::keyAt(const QPointF &pos) const
{
    for (int i = 0; i < _keys.size(); ++i)
        if (_keys[i].rect.contains(pos))
            return i;
    // A position in a gap or at the edge belongs to no key.
    return -1;
}

void INumberKeyboardView::mousePressEvent(QMouseEvent *e)
{
    // A press between keys is taken here and goes no further.
    _pressed = keyAt(e->position());
    update();
    e->accept();
}

void INumberKeyboardView::mouseReleaseEvent(QMouseEvent *e)
{
    // The pressed state is cleared before the tap, so the highlight goes whatever the callback
    // does.
    const int pressed = _pressed;
    _pressed = -1;
    update();
    e->accept();
    // Sliding off a key before the release cancels it. The tap comes last because the confirm
    // callback may close this panel; nothing here touches the widget afterwards.
    if (pressed >= 0 && pressed == keyAt(e->position()))
        tap(_keys[pressed].id);
}

void INumberKeyboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xEE, 0xF0, 0xF3));
    const QColor main = IColors::c_main_default();
    auto fontOf = [](IFontSize size, int weight = 400) {
        TextStyle st;
        st.fontSize = fontSizeValue(size);
        st.fontWeight = weight;
        st.fontFamily = TextSet::textFontFamily();
        return st.font();
    };
    for (int i = 0; i < _keys.size(); ++i) {
        const Key &k = _keys[i];
        const bool sure = k.id == QLatin1String("sure");
        // With no key pressed, _pressed is -1 and matches no index.
        const bool pressed = i == _pressed;
        QPainterPath path;
        path.addRoundedRect(k.rect, _radius, _radius);
        // A soft shadow under each tile.
        p.fillPath(path.translated(0, 1), QColor(0, 0, 0, 22));
        QColor fill = sure ? main : IColors::c_white();
        if (pressed)
            fill = sure ? main.darker(115) : QColor(0xE2, 0xE6, 0xEA);
        p.fillPath(path, fill);
        p.setPen(QPen(sure ? main.darker(108) : QColor(0xDD, 0xE1, 0xE6), 0.8));
        p.drawPath(path);

        if (k.id == QLatin1String("delete")) {
            const QSize px(qRound(_numberWidth / 2), qRound(_numberHeight / 2));
            // The icon is requested in device pixels and drawn into a target in logical units,
            // which keeps it sharp on scaled screens. A key of 80 by 50 gives a 40 by 25 target
            // and, at a ratio of 2, an 80 by 50 pixmap.
            const QPixmap icon = IImage::renderedSvg(QStringLiteral("icon_keyboard_delete"), px * devicePixelRatioF(),
                                                     IColors::c_text_black(Opa::p80));
            QRectF target(QPointF(0, 0), QSizeF(px));
            target.moveCenter(k.rect.center());
            p.drawPixmap(target, icon, QRectF(icon.rect()));
            continue;
        }
        if (k.id.startsWith(QLatin1Char('q'))) {
            const QFont sign = fontOf(IFontSize::s24), amount = fontOf(_numberFontSize);
            const QString s = QStringLiteral("￥");
            const double sw = QFontMetricsF(sign).horizontalAdvance(s), aw = QFontMetricsF(amount).horizontalAdvance(k.label);
            // Sign and amount use different fonts, so they are measured apart and centred as one
            // run. With a centre at 100, a sign 20 wide and an amount 40 wide, the sign starts at
            // 70 and the amount at 90.
            const double x = k.rect.center().x() - (sw + aw) / 2;
            p.setPen(main);
            p.setFont(sign);
            p.drawText(QRectF(x, k.rect.top(), sw, k.rect.height()), Qt::AlignVCenter | Qt::AlignLeft, s);
            p.setFont(amount);
            // The extra unit of width gives fractional text widths some slack; with left alignment
            // it does not shift the digits.
            p.drawText(QRectF(x + sw, k.rect.top(), aw + 1, k.rect.height()), Qt::AlignVCenter | Qt::AlignLeft, k.label);
            continue;
        }
        // The point takes the smaller-text setting along with the word labels, while "00" counts
        // as a number.
        const bool isText = k.id == QLatin1String(".") || k.id == QLatin1String("clear") || sure;
        p.setFont(fontOf(isText ? _textFontSize : _numberFontSize, sure ? 600 : 400));
        p.setPen(sure ? IColors::c_white() : IColors::c_text_black());
        p.drawText(k.rect, Qt::AlignCenter, k.label);
    }
}
