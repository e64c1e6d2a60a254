// One receipt row drawn on screen: where the amount goes, how the totals line up with the columns,
// and the rows that draw their text another way than their marks say.
#include "receipt_fixture.h"

#include "api_center/model/company/company.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"
#include "ui/pages/func_module/print/common/view/print_preview_cell.h"

#include <QLabel>
#include <QLayout>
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
        cell->resize(kPcWidth, cell->sizeHint().height());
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
