/*
 * Checks the rows that BluetoothFormat makes for a paper receipt. Most tests build a sale with the
 * fixture, set print switches or corporation data in the store, call fetchShowDataWith and then
 * look rows up by label or by position. The switches and the corporation data reach the rows
 * through the store and not as arguments, so they have to be saved before the call. The remaining
 * tests check how text is measured and cut to a width, and how rows and bill figures are read from
 * JSON.
 */
#include "receipt_fixture.h"

#include "api_center/model/company/company.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"

namespace {

class ReceiptRows : public ReceiptStoreTest {
protected:
    // Returns the first row whose cellValue0 is exactly the label, or nullptr. The pointer goes
    // into the caller's list, so it must not outlive that list or be kept when the list is
    // assigned again.
    static const PreViewData *rrFind(const QList<PreViewData> &rows, const QString &label)
    {
        for (const PreViewData &r : rows)
            if (r.cellValue0 == label)
                return &r;
        return nullptr;
    }
    // Does the same search by position, for tests that also look at the neighbouring rows. Gives
    // -1 when no row has the label, so check the result before using it as an index.
    static qsizetype rrIndex(const QList<PreViewData> &rows, const QString &label)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].cellValue0 == label)
                return i;
        return -1;
    }
};

TEST_F(ReceiptRows, WidthsAndPieces)
{
    // A Chinese character takes 24 dots, so four fill 96 dots exactly and stay on one line; the
    // fifth starts a new one.
    EXPECT_EQ(BluetoothFormat::getRowValues(96, QStringLiteral("四个字符")), QStringList{QStringLiteral("四个字符")});
    EXPECT_EQ(BluetoothFormat::getRowValues(96, QStringLiteral("五个字符串")),
              (QStringList{QStringLiteral("五个字符"), QStringLiteral("串")}));
    // "a" is 12 dots and "中" 24, so either pair comes to 36 dots, over the 30 allowed, and each
    // character gets its own line.
    EXPECT_EQ(BluetoothFormat::getRowValues(30, QStringLiteral("a中b")), (QStringList{QStringLiteral("a"), QStringLiteral("中"), QStringLiteral("b")}));
    // Empty text gives no line at all, not one empty line.
    EXPECT_TRUE(BluetoothFormat::getRowValues(96, QString()).isEmpty());
    // Latin letters with accents are two UTF-8 bytes: 12 dots; full-width signs are 24.
    EXPECT_EQ(BluetoothFormat::textWidth(QStringLiteral("é￥a")), 48);
}

TEST_F(ReceiptRows, PayWayNames)
{
    // The label depends on how much was paid from the prepaid balance, then on the account name.
    // 50 of 50 is a stored-value payment and 20 of 50 a combined one. With nothing prepaid, two
    // names joined by a comma are also combined, the online account reads as a scan payment, and
    // another name goes into the label itself. With a total of 0, the prepaid 50 doesn't count and
    // the account name decides.
    const struct {
        double prepaid, total;
        const char *acct;
        QString label;
    } cases[] = {
        {50, 50, "现金", QStringLiteral("会员储值支付：")},
        {20, 50, "", QStringLiteral("组合支付：")},
        {0, 50, "现金,微信", QStringLiteral("组合支付：")},
        {0, 50, "在线账户", QStringLiteral("扫码支付：")},
        {0, 50, "现金", QStringLiteral("现金支付：")},
        {50, 0, "支付宝", QStringLiteral("支付宝支付：")},
    };
    for (const auto &c : cases) {
        Sale sale = receiptSale({receiptLine(QStringLiteral("可乐"), 1, 50, 50)});
        sale.base.prepaid_amt = c.prepaid;
        sale.base.total_amt = c.total;
        sale.base.acct_name = QString::fromUtf8(c.acct);
        const QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(sale, CompanyDetail{});
        const PreViewData *pay = rrFind(rows, c.label);
        // Has to be fatal, because the pointer is dereferenced right below.
        ASSERT_NE(pay, nullptr) << c.label.toStdString();
        EXPECT_TRUE(pay->cellBold);
        // The amount isn't total_amt: the last case sets that to 0 and the row still shows 50.00,
        // the total_pay_amt that receiptSale summed from the line.
        EXPECT_EQ(pay->cellValue1, QStringLiteral("50.00"));
    }
}

