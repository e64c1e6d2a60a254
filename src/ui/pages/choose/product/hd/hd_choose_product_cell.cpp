/*
 * Works out what one goods tile shows and paints it straight onto a painter, with no widget behind
 * it. The state comes from the row and from the chooser logic of the bill type, which is looked up
 * again on each use and may be absent. The face (normal, chosen or covered) steers both painting
 * and tapping, and the stock line decides how many lines the name gets. The free functions break
 * and mark text and paint web pictures; measuring and painting share them, so a tile's reported
 * texts follow what is drawn.
 */
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"

#include "ui/pages/choose/product/common/choose_view_parts.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/text_set.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPainter>
#include <QAbstractItemView>
#include <QPainterPath>
#include <QStyleOptionViewItem>
#include <QTextLayout>

namespace {

// Sizes are in pixels, because the tile's rectangles and paddings are pixel counts too.
QFont cellFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    return f;
}

constexpr int kCellPad = 10;

} // namespace

// Breaks text with the same layout class as markedTextRuns and counts the lines. The floor of 1
// also holds for a maxLines of 0, where the loop does not run at all.
int markedTextLines(const QString &text, const QFont &font, double width, int maxLines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the next createLine: it settles where this line ends and so
        // where the next one starts.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

// Works in three steps: break the text into ranges, find the matches in the whole text, then cut
// each range at the match borders. Ranges are positions in text, which is what lets the two
// results be combined.
QList<QList<MarkedRun>> markedTextRuns(const QString &text, const QString &mark, const QFont &font, double width,
                                       int maxLines)
{
    const QFontMetricsF fm(font);
    // Break into lines; the last allowed line takes the rest, cut with an ellipsis. Each line is the
    // part of text it shows (start, length) and whether an ellipsis follows it.
    struct Line {
        int start, length;
        bool ellipsis;
    };
    QList<Line> lines;
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const int start = line.textStart();
            // With maxLines 2 this is reached on the second line, when one is already stored. From
            // here the whole remaining text is taken, not just what the layout put on this line,
            // so that eliding can tell whether something is left over.
            if (lines.size() == maxLines - 1) {
                const QString rest = text.mid(start);
                const QString cut = fm.elidedText(rest, Qt::ElideRight, width);
                const QChar ellipsis(0x2026);
                // Both tests are needed: a text that fits may itself end with an ellipsis, and
                // that one belongs to the text. When "ABCDEFG" is cut to "ABCD…", 5 characters,
                // the stored length is 4, since the added ellipsis has no position in text.
                if (cut != rest && cut.endsWith(ellipsis))
                    lines.push_back({start, int(cut.size()) - 1, true});
                else
                    lines.push_back({start, int(std::min(cut.size(), rest.size())), false});
                break;
            }
            lines.push_back({start, line.textLength(), false});
        }
        layout.endLayout();
    }
    // The matches are found in the whole text, so one broken over two lines is marked on both.
    // Exact matches of mark as typed: letter case and spaces count.
    QList<std::pair<int, int>> hits; // [from, to)
    if (!mark.isEmpty())
        for (int at = int(text.indexOf(mark)); at >= 0; at = int(text.indexOf(mark, at + mark.size())))
            hits.push_back({at, at + int(mark.size())});

    QList<QList<MarkedRun>> out;
    for (const Line &line : lines) {
        QList<MarkedRun> runs;
        const int end = line.start + line.length;
        // i is the first position of the line not yet put into a run. With "abcdef", mark "cd" and
        // a break after "abc", the hit is [2, 4): the first line gives "ab" and a marked "c", the
        // second a marked "d" and then "ef".
        int i = line.start;
        for (const auto &[from, to] : hits) {
            // Skips hits that end before the part still to be put out, or that start behind this
            // line.
            if (to <= i || from >= end)
                continue;
            if (from > i)
                runs.push_back({text.mid(i, from - i), false});
            const int stop = std::min(to, end);
            const int begin = std::max(from, i);
            runs.push_back({text.mid(begin, stop - begin), true});
            i = stop;
        }
        if (i < end)
            runs.push_back({text.mid(i, end - i), false});
        // The ellipsis stands for what is cut off: never part of a match.
        if (line.ellipsis)
            runs.push_back({QString(QChar(0x2026)), false});
        out.push_back(runs);
    }
    return out;
}

