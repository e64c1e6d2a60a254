/*
 * Builds the plain widgets of the setting screens and paints the buttons and check boxes that have
 * no child widgets of their own. ActionSlots draws buttons straight into a table cell; its paint
 * and hit functions work from the same slot sizes, so a press finds the button drawn there.
 * SettingCheckCell only shows a state: a click calls back, and the tick changes through setState
 * alone.
 */
#include "ui/pages/setting/role_auth/setting_area_kit.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace settingkit {

QWidget *panel(const QString &objectName, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(objectName);
    // Painted, not a sheet: a sheet puts the whole area under the style-sheet style.
    IWidgetUtil::fillBackground(w, Qt::white, 8);
    return w;
}

// Changes copies of the label's own font and palette, so the family and the other colour roles
// stay as they were. The weight is a QFont::Weight number: 400 is normal, 700 bold.
QLabel *label(const QString &text, int pixelSize, QColor color, int weight, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

ICustomButton *button(const QString &text, std::function<void()> onTap, const QString &objectName, bool primary, int fontSize,
                      QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    // Only two text sizes exist here: a fontSize of 16 or more gives s16, anything smaller s14, so
    // 15 shows as s14.
    a.textStyleSet = TextSet::normal(text, {.color = primary ? IColors::c_text_white() : IColors::c_text_black(),
                                            .fontSize = fontSize >= 16 ? IFontSize::s16 : IFontSize::s14});
    a.backgroundColors = {primary ? IColors::c_main_default() : IColors::c_white()};
    a.borderColor = primary ? IColors::c_main_default() : IColors::c_border_color(Opa::p60);
    a.padding = QMargins(14, 6, 14, 6);
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(objectName);
    return b;
}

// The host must not have a layout yet, since a widget takes only one. The outer layout has no
// margins, so the panel covers the host; the returned column belongs to the panel, and callers add
// their rows to it.
QVBoxLayout *tablePanel(QWidget *host, const QString &objectName, int spacing)
{
    auto *outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *p = panel(objectName, host);
    outer->addWidget(p);
    auto *col = new QVBoxLayout(p);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(spacing);
    return col;
}

ICustomButton *addButton(const QString &text, std::function<void()> onTap, const QString &objectName, QWidget *parent)
{
    ICustomButtonArgs add;
    add.text = text;
    add.textStyleSet = TextSet::normal(add.text, {.color = IColors::c_main_default(), .fontSize = IFontSize::s16});
    add.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.size = QSizeF(18, 18)});
    add.backgroundColors = {IColors::c_white()};
    add.borderColor = IColors::c_main_default();
    add.padding = QMargins(14, 6, 14, 6);
    add.onTap = std::move(onTap);
    auto *b = new ICustomButton(add, parent);
    b->setObjectName(objectName);
    return b;
}

CommonListItem tableColumn(const QString &title, const QString &text, int flex)
{
    CommonListItem c;
    c.title = title;
    c.text = text;
    c.flex = flex;
    return c;
}

// The size is fixed, so a layout can neither stretch nor squeeze the gap. The default size equals
// one ActionSlots button.
QWidget *placeholder(int width, int height, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("settingPlaceholder"));
    w->setFixedSize(width, height);
    return w;
}

// sendEvent delivers at once, so the widget's handlers have run when this returns, and the events
// can live on the stack. The release names the left button as its cause but no button as still
// held.
void tap(QWidget *w)
{
    if (!w)
        return;
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Slots start 72 apart, a width of 64 plus a gap of 8, so slot 2 starts at x 144. In a cell 48
// high the top is (48 - 32) / 2 = 8.
QRect ActionSlots::slotRect(int i, int cellHeight) { return QRect(i * (kWidth + kGap), (cellHeight - kHeight) / 2, kWidth, kHeight); }

namespace {

void paintActionSlot(QPainter &p, const QRect &slot, const QString &label)
{
    // A pen one pixel wide is centred on its path; the half-pixel inset keeps the line sharp and
    // inside the slot.
    const QRectF r = QRectF(slot).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(IColors::c_border_color(Opa::p60), 1));
    p.drawPath(path);
    p.setPen(IColors::c_text_black());
    p.drawText(r, Qt::AlignCenter, label);
}

} // namespace

