#include "ui/pages/func_module/second_screen/iview/cashier_product_cell.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/func_module/second_screen/second_screen_page.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace second_screen {

QString CashierProductCell::priceText(const SaleItem &item, int priceDigits)
{
    return QStringLiteral("￥") + INumber::formatDoubleNumber(priceDigits, item.prc) + QStringLiteral(" x ");
}

QString CashierProductCell::qtyText(const SaleItem &item, int qtyDigits)
{
    return INumber::formatDoubleInvalidDigits(qtyDigits, item.qty) + QLatin1Char(' ') + item.unit_name;
}

QString CashierProductCell::amountText(const SaleItem &item)
{
    return QStringLiteral("￥") + INumber::formatDoubleNumber(2, item.amt);
}

namespace {

// The row's measures: the picture at the top left, the name and the chip at its right, the price
// line under both, a rule at the bottom.
constexpr int kSide = 12;     // the row's margin at the left and the right
constexpr int kTop = 10;      // above the picture
constexpr int kPhoto = 56;    // the picture's side
constexpr int kPhotoGap = 10; // between the picture and the name
constexpr int kNameGap = 4;   // between the name and the chip
constexpr int kGap = 8;       // between the parts of the row, top to bottom, and before the amount
constexpr int kChipPadX = 6;
constexpr int kChipPadY = 2;
constexpr int kChipBorder = 1;
constexpr int kRule = 1;
const QColor kRuleColor = IColors::fromHexRGBO(0xF1F5F9);

QString cellPicture(const SaleItem &item) { return item.picture1; }

// The text the text control lays out for these runs and arguments (one style, or runs in order).
TextBlock textOf(const QList<TextSet> &sets, const ICommonTextArgs &args)
{
    const TextSet &first = sets.first();
    QList<TextSpan> spans;
    if (args.whatText == WhatText::normal)
        spans.append(TextSpan{first.text, TextSet::toTextStyleFromTextSet(first), false, std::nullopt});
    else
        spans = ITextSpan::normalSpans(sets);
    return TextBlock(std::move(spans), TextSet::toStrutStyleFromTextSet(first), args.textAlign, args.overflow, args.maxLines);
}

int ceilOf(double x) { return int(std::ceil(x)); }

// The chip's frame at a size, on the row's white, as the hidden frame in the tag's style draws it.
QPixmap chipPicture(QWidget *chip, const QSize &size, qreal dpr)
{
    const QString key = QStringLiteral("second_screen_chip|%1x%2|%3").arg(size.width()).arg(size.height()).arg(dpr);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::white);
    chip->resize(size);
    chip->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QPixmapCache::insert(key, picture);
    return picture;
}

// A text in its own box, clipped to it as the text control is.
void paintText(QPainter &p, const TextBlock &text, const QRect &box)
{
    if (box.isEmpty())
        return;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    text.paint(p, QRectF(box), true);
    p.restore();
}

} // namespace

QStringList CashierProductCell::drawnOf(const SaleItem &item, int priceDigits, int qtyDigits)
{
    return {cellPicture(item), item.product_name, item.spec_detail_names, priceText(item, priceDigits),
            qtyText(item, qtyDigits), amountText(item)};
}

CashierProductCell::CashierProductCell(const SaleItem &item, int priceDigits, int qtyDigits)
    : _drawn(drawnOf(item, priceDigits, qtyDigits))
{
    _name = textOf({TextSet::normal(item.product_name, {.color = IColors::c_black()})},
                   {.overflow = TextOverflow::ellipsis, .maxLines = 3});
    if (!item.spec_detail_names.isEmpty())
        _spec = textOf({TextSet::normalSecondary(item.spec_detail_names,
                                                 {.color = IColors::c_black(Opa::p80)})},
                       {.overflow = TextOverflow::ellipsis, .maxLines = 2});
    _priceQty = textOf({TextSet::normal(_drawn[3], {.fontSize = IFontSize::s16}), TextSet::medium(_drawn[4], {.fontSize = IFontSize::s16})},
                       {.whatText = WhatText::rich, .overflow = TextOverflow::ellipsis, .maxLines = 1});
    _amount = textOf({TextSet::medium(_drawn[5], {.fontSize = IFontSize::s16})}, {.textAlign = Qt::AlignRight});
}

QStringList CashierProductCell::texts() const
{
    QStringList out{_name.plainText()};
    if (!_drawn[2].isEmpty())
        out << _spec.plainText();
    out << _priceQty.plainText() << _amount.plainText();
    return out;
}