void paintMarkedText(QPainter &p, const QRectF &rect, const QString &text, const QString &mark, const QFont &font,
                     const QColor &color, const QColor &markColor, int maxLines)
{
    const QFontMetricsF fm(font);
    p.setFont(font);
    // drawText with a point takes the baseline, so the first line sits one ascent below the top of
    // rect.
    double y = rect.top() + fm.ascent();
    for (const QList<MarkedRun> &line : markedTextRuns(text, mark, font, rect.width(), maxLines)) {
        double x = rect.left();
        for (const MarkedRun &run : line) {
            p.setPen(run.marked ? markColor : color);
            p.drawText(QPointF(x, y), run.text);
            // Runs are set side by side by their measured advance, with the same font the painter
            // uses; another font here would open gaps or overlaps.
            x += fm.horizontalAdvance(run.text);
        }
        y += fm.lineSpacing();
    }
    // The last run may have been a marked one; the painter is handed back with the plain colour.
    // The font stays changed.
    p.setPen(color);
}

// The row is kept by reference, so it must outlive the tile.
HDChooseProductCell::HDChooseProductCell(double tileHeight, BillType billType, bool chosen, bool aiAmountMode,
                                         const ProductTransItem &row)
    : _height(tileHeight), _billType(billType), _chosen(chosen), _ai(aiAmountMode), _row(row)
{
}

ChooseProductLogic *HDChooseProductCell::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

// Chosen is tested before covered, so a chosen marketing row stays chosen even when it is in
// another activity. With other bill types the chosen flag has no effect on the face.
HDChooseProductCell::Face HDChooseProductCell::face() const
{
    if (_billType == BillType::marketing && _chosen)
        return Face::chosen;
    const ChooseProductLogic *c = logic();
    if (c && c->isInOtherActivity(_row))
        return Face::covered;
    return Face::normal;
}

// Stocktake tiles show stock whatever the stock setting says. nameMaxLines depends on this answer:
// the name gets one line beside a stock line and two without it.
bool HDChooseProductCell::showsStockLine() const
{
    if (face() == Face::chosen)
        return false;
    return _billType == BillType::pdd || FuncSettingCenter::isEnableProductStock();
}

QString HDChooseProductCell::stockText() const
{
    const ChooseProductLogic *c = logic();
    if (c && c->isSoldOut(_row))
        return QStringLiteral("已售罄");
    const bool pur = _billType == BillType::pur || _billType == BillType::purReturn;
    // Purchase bills count from the last unit of the list, others from index 0. Three units give 2
    // for a purchase; an empty list stays at 0 instead of becoming -1.
    const int64_t index = pur && !_row.unit_list.isEmpty() ? _row.unit_list.size() - 1 : 0;
    return QStringLiteral("库存：") + ChooseProductLogic::getMultipleUnitStock(index, _row.unit_list, _row.sum_stock, true);
}

QString HDChooseProductCell::priceText() const
{
    if (_billType == BillType::pdd)
        return {};
    ChooseProductLogic *c = logic();
    // Without a chooser the price falls back to 0, and the permission checked below is then the
    // general purchase-cost one.
    const double price = c ? c->getProductCellPrice(_row) : 0.0;
    const QString text = INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), price);
    if (_ai)
        return text + QStringLiteral("元/") + _row.unit_name;
    if (_billType == BillType::pur && !(c ? c->canSeePurchasePrice() : AuthOther::pricePurCost()))
        return QStringLiteral("***");
    return QStringLiteral("¥") + text;
}

// The amount has 2 decimals whatever the price digits are set to. A price of 12.5 and a weight of
// 0.4 in the row's unit make 5; without a chooser or its scale logic the weight counts as 0, so
// the amount is zero and not empty.
QString HDChooseProductCell::amountText() const
{
    if (!_ai || _billType == BillType::pdd)
        return {};
    ChooseProductLogic *c = logic();
    const double price = c ? c->getProductCellPrice(_row) : 0.0;
    const ChooseAiBalanceProductLogic *ai = c ? c->chooseAiProductLogic.data() : nullptr;
    const double qty = ai ? ai->getProductQty(_row.unit_name) : 0.0;
    return QStringLiteral("¥") + INumber::formatDoubleNumber(2, price * qty);
}

QStringList HDChooseProductCell::activityBubble() const { return chooseActivityTexts(_row); }

