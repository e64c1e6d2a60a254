/*
 * Builds the widgets and cell painters that bill pages are put together from. Column helpers such
 * as goodsColumn, choiceColumn and stepperColumn store closures in a CommonListItem, which run
 * later, at paint or tap time, on the values they captured. A stepper's painting, its hit test and
 * the place of its open field all start from stepperRect, so a change there moves the three
 * together. Goods texts are laid out once into a shared GoodsTextRows that measuring and painting
 * both read, and a changed height is reported from there.
 */
#include "ui/pages/bill/common/stock_bill_views.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_number.h"
#include "ui/base/base_controller.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text.h"
#include "ui/component/text/highlight_text.h"
#include "ui/component/text/shaped_texts.h"
#include "ui/component/text/text_set.h"
#include "ui/view/base/svg_picture.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>

namespace stockviews {

QWidget *openLineStepper(const IAddSubTextFieldArgs &field, const QString &stem, BaseController *controller,
                         std::function<std::optional<QString>(const IAddSubTextField *)> shownText, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(stem + QStringLiteral("Editor"));
    // The opaque white hides what the parent paints in this place, so nothing shows around the
    // narrower stepper.
    IWidgetUtil::fillBackground(holder, Qt::white);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    IAddSubInputCellArgs a;
    a.hideTitle = true;
    a.horizontalPadding = 0;
    a.radius = 4;
    a.field = field;
    auto *cell = new IAddSubInputCell(std::move(a), holder);
    cell->setObjectName(stem + QStringLiteral("Stepper"));
    cell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    IAddSubTextField *typed = cell->field();
    typed->textController->setObjectName(stem + QStringLiteral("Field"));
    row->addStretch();
    row->addWidget(cell);
    row->addStretch();
    holder->setFocusProxy(typed->textController);
    // The typed field is the connection's context object, so Qt drops the connection when the
    // field is destroyed and the captured pointer is not used after that.
    QObject::connect(controller, &BaseController::rebuild, typed, [typed, shownText = std::move(shownText)] {
        if (const std::optional<QString> text = shownText(typed))
            typed->setText(*text);
    });
    return holder;
}

QLabel *label(const QString &text, const QString &objectName, QWidget *parent, int pixelSize, bool bold, const QColor &color)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    // QLabel draws its text in the palette's WindowText role, so the colour goes there and needs
    // no style sheet.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QWidget *button(const QString &text, const QString &objectName, QWidget *parent, std::function<void()> onTap, bool filled,
                const QString &icon)
{
    ICustomButtonArgs a;
    a.text = text;
    a.height = 36;
    a.padding = QMargins(16, 0, 16, 0);
    a.backgroundColors = {filled ? IColors::c_main_default() : IColors::c_white()};
    // Only the white variant gets a frame; a filled button stands out by its colour and keeps the
    // default of borderColor.
    if (!filled)
        a.borderColor = IColors::c_border_color();
    a.textStyleSet = TextSet::normal(QString(), {.color = filled ? QColor(Qt::white) : IColors::c_text_black()});
    if (!icon.isEmpty())
        a.icon = IImage::assetSvg(icon, {.iconSize = QSizeF(16, 16)});
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(objectName);
    return b;
}

QWidget *iconButton(const QString &icon, const QString &objectName, QWidget *parent, std::function<void()> onTap)
{
    ICustomButtonArgs a;
    a.icon = IImage::assetSvg(icon, {.iconSize = QSizeF(20, 20)});
    a.width = 40;
    a.height = 40;
    a.backgroundColors = {Qt::white};
    a.borderColor = IColors::c_border_color();
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(objectName);
    return b;
}

QWidget *actionBar(const QString &objectName, QWidget *parent, bool spanWidth, const QList<Action> &actions)
{
    auto *w = new QWidget(parent);
    w->setObjectName(objectName);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 8, 16, 8);
    // The stretch in front takes the free width and pushes the buttons to the right end. With
    // spanWidth there is none, and equal factors of 1 share out the width instead.
    if (!spanWidth)
        row->addStretch();
    for (const Action &a : actions)
        row->addWidget(button(a.text, a.objectName, w, a.onTap, a.filled), spanWidth ? 1 : 0);
    return w;
}