TEST_F(ReceiptRows, AmountRowsOnlyWhenTheyCount)
{
    Sale sale = receiptSale({receiptLine(QStringLiteral("可乐"), 1, 100, 100)});
    sale.base.bill_amt = 100;
    sale.base.activity_amt = 10;
    // disc_amt is what remains to be paid after the discount, not the discount. The row shows 100
    // - 10 - 5 = 85.00, so the activity's 10 isn't counted a second time.
    sale.base.disc_amt = 5;
    sale.base.small_change_amt = -0.3;
    sale.base.express_amt = 1234.5;
    QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(sale, CompanyDetail{});
    ASSERT_NE(rrFind(rows, QStringLiteral("满减：")), nullptr);
    EXPECT_EQ(rrFind(rows, QStringLiteral("满减："))->cellValue1, QStringLiteral("10.00"));
    ASSERT_NE(rrFind(rows, QStringLiteral("整单优惠：")), nullptr);
    EXPECT_EQ(rrFind(rows, QStringLiteral("整单优惠："))->cellValue1, QStringLiteral("85.00"));
    // The rounding row keeps its sign, so a negative change is printed with a minus.
    EXPECT_EQ(rrFind(rows, QStringLiteral("抹零："))->cellValue1, QStringLiteral("-0.30"));
    EXPECT_EQ(rrFind(rows, QStringLiteral("其他费用："))->cellValue1, QStringLiteral("1234.50")); // no grouping

    // The bill and the discounted amount both have to be 0 here: the whole-bill discount is their
    // difference, and a bill of 100 would bring its row back.
    sale.base.activity_amt = 0;
    sale.base.disc_amt = 0;
    sale.base.bill_amt = 0;
    // A residue this small would print as 0.00, so it has to count as zero. A plain comparison
    // with 0 would let the row through.
    sale.base.small_change_amt = 0.00000001;
    sale.base.express_amt = 0;
    rows = BluetoothFormat::fetchShowDataWith(sale, CompanyDetail{});
    for (const char *label : {"满减：", "整单优惠：", "其他费用：", "抹零："})
        EXPECT_EQ(rrFind(rows, QString::fromUtf8(label)), nullptr) << label;
}

TEST_F(ReceiptRows, OrderKindsAndDefaultsOfAPlainReceipt)
{
    // With an empty name the first row falls back to the text expected at rows[0].
    UserStorage::saveFullCorpInfo(Json{{"name", ""}});
    const QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(receiptSale({receiptLine(QStringLiteral("可乐"), 2, 1, 2)}),
                                                                       CompanyDetail{});
    // The whole sequence is compared, so an added, dropped or moved row fails here. Position 5
    // holds the column titles, 6 the single product, 8 the sum, 10 the payment and 13 the closing
    // text; lines or spaces separate the blocks. Other tests use these positions too, so a change
    // in the order touches them as well.
    const QList<PrintCellStyle> kinds = {PrintCellStyle::singleRow, PrintCellStyle::lineOrSpace, PrintCellStyle::singleRow,
                                         PrintCellStyle::singleRow, PrintCellStyle::lineOrSpace, PrintCellStyle::auto_,
                                         PrintCellStyle::auto_,     PrintCellStyle::lineOrSpace, PrintCellStyle::sumAuto,
                                         PrintCellStyle::lineOrSpace, PrintCellStyle::between,   PrintCellStyle::lineOrSpace,
                                         PrintCellStyle::lineOrSpace, PrintCellStyle::singleRow, PrintCellStyle::lineOrSpace,
                                         PrintCellStyle::lineOrSpace};
    QList<PrintCellStyle> got;
    for (const PreViewData &r : rows)
        got << r.cellStyle;
    EXPECT_EQ(got, kinds);
    EXPECT_EQ(rows[0].cellValue0, QStringLiteral("店铺名称"));
    EXPECT_EQ(rows[0].cellAlignment, Qt::AlignCenter);
    EXPECT_EQ(rows[0].cellFontSize, IFontSize::s20);
    EXPECT_EQ(rows[2].cellValue0, QStringLiteral("销售单号:XS20261215001"));
    EXPECT_EQ(rows[3].cellValue0, QStringLiteral("单据日期:2026-12-15 10:00:00"));
    EXPECT_EQ(rows[4].cellValue0, BluetoothFormat::kDashedText);
    EXPECT_EQ(rows[6].cellRemark, QStringLiteral("show58"));
    // Index 1 is the quantity column. With the unit switched on it would read "2瓶", as the
    // quantities test shows.
    EXPECT_EQ(rows[6].previewProductData.value(1).value, QStringLiteral("2")); // unit switch off
    EXPECT_EQ(rows[8].cellRemark, QStringLiteral("sum_sale"));
    EXPECT_EQ(rows[13].cellValue0, QStringLiteral("谢谢惠顾, 欢迎下次光临!"));
}