QRect CashierProductCell::photoRect(const QRect &row) { return QRect(row.topLeft() + QPoint(kSide, kTop), QSize(kPhoto, kPhoto)); }

int CashierProductCell::minimumHeight() { return kTop + kPhoto + 2 * kGap + kRule; }

const CashierProductCell::Places &CashierProductCell::placesAt(int width) const
{
    if (_places.width == width)
        return _places;
    Places &g = _places;
    g.width = width;
    const int inner = std::max(0, width - 2 * kSide);
    const int namesX = kSide + kPhoto + kPhotoGap;
    const int namesW = std::max(0, inner - kPhoto - kPhotoGap);
    const int nameH = ceilOf(_name.heightForWidth(namesW));
    g.name = QRect(namesX, kTop, namesW, nameH);
    int namesH = nameH;
    if (!_drawn[2].isEmpty()) {
        // The chip is as wide as its text, at most the column; its height is that of the text
        // wrapped in the whole column.
        const int pad = 2 * (kChipPadX + kChipBorder);
        const int chipW = std::min(namesW, ceilOf(_spec.naturalSize().width()) + pad);
        const int specH = ceilOf(_spec.heightForWidth(std::max(0, namesW - pad)));
        const int chipH = specH + 2 * (kChipPadY + kChipBorder);
        g.chip = QRect(namesX, kTop + nameH + kNameGap, chipW, chipH);
        g.spec = QRect(g.chip.x() + kChipBorder + kChipPadX, g.chip.y() + kChipBorder + kChipPadY, std::max(0, chipW - pad), specH);
        namesH += kNameGap + chipH;
    } else {
        g.chip = g.spec = QRect();
    }
    const int topH = std::max(kPhoto, namesH);
    // The amount keeps its width; the price with the quantity takes the rest, cut when too long.
    const int amountHint = ceilOf(_amount.naturalSize().width());
    const int priceW = inner - kGap >= amountHint ? inner - kGap - amountHint : 0;
    const int amountW = inner - kGap >= amountHint ? amountHint : std::max(0, inner - kGap);
    const int lineH = std::max(ceilOf(_priceQty.naturalSize().height()), ceilOf(_amount.heightForWidth(amountW)));
    const int lineY = kTop + topH + kGap;
    g.price = QRect(kSide, lineY, priceW, lineH);
    g.amount = QRect(kSide + priceW + kGap, lineY, amountW, lineH);
    g.rule = QRect(kSide, lineY + lineH + kGap, inner, kRule);
    g.height = g.rule.bottom() + 1;
    return g;
}

int CashierProductCell::heightForWidth(int width) const { return placesAt(width).height; }

QSize CashierProductCell::naturalSize() const
{
    const QSizeF name = _name.naturalSize();
    double namesW = name.width();
    double namesH = name.height();
    if (!_drawn[2].isEmpty()) {
        const QSizeF spec = _spec.naturalSize();
        namesW = std::max(namesW, spec.width() + 2 * (kChipPadX + kChipBorder));
        namesH += kNameGap + spec.height() + 2 * (kChipPadY + kChipBorder);
    }
    const int lineW = ceilOf(_priceQty.naturalSize().width()) + kGap + ceilOf(_amount.naturalSize().width());
    const int lineH = std::max(ceilOf(_priceQty.naturalSize().height()), ceilOf(_amount.naturalSize().height()));
    const int w = 2 * kSide + std::max(kPhoto + kPhotoGap + ceilOf(namesW), lineW);
    const int h = kTop + std::max(kPhoto, ceilOf(namesH)) + kGap + lineH + kGap + kRule;
    return QSize(w, h);
}

void CashierProductCell::paint(QPainter &p, const QRect &rect, QWidget *target, QWidget *chip) const
{
    const Places &g = placesAt(rect.width());
    const QPoint o = rect.topLeft();
    p.fillRect(rect, Qt::white);
    paintText(p, _name, g.name.translated(o));
    if (!_drawn[2].isEmpty()) {
        const QRect c = g.chip.translated(o);
        if (chip && !c.isEmpty())
            p.drawPixmap(c.topLeft(), chipPicture(chip, c.size(), p.device()->devicePixelRatioF()));
        paintText(p, _spec, g.spec.translated(o));
    }
    paintText(p, _priceQty, g.price.translated(o));
    paintText(p, _amount, g.amount.translated(o));
    p.fillRect(g.rule.translated(o), kRuleColor);
}

} // namespace second_screen
