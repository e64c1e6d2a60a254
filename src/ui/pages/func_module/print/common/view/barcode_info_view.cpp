/*
 * Draws one goods label as a card on screen and works out what stands on it. layoutFor reads the
 * content switches, wraps the texts and picks fonts and barcode kind; paintEvent takes that
 * result, stacks the texts from the top and puts the bars last. No layout is stored: each paint
 * works it out again from the values, so a changed switch shows at the next repaint. The bars come
 * from the codes plugin, and a code it refuses leaves their place blank.
 */
#include "ui/pages/func_module/print/common/view/barcode_info_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_font_family.h"
#include "common/utils/gbk_text.h"
#include "platform/devices/codes_api.h"
#include "platform/devices/device_plugin.h"
#include "storage/user_storage.h"
#include "ui/pages/func_module/print/common/label_print_worker.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int kCardPadX = 18;
constexpr int kCardPadY = 12;
// Each text line takes this height whatever its font size, so a font shrunk to fit does not move
// the lines below it.
constexpr int kLabelLine = 17;
constexpr int kBarcodeGap = 4;

QFont labelCardFont(int px, bool medium = false)
{
    QFont f;
    f.setFamilies(IFontFamily::families(IFontFamily::presetFamily()));
    // Pixels, not points: the card's sizes are pixels too, so the text keeps its proportion to the
    // card.
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::Medium);
    return f;
}

// The largest size up to px at which every line, and a full line of the paper's wide characters
// (so that every card of one paper draws its name alike), fits width: the printer prints each
// wrapped line whole, so the card shows it whole too.
QFont fittedLabelFont(int px, bool medium, const QString &text, int units, int width)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString full(std::max(0, units), QChar(0x6C49));
    // From 14 the sizes measured are 14 down to 9. 8 is the floor and is used unmeasured, even if
    // a line is still too wide there.
    for (; px > 8; --px) {
        const QFontMetricsF fm(labelCardFont(px, medium));
        bool fits = fm.horizontalAdvance(full) <= width;
        for (const QString &line : lines)
            fits = fits && fm.horizontalAdvance(line) <= width;
        if (fits)
            break;
    }
    return labelCardFont(px, medium);
}

} // namespace