TEST_F(ReceiptRows, CustomerRowsFollowTheSwitches)
{
    CompanyDetail detail;
    // Figures with a fraction show the two formats: the balance is printed with two decimals as
    // 88.50, while the points are cut to 12 and not rounded up to 13.
    detail.prepaid_amt = 88.5;
    detail.cur_bonus = 12.9;
    Sale sale = receiptSale({receiptLine(QStringLiteral("可乐"), 1, 1, 1)});
    sale.base.company_name = QStringLiteral("张三");
    sale.base.company_phone = QStringLiteral("13800000000");

    // At first only the customer switch is on, so the name and phone rows appear without balance
    // or points.
    PrintStorage::savePrintSetting(PrintContentKey::hy, true);
    QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(sale, detail);
    const qsizetype phone = rrIndex(rows, QStringLiteral("手机号："));
    // Rules out -1 for a missing row and also 0, since the row before this one is read below.
    ASSERT_GT(phone, 0);
    EXPECT_EQ(rows[phone].cellValue1, QStringLiteral("13800000000"));
    EXPECT_EQ(rows[phone - 1].cellValue1, QStringLiteral("张三"));
    EXPECT_EQ(rows[phone + 1].cellValue0, QStringLiteral(" ")); // no dashed line without the figures

    // The same sale is used again, so the new rows come only from these switches and the
    // corporation data saved below.
    PrintStorage::savePrintSetting(PrintContentKey::czye, true);
    PrintStorage::savePrintSetting(PrintContentKey::syjf, true);
    PrintStorage::savePrintSetting(PrintContentKey::dpdz, true);
    PrintStorage::savePrintSetting(PrintContentKey::dpdh, true);
    // The receipt joins province, city, region and detail address in this order with nothing
    // between them.
    UserStorage::saveFullCorpInfo(Json{{"name", "店"}, {"province", "浙江省"}, {"city", "杭州市"}, {"region", "西湖区"},
                                       {"detail_address", "文三路1号"}, {"phone", "0571-1"}});
    rows = BluetoothFormat::fetchShowDataWith(sale, detail);
    EXPECT_EQ(rrFind(rows, QStringLiteral("储值余额："))->cellValue1, QStringLiteral("88.50"));
    // The order is checked from here on: points, dashed line, shop address, shop phone. Finding
    // the labels alone wouldn't show a line that ended up in the wrong place.
    const qsizetype points = rrIndex(rows, QStringLiteral("剩余积分："));
    EXPECT_EQ(rows[points].cellValue1, QStringLiteral("12"));
    EXPECT_EQ(rows[points + 1].cellValue0, BluetoothFormat::kDashedText);
    EXPECT_EQ(rows[points + 2].cellValue0, QStringLiteral("店铺地址：浙江省杭州市西湖区文三路1号"));
    EXPECT_EQ(rows[points + 3].cellValue0, QStringLiteral("店铺电话：0571-1"));

    sale.base.company_is_sys = 1; // walk-in customer: the figures stay empty, the line stays
    rows = BluetoothFormat::fetchShowDataWith(sale, detail);
    EXPECT_EQ(rrFind(rows, QStringLiteral("储值余额："))->cellValue1, QString());
    EXPECT_EQ(rrFind(rows, QStringLiteral("剩余积分："))->cellValue1, QString());
    EXPECT_EQ(rows[rrIndex(rows, QStringLiteral("剩余积分：")) + 1].cellValue0, BluetoothFormat::kDashedText);
}