// Centres both texts with a 6 pixel gap as one group and returns the second, grown by 4 pixels on
// each side. With widths 98 and 28 on a tile 300 wide, the group starts at 84, the second text at
// 188, and the rectangle at 184 with width 36. The font must stay the one paint uses for these
// texts.
QRect HDChooseProductCell::detailRect(const QSize &tile) const
{
    const QFont f = cellFont(14);
    const QFontMetrics fm(f);
    const int w1 = fm.horizontalAdvance(QStringLiteral("已参与其他活动"));
    const int w2 = fm.horizontalAdvance(QStringLiteral("详情"));
    const int left = (tile.width() - w1 - 6 - w2) / 2 + w1 + 6;
    return QRect(left - 4, tile.height() / 2 - fm.height() / 2 - 4, w2 + 8, fm.height() + 8);
}

QRectF HDChooseProductCell::pictureRect(const QRect &tile)
{
    // The text column ends at the tile's last pixel (right()), as it is painted.
    const double room = tile.right() - tile.left() - kTextRoom - 2.0 * kCellPad;
    const double side = std::max(0.0, std::min(double(tile.height()), room));
    return QRectF(tile.left(), tile.top() + (tile.height() - side) / 2, side, side);
}

// Repeats the fonts and cutting widths that paint uses: 15 for the name, 13 for stock, 17 for the
// price. Change a size in one of the two methods and the other must follow. On the 260 wide tile
// the column is 259 - 119 - 20 = 120, just kTextRoom.
HDChooseProductCell::Shown HDChooseProductCell::shown(const QRect &rect) const
{
    const QRectF pic = pictureRect(rect);
    Shown out;
    // The text column starts past the picture's full width: the picture's square, not its tint.
    const double left = rect.left() + pic.width();
    out.text = QRectF(left + kCellPad, rect.top() + kCellPad, std::max(0.0, rect.right() - left - 2 * kCellPad),
                      rect.height() - 2 * kCellPad);
    const ChooseProductLogic *c = logic();
    for (const QList<MarkedRun> &line : markedTextRuns(_row.name, c ? c->searchText : QString(), cellFont(15, true),
                                                       out.text.width(), nameMaxLines()))
        for (const MarkedRun &run : line)
            out.name += run.text;
    if (showsStockLine())
        out.stock = QFontMetricsF(cellFont(13)).elidedText(stockText(), Qt::ElideRight, out.text.width());
    const QString price = priceText();
    if (!price.isEmpty())
        out.price = QFontMetricsF(cellFont(17, true)).elidedText(price, Qt::ElideRight, out.text.width());
    return out;
}

