#include "ui/component/button/i_close_cross.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/text_set.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStyle>
#include <cmath>

namespace {
// The shape of the glyph the mark was drawn with, in ems: its advance, its centre above the
// baseline, how far each arm reaches from the centre along x and y, and each arm's width.
constexpr double kAdvance = 0.6133;
constexpr double kRise = 0.3535;
constexpr double kReach = 0.2110;
constexpr double kArmWidth = 0.0718;

double pixelSize(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The twelve corners of the cross around its centre: each arm ends square, across its direction.
QPainterPath crossPath(QPointF c, double em)
{
    const double l = kReach * em;
    const double d = kArmWidth * em / (2 * std::sqrt(2.0));
    const double h = 2 * d;
    const QPointF corners[] = {{-h, 0},         {-l - d, -l + d}, {-l + d, -l - d}, {0, -h},
                               {l - d, -l - d}, {l + d, -l + d},  {h, 0},           {l + d, l - d},
                               {l - d, l + d},  {0, h},           {-l + d, l + d},  {-l - d, l - d}};
    QPainterPath path;
    path.moveTo(c + corners[0]);
    for (const QPointF &k : corners)
        path.lineTo(c + k);
    path.closeSubpath();
    return path;
}

} // namespace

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

TextStyle ICloseCrossMark::labelStyle() const
{
    const auto *b = qobject_cast<const ICustomButton *>(parentWidget());
    return b ? TextSet::toTextStyleFromTextSet(b->label()) : TextStyle();
}

QString ICloseCross::text() { return QStringLiteral("✕"); }

QSizeF ICloseCross::textSize(const QFont &font)
{
    return QSizeF(kAdvance * pixelSize(font), QFontMetricsF(font).height());
}

void ICloseCross::paint(QPainter &p, const QRectF &rect, const QFont &font, const QColor &color, Qt::Alignment alignment)
{
    const double em = pixelSize(font);
    const QFontMetricsF fm(font);
    const double advance = kAdvance * em;
    double left = rect.left();
    if (alignment & Qt::AlignHCenter)
        left += (rect.width() - advance) / 2;
    else if (alignment & Qt::AlignRight)
        left += rect.width() - advance;
    // Text is drawn on a whole-pixel baseline, its line centred by the font's ascent and descent.
    const double baseline = std::round(rect.top() + (rect.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(crossPath(QPointF(left + advance / 2, baseline - kRise * em), em));
    p.restore();
}

ICustomButton *ICloseCross::button(ICustomButtonArgs args, QWidget *parent)
{
    args.text.clear();
    args.icon = new ICloseCrossMark;
    // Buttons labelled with the mark keep sharing one debounce, as when it was their text.
    if (args.debounceMark.isEmpty())
        args.debounceMark = text();
    auto *b = new ICustomButton(std::move(args), parent);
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
    const QSize content(int(std::ceil(t.width())) + 2 * QFontMetrics(button->font()).horizontalAdvance(QLatin1Char(' ')),
                        int(std::ceil(t.height())));
    option.rect.setSize(content);
    return button->style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, button);
}

QRect ICloseCross::labelRect(const QPushButton *button, const QStyleOptionButton &option)
{
    QRect r = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        r.translate(button->style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, button),
                    button->style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, button));
    return r;
}

QRect ICloseCross::labelRect(const QToolButton *button, const QStyleOptionToolButton &option)
{
    const QStyle *s = button->style();
    const int fw = s->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    QRect r = s->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button).adjusted(fw, fw, -fw, -fw);
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        r.translate(s->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, button),
                    s->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, button));
    return r;
}