void paintHighlight(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QColor &color, int flags)
{
    paintHighlightedText(p, rect, text, match, color, Qt::Alignment(flags));
}

int paintVoidedTag(QPainter &p, int x, int y)
{
    // The caller's font, pen and brush are put back at the end, so a cell can go on drawing its
    // own text after the tag.
    p.save();
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
    const QString text = QStringLiteral("已作废");
    // Measured after the 12 px font is set, since the metrics are those of the painter's current
    // font. The 10 extra leave 5 px on each side: a text 36 px wide gives a box of 46.
    const int w = p.fontMetrics().horizontalAdvance(text) + 10;
    const QRect r(x, y, w, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(IColors::fromHexRGBO(0xEEEEEE));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(IColors::c_text_gray());
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
    return w;
}

namespace {
// Keeps the stamp in its body's top right corner, inside the body's margins, whatever its width.
class StampCorner : public QObject {
public:
    // Being a child of the stamp, this object goes when the stamp goes, and Qt then takes it off
    // the body's event filters. The stamp needs its final size beforehand, because place() already
    // runs here.
    StampCorner(QWidget *body, QWidget *stamp) : QObject(stamp), _body(body), _stamp(stamp)
    {
        body->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A resize moves the right edge, and a layout request can come with changed margins; both
        // call for a new position.
        if (o == _body && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
            place();
        // The event is only watched: returning false lets the body handle it as usual.
        return false;
    }

private:
    void place()
    {
        const QMargins m = _body->layout() ? _body->layout()->contentsMargins() : QMargins();
        // For a body 800 wide with a right margin of 16, the 100 px stamp starts at x = 800 - 16 -
        // 100 = 684. A body without a layout counts as having no margins.
        _stamp->move(_body->width() - m.right() - _stamp->width(), m.top());
        // Widgets added to the body later would otherwise lie over the stamp.
        _stamp->raise();
    }
    QWidget *_body;
    QWidget *_stamp;
};
} // namespace

QWidget *voidedStamp(QWidget *body)
{
    QWidget *stamp = IImage::assetSvg(QStringLiteral("icon_bill_invalid"), {.iconSize = QSizeF(100, 100)}, body);
    stamp->setObjectName(QStringLiteral("billInvalidStamp"));
    stamp->setFixedSize(100, 100);
    // The stamp lies over the bill's content, so taps have to pass through to what is under it.
    stamp->setAttribute(Qt::WA_TransparentForMouseEvents);
    new StampCorner(body, stamp);
    // A child added to a parent that is already visible stays hidden until it is shown.
    stamp->show();
    return stamp;
}

namespace {
// The picture's 48 px and a gap of 8 put the texts 56 px from the content's left edge. Measuring
// and painting both take this off the width.
constexpr int kGoodsTextLeft = kGoodsPicture + 8;
}

TextStackPart goodsName(const QString &name)
{
    return {.style = TextSet::normal(name, {.color = IColors::c_text_black(), .fontSize = IFontSize::s14}), .maxLines = 2};
}

TextStackPart goodsGrey(const QString &text)
{
    return {.style = TextSet::set(text, {.color = IColors::c_text_gray(), .fontSize = IFontSize::s13, .whatSet = WhatSet::normalSecondary}),
            .maxLines = 2};
}

TextStackPart goodsTag(const QString &text)
{
    return {.style = TextSet::set(text, {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s13,
                                         .whatSet = WhatSet::normalSecondary}),
            .maxLines = 2,
            .tag = true};
}

// A content 56 high gives a 48 px picture 4 px down, one 50 high puts it 1 px down, and one 100
// high still 4 px down. Below 48 the picture shrinks to the content's height and starts at its
// top.
QRect goodsPictureRect(const QRect &content)
{
    const int side = std::min(kGoodsPicture, content.height());
    // At the top of a tall row, where its name starts; centred in a row of the least height.
    const int top = std::min(4, (content.height() - side) / 2);
    return QRect(content.left(), content.top() + top, side, side);
}

// Lays out a trial row of the least height to learn the first column's content width, then takes
// off the picture and gap as goodsColumn does when painting. The two results have to agree, as the
// kept texts are looked up by width. A content 300 wide leaves 244; without columns, or in too
// narrow a row, the answer is 1.
int goodsTextsWidth(const QList<CommonListItem> &columns, int rowWidth)
{
    HDCommonListCell row;
    row.items = columns;
    const QRect content = HDCommonListItemCell::contentRect(row.cellRects(QRect(0, 0, rowWidth, kEditorRowLeast)).value(0),
                                                            columns.size() == 1);
    return std::max(1, content.width() - kGoodsTextLeft);
}

const TextStack &goodsTexts(GoodsTextRows &kept, int row, int width, const GoodsCell &goods)
{
    bool resized = false;
    const TextStack &texts = kept.texts.at(row, width, goods.texts, goods.parts, &resized);
    // This can happen in the middle of a paint, since goodsColumn's painter comes through here.
    // The handler should therefore only schedule a new layout, not run one at once.
    if (resized && kept.heightChanged)
        kept.heightChanged();
    return texts;
}

int goodsRowHeight(const TextStack &texts)
{
    return std::max(kEditorRowLeast, texts.height() + 2 * HDCommonListCell::kDefaultPadding);
}

void goodsColumn(CommonListItem &column, GoodsCell goods, GoodsRows kept, int row)
{
    // The closure owns its goods and shares the kept texts, so both outlive the call that built
    // the row. The row index is fixed here: a line that moves to another row needs its column
    // built again.
    column.cellView = [goods = std::move(goods), kept = std::move(kept), row](QPainter &p, const QRect &content) {
        const QRect pic = goodsPictureRect(content);
        // The cast gives null when the painter draws on something other than a widget, such as a
        // pixmap.
        IBrowserPhotosCell::paint(p, pic, {goods.picture}, dynamic_cast<QWidget *>(p.device()));
        const int width = std::max(1, content.width() - kGoodsTextLeft);
        const TextStack &texts = goodsTexts(*kept, row, width, goods);
        // Texts shorter than the content are centred: 40 px in a content of 56 start 8 px down.
        // Taller ones start at the top instead of above it.
        const int top = content.top() + std::max(0, (content.height() - texts.height()) / 2);
        texts.paint(p, QPoint(content.left() + kGoodsTextLeft, top));
        rowFont(p);
    };
}

bool tapGoodsPicture(const QPoint &pos, const QString &picture)
{
    // Where the picture stands does not depend on the row's height past the least one.
    const int least = kEditorRowLeast - 2 * HDCommonListCell::kDefaultPadding;
    // The picture is placed in a content rect at the origin, so pos has to be measured from the
    // content's top left corner. On a hit the result is whatever open returns.
    if (!goodsPictureRect(QRect(0, 0, kGoodsPicture, least)).contains(pos))
        return false;
    return IBrowserPhotosCell::open({picture});
}

void rowFont(QPainter &p, int pixelSize)
{
    // Only the size changes; family and weight stay as the painter has them. Nothing is saved, so
    // the new size stays in force after the call.
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    p.setFont(f);
}

QWidget *emptyView(const QString &objectName)
{
    // Created without a parent: the caller has to give it one, as StockLineTable::setEmptyView
    // does.
    auto *empty = new IEmptyView({.icon = QStringLiteral("icon_none_bill"), .gap = 12, .text = QStringLiteral("暂无数据")});
    empty->setObjectName(objectName);
    return empty;
}

CellPainter dateCell(const QString &date, bool voided)
{
    return [date, voided](QPainter &p, const QRect &r) {
        // Has to come before the tag is placed, as the date's width is measured with the painter's
        // font. A date 70 px wide from x = 10 puts the tag at 86; the 10 taken off y is half the
        // tag's height of 20.
        rowFont(p);
        p.setPen(IColors::c_text_black());
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, date);
        if (voided)
            paintVoidedTag(p, r.left() + p.fontMetrics().horizontalAdvance(date) + 6, r.center().y() - 10);
    };
}

CellPainter matchCell(const QString &text, const QString &match)
{
    return [text, match](QPainter &p, const QRect &r) {
        rowFont(p);
        paintHighlight(p, r, text, match, IColors::c_text_black(), Qt::AlignHCenter);
    };
}

QColor compactBackground(bool isSelected) { return isSelected ? IColors::c_main_default(Opa::p10) : QColor(Qt::white); }

QString plainQty(double qty, int digits) { return INumber::formatDoubleInvalidDigits(digits, qty); }

QString signedQty(double qty, int digits)
{
    const QString n = plainQty(qty, digits);
    // A tiny negative within the tolerance counts as zero and gets a plus, unless its text already
    // starts with a minus, which would otherwise read "+-". So 3 gives "+3" and -2 stays "-2".
    return qty >= -INumber::kTolerance && !n.startsWith(QLatin1Char('-')) ? QStringLiteral("+") + n : n;
}

void paintStepButton(QPainter &p, const QRect &cell, bool plus)
{
    const QSize px(24, 24);
    // The icon is rendered in device pixels to stay sharp on dense screens: at a ratio of 2 a 48
    // px pixmap is drawn into the 24 px target.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = IImage::renderedSvg(plus ? QStringLiteral("icon_plus") : QStringLiteral("icon_minus"), px * dpr,
                                             IColors::c_main_default());
    QRectF target(QPointF(0, 0), QSizeF(px));
    // The centre is taken in floating point because QRect::center() rounds down for even sizes,
    // which would shift the icon by half a pixel.
    target.moveCenter(QRectF(cell).center());
    p.drawPixmap(target, icon, QRectF(icon.rect()));
}

