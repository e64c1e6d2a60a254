/*
 * Paints and lays out a button of a gradient box, a text label and an optional icon widget, and
 * runs its action on a click. The constructor settles colours, label and size limits once from the
 * arguments; a resize then places label and icon, and painting only reads those results. A left
 * press starts the ripple, and the release that follows it inside the widget sends the action
 * through the debounce. Accessibility clicks take the same way, as mouse events sent to the
 * widget. contentSize and placeContent must agree on gaps and directions, or the hinted size will
 * not fit the layout.
 */
#include "ui/component/button/i_custom_button.h"
#include "ui/component/button/i_custom_button_accessible.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/i_widgets/component_debounce.h"
#include "ui/component/i_widgets/gui_thread_paint.h"

#include <QAccessibleWidget>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
// Compares alpha as well, so the main colour counts only when opaque as defined or in its p70
// form; another opacity of it is treated as a different colour.
bool isMain(const QColor &c)
{
    return c.rgba() == IColors::c_main_default().rgba() || c.rgba() == IColors::c_main_default(Opa::p70).rgba();
}
// The button is painted, so Qt's accessibility sees a bare widget: this gives it its role, its
// label and its press.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(ICustomButton *b) : QAccessibleWidget(b, QAccessible::Button) {}
    ICustomButton *button() const { return static_cast<ICustomButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty())
            return own; // an accessible name or description set on the button wins
        if (t == QAccessible::Name)
            return buttonAccessible::name(button()->label().text);
        if (t == QAccessible::Accelerator)
            return buttonAccessible::key(button()->label().text);
        return own;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The enable argument does not disable the QWidget itself, so the base state alone would
        // report such a button as usable.
        s.disabled = s.disabled || !button()->isEnable();
        return s;
    }
    // A press is a click: the button's own press and release (no tap while disabled).
    void click() const
    {
        // The press has to come first, as mouseReleaseEvent ignores a release without a pressed
        // ripple. The centre lies inside the widget, so the release counts as a tap. The action
        // may delete the widget, so nothing here touches it after the release is sent.
        QWidget *w = widget();
        const QPointF at = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *makeButtonAccessible(const QString &className, QObject *object)
{
    // Qt asks the factories by class name; a null answer leaves other widgets to the remaining
    // factories.
    if (className == QLatin1String("ICustomButton"))
        if (auto *b = qobject_cast<ICustomButton *>(object))
            return new ButtonAccessible(b);
    return nullptr;
}

// Hot-key marks look like "【F4】", at the end of the label, often on a line of their own.
qsizetype keyMarkStart(const QString &label)
{
    // Only a mark that closes the label counts. -1 means none, and 0 means that the label is
    // nothing but the mark; both callers test for more than 0, so such a label stays whole as the
    // name and gives no key.
    if (!label.endsWith(QChar(0x3011)))
        return -1;
    return label.lastIndexOf(QChar(0x3010));
}

// U+2E80 is where the CJK blocks begin. The test is by UTF-16 unit, so the halves of a surrogate
// pair count as wide too.
bool isWide(QChar c) { return c.unicode() >= 0x2E80; }

} // namespace

QString buttonAccessible::name(const QString &label)
{
    const qsizetype mark = keyMarkStart(label);
    const QString text = (mark > 0 ? label.left(mark) : label).trimmed();
    // Lines of Chinese join without a space ("确认\n收款" is "确认收款"), other lines with one.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\n')) {
            out += text.at(i);
            continue;
        }
        // The text is trimmed, so a line break has a character on both sides. Of two breaks in a
        // row each adds a space, since a break is not wide; simplified() then makes them one.
        const bool wide = !out.isEmpty() && isWide(out.back()) && i + 1 < text.size() && isWide(text.at(i + 1));
        if (!wide)
            out += QLatin1Char(' ');
    }
    return out.simplified();
}

QString buttonAccessible::key(const QString &label)
{
    const qsizetype mark = keyMarkStart(label);
    // The 2 taken off stands for the two brackets: in "结算\n【F4】" the size is 7 and the mark starts
    // at 3, so 7 - 3 - 2 = 2 characters are read from position 4, "F4".
    return mark > 0 ? label.mid(mark + 1, label.size() - mark - 2) : QString();
}

