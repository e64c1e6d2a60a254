// One receipt row drawn on screen: where the amount goes, how the totals line up with the columns,
// and the rows that draw their text another way than their marks say.
#include "receipt_fixture.h"

#include "api_center/model/company/company.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"
#include "ui/pages/func_module/print/common/view/print_preview_cell.h"
#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int kPcWidth = 300;

PreviewProductData pcCell(const QString &value, const char *type, int pieces = 1)
{
    QStringList rows;
    for (int i = 0; i < pieces; ++i)
        rows << value;
    return {value, QString::fromLatin1(type), rows};
}

PreViewData pcColumns(const QList<PreviewProductData> &cells)
{
    PreViewData row;
    row.cellStyle = PrintCellStyle::auto_;
    row.previewProductData = cells;
    return row;
}

class PreviewCellTest : public ReceiptStoreTest {
protected:
    std::unique_ptr<PrintPreviewCell> laidOut(const PreViewData &row)
    {
        auto cell = std::make_unique<PrintPreviewCell>(row);
        cell->setFixedWidth(kPcWidth);
        // As the receipt lays its rows out: each as high as its wrapped texts at that width.
        cell->resize(kPcWidth, cell->hasHeightForWidth() ? cell->heightForWidth(kPcWidth) : cell->sizeHint().height());
        cell->layout()->activate();
        return cell;
    }
    static QLabel *labelOf(const PrintPreviewCell &cell, const QString &text)
    {
        for (QLabel *l : cell.findChildren<QLabel *>())
            if (l->text() == text)
                return l;
        ADD_FAILURE() << "no label " << text.toStdString();
        return nullptr;
    }
};

} // namespace

// The amount goes under the item, right-aligned across the row, whenever the price or the amount
// needs more than one printed line; the price then takes two shares, left-aligned.
TEST_F(PreviewCellTest, AmountMovesBelowWhenPriceOrAmountWraps)
{
    const struct {
        const char *name;
        int prcPieces, amtPieces;
        bool below;
    } cases[] = {{"both one line", 1, 1, false}, {"amount two lines", 1, 2, true}, {"price two lines", 2, 1, true}};
    constexpr int kGap = 8;
    // Every cell of the list but the last keeps its gap of 8, so the columns stand where they stand
    // in a one-line row whether or not the amount went below.
    std::optional<int> qtyRight;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = laidOut(pcColumns({pcCell(QStringLiteral("可乐"), "name"), pcCell(QStringLiteral("4瓶"), "qty"),
                                             pcCell(QStringLiteral("2.50"), "prc", c.prcPieces),
                                             pcCell(QStringLiteral("10.00"), "amt", c.amtPieces)}));
        QLabel *qty = labelOf(*cell, QStringLiteral("4瓶"));
        QLabel *prc = labelOf(*cell, QStringLiteral("2.50"));
        QLabel *amt = labelOf(*cell, QStringLiteral("10.00"));
        ASSERT_TRUE(qty && prc && amt);
        EXPECT_EQ(cell->amountBelow() != nullptr, c.below);
        if (c.below) {
            EXPECT_EQ(cell->amountBelow(), amt);
            EXPECT_GE(amt->geometry().top(), prc->geometry().bottom());
            EXPECT_EQ(amt->height(), 20);
            EXPECT_EQ(amt->width(), kPcWidth);
            EXPECT_TRUE(amt->alignment() & Qt::AlignRight);
            EXPECT_TRUE(prc->alignment() & Qt::AlignLeft);
            EXPECT_NEAR(prc->width(), 2 * qty->width(), 2);
            EXPECT_NEAR(prc->geometry().right(), kPcWidth - 1 - kGap, 1) << "the price keeps its gap";
        } else {
            EXPECT_EQ(amt->geometry().top(), prc->geometry().top());
            EXPECT_TRUE(prc->alignment() & Qt::AlignRight);
            EXPECT_NEAR(prc->width(), qty->width(), 1);
            EXPECT_NEAR(amt->geometry().right(), kPcWidth - 1, 1) << "the last cell has no gap after it";
        }
        if (!qtyRight)
            qtyRight = qty->geometry().right();
        EXPECT_NEAR(qty->geometry().right(), *qtyRight, 1);
    }
    // The title row never moves a cell: its cells are names and titles.
    const auto titles = laidOut(pcColumns({pcCell(QStringLiteral("商品"), "name", 0), pcCell(QStringLiteral("数量"), "title", 0),
                                           pcCell(QStringLiteral("单价"), "title", 0), pcCell(QStringLiteral("金额"), "title", 0)}));
    EXPECT_EQ(titles->amountBelow(), nullptr);
}