namespace {
// Two buttons of 32 leave 168 - 64 = 104 px for the quantity.
constexpr int kStepperWidth = 168;
constexpr int kStepperHeight = 32;
constexpr int kStepperButton = 32;
constexpr int kChoiceWidth = 120;
} // namespace

namespace {

// A box of at most w × h, centred in the cell's content.
QRect centredBox(const QRect &content, int w, int h)
{
    // Clamped first, so that the box stays inside a small cell. A box of 168 × 32 in a content of
    // 200 × 56 starts 16 px in and 12 px down.
    w = std::min(content.width(), w);
    h = std::min(content.height(), h);
    return QRect(content.left() + (content.width() - w) / 2, content.top() + (content.height() - h) / 2, w, h);
}

// The white, grey-framed box a painted stepper or choice stands in.
void drawFieldBox(QPainter &p, const QRect &box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(IColors::c_border_color());
    p.setBrush(Qt::white);
    // The half pixel inset puts the 1 px pen on pixel centres and inside the box; on the bare
    // edges antialiasing would spread it over two pixels.
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.restore();
}

} // namespace

QRect stepperRect(const QRect &content) { return centredBox(content, kStepperWidth, kStepperHeight); }

// The add-subtract row the edited line opens stands at its own row height.
QRect stepperEditorRect(const QRect &content) { return centredBox(content, kStepperWidth, int(ISize::s_cell_height)); }