TEST_F(ReceiptRows, QuantitiesUnitsAndExactTotals)
{
    // This switch puts the unit name straight after the number, so 0.1 becomes "0.1斤".
    PrintStorage::savePrintSetting(PrintContentKey::unit, true);
    Sale sale = receiptSale({receiptLine(QStringLiteral("苹果"), 0.1, 3, 0.3, QStringLiteral("斤")),
                             receiptLine(QStringLiteral("香蕉"), 0.2, 3, 0.6, QStringLiteral("斤")),
                             receiptLine(QStringLiteral("可乐"), 2, 2.5, 5)});
    // Only the unit price follows this setting: 3 becomes "3.000", while the sum of the amounts,
    // 0.3 + 0.6 + 5, stays at two decimals as "5.90".
    sale.base.price_float_num = 3;
    const QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(sale, CompanyDetail{});
    EXPECT_EQ(rows[6].previewProductData[1].value, QStringLiteral("0.1斤"));
    EXPECT_EQ(rows[6].previewProductData[2].value, QStringLiteral("3.000"));
    // The titles are at 5 and each product takes one row in this layout, so the third product is
    // at 8.
    EXPECT_EQ(rows[8].previewProductData[1].value, QStringLiteral("2瓶"));
    const PreViewData *sum = rrFind(rows, QStringLiteral("合计"));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->cellValue1, QStringLiteral("2.3")); // summed as decimals, not 2.3000000000000003
    EXPECT_EQ(sum->cellValue3, QStringLiteral("5.90"));
}

TEST_F(ReceiptRows, ClothingLayoutShowsColourAndSize)
{
    // The industry selects the clothing layout, which has colour and size columns and gives each
    // product two rows: its name, then its figures. The first product is at 6 and 7, the second at
    // 8 and 9.
    UserStorage::saveFullCorpInfo(Json{{"name", "衣店"}, {"industry", "服装鞋帽"}});
    SaleItem plain = receiptLine(QStringLiteral("T恤"), 1, 99, 99);
    // Copied from the plain line, so the two products differ only in their specs.
    SaleItem dressed = plain;
    // A colour with no details prints as "-", the same as a product without specs. Of the two
    // sizes, XL and L, only the first is shown.
    dressed.spec_list = {SpecItem::fromJson(Json{{"name", "颜色"}, {"spec_details", Json::array()}}),
                         SpecItem::fromJson(Json{{"name", "尺码"}, {"spec_details", {{{"name", "XL"}}, {{"name", "L"}}}}})};
    const QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(receiptSale({plain, dressed}), CompanyDetail{});
    QStringList titles;
    for (const auto &c : rows[5].previewProductData)
        titles << c.value;
    EXPECT_EQ(titles, (QStringList{"颜色", "尺码", "数量", "单价", "金额"}));
    EXPECT_EQ(rows[6].cellValue0, QStringLiteral("T恤"));
    EXPECT_EQ(rows[6].cellFontSize, IFontSize::s12);
    EXPECT_EQ(rows[7].previewProductData[0].value, QStringLiteral("-"));
    EXPECT_EQ(rows[7].previewProductData[1].value, QStringLiteral("-"));
    EXPECT_EQ(rows[9].previewProductData[0].value, QStringLiteral("-"));
    EXPECT_EQ(rows[9].previewProductData[1].value, QStringLiteral("XL"));
    const PreViewData *sum = rrFind(rows, QStringLiteral("合计"));
    ASSERT_NE(sum, nullptr);
    // The colour and size columns push the figures one cell to the right of the plain layout: the
    // quantity moves from cellValue1 to cellValue2 and the amount from cellValue3 to cellValue4.
    // The amount is 2 x 99 = 198.00.
    EXPECT_EQ(sum->cellValue1, QString());
    EXPECT_EQ(sum->cellValue2, QStringLiteral("2"));
    EXPECT_EQ(sum->cellValue4, QStringLiteral("198.00"));
}