// A row of kind none leaves its two gaps; the dashed and blank rows sit left whatever their
// alignment; the totals row is drawn in normal weight, its amount ending where the amount column ends.
TEST_F(PreviewCellTest, EmptyDashedAndTotalsRows)
{
    PreViewData none;
    none.cellStyle = PrintCellStyle::none;
    EXPECT_EQ(laidOut(none)->sizeHint().height(), 2);

    const QList<PreViewData> rows =
        BluetoothFormat::fetchShowDataWith(receiptSale({receiptLine(QStringLiteral("可乐"), 4, 2.5, 10)}), CompanyDetail{});
    const auto dashedRow = std::find_if(rows.begin(), rows.end(), [](const PreViewData &r) { return r.cellStyle == PrintCellStyle::lineOrSpace; });
    ASSERT_NE(dashedRow, rows.end());
    ASSERT_TRUE(dashedRow->cellAlignment & Qt::AlignHCenter);
    const auto dashed = laidOut(*dashedRow);
    QLabel *dashes = labelOf(*dashed, dashedRow->cellValue0);
    ASSERT_NE(dashes, nullptr);
    EXPECT_TRUE(dashes->alignment() & Qt::AlignLeft);
    EXPECT_EQ(dashes->height(), 20);

    for (const bool clothing : {false, true}) {
        SCOPED_TRACE(clothing ? "clothing" : "default");
        UserStorage::saveFullCorpInfo(Json{{"corp_id", 22}, {"name", "收银台"}, {"industry", clothing ? "服装鞋帽" : "便利店"}});
        const QList<PreViewData> receipt =
            BluetoothFormat::fetchShowDataWith(receiptSale({receiptLine(QStringLiteral("可乐"), 4, 2.5, 10)}), CompanyDetail{});
        const auto sumRow = std::find_if(receipt.begin(), receipt.end(), [](const PreViewData &r) { return r.cellStyle == PrintCellStyle::sumAuto; });
        const auto titleRow = std::find_if(receipt.begin(), receipt.end(), [](const PreViewData &r) { return r.cellStyle == PrintCellStyle::auto_; });
        ASSERT_TRUE(sumRow != receipt.end() && titleRow != receipt.end());
        EXPECT_TRUE(sumRow->cellBold);
        const auto totals = laidOut(*sumRow);
        const auto columns = laidOut(*titleRow);
        QLabel *sumQty = labelOf(*totals, QStringLiteral("4"));
        QLabel *sumAmt = labelOf(*totals, QStringLiteral("10.00"));
        QLabel *qtyTitle = labelOf(*columns, QStringLiteral("数量"));
        QLabel *amtTitle = labelOf(*columns, QStringLiteral("金额"));
        ASSERT_TRUE(sumQty && sumAmt && qtyTitle && amtTitle);
        EXPECT_EQ(sumAmt->font().weight(), QFont::Normal);
        EXPECT_EQ(labelOf(*totals, QStringLiteral("合计"))->font().weight(), QFont::Normal);
        EXPECT_NEAR(sumAmt->geometry().right(), amtTitle->geometry().right(), 1);
        EXPECT_NEAR(sumQty->geometry().right(), qtyTitle->geometry().right(), 1);
    }
}

namespace {

// Dark pixels of a picture (the preview's text is near black on white).
int previewInk(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}

// Rows of a picture that hold ink, as [first, last] runs: the drawn lines of a text.
QList<QPair<int, int>> previewInkLines(const QImage &img)
{
    QList<QPair<int, int>> lines;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < img.width() && !ink; ++x)
            ink = qGray(img.pixel(x, y)) < 160;
        if (!ink)
            continue;
        if (!lines.isEmpty() && lines.last().second == y - 1)
            lines.last().second = y;
        else
            lines.append({y, y});
    }
    return lines;
}