QRect stepperFieldRect(const QRect &content)
{
    return stepperRect(content).adjusted(kStepperButton, 0, -kStepperButton, 0);
}

// Splits the box exactly as stepperFieldRect does. With the box at x 16 to 183, minus takes 16 to
// 47, the field 48 to 151 and plus 152 to 183.
StepperPart stepperPartAt(const QRect &content, const QPoint &pos, bool editMore)
{
    const QRect box = stepperRect(content);
    if (!box.contains(pos))
        return StepperPart::none;
    if (editMore)
        return StepperPart::field;
    if (pos.x() < box.left() + kStepperButton)
        return StepperPart::minus;
    // QRect::right() is the last pixel inside, left + width - 1, so a strict comparison gives plus
    // its full 32 px.
    if (pos.x() > box.right() - kStepperButton)
        return StepperPart::plus;
    return StepperPart::field;
}

// A narrow column keeps 4 px free on each side: a content 100 wide gives a box of 92. From 128
// upwards the box stays at 120.
QRect choiceRect(const QRect &content) { return centredBox(content, std::min(content.width() - 8, kChoiceWidth), kStepperHeight); }

void choiceColumn(CommonListItem &column, const QString &text)
{
    column.cellView = [text](QPainter &p, const QRect &content) {
        const QRect box = choiceRect(content);
        drawFieldBox(p, box);
        rowFont(p);
        p.setPen(IColors::c_text_black());
        // The wider inset on the right keeps the elided text clear of the drop-down mark, which
        // starts 20 px before the box's last pixel.
        const QRect textRect = box.adjusted(8, 0, -24, 0);
        ShapedTexts::draw(p, textRect, Qt::AlignCenter, ShapedTexts::elided(p, text, textRect.width()));
        // Loaded at the first paint and then shared by every choice cell, so that repaints don't
        // read the icon again.
        static SvgPicture mark(IImage::loadSvgProvider(QStringLiteral("icon_drop_down_shap")).path);
        mark.render(&p, QRectF(box.right() - 20, box.center().y() - 6, 12, 12));
    };
}

