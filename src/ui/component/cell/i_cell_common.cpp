/*
 * Holds what the form rows share: merging style overrides into a text preset, capping a title's
 * width, making the required star, and the rounded box that paints a row's background. The box
 * turns a left press followed by a release inside it into one onTap call. With clipping on, it
 * also keeps a mask in step with its size.
 */
#include "ui/component/cell/i_cell_common.h"

#include "common/style/i_size.h"
#include "ui/component/text/i_common_text_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

TextSet ICellText::withStyle(TextSet preset, const std::optional<TextStyleSet> &o)
{
    // Fields without a value keep the preset's, and the text itself is not touched.
    if (!o)
        return preset;
    if (o->color)
        preset.color = o->color;
    if (o->fontSize)
        preset.fontSize = o->fontSize;
    if (o->fontWeight)
        preset.fontWeight = o->fontWeight;
    if (o->fontFamily)
        preset.fontFamily = o->fontFamily;
    if (o->height)
        preset.height = o->height;
    if (o->decoration)
        preset.decoration = o->decoration;
    if (o->decorationColor)
        preset.decorationColor = o->decorationColor;
    return preset;
}

TextSet ICellText::byCellStyle(const QString &text, CellStyle style)
{
    switch (style) {
    case CellStyle::bold: return TextSet::medium(text);
    case CellStyle::grey: return TextSet::disable(text);
    case CellStyle::normal: break;
    }
    return TextSet::normal(text);
}

double ICellText::titleMaxWidth(const QMargins &margin, const QMargins &padding)
{
    const double rest = ISize::tabletSize().width() - margin.left() - margin.right() - padding.left() - padding.right();
    // With a window width of 800, no margin and 16 of padding on both sides, this is (800 - 32) /
    // 2 = 384. Paddings wider than the window give 0 rather than a negative width.
    return std::max(0.0, rest / 2);
}

QWidget *ICellText::redStar(int width, int height, QWidget *parent)
{
    auto *star = new ICommonText(TextSet::normal(QStringLiteral("*"), {.color = QColor(0xF4, 0x43, 0x36)}),
                                 {.textAlign = Qt::AlignHCenter}, parent);
    star->setObjectName(QStringLiteral("redStar"));
    star->setFixedSize(width, height);
    return star;
}

ICellBox::ICellBox(QColor background, double radius, QWidget *parent)
    : QWidget(parent), _background(background), _radius(radius)
{
}

void ICellBox::paintEvent(QPaintEvent *)
{
    if (_background.alpha() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), _radius, _radius);
    p.fillPath(path, _background);
}

void ICellBox::setClipToShape(bool clip)
{
    _clip = clip;
    // The handler does not read its event, so null is fine here; the call applies or clears the
    // mask at once instead of at the next resize.
    resizeEvent(nullptr);
}

// Clipped, the children (a switch at a rounded corner) stay inside the rounded shape too.
void ICellBox::resizeEvent(QResizeEvent *)
{
    if (!_clip || _radius <= 0 || rect().isEmpty()) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), _radius, _radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void ICellBox::mousePressEvent(QMouseEvent *e)
{
    if (!onTap) {
        // The base class ignores the event, so it travels on to the parent widget.
        QWidget::mousePressEvent(e);
        return;
    }
    // Accepting the press brings the matching release here; other buttons are swallowed without
    // arming a tap.
    _pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void ICellBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (!onTap) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    e->accept();
    const bool inside = rect().contains(e->position().toPoint());
    // The flag is cleared on every release, so one that ends outside leaves nothing armed for
    // later.
    if (std::exchange(_pressed, false) && inside) {
        // The copy keeps the callable alive if the handler replaces onTap while it runs.
        const auto tap = onTap;
        tap();
    }
}