// What a control draws over white.
QImage previewOnWhite(QWidget &w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// The same text on one line of the same font with room to spare: all its ink.
int previewWholeInk(const QLabel &label)
{
    QImage img(label.fontMetrics().horizontalAdvance(label.text()) + 20, label.fontMetrics().height() + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(label.font());
    p.setPen(label.palette().color(QPalette::WindowText));
    p.drawText(img.rect(), Qt::AlignLeft | Qt::AlignTop, label.text());
    p.end();
    return previewInk(img);
}

} // namespace

// A value with no place to break (letters and digits run together, a model number) wraps anywhere
// inside its share: every character is drawn, over as many lines as it needs, and the row grows.
TEST_F(PreviewCellTest, UnbreakableValueWrapsInsideItsShare)
{
    const QString model = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const auto cell = laidOut(pcColumns({pcCell(model, "name"), pcCell(QStringLiteral("4瓶"), "qty"),
                                         pcCell(QStringLiteral("2.50"), "prc"), pcCell(QStringLiteral("10.00"), "amt")}));
    QLabel *name = labelOf(*cell, model);
    QLabel *qty = labelOf(*cell, QStringLiteral("4瓶"));
    ASSERT_TRUE(name && qty);
    EXPECT_EQ(name->text(), model);
    const int share = name->width();
    ASSERT_LT(share, name->fontMetrics().horizontalAdvance(model) / 3) << "the share must be narrow for this row";
    EXPECT_NEAR(share, qty->width(), 1);
    const QImage shot = cell->grab().toImage();
    const QImage inName = shot.copy(name->geometry());
    const auto lines = previewInkLines(inName);
    const int needed = (name->fontMetrics().horizontalAdvance(model) + share - 1) / share;
    EXPECT_GE(lines.size(), needed);
    EXPECT_GE(name->height(), needed * name->fontMetrics().height());
    EXPECT_GE(cell->height(), name->geometry().bottom()) << "the row holds every line";
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    EXPECT_TRUE(testkit::savePicture(shot, pictures + QStringLiteral("/receipt_preview_model_number.png")));
    // Every character is drawn: as much ink as the value on one unbounded line.
    const int whole = previewWholeInk(*name);
    EXPECT_NEAR(previewInk(inName), whole, whole / 10);
    // Nothing runs into the gap after the share.
    EXPECT_EQ(previewInk(shot.copy(QRect(name->geometry().right() + 1, 0, 8, cell->height()))), 0);

    // Such a price, needing two printed lines, still sends the amount below and takes two shares.
    const QString code = QStringLiteral("0123456789012345678901234567");
    const auto priced = laidOut(pcColumns({pcCell(QStringLiteral("可乐"), "name"), pcCell(QStringLiteral("4瓶"), "qty"),
                                           pcCell(code, "prc", 2), pcCell(QStringLiteral("10.00"), "amt")}));
    QLabel *prc = labelOf(*priced, code);
    QLabel *amt = labelOf(*priced, QStringLiteral("10.00"));
    QLabel *qty2 = labelOf(*priced, QStringLiteral("4瓶"));
    ASSERT_TRUE(prc && amt && qty2);
    EXPECT_EQ(priced->amountBelow(), amt);
    EXPECT_NEAR(prc->width(), 2 * qty2->width(), 2);
    EXPECT_GE(previewInkLines(priced->grab().toImage().copy(prc->geometry())).size(), 2);
    EXPECT_GE(amt->geometry().top(), prc->geometry().bottom());
    EXPECT_EQ(amt->height(), 20);
    const QImage priceShot = priced->grab().toImage();
    const int wholePrice = previewWholeInk(*prc);
    EXPECT_NEAR(previewInk(priceShot.copy(prc->geometry())), wholePrice, wholePrice / 10);
}

// Values that break at their words wrap as the label always wrapped them: the same lines, the
// same pixels.
TEST_F(PreviewCellTest, BreakableValuesWrapAsBefore)
{
    for (const QString &value :
         {QStringLiteral("农夫山泉天然饮用水特大装"), QStringLiteral("可口可乐 Coca Cola 500ml"), QStringLiteral("短名")}) {
        SCOPED_TRACE(value.toStdString());
        const auto cell = laidOut(pcColumns({pcCell(value, "name"), pcCell(QStringLiteral("4瓶"), "qty"),
                                             pcCell(QStringLiteral("2.50"), "prc"), pcCell(QStringLiteral("10.00"), "amt")}));
        QLabel *name = labelOf(*cell, value);
        ASSERT_NE(name, nullptr);
        QLabel plain(value);
        plain.setFont(name->font());
        plain.setPalette(name->palette());
        plain.setAlignment(name->alignment());
        plain.setWordWrap(true);
        plain.setTextFormat(Qt::PlainText);
        EXPECT_EQ(name->heightForWidth(name->width()), plain.heightForWidth(name->width()));
        plain.resize(name->size());
        const QImage drawn = previewOnWhite(*name);
        EXPECT_GT(previewInk(drawn), 0);
        EXPECT_EQ(drawn, previewOnWhite(plain));
    }
}