// Three buttons make a group of 3 * 64 + 2 * 8 = 208, so in a cell 300 wide each slot moves right
// by 46. The max keeps a count of 0 from adding a negative gap.
QRect ActionSlots::centredSlotRect(int i, int count, const QSize &cell)
{
    const int group = count * kWidth + std::max(0, count - 1) * kGap;
    return slotRect(i, cell.height()).translated((cell.width() - group) / 2, 0);
}

// Tests the full rectangle, so a press in a gap, or above or below a button, gives -1. Labels are
// not known here: the index of a slot with an empty label is returned too, and the caller has to
// check it.
int ActionSlots::hitCentred(const QPoint &posInCell, int count, const QSize &cell)
{
    for (int i = 0; i < count; ++i)
        if (centredSlotRect(i, count, cell).contains(posInCell))
            return i;
    return -1;
}

// Empty labels count towards the width of the group, so hitCentred must be given the same count,
// blanks included, to match what is drawn.
void ActionSlots::paintCentred(QPainter &p, const QRect &cell, const QStringList &labels, int fontSize)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(fontSize);
    p.setFont(f);
    const int n = int(labels.size());
    for (int i = 0; i < n; ++i)
        if (!labels.at(i).isEmpty())
            paintActionSlot(p, centredSlotRect(i, n, cell.size()).translated(cell.topLeft()), labels.at(i));
    p.restore();
}

void ActionSlots::paint(QPainter &p, const QRect &cell, const QStringList &labels, int fontSize)
{
    // Saved and restored around the drawing, so the font, pen and antialiasing do not carry over
    // to whatever the painter draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(fontSize);
    p.setFont(f);
    for (int i = 0; i < labels.size(); ++i) {
        if (!labels.at(i).isEmpty())
            paintActionSlot(p, slotRect(i, cell.height()).translated(cell.topLeft()), labels.at(i));
    }
    p.restore();
}

// Looks at x alone, so the whole height of the cell counts. With a step of 72, x 100 is slot 1
// with 28 left over, a hit; x 68 is slot 0 with 68 left over, past the width of 64, so it is in
// the gap.
int ActionSlots::hit(const QPoint &posInCell, int count)
{
    // Integer division rounds towards zero, so without this test x -5 would count as slot 0.
    if (posInCell.x() < 0)
        return -1;
    const int i = posInCell.x() / (kWidth + kGap);
    if (i >= count || posInCell.x() - i * (kWidth + kGap) > kWidth)
        return -1;
    return i;
}

} // namespace settingkit

SettingCheckCell::SettingCheckCell(QString text, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _text(std::move(text)), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("SettingCheckCell"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Does not call the tap callback, so a callback may set the state without starting a loop. An
// unchanged state costs no repaint.
void SettingCheckCell::setState(bool checked, bool enabled)
{
    if (checked == _checked && enabled == _enabled)
        return;
    _checked = checked;
    _enabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    update();
}

// Box 18, gap 8, the text and 16 spare: a text 60 wide gives 102. The font size must stay the one
// paintEvent uses, or the label is cut off or leaves a gap.
QSize SettingCheckCell::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(15);
    return QSize(18 + 8 + QFontMetrics(f).horizontalAdvance(_text) + 16, 36);
}

void SettingCheckCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, (height() - 18) / 2.0, 18, 18);
    // A disabled cell that is checked keeps its tick and only loses the main colour, so the state
    // can still be read.
    const QColor main = _enabled ? IColors::c_main_default() : IColors::c_border_color();
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    if (_checked) {
        p.fillPath(path, main);
        QPen pen(Qt::white, 2);
        p.setPen(pen);
        p.drawPolyline(QPolygonF({box.topLeft() + QPointF(4, 9), box.topLeft() + QPointF(8, 13), box.topLeft() + QPointF(14, 5)}));
    } else {
        p.fillPath(path, _enabled ? Qt::white : IColors::c_line());
        p.setPen(QPen(IColors::c_border_color(), 1));
        p.drawPath(path);
    }
    QFont f = font();
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(_enabled ? IColors::c_text_black() : IColors::c_text_hint());
    p.drawText(QRectF(box.right() + 8, 0, width() - box.right() - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, _text);
}

// The release has to fall inside the cell, so dragging out before letting go cancels the click.
// The tick is not turned here; whoever receives the call decides and answers with setState.
void SettingCheckCell::mouseReleaseEvent(QMouseEvent *e)
{
    if (_enabled && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
        _onTap();
}
