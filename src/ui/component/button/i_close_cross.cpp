/*
 * Gives buttons a close cross that is measured like text but painted by IGlyphMark. In an
 * ICustomButton the mark is a child widget in the icon's place and takes its font and colour from
 * the parent's label. For Qt's push and tool buttons the functions here return the size and the
 * rectangle the button's style gives a text label, and the button template paints the mark there.
 * Sizes are rounded up to whole pixels so that the mark is not cut.
 */
#include "ui/component/button/i_close_cross.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_glyph_mark.h"
#include "ui/component/text/text_set.h"

#include <QFontMetricsF>
#include <QStyle>
#include <cmath>

QSize ICloseCrossMark::sizeHint() const
{
    const TextStyle style = labelStyle();
    const QSizeF t = ICloseCross::textSize(style.font());
    return QSize(int(std::ceil(t.width())), int(std::ceil(style.lineHeight())));
}

void ICloseCrossMark::paintEvent(QPaintEvent *)
{
    const TextStyle style = labelStyle();
    QPainter p(this);
    // The label drew its text from the left of a box as wide as the rounded-up advance.
    ICloseCross::paint(p, QRectF(rect()), style.font(), style.color, Qt::AlignLeft | Qt::AlignVCenter);
}

// ICustomButton builds its label before it makes the mark its child, so the label is ready once
// the parent is set. Under another parent, or none, the default style is used.
TextStyle ICloseCrossMark::labelStyle() const
{
    const auto *b = qobject_cast<const ICustomButton *>(parentWidget());
    return b ? TextSet::toTextStyleFromTextSet(b->label()) : TextStyle();
}

QString ICloseCross::text() { return QStringLiteral("✕"); }

QSizeF ICloseCross::textSize(const QFont &font)
{
    return QSizeF(IGlyphMark::closeCross().width(font), QFontMetricsF(font).height());
}

void ICloseCross::paint(QPainter &p, const QRectF &rect, const QFont &font, const QColor &color, Qt::Alignment alignment)
{
    IGlyphMark::closeCross().paint(p, rect, font, color, alignment);
}

ICustomButton *ICloseCross::button(ICustomButtonArgs args, QWidget *parent)
{
    // Without text the button lays out the icon alone, and its debounceKey would fall back to the
    // icon's address, a different key for each button.
    args.text.clear();
    args.icon = new ICloseCrossMark;
    // Buttons labelled with the mark keep sharing one debounce, as when it was their text.
    if (args.debounceMark.isEmpty())
        args.debounceMark = text();
    auto *b = new ICustomButton(std::move(args), parent);
    // The label's text is empty, so ButtonAccessible would have no name to give without this one.
    b->setAccessibleName(text());
    return b;
}

QSize ICloseCross::sizeHint(const QPushButton *button, QStyleOptionButton option)
{
    // As QPushButton sizes a text label; the style is told there is a text (some widen for one).
    option.text = text();
    const QSizeF t = textSize(button->font());
    const QSize content(int(std::ceil(t.width())), int(std::ceil(t.height())));
    option.rect.setSize(content);
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, button);
}

QSize ICloseCross::sizeHint(const QToolButton *button, QStyleOptionToolButton option)
{
    // As QToolButton sizes a text-only label: the text and a space each side.
    option.text = text();
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    const QSizeF t = textSize(button->font());
    // An advance of 11.3 is rounded up to 12; with a space 4 wide the content is 12 + 2 * 4 = 20
    // wide.
    const QSize content(int(std::ceil(t.width())) + 2 * QFontMetrics(button->font()).horizontalAdvance(QLatin1Char(' ')),
                        int(std::ceil(t.height())));
    option.rect.setSize(content);
    return button->style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, button);
}

QRect ICloseCross::labelRect(const QPushButton *button, const QStyleOptionButton &option)
{
    QRect r = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The style may shift the label of a pressed or checked button; the mark has to move by the
    // same offsets.
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        r.translate(button->style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, button),
                    button->style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, button));
    return r;
}

QRect ICloseCross::labelRect(const QToolButton *button, const QStyleOptionToolButton &option)
{
    const QStyle *s = button->style();
    const int fw = s->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    // The frame's width comes off each side, so the mark is aligned in the area inside the frame.
    QRect r = s->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button).adjusted(fw, fw, -fw, -fw);
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        r.translate(s->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, button),
                    s->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, button));
    return r;
}