BarcodeInfoView::BarcodeInfoView(BarcodeInfoValues values, QWidget *parent) : QWidget(parent), _values(std::move(values))
{
    setObjectName(QStringLiteral("BarcodeInfoView"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void BarcodeInfoView::setValues(BarcodeInfoValues values)
{
    _values = std::move(values);
    // The size hint comes from the paper size in the values, so the layout must ask for it again;
    // a repaint alone would keep the old size.
    updateGeometry();
    update();
}

QSize BarcodeInfoView::cardSize(LabelPaperSize paper)
{
    switch (paper) {
    case LabelPaperSize::size3020: return {220, 150};
    case LabelPaperSize::size6040: return {260, 210};
    // These two share the 240 by 180 returned after the switch.
    case LabelPaperSize::size4030:
    case LabelPaperSize::size5030: break;
    }
    return {240, 180};
}

BarcodeInfoLayout BarcodeInfoView::layoutFor(const BarcodeInfoValues &v)
{
    const bool clothing = UserStorage::isClothingShoes();
    const bool name = PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName);
    const bool lsj = PrintStorage::getPrintSetting(PrintContentKey::labelLsj);
    const bool hyj = PrintStorage::getPrintSetting(PrintContentKey::labelHyj);
    const bool code = PrintStorage::getPrintSetting(PrintContentKey::labelCode);
    // Colour and size need the clothing and shoes setting as well as their own switch.
    const bool color = clothing && PrintStorage::getPrintSetting(PrintContentKey::labelColor);
    const bool size = clothing && PrintStorage::getPrintSetting(PrintContentKey::labelSize);

    BarcodeInfoLayout out;
    out.card = cardSize(v.paperSize);
    // The stored label paper decides the wrapping, as on the printed label.
    const TSPL tspl = LabelPrintWorker::getTSPL();
    // A card 240 wide leaves 240 - 2 * 18 = 204 pixels for text.
    const int innerWidth = out.card.width() - 2 * kCardPadX;
    if (name)
        out.name = tspl.getLimitLinesText(v.name, LabelPrintWorker::getNameMaxLinesLabel());
    // With the name off the text is empty, and the paper's full sample line alone decides the
    // size.
    out.nameFont = fittedLabelFont(14, true, out.name, tspl.budget(), innerWidth);
    if (color || size) {
        QString text;
        if (color)
            text = QStringLiteral("颜色:") + GbkText::bounded(v.color);
        if (size)
            text += QStringLiteral("  尺码:") + GbkText::bounded(v.size);
        out.colorSize = tspl.getLimitLinesText(text, 2);
    }
    out.colorSizeFont = fittedLabelFont(13, false, out.colorSize, tspl.budget(), innerWidth);
    if (lsj)
        out.retail = QStringLiteral("零售价：") + GbkText::bounded(v.retailPrice);
    if (hyj)
        out.member = QStringLiteral("会员价：") + GbkText::bounded(v.memberPrice);
    // An empty code leaves the kind at none, which is what paintEvent tests before it draws bars.
    if (code && !v.code.isEmpty()) {
        out.code = GbkText::bounded(v.code);
        // The kind is chosen from the bounded code, the same string that is encoded and written
        // under the bars.
        out.barcode = TSPL::isEAN13(out.code) ? LabelBarcodeKind::ean13 : LabelBarcodeKind::code128;
        out.barcodeHeight = (color || size) ? 55 : 75;
    }
    return out;
}

QImage BarcodeInfoView::barcodeImage(const QString &code, LabelBarcodeKind kind, QSize size)
{
    if (kind == LabelBarcodeKind::none || size.isEmpty())
        return {};
    // The cast rests on the entry name and version asked for here: they must stay those of
    // CodesApi.
    auto *codes = static_cast<CodesApi *>(DevicePlugin::open(QStringLiteral("codes"), kCodesEntryName, kCodesApiVersion));
    CodeModules bars;
    if (!codes || !codes->write(kind == LabelBarcodeKind::ean13 ? CodeSymbology::ean13 : CodeSymbology::code128, code, 0, 1, 0, &bars))
        return {}; // Code 128 takes no Chinese, say
    // bars.width divides below, so it must not be 0.
    if (bars.width <= 0 || bars.height <= 0)
        return {};

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QFont font = labelCardFont(11);
    const int textHeight = QFontMetrics(font).height();
    const int barsHeight = std::max(1, size.height() - textHeight);
    // Whole pixels a module where they fit, centred: bars of uneven widths do not scan.
    const double fitted = double(size.width()) / bars.width;
    // A code 95 modules wide on 150 pixels gives a ratio of 1.57: each module is 1 pixel and the
    // bars start at floor((150 - 95) / 2) = 27. With more than 150 modules the ratio is below 1,
    // so modules take part of a pixel and the bars fill the width from 0.
    const double module = fitted >= 1 ? std::floor(fitted) : fitted;
    const double left = fitted >= 1 ? std::floor((size.width() - module * bars.width) / 2) : 0;
    for (int x = 0; x < bars.width; ++x) {
        // Row 0 holds the whole pattern of a one-dimensional code; the height drawn comes from
        // barsHeight.
        if (!bars.dark(x, 0))
            continue;
        // Dark neighbours become one rectangle, so rounding cannot open a gap inside a bar. Dark
        // modules 4, 5 and 6 give a run of 3, and the scan goes on at 7.
        int run = 1;
        while (x + run < bars.width && bars.dark(x + run, 0))
            ++run;
        p.fillRect(QRectF(left + x * module, 0, run * module, barsHeight), Qt::black);
        x += run - 1;
    }
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, barsHeight, size.width(), textHeight), Qt::AlignCenter, code);
    return image;
}

void BarcodeInfoView::paintEvent(QPaintEvent *)
{
    const BarcodeInfoLayout l = currentLayout();
    const QRect card(QPoint((width() - l.card.width()) / 2, (height() - l.card.height()) / 2), l.card);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(path, IColors::c_white());
    // Lines or bars that reach too far down are cut at the card's rounded edge.
    p.setClipPath(path);

    const QRect inner = card.adjusted(kCardPadX, kCardPadY, -kCardPadX, -kCardPadY);
    int y = inner.top();
    // y is shared by reference and moves on by one line height per line; an empty text takes no
    // room, so what follows moves up.
    const auto lines = [&](const QString &text, const QFont &font) {
        if (text.isEmpty())
            return;
        p.setFont(font);
        p.setPen(IColors::c_text_title());
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            p.drawText(QRect(inner.left(), y, inner.width(), kLabelLine), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += kLabelLine;
        }
    };
    lines(l.name, l.nameFont);
    lines(l.colorSize, l.colorSizeFont);
    lines(l.retail, labelCardFont(13));
    lines(l.member, labelCardFont(13));
    if (l.barcode != LabelBarcodeKind::none) {
        y += kBarcodeGap;
        const QImage bars = barcodeImage(l.code, l.barcode, QSize(kBarcodeWidth, l.barcodeHeight));
        if (!bars.isNull())
            p.drawImage(QPoint(inner.left(), y), bars);
    }
}