ICustomButton::ICustomButton(ICustomButtonArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    // The static runs the installation once, with the first button made, however many follow.
    static const bool accessible = (QAccessible::installFactory(makeButtonAccessible), true);
    Q_UNUSED(accessible);
    const QList<QColor> &bg = _args.backgroundColors;
    if (bg.isEmpty())
        _fill = {IColors::c_main_default(), IColors::c_main_default(Opa::p70)};
    else if (bg.size() == 1)
        _fill = {bg.first(), bg.first()};
    else
        _fill = bg;
    // An alpha of 102 out of 255 is 40 percent. Only _fill is changed; the border and label
    // choices below still look at the colours as they were given.
    if (!_args.enable)
        for (QColor &c : _fill)
            c.setAlpha(102);

    // A single background colour without a border colour gets a border in the main colour. With
    // none or several it is transparent, and paintEvent then skips the stroke.
    if (_args.borderColor)
        _border = *_args.borderColor;
    else if (bg.size() == 1)
        _border = IColors::c_main_default();
    else
        _border = Qt::transparent;

    if (_args.textStyleSet) {
        _label = TextSet::toTextSetFromStyleSet(_args.text, *_args.textStyleSet);
    } else {
        QColor color;
        // White text goes on the main colour. On another background the text follows the border: a
        // white button without a border colour gets main-coloured text, and one with a grey border
        // gets black text. Disabled buttons use the p40 form of either colour.
        if (bg.isEmpty() || isMain(bg.first())) {
            color = IColors::c_white();
        } else {
            const QColor ref = _args.borderColor.value_or(IColors::c_main_default());
            if (isMain(ref))
                color = _args.enable ? IColors::c_main_default() : IColors::c_main_default(Opa::p40);
            else
                color = IColors::c_text_black(_args.enable ? Opa::p80 : Opa::p40);
        }
        _label = TextSet::medium(_args.text, {.color = color, .fontSize = IFontSize::button});
    }
    const TextStyle style = TextSet::toTextStyleFromTextSet(_label);
    // A label of several lines (an action over its hot key) keeps every line, centred.
    const int lines = int(_label.text.count(QLatin1Char('\n'))) + 1;
    // A single line is aligned left because placeContent already puts its rectangle where the text
    // belongs; several lines of different widths have to be centred within the block.
    _block = TextBlock({TextSpan{_label.text, style, false, std::nullopt}}, TextSet::toStrutStyleFromTextSet(_label),
                       lines > 1 ? Qt::AlignHCenter : Qt::AlignLeft, TextOverflow::ellipsis, lines);

    if (_args.icon) {
        // setParent hands the icon to the button and hides it, so it must be shown again. Mouse
        // events pass through it, or a click on the icon would not reach the button.
        _icon = _args.icon;
        _icon->setParent(this);
        _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        _icon->show();
    }
    setCursor(_args.enable ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // Top and bottom may grow with their content, a text-only label of several lines included.
    const bool column = _args.iconPosition == IconPosition::top || _args.iconPosition == IconPosition::bottom;
    const int vMargins = _args.margin.top() + _args.margin.bottom();
    if (_args.width) {
        setFixedWidth(int(std::lround(*_args.width)) + _args.margin.left() + _args.margin.right());
    } else {
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }
    if (_args.height) {
        setFixedHeight(int(std::lround(*_args.height)) + vMargins);
    } else if (!column) {
        setFixedHeight(int(ISize::s_button_height) + vMargins);
    } else {
        setMinimumHeight(int(ISize::s_button_height) + vMargins);
        setMaximumHeight(80 + vMargins);
    }
}

QList<double> ICustomButton::fillStops() const
{
    const int n = int(_fill.size());
    if (n == 4)
        return {0.0, 0.33, 0.66, 1.0}; // the house's two-decimal thirds, not exact ones
    // Spreads the colours evenly: three give 0, 0.5 and 1. A single colour is handled apart, as n
    // - 1 would divide by zero.
    QList<double> stops;
    for (int i = 0; i < n; ++i)
        stops.append(n == 1 ? 0.0 : double(i) / (n - 1));
    return stops;
}

// Buttons with the same key share one debounce, so two with equal texts do so unless debounceMark
// tells them apart. An icon-only button uses the icon's address, which is unique while the icon
// lives.
QString ICustomButton::debounceKey() const
{
    if (!_args.debounceMark.isEmpty())
        return _args.debounceMark;
    if (!_args.text.isEmpty())
        return _args.text;
    if (_icon)
        return QString::number(quintptr(_icon.data()));
    return QString();
}

// Size of label and icon with the gap, without padding or border. Text of 40 x 20 with an icon of
// 16 x 16 gives 64 x 20 in a row (40 + 8 + 16) and 40 x 41 in a column (20 + 5 + 16), with the
// default gaps.
QSizeF ICustomButton::contentSize() const
{
    const bool hasText = !_args.text.isEmpty();
    const QSizeF t = hasText ? _block.naturalSize() : QSizeF();
    const QSizeF i = _icon ? QSizeF(_icon->sizeHint()) : QSizeF();
    if (!_icon)
        return t;
    if (!hasText)
        return i;
    const bool column = _args.iconPosition == IconPosition::top || _args.iconPosition == IconPosition::bottom;
    const double gap = _args.spacing.value_or(column ? 5 : 8);
    if (column)
        return QSizeF(std::max(t.width(), i.width()), t.height() + gap + i.height());
    return QSizeF(t.width() + gap + i.width(), std::max(t.height(), i.height()));
}

QSize ICustomButton::sizeHint() const
{
    const QSizeF c = contentSize();
    const QMargins &m = _args.margin, &p = _args.padding;
    const double w = _args.width ? *_args.width : c.width() + p.left() + p.right() + 2 * _args.borderWidth;
    const double h = _args.height ? *_args.height
                                  : std::max(ISize::s_button_height, c.height() + p.top() + p.bottom());
    return QSize(int(std::ceil(w)) + m.left() + m.right(), int(std::ceil(h)) + m.top() + m.bottom());
}

QSize ICustomButton::minimumSizeHint() const
{
    QSize s = sizeHint();
    // Lets a layout squeeze a button without a set width below its text; placeContent then narrows
    // the label, which ends in an ellipsis.
    if (!_args.width)
        s.setWidth(0);
    return s;
}

QRectF ICustomButton::boxRect() const { return QRectF(rect().marginsRemoved(_args.margin)); }

// Works out _labelRect for paintEvent and the icon's geometry from the current size. Needs the
// label block and the icon, so it can run only after the constructor has set them.
void ICustomButton::placeContent()
{
    const QRectF inner = boxRect().marginsRemoved(QMarginsF(_args.padding));
    const bool hasText = !_args.text.isEmpty();
    const QSizeF c = contentSize();
    const bool column = _icon && hasText &&
                        (_args.iconPosition == IconPosition::top || _args.iconPosition == IconPosition::bottom);
    const bool fixedEnd = _icon && hasText && _args.iconPosition == IconPosition::fixedEnd;
    const double gap = _args.spacing.value_or(column ? 5 : 8);
    const QSizeF iconSize = _icon ? QSizeF(_icon->sizeHint()) : QSizeF();
    // The icon keeps its full size and the text gives way: in a row 100 wide with an icon of 16
    // and a gap of 8, the text gets at most 76. The inner max keeps the width from going negative
    // in a very narrow button.
    const double textW = hasText ? std::min(_block.naturalSize().width(),
                                            std::max(0.0, inner.width() - (_icon ? iconSize.width() + gap : 0)))
                                 : 0;
    const double textH = hasText ? std::max(_block.lineHeight(), _block.naturalSize().height()) : _block.lineHeight();

    // The icon sticks to the right edge and the text is centred in what is left, whatever the
    // alignment. With 100 of inner width, an icon of 16 and a gap of 8, the area is 76 wide and a
    // text of 40 starts at 18.
    if (fixedEnd) {
        const QRectF iconRc(inner.right() - iconSize.width(), inner.center().y() - iconSize.height() / 2,
                            iconSize.width(), iconSize.height());
        const QRectF area(inner.left(), inner.top(), std::max(0.0, inner.width() - iconSize.width() - gap),
                          inner.height());
        const double w = std::min(textW, area.width());
        _labelRect = QRectF(area.center().x() - w / 2, area.center().y() - textH / 2, w, textH);
        _icon->setGeometry(iconRc.toAlignedRect());
        return;
    }
    // The group is only as large as its content along the main axis, placed by the alignment.
    const double mainLen = column ? c.height() : std::min(c.width(), inner.width());
    const double room = column ? inner.height() : inner.width();
    double start = column ? inner.top() : inner.left();
    if (_args.alignment == IAxisAlignment::center)
        start += (room - mainLen) / 2;
    else if (_args.alignment == IAxisAlignment::end)
        start += room - mainLen;

    if (!_icon) {
        _labelRect = QRectF(start, inner.center().y() - textH / 2, textW, textH);
        return;
    }
    if (!hasText) {
        // An empty rectangle makes paintEvent skip the label.
        _labelRect = QRectF();
        _icon->setGeometry(QRectF(start, inner.center().y() - iconSize.height() / 2, iconSize.width(),
                                  iconSize.height()).toAlignedRect());
        return;
    }
    QRectF iconRc, textRc;
    switch (_args.iconPosition) {
    case IconPosition::left:
        iconRc = QRectF(start, inner.center().y() - iconSize.height() / 2, iconSize.width(), iconSize.height());
        textRc = QRectF(iconRc.right() + gap, inner.center().y() - textH / 2, textW, textH);
        break;
    case IconPosition::right:
        textRc = QRectF(start, inner.center().y() - textH / 2, textW, textH);
        iconRc = QRectF(textRc.right() + gap, inner.center().y() - iconSize.height() / 2, iconSize.width(),
                        iconSize.height());
        break;
    case IconPosition::top:
        iconRc = QRectF(inner.center().x() - iconSize.width() / 2, start, iconSize.width(), iconSize.height());
        textRc = QRectF(inner.center().x() - textW / 2, iconRc.bottom() + gap, textW, textH);
        break;
    case IconPosition::bottom:
        textRc = QRectF(inner.center().x() - textW / 2, start, textW, textH);
        iconRc = QRectF(inner.center().x() - iconSize.width() / 2, textRc.bottom() + gap, iconSize.width(),
                        iconSize.height());
        break;
    case IconPosition::fixedEnd: break;
    }
    _labelRect = textRc;
    // The geometry must be whole pixels, so the rectangle grows outwards: an icon 16 wide at 18.5
    // covers 18 to 35 and is 17 wide.
    _icon->setGeometry(iconRc.toAlignedRect());
}

void ICustomButton::resizeEvent(QResizeEvent *) { placeContent(); }

void ICustomButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const double bw = _args.borderWidth;
    // The pen is centred on the path, so half the border's width comes off each side to keep the
    // stroke inside the box; a border of 2 moves the path in by 1.
    const QRectF edge = box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const QPainterPath path = IBoxDecoration::roundedPath(edge, IBoxDecoration::borderRadius(_args.corner, _args.radius));

    QLinearGradient g(box.left(), 0, box.right(), 0);
    const QList<double> stops = fillStops();
    for (int i = 0; i < _fill.size(); ++i)
        g.setColorAt(stops[i], _fill[i]);
    // Fill and border come first, then the ripple over them and the label on top, so the ripple
    // does not cover the text. The icon is a child widget, which Qt paints after this event.
    GuiThreadPaint::inBands(p, rect(), [&] {
        p.fillPath(path, g);
        if (bw > 0 && _border.alpha() > 0) {
            p.setPen(QPen(_border, bw));
            p.drawPath(path);
        }
    });
    _ripple.paint(p, path);
    if (!_labelRect.isEmpty())
        _block.paint(p, _labelRect, true);
}

void ICustomButton::mousePressEvent(QMouseEvent *e)
{
    // Other mouse buttons go to QWidget, which ignores them, so the parent can handle them.
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    _ripple.press(e->position());
}

void ICustomButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !_ripple.pressed())
        return QWidget::mouseReleaseEvent(e);
    // The ripple ends before any early return, so it is also let go after a release outside the
    // widget or on a disabled button.
    _ripple.release();
    if (!rect().contains(e->position().toPoint()) || !_args.enable)
        return;
    // The action may close the page and delete this button; run a copy.
    const auto onTap = _args.onTap;
    // The lambda holds only the copied action, not this, and the key is worked out before debounce
    // is entered, so neither needs the button once the action runs.
    ComponentDebounce::debounce([onTap] {
        if (onTap)
            onTap();
    }, debounceKey());
}