// A row is made from its map: missing keys give the defaults, the kinds travel as their values,
// and a "cellBold" that is there but no boolean counts as true.
TEST_F(ReceiptRows, RowsAndBillFiguresFromTheirMaps)
{
    const PreViewData plain = PreViewData::fromJson(Json::object());
    EXPECT_EQ(plain.cellStyle, PrintCellStyle::none);
    EXPECT_EQ(plain.cellAlignment, Qt::AlignLeft);
    EXPECT_EQ(plain.cellFontSize, IFontSize::mainSubSmall);
    EXPECT_FALSE(plain.cellBold);
    EXPECT_TRUE(plain.cellValue0.isEmpty() && plain.cellRemark.isEmpty() && plain.previewProductData.isEmpty());

    // A null value reads as false, like a missing key. The number 0 and the text "false" are
    // neither null nor boolean, so both read as true.
    const struct {
        Json bold;
        bool reads;
    } bolds[] = {{Json(), false}, {Json(false), false}, {Json(true), true}, {Json(0), true}, {Json("false"), true}};
    for (const auto &b : bolds)
        EXPECT_EQ(PreViewData::fromJson(Json{{"cellBold", b.bold}}).cellBold, b.reads) << b.bold.dump();

    // The enum values are written as plain integers and must come back as the same kinds. The
    // nested product cell is written with toJson, so its own round trip is checked by the
    // comparison at the end.
    const PreViewData row = PreViewData::fromJson(
        Json{{"cellValue0", "店铺"}, {"cellStyle", int(PrintCellStyle::sumAuto)}, {"cellAlignment", int(Qt::AlignCenter)},
             {"cellFontSize", int(IFontSize::s20)}, {"cellRemark", "sum_sale"},
             {"previewProductData", Json::array({PreviewProductData{QStringLiteral("可乐"), QStringLiteral("name"), {QStringLiteral("可乐")}}.toJson()})}});
    EXPECT_EQ(row.cellValue0, QStringLiteral("店铺"));
    EXPECT_EQ(row.cellStyle, PrintCellStyle::sumAuto);
    EXPECT_EQ(row.cellAlignment, Qt::AlignCenter);
    EXPECT_EQ(row.cellFontSize, IFontSize::s20);
    EXPECT_EQ(row.cellRemark, QStringLiteral("sum_sale"));
    ASSERT_EQ(row.previewProductData.size(), 1);
    EXPECT_EQ(row.previewProductData.at(0), (PreviewProductData{QStringLiteral("可乐"), QStringLiteral("name"), {QStringLiteral("可乐")}}));

    // Without any keys the texts are empty and the amounts 0, also in the nested sum, which has no
    // object to read from here.
    const PrintBillInfo empty = PrintBillInfo::fromJson(Json::object());
    EXPECT_TRUE(empty.code.isEmpty() && empty.acct_name.isEmpty() && empty.sum.sumQty.isEmpty());
    EXPECT_EQ(empty.total_pay_amt, 0.0);
    EXPECT_EQ(empty.sum.sumAmt, 0.0);
    // An amount may come as text or as a whole number: "12.5" reads as 12.5 and 7 as 7.0. The
    // summed quantity stays text.
    const PrintBillInfo info = PrintBillInfo::fromJson(
        Json{{"code", "XS1"}, {"total_pay_amt", "12.5"}, {"company_is_sys", 1}, {"sum", {{"sumQty", "3"}, {"sumAmt", 7}}}});
    EXPECT_EQ(info.code, QStringLiteral("XS1"));
    EXPECT_EQ(info.total_pay_amt, 12.5);
    EXPECT_EQ(info.company_is_sys, 1);
    EXPECT_EQ(info.sum.sumQty, QStringLiteral("3"));
    EXPECT_EQ(info.sum.sumAmt, 7.0);
}

// The bottom text and the shop address keep their line breaks as the rows' texts.
TEST_F(ReceiptRows, TextsKeepTheirLineBreaks)
{
    // This setting holds text, unlike the on/off switches saved in the other tests.
    PrintStorage::savePrintSetting(PrintContentKey::yj, QStringLiteral("谢谢惠顾\n欢迎光临"));
    PrintStorage::savePrintSetting(PrintContentKey::dpdz, true);
    // Province, city and region are left out, so the address row is the label followed by the
    // detail address alone.
    UserStorage::saveFullCorpInfo(Json{{"corp_id", 22}, {"name", "收银台"}, {"industry", "便利店"}, {"detail_address", "一楼\n东门"}});
    const QList<PreViewData> rows = BluetoothFormat::fetchShowDataWith(receiptSale({receiptLine(QStringLiteral("可乐"), 1, 2, 2)}), CompanyDetail{});
    // The search compares the whole text, so a match shows that the break neither split the row in
    // two nor turned into something else.
    EXPECT_GE(rrIndex(rows, QStringLiteral("谢谢惠顾\n欢迎光临")), 0);
    EXPECT_GE(rrIndex(rows, QStringLiteral("店铺地址：一楼\n东门")), 0);
}

} // namespace