// Paints from back to front: ground, picture, texts, border, badge, and last the cover, which has
// to dim all the rest.
void HDChooseProductCell::paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const Face f = face();
    // Half a pixel inwards puts a one-pixel border on whole pixels and keeps it inside the tile.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 8, 8);
    p.fillPath(outline, Qt::white);

    // Picture: a square of the tile height, narrower where the text would lose its room; the
    // product's first character on a tint until a picture is shown.
    const QRectF pic = pictureRect(rect);
    const double side = pic.width();
    {
        // The clip keeps the square picture inside the rounded corners; restore drops it again
        // before the texts are painted.
        p.save();
        p.setClipPath(outline);
        p.fillRect(pic, IColors::c_sub_background());
        if (!paintNetworkPicture(p, pic, outline, _row.picture1, repaintTarget)) {
            const QString first = _row.name.trimmed().left(1);
            p.setPen(IColors::c_main_default(Opa::p60));
            // The letter is a third of the picture, but at least 14: a side of 120 gives 40, a
            // side of 30 gives 14 and not 10.
            p.setFont(cellFont(std::max(14, int(side / 3)), true));
            p.drawText(pic, Qt::AlignCenter, first);
        }
        p.restore();
    }

    const ChooseProductLogic *c = logic();
    const QRectF text = shown(rect).text;
    const QFont nameFont = cellFont(15, true);
    const bool stock = showsStockLine();
    paintMarkedText(p, text, _row.name, c ? c->searchText : QString(), nameFont, IColors::c_text_black(),
                    IColors::c_main_default(), nameMaxLines());
    const QFontMetricsF nameFm(nameFont);
    // Room is kept for all the lines the name may have, so a short name does not pull up what
    // comes below.
    double y = text.top() + nameFm.lineSpacing() * nameMaxLines() + 4;
    if (stock) {
        const QFont sf = cellFont(13);
        const QFontMetricsF sfm(sf);
        const bool soldOut = c && c->isSoldOut(_row);
        p.setFont(sf);
        p.setPen(soldOut ? IColors::c_text_gray() : IColors::c_text_black(Opa::p60));
        p.drawText(QRectF(text.left(), y, text.width(), sfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sfm.elidedText(stockText(), Qt::ElideRight, text.width()));
        y += sfm.height();
    }
    const QString price = priceText();
    if (!price.isEmpty()) {
        const QFont pf = cellFont(17, true);
        const QFontMetricsF pfm(pf);
        const QString amount = amountText();
        const double lines = amount.isEmpty() ? 1 : 2;
        // The price is anchored to the bottom of the column. With an amount it moves up one line,
        // and the amount takes the bottom line.
        const QRectF priceBox(text.left(), text.bottom() - pfm.height() * lines, text.width(), pfm.height());
        p.setFont(pf);
        p.setPen(_ai ? IColors::c_assist_orange() : IColors::c_text_red());
        p.drawText(priceBox, Qt::AlignLeft | Qt::AlignVCenter, pfm.elidedText(price, Qt::ElideRight, text.width()));
        if (!amount.isEmpty()) {
            p.setPen(IColors::c_text_red());
            p.drawText(priceBox.translated(0, pfm.height()), Qt::AlignLeft | Qt::AlignVCenter, amount);
        }
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(f == Face::chosen ? IColors::c_main_default() : IColors::c_border_color(Opa::p40), f == Face::chosen ? 2 : 1));
    p.drawPath(outline);
    if (f == Face::chosen) {
        const QPixmap badge = IImage::renderedSvg(QStringLiteral("icon_right_bottom"), QSize(30, 30));
        // right() is the last pixel itself, so a 30 pixel badge starting at right() - 29 ends
        // flush with the corner.
        p.drawPixmap(QPoint(rect.right() - 29, rect.bottom() - 29), badge);
    }
    if (f == Face::covered) {
        p.fillPath(outline, IColors::c_black(Opa::p60));
        const QFont cf = cellFont(14);
        const QFontMetrics cfm(cf);
        // The texts are placed from detailRect, so the area that method reports and the painted
        // "详情" stay together.
        const QRect detail = detailRect(rect.size()).translated(rect.topLeft());
        const QString covered = QStringLiteral("已参与其他活动");
        p.setFont(cf);
        p.setPen(Qt::white);
        p.drawText(QRect(detail.left() - 6 - cfm.horizontalAdvance(covered), detail.top(), cfm.horizontalAdvance(covered) + 2,
                         detail.height()),
                   Qt::AlignRight | Qt::AlignVCenter, covered);
        p.setPen(IColors::c_main_default());
        p.drawText(detail, Qt::AlignCenter, QStringLiteral("详情"));
    }
}

bool HDChooseProductCell::tap() const
{
    // A chosen or covered tile has no tap: the focus stays where it is.
    ChooseProductLogic *c = logic();
    if (!c || face() != Face::normal)
        return false;
    IKeyboard::hide();
    // Sold out blocks the tap only while stock is enabled; otherwise the row can still be
    // selected.
    if (c->isSoldOut(_row) && FuncSettingCenter::isEnableProductStock()) {
        IToast::showToast(QStringLiteral("商品已售罄"));
        return false;
    }
    c->handleSelectProduct(_row.id, _row);
    // Marketing is the only bill type with a chosen face, so here the selection also has to
    // announce a rebuild.
    if (_billType == BillType::marketing)
        emit c->rebuild();
    return true;
}

bool paintNetworkPicture(QPainter &p, const QRectF &pic, const QPainterPath &clip, const QString &url, QWidget *target)
{
    if (url.isEmpty())
        return false;
    const QImage img = IImage::networkImage(IImage::_thumbnail(pic.size(), url), target);
    if (img.isNull())
        return false;
    // Cover: the picture fills the square, its middle kept.
    const QSizeF scaled = QSizeF(img.size()).scaled(pic.size(), Qt::KeepAspectRatioByExpanding);
    // The source is worked out in the image's own pixels. A 400 × 200 image for a 100 × 100 square
    // scales to 200 × 100, so the source is x 100, y 0, 200 × 200: the middle half.
    const QRectF src((scaled.width() - pic.width()) / 2 * img.width() / scaled.width(),
                     (scaled.height() - pic.height()) / 2 * img.height() / scaled.height(),
                     pic.width() * img.width() / scaled.width(), pic.height() * img.height() / scaled.height());
    p.save();
    // Intersecting keeps a clip the caller has already set.
    p.setClipPath(clip, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pic, img, src);
    p.restore();
    return true;
}

QWidget *paintTargetOf(const QStyleOptionViewItem &option)
{
    // An item view paints its items on its viewport, so that is the widget to repaint, not the
    // view.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view ? view->viewport() : nullptr;
}