void stepperColumn(CommonListItem &column, Stepper stepper)
{
    // The painter captures just the text and the mode; the callbacks are copied into cellTap
    // alone.
    const QString text = stepper.text;
    const bool more = stepper.editMore;
    column.cellView = [text, more](QPainter &p, const QRect &content) {
        const QRect box = stepperRect(content);
        drawFieldBox(p, box);
        rowFont(p);
        p.setPen(IColors::c_text_black());
        if (more) {
            static SvgPicture icon(IImage::loadSvgProvider(QStringLiteral("icon_edit")).path);
            const QRect textRect = box.adjusted(8, 0, -28, 0);
            ShapedTexts::draw(p, textRect, Qt::AlignCenter, ShapedTexts::elided(p, text, textRect.width()));
            icon.render(&p, QRectF(box.right() - 22, box.center().y() - 8, 16, 16));
            return;
        }
        const QRect minus(box.left(), box.top(), kStepperButton, box.height());
        // The 1 makes up for right() being the last pixel inside, so the button ends flush with
        // the box.
        const QRect plus(box.right() + 1 - kStepperButton, box.top(), kStepperButton, box.height());
        paintStepButton(p, minus, false);
        paintStepButton(p, plus, true);
        // The separators are 2 px shorter than the box, so they stop short of the frame at both
        // ends.
        p.fillRect(QRect(minus.right(), box.top() + 1, 1, box.height() - 2), IColors::c_border_color());
        p.fillRect(QRect(plus.left(), box.top() + 1, 1, box.height() - 2), IColors::c_border_color());
        const QRect field = stepperFieldRect(content).adjusted(2, 0, -2, 0);
        ShapedTexts::draw(p, field, Qt::AlignCenter, ShapedTexts::elided(p, text, field.width()));
    };
    // One pixel smaller on each side, so the open field leaves the frame and the separators' edge
    // visible.
    column.editorRect = [](const QRect &content) { return stepperFieldRect(content).adjusted(1, 1, -1, -1); };
    // The result tells whether the tap is used up. False comes back just for the quantity of a
    // plain stepper, so that the field opens; a button without a callback still uses up its tap.
    column.cellTap = [stepper](const QPoint &pos, const QRect &content) {
        switch (stepperPartAt(content, pos, stepper.editMore)) {
        case StepperPart::minus:
            if (stepper.onMinus)
                stepper.onMinus();
            return true;
        case StepperPart::plus:
            if (stepper.onPlus)
                stepper.onPlus();
            return true;
        case StepperPart::field:
            if (stepper.editMore) {
                if (stepper.onEdit)
                    stepper.onEdit();
                return true;
            }
            return false; // the field opens over the box
        case StepperPart::none:
            break;
        }
        return true; // beside the box: nothing
    };
}

} // namespace stockviews
