/*
 * Checks the label settings of the print module from the tap to the printed look. One group of
 * tests taps content rows or changes the paper and follows the change through the configuration
 * request, the cloud's answer, the store and back to the rows, including refusals by rights, cloud
 * and disk. The other lays out and draws the label card itself, comparing its name wrapping with
 * the TSPL code and reading its bars back with ZXing. The card takes its switches, and the paper
 * it wraps by, from PrintStorage, so tests write there before asking for a layout.
 */
#include "../print_fixture.h"
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "common/style/i_colors.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_tap_area.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/print/setting/mobile_print_setting_pages.h"
#include "ui/pages/func_module/print/common/view/barcode_info_view.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/func_module/print/setting/hd_label_setting_page.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/common/tspl.h"
#include "ui/pages/func_module/print/common/label_print_worker.h"
#include "common/utils/gbk_text.h"
#include "rebuilds.h"
#include "unwritable_folder.h"

namespace {

using printtest::PrintFixture;

// Adds the desktop label page to the fixture, with helpers that name rows by their Chinese title
// rather than by position.
class LabelSettingTest : public PrintFixture {
protected:
    // Owned by the window as its child. A test that opens a second page deletes the first itself,
    // which also takes it out of the window's children, so it isn't deleted twice.
    HDLabelSettingPage *page = nullptr;

    // The opener lives outside the fixture and may hold a lambda that refers to a test's local
    // variables, so it is emptied before anything else is torn down.
    void TearDown() override
    {
        LabelSettingLogic::printerBindOpener() = {};
        PrintFixture::TearDown();
    }

    // Sign-in, stored settings and cloud handlers that should shape the first view must be in
    // place before this call. The returned logic belongs to the page's side; don't delete it.
    LabelSettingLogic *open()
    {
        page = new HDLabelSettingPage(window.get());
        page->resize(1000, 600);
        page->show();
        settle();
        return page->logic();
    }
    // Writes title and state as one string, so a single list comparison covers order, presence and
    // switches: 会员价 switched off reads "会员价-". It reads the logic's items, not the drawn boxes.
    QStringList rowTitles() const
    {
        QStringList out;
        for (const PrintContentItem &r : page->logic()->contentItems.value())
            out << r.title + (r.enabled ? "+" : "-");
        return out;
    }
    // Items and cells are matched by index, so this relies on the page keeping its cells in the
    // order of contentItems. An unknown title gives nullptr, and so does an item whose cell isn't
    // there.
    ICheckCell *cellTitled(const QString &title) const
    {
        const QList<PrintContentItem> items = page->logic()->contentItems.value();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).title == title)
                return page->contentCells().value(i);
        return nullptr;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on, and usually fails
    // at its next wait.
    void tap(const QString &title)
    {
        ICheckCell *cell = cellTitled(title);
        ASSERT_NE(cell, nullptr) << title.toStdString();
        // The row takes taps on its box and its title only.
        QWidget *box = cell->checkBox();
        ASSERT_NE(box, nullptr) << title.toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }
};

} // namespace

// The trade is set before the page opens because it decides the rows: a clothing shop has two
// more, colour and size, and a sample price of its own on the card.
TEST_F(LabelSettingTest, FirstOpeningShowsTheDefaults)
{
    for (bool clothing : {false, true}) {
        signIn(true, {}, clothing);
        DI::reset();
        LabelSettingLogic *logic = open();
        EXPECT_EQ(logic->selectedPaper.value().text, QStringLiteral("40*30mm"));
        QStringList expected{"商品名称+", "零售价+", "会员价-", "条形码+"};
        if (clothing)
            expected << "颜色+" << "尺码+";
        EXPECT_EQ(rowTitles(), expected) << clothing;
        EXPECT_EQ(page->contentCells().size(), expected.size());
        EXPECT_EQ(page->card()->values().retailPrice, clothing ? QStringLiteral("90.00元/件") : QStringLiteral("5.00元/包"));
        delete page;
    }
}

// Phone: every content row answers a tap across its whole width (on the box, on the title, at its
// empty right end) and each row is followed by a thin line.
TEST_F(LabelSettingTest, PhoneContentRowsTakeTapsAcrossTheirWidth)
{
    auto *setting = new MobileLabelSettingPage(window.get());
    // The logic is taken from the settings page while the taps land on the content page. The
    // checks below therefore hold only as long as both pages work on the same logic.
    LabelSettingLogic *logic = setting->logic();
    auto *content = new MobileLabelContentPage(window.get());
    content->setGeometry(0, 0, 390, 760);
    content->show();
    content->raise();
    settle();
    // Looks the rows up afresh on each call, so that no pointer is kept across a change that may
    // replace them.
    auto rows = [content] { return content->findChildren<ITapArea *>(QStringLiteral("printContentRow")); };
    ASSERT_EQ(rows().size(), 4);
    const QList<ILineSolid *> lines = content->findChildren<ILineSolid *>();
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows().at(i)->width(), content->width());
        // QRect::bottom() is the last pixel inside the row, so the line starts one further: a row
        // at y 0 with height 50 has bottom 49, and its line stands at 50.
        EXPECT_EQ(lines.at(i)->y(), rows().at(i)->geometry().bottom() + 1);
        EXPECT_EQ(lines.at(i)->lineColor(), IColors::c_line());
    }
    enum class At { box, title, rightEnd };
    // The steps build on each other: row 2 starts off, goes on by its right end and off again by
    // its box, then row 1, on by default, goes off by its title.
    const struct {
        int row;
        At at;
        QString after;
    } taps[] = {{2, At::rightEnd, "会员价+"}, {2, At::box, "会员价-"}, {1, At::title, "零售价-"}};
    size_t sent = 0;
    for (const auto &t : taps) {
        SCOPED_TRACE(t.after.toStdString());
        ITapArea *row = rows().value(t.row);
        ASSERT_NE(row, nullptr);
        auto *cell = row->findChild<ICheckCell *>();
        // Four pixels in from the right edge, well away from box and title. It stays the tap point
        // for rightEnd; the other two cases replace it.
        QPoint at(row->width() - 4, row->height() / 2);
        if (t.at == At::box)
            at = cell->checkBox()->mapTo(row, cell->checkBox()->rect().center());
        else if (t.at == At::title)
            at = cell->titleView()->mapTo(row, cell->titleView()->rect().center());
        // Through the window, so the widget under the point is the one Qt hands the tap to.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, row->mapTo(window.get(), at));
        // Waiting for each save keeps the taps apart, so every step starts from the state the one
        // before it left.
        ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, ++sent));
        EXPECT_TRUE(testkit::waitUntil([&] {
            for (const PrintContentItem &r : logic->contentItems.value())
                if (r.title + (r.enabled ? "+" : "-") == t.after)
                    return true;
            return false;
        }));
        settle();
    }
    // Three taps, three saves: this catches a tap that was handled twice, which the waits inside
    // the loop might let pass.
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 3u);
    EXPECT_FALSE(QImage(savePicture(content, QStringLiteral("label_phone_content.png"))).isNull());
    delete content;
    delete setting;
}

// Follows one switch along the whole path: request, toast, store and row.
TEST_F(LabelSettingTest, SwitchIsSentToTheMerchantConfigurationThenStored)
{
    open();
    tap(QStringLiteral("会员价"));
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    EXPECT_TRUE(waitToast(QStringLiteral("保存成功")));
    const Json sent = lastSavedConfig("retail_label_print_setting");
    // A save carries all six switches, not just the changed one, and colour and size go along
    // although this shop shows no rows for them. The comparison is on text, so the order of the
    // keys counts too.
    EXPECT_EQ(sent.dump(), R"({"labelGoodsName":true,"labelLsj":true,"labelHyj":true,"labelCode":true,"labelColor":true,"labelSize":true})");
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelHyj));
    EXPECT_TRUE(rowTitles().contains(QStringLiteral("会员价+")));
}

// A second change while the first save is out is sent too.
TEST_F(LabelSettingTest, EverySwitchIsSentEvenWhileOneIsOut)
{
    open();
    // Holds back the answer to the first save so that the second tap falls while it is still out.
    cloud.setDelay(printtest::kCorpCfgInsert, 300);
    tap(QStringLiteral("会员价"));
    tap(QStringLiteral("条形码"));
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 2));
    // The store changes only after an answer, hence the waits. Both switches must end up changed,
    // so neither save may undo the other.
    EXPECT_TRUE(testkit::waitUntil([] { return !PrintStorage::getPrintSetting(PrintContentKey::labelCode); }));
    EXPECT_TRUE(testkit::waitUntil([] { return PrintStorage::getPrintSetting(PrintContentKey::labelHyj); }));
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 2u);
}

// The frame's load brings the merchant's label contents after the tab was made (only the barcode
// on): the rows show them when they land, and two taps save over them, not over the defaults the
// rows were made with (which sent every switch off).
TEST_F(LabelSettingTest, ContentsLandingAfterTheRowsWereMadeAreWhatTheTapsChange)
{
    const std::string query = "/v1/system/config/corp/query/detail";
    // The merchant's value names only labelCode. The checks below expect the five switches it
    // leaves out to read as off, not to fall back to their defaults.
    cloud.setHandler(query, [](const sandbox::RecordedRequest &r) {
        if (r.json().value("key", "") == "retail_label_print_setting")
            return sandbox::SandboxCloud::ok(Json{{"value", R"({"labelCode":true})"}});
        return sandbox::SandboxCloud::ok(Json{{"value", ""}});
    });
    // Holds the answers so that the page opened below is made from the defaults first; without it
    // the load could land early and the case would not arise.
    cloud.setAnswerHold(300);
    CommonTabHelper::install();
    ICommonTabHelper()->loadPrintSettingInfo(ApiContext::none(), true);
    open();
    ASSERT_EQ(rowTitles(), (QStringList{"商品名称+", "零售价+", "会员价-", "条形码+"})) << "made before the answer";
    // The store is watched first because the rows follow it; only then is it worth waiting for the
    // rebuild.
    ASSERT_TRUE(testkit::waitUntil([] { return !PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName); }));
    // Ends the hold so that the saves below are answered without that wait.
    cloud.setAnswerHold(0);
    testkit::waitRebuildsDone();
    EXPECT_EQ(rowTitles(), (QStringList{"商品名称-", "零售价-", "会员价-", "条形码+"}));
    ASSERT_NE(cellTitled(QStringLiteral("商品名称")), nullptr);
    EXPECT_FALSE(cellTitled(QStringLiteral("商品名称"))->checkBox()->isSelected()) << "the box shows it too";

    tap(QStringLiteral("商品名称"));
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    // Only the tapped name differs from the merchant's contents. Colour and size are off here,
    // while a save over the defaults would send them on.
    EXPECT_EQ(lastSavedConfig("retail_label_print_setting").dump(),
              R"({"labelGoodsName":true,"labelLsj":false,"labelHyj":false,"labelCode":true,"labelColor":false,"labelSize":false})");
    ASSERT_TRUE(testkit::waitUntil([] { return PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName); }));
    testkit::waitRebuildsDone();
    tap(QStringLiteral("条形码"));
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 2));
    // The second save must also start from the first: the name stays on and only the barcode goes
    // off.
    EXPECT_EQ(lastSavedConfig("retail_label_print_setting").dump(),
              R"({"labelGoodsName":true,"labelLsj":false,"labelHyj":false,"labelCode":false,"labelColor":false,"labelSize":false})");
    EXPECT_TRUE(testkit::waitUntil([] { return !PrintStorage::getPrintSetting(PrintContentKey::labelCode); }));
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 2u);
    testkit::waitRebuildsDone();
    EXPECT_EQ(rowTitles(), (QStringList{"商品名称+", "零售价-", "会员价-", "条形码-"}));
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        page->resize(size);
        settle();
        savePicture(page, QStringLiteral("label_tab_merchant_contents_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

TEST_F(LabelSettingTest, LastFactStaysOnAndNothingIsSent)
{
    // With the member price off by default, this leaves the barcode as the one row still on.
    // Colour and size are on in the defaults, but they have no rows in this shop and don't count
    // as remaining contents.
    PrintStorage::savePrintSetting(PrintContentKey::labelGoodsName, false);
    PrintStorage::savePrintSetting(PrintContentKey::labelLsj, false);
    open();
    tap(QStringLiteral("条形码"));
    EXPECT_EQ(toast(), QStringLiteral("至少选择一个标签内容"));
    // Gives a request that was sent by mistake time to reach the cloud, so that the zero below
    // means something.
    testkit::spin(50);
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 0u);
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelCode));

    tap(QStringLiteral("会员价")); // switching on is always allowed
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    EXPECT_TRUE(testkit::waitUntil([] { return PrintStorage::getPrintSetting(PrintContentKey::labelHyj); }));
}

// Covers both ways a save can fail: a normal reply whose envelope carries an error code, and an
// HTTP 500. The person sees the same toast for either.
TEST_F(LabelSettingTest, RefusedSaveKeepsTheSwitchAndSaysSaveFailed)
{
    for (bool httpFault : {false, true}) {
        if (httpFault)
            cloud.setHttpStatus(printtest::kCorpCfgInsert, 500);
        else
            cloud.setEnvelope(printtest::kCorpCfgInsert, Json{{"code", "A0400"}, {"msg", "配置项不存在"}, {"data", nullptr}});
        // In the first round page is still null and the delete does nothing; in the second it
        // removes the page of the round before.
        delete page;
        DI::reset();
        // Clears the failure toast of the first round, which would otherwise satisfy waitToast()
        // in the second before anything was sent.
        LoadingManager::dismiss();
        open();
        tap(QStringLiteral("零售价"));
        EXPECT_TRUE(waitToast(QStringLiteral("保存失败"))) << httpFault;
        // The switch was on and the tap asked for off, so a value still on shows that the refused
        // change was not stored.
        EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelLsj));
        EXPECT_TRUE(rowTitles().contains(QStringLiteral("零售价+")));
    }
}

TEST_F(LabelSettingTest, WithoutTheRightNothingChangesButAPrinterMayBeBound)
{
    // A clerk with an empty rights list, signed in before the page opens.
    signIn(false, {});
    bool binderOpened = false;
    // Stands in for the binding dialog: it stores a printer and calls back at once. That is why
    // the printer can be checked straight after selectPrinter(), with no wait.
    LabelSettingLogic::printerBindOpener() = [&](PrintType type, std::function<void(const PrinterDevice &)> bound) {
        binderOpened = type == PrintType::label;
        PrintStorage::saveSettingPrinter(Json{{"name", "标签机"}, {"address", ""}}, type);
        bound(PrinterDevice{QStringLiteral("标签机"), QString()});
    };
    LabelSettingLogic *logic = open();
    tap(QStringLiteral("会员价"));
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    // Calls the logic directly, past the paper cell, to show that the logic itself refuses the
    // change and doesn't rely on the page offering no choices.
    logic->updatePaperSize(logic->paperOptions.at(3));
    EXPECT_EQ(PrintStorage::getLabelPaperSize(), LabelPaperSize::size4030);
    QTest::mouseClick(page->paperCell()->valueBox(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->paperCell()->isCardOpen()); // no options to offer
    testkit::spin(50);
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 0u);

    // Binding a printer goes through for the same clerk, and the name handed to the callback
    // appears in the logic.
    logic->selectPrinter();
    EXPECT_TRUE(binderOpened);
    EXPECT_EQ(logic->printer.value().name, QStringLiteral("标签机"));
}

TEST_F(LabelSettingTest, PaperIsStoredAndTheCardFollows)
{
    // Stored before opening, so the page must start from this paper and not from the 40*30
    // default.
    PrintStorage::saveLabelPaperSize(LabelPaperSize::size6040);
    LabelSettingLogic *logic = open();
    EXPECT_EQ(logic->selectedPaper.value().id, 4);
    EXPECT_EQ(page->card()->sizeHint(), QSize(260, 210));
    logic->updatePaperSize(logic->paperOptions.at(1));
    EXPECT_EQ(PrintStorage::getLabelPaperSize(), LabelPaperSize::size3020);
    EXPECT_TRUE(waitToast(QStringLiteral("保存成功")));
    settle();
    EXPECT_EQ(page->card()->sizeHint(), QSize(220, 150));
    // The measured size differs from the name: size3020 is 30 wide but 22 high. Code that needs
    // the height must ask getSize().
    EXPECT_EQ(getSize(PrintStorage::getLabelPaperSize()), QSizeF(30, 22));
}

// The card wraps the name by the stored label paper, as the printer will, whatever size it is drawn
// at, and shows every wrapped line whole inside its margins (the colour and size line too).
TEST_F(LabelSettingTest, CardWrapsTheNameByTheStoredPaper)
{
    const QString name = QStringLiteral("农夫山泉天然饮用水大瓶装家庭特惠组合五升装四桶一箱");
    BarcodeInfoValues v;
    v.name = name;
    // Stays at 60 x 40 while the stored paper changes below. In the 30 x 20 round the two
    // disagree, which shows that the stored one decides the wrapping.
    v.paperSize = LabelPaperSize::size6040;
    for (LabelPaperSize stored : {LabelPaperSize::size3020, LabelPaperSize::size6040}) {
        SCOPED_TRACE(int(stored));
        PrintStorage::saveLabelPaperSize(stored);
        const QSizeF mm = getSize(stored);
        // The expected text comes from the class that wraps names for the printer, so card and
        // label are compared directly and no line breaks are written down here.
        const QString expected =
            TSPL(int(mm.width()), int(mm.height())).getLimitLinesText(name, LabelPrintWorker::getNameMaxLinesLabel());
        EXPECT_EQ(BarcodeInfoView::layoutFor(v).name, expected);
    }
    // Colour and size are laid out for a clothing shop only, so the trade changes before the
    // second half.
    signIn(true, {}, true);
    PrintStorage::savePrintSetting(PrintContentKey::labelColor, true);
    PrintStorage::savePrintSetting(PrintContentKey::labelSize, true);
    v.color = QStringLiteral("雾霾蓝拼接浅灰撞色款");
    v.size = QStringLiteral("XXL加大码");
    for (LabelPaperSize paper : {LabelPaperSize::size3020, LabelPaperSize::size4030, LabelPaperSize::size5030,
                                 LabelPaperSize::size6040}) {
        SCOPED_TRACE(int(paper));
        PrintStorage::saveLabelPaperSize(paper);
        v.paperSize = paper;
        const BarcodeInfoLayout l = BarcodeInfoView::layoutFor(v);
        // The text width is the card less 18 pixels on either side: 220 - 36 = 184 on the 30 x 20
        // paper, 260 - 36 = 224 on the 60 x 40 one.
        const int inner = BarcodeInfoView::cardSize(paper).width() - 2 * 18;
        const QStringList nameLines = l.name.split('\n');
        // No prices are set in these values, and the long name fills the full number of lines.
        // With both prices present the name gets fewer, as the test of huge texts shows.
        EXPECT_EQ(nameLines.size(), LabelPrintWorker::getNameMaxLinesLabel());
        for (const QString &line : nameLines)
            EXPECT_LE(QFontMetricsF(l.nameFont).horizontalAdvance(line), inner) << line.toStdString();
        ASSERT_FALSE(l.colorSize.isEmpty());
        for (const QString &line : l.colorSize.split('\n'))
            EXPECT_LE(QFontMetricsF(l.colorSizeFont).horizontalAdvance(line), inner) << line.toStdString();
        // The font may shrink to fit a wrapped line, but only between 14 and 12 pixels.
        EXPECT_LE(l.nameFont.pixelSize(), 14);
        EXPECT_GE(l.nameFont.pixelSize(), 12) << "still read at a glance";
    }
    // Guards the first loop: if both papers wrapped this name alike, that loop would pass even
    // with the stored paper ignored.
    const QSizeF narrow = getSize(LabelPaperSize::size3020), wide = getSize(LabelPaperSize::size6040);
    EXPECT_NE(TSPL(int(narrow.width()), int(narrow.height())).getLimitLinesText(name, 3),
              TSPL(int(wide.width()), int(wide.height())).getLimitLinesText(name, 3))
        << "the two papers wrap this name differently";
}

// The disk refuses the label settings: the paper and the switch the clerk changed show what the
// store kept, each refusal told once.
TEST_F(LabelSettingTest, ChangesTheDiskRefusesShowTheKeptValue)
{
    int told = 0;
    // Counts the reports, so that the checks below can tell one report per refused change from
    // none or several.
    Storage::setWriteFailedHandler([&told] { ++told; });
    PrintStorage::saveLabelPaperSize(LabelPaperSize::size6040);
    PrintStorage::savePrintSetting(PrintContentKey::labelHyj, false);
    // Puts the starting values on disk before the folder is closed to writing; these are what a
    // refused change must fall back to.
    ASSERT_TRUE(Storage::flush());
    LabelSettingLogic *logic = open();
    // Made after the page is open, so that only the changes below meet the refusal.
    testkit::UnwritableFolder full(storeDir.path());
    ASSERT_TRUE(full.ok());

    logic->updatePaperSize(logic->paperOptions.at(1));
    ASSERT_TRUE(testkit::waitUntil([&] { return told == 1; }));
    EXPECT_EQ(logic->selectedPaper.value().id, 4);
    EXPECT_EQ(PrintStorage::getLabelPaperSize(), LabelPaperSize::size6040);
    // The card had 220 x 150 to go to for the new paper; back at 260 x 210 it shows the kept one.
    // The repaint follows later, hence the wait.
    EXPECT_TRUE(testkit::waitUntil([&] { return page->card()->sizeHint() == QSize(260, 210); }));

    tap(QStringLiteral("会员价"));
    // The cloud does accept this save; it is the local write after it that fails. The row must
    // follow the store and not the answer.
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return told == 2; }));
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::labelHyj));
    EXPECT_TRUE(rowTitles().contains(QStringLiteral("会员价-")));
}

TEST_F(LabelSettingTest, CardShowsWhatTheSwitchesLeaveOn)
{
    // Every value is filled in, so whatever is empty in the layout was left out by a switch or by
    // the trade, not for want of data.
    BarcodeInfoValues v{QStringLiteral("6901234567892"), QStringLiteral("可口可乐"), QStringLiteral("5.00元/瓶"),
                        QStringLiteral("4.50元/瓶"),      LabelPaperSize::size4030, QStringLiteral("红色"), QStringLiteral("M")};
    BarcodeInfoLayout l = BarcodeInfoView::layoutFor(v);
    EXPECT_EQ(l.barcode, LabelBarcodeKind::ean13);
    // Without a colour and size line the bars may be 75 high; with one, further down, they give up
    // 20 and stand at 55.
    EXPECT_EQ(l.barcodeHeight, 75);
    EXPECT_EQ(l.colorSize, QString()); // not a clothing shop
    EXPECT_EQ(l.member, QString());
    EXPECT_EQ(l.retail, QStringLiteral("零售价：5.00元/瓶"));

    // EAN-13 weights the first twelve digits 1 and 3 in turn: 26 + 3 x 34 = 128, so the check
    // digit is 130 - 128 = 2. Ending in 1 the code is no valid EAN-13, and the card falls back to
    // Code 128.
    v.code = QStringLiteral("6901234567891"); // wrong check digit
    EXPECT_EQ(BarcodeInfoView::layoutFor(v).barcode, LabelBarcodeKind::code128);
    // An empty code and a switched-off barcode give the same result, none, so a caller can't tell
    // the two apart from the layout.
    v.code.clear();
    EXPECT_EQ(BarcodeInfoView::layoutFor(v).barcode, LabelBarcodeKind::none);
    v.code = QStringLiteral("6901234567892");
    PrintStorage::savePrintSetting(PrintContentKey::labelCode, false);
    EXPECT_EQ(BarcodeInfoView::layoutFor(v).barcode, LabelBarcodeKind::none);
    PrintStorage::savePrintSetting(PrintContentKey::labelCode, true);

    // Signing in again is enough: layoutFor() looks at the trade on each call, so the same values
    // now get their colour and size line.
    signIn(true, {}, true);
    l = BarcodeInfoView::layoutFor(v);
    EXPECT_EQ(l.colorSize, QStringLiteral("颜色:红色  尺码:M"));
    EXPECT_EQ(l.barcodeHeight, 55);

    // Two papers share one card size: 50 x 30 is drawn on the same 240 x 180 card as 40 x 30.
    const struct {
        LabelPaperSize paper;
        QSize card;
    } sizes[] = {{LabelPaperSize::size3020, {220, 150}}, {LabelPaperSize::size4030, {240, 180}},
                 {LabelPaperSize::size5030, {240, 180}}, {LabelPaperSize::size6040, {260, 210}}};
    for (const auto &s : sizes)
        EXPECT_EQ(BarcodeInfoView::cardSize(s.paper), s.card);
    EXPECT_FALSE(BarcodeInfoView::barcodeImage(v.code, LabelBarcodeKind::ean13, {150, 75}).isNull());
    // Code 128 takes no Chinese: nothing is drawn rather than a wrong code.
    EXPECT_TRUE(BarcodeInfoView::barcodeImage(QStringLiteral("条码"), LabelBarcodeKind::code128, {150, 75}).isNull());
}

// Goods texts of megabytes from the cloud: the card lays out and draws a few hundred characters of
// each, the name as many lines as the label prints.
TEST_F(LabelSettingTest, CardOfHugeTextsDrawsBoundedTexts)
{
    signIn(true, {}, true);
    // All contents on, in a clothing shop, so that every text of the layout gets filled and
    // measured.
    for (PrintContentKey key : {PrintContentKey::labelGoodsName, PrintContentKey::labelLsj, PrintContentKey::labelHyj,
                                PrintContentKey::labelCode, PrintContentKey::labelColor, PrintContentKey::labelSize})
        PrintStorage::savePrintSetting(key, true);
    // 1 << 20 is 1,048,576 characters. One text has no place to break and the other is nothing but
    // breaks, the two extremes for code that wraps line by line.
    const QString huge(1 << 20, QChar(0x6536));
    const QString breaks(1 << 20, QLatin1Char('\n'));
    const BarcodeInfoValues cases[] = {
        {QString(1 << 20, QLatin1Char('6')), huge, huge, huge, LabelPaperSize::size4030, huge, huge},
        {breaks, breaks, breaks, breaks, LabelPaperSize::size6040, breaks, breaks},
    };
    for (const BarcodeInfoValues &v : cases) {
        const BarcodeInfoLayout l = BarcodeInfoView::layoutFor(v);
        // The sizes include the words the card adds itself, such as 零售价： before the price, so they
        // may pass the bound by a few characters.
        for (const QString &text : {l.name, l.colorSize, l.retail, l.member, l.code})
            EXPECT_LE(text.size(), GbkText::kBoundUnits + 8);
        // Lives on the stack although it has a parent: it is destroyed at the end of each round,
        // before the window, and so leaves the window's children in time.
        BarcodeInfoView card(v, window.get());
        card.show();
        EXPECT_FALSE(card.grab().isNull());
    }
    EXPECT_EQ(BarcodeInfoView::layoutFor(cases[0]).name, QString(11, QChar(0x6536))) << "one line beside both prices";
}

TEST_F(LabelSettingTest, LabelPicture)
{
    // With the member price on, the card carries both prices, and the name is then held to a
    // single line, the limit of 1 used below.
    PrintStorage::savePrintSetting(PrintContentKey::labelHyj, true);
    PrintStorage::savePrintSetting(PrintContentKey::labelCode, true);
    BarcodeInfoView card({QStringLiteral("6901234567892"), QStringLiteral("农夫山泉天然饮用水550ml"), QStringLiteral("2.00元/瓶"),
                          QStringLiteral("1.80元/瓶"), LabelPaperSize::size4030, QString(), QString()},
                         window.get());
    card.resize(280, 220);
    card.show();
    settle();
    const BarcodeInfoLayout l = card.currentLayout();
    EXPECT_EQ(l.name, TSPL(40, 30).getLimitLinesText(QStringLiteral("农夫山泉天然饮用水550ml"), 1));
    const QString path = savePicture(&card, QStringLiteral("label_card_40x30.png"));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // Bars are drawn: the card holds black pixels below the texts.
    int dark = 0;
    // Looks at the lower half only, to keep the name out of the count. At a pixel ratio of 1 that
    // is 280 x 110 = 30,800 pixels, of which more than 500 must be nearly black.
    for (int y = image.height() / 2; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 60;
    EXPECT_GT(dark, 500);

    // The widest paper with a name of two full lines: both stand whole on the card.
    PrintStorage::saveLabelPaperSize(LabelPaperSize::size6040);
    // Reuses the card with new values. The paper is passed here for the card's size and stored
    // above for the wrapping; the picture needs both to agree.
    card.setValues({QStringLiteral("6901234567892"), QStringLiteral("农夫山泉天然饮用水大瓶装家庭特惠组合五升装四桶一箱"),
                    QStringLiteral("25.00元/箱"), QStringLiteral("23.50元/箱"), LabelPaperSize::size6040, QString(), QString()});
    card.resize(300, 250);
    settle();
    EXPECT_FALSE(QImage(savePicture(&card, QStringLiteral("label_card_60x40.png"))).isNull());
}

// The bars a label card draws are the code: a reader takes the card's picture back to the code
// it was made of, on every paper, in both symbologies.
TEST_F(LabelSettingTest, LabelPictureReadsBackAsItsCode)
{
    PrintStorage::savePrintSetting(PrintContentKey::labelCode, true);
    // Each card is given 40 pixels more than cardSize() in both directions. The thirteen-digit
    // codes have a correct check digit, for 6952601815900 it is 28 + 3 x 24 = 100 and so 0, and
    // are expected as EAN-13; the rest must come out as Code 128.
    const struct {
        const char *code;
        LabelPaperSize paper;
        QSize card;
        ZXing::BarcodeFormat format;
    } rows[] = {
        {"6901234567892", LabelPaperSize::size3020, {260, 190}, ZXing::BarcodeFormat::EAN13},
        {"6901234567892", LabelPaperSize::size6040, {300, 250}, ZXing::BarcodeFormat::EAN13},
        {"6952601815900", LabelPaperSize::size4030, {280, 220}, ZXing::BarcodeFormat::EAN13},
        {"123456789", LabelPaperSize::size4030, {280, 220}, ZXing::BarcodeFormat::Code128},   // odd run of digits
        {"SP-0007-A", LabelPaperSize::size5030, {280, 220}, ZXing::BarcodeFormat::Code128},    // letters, digits, signs
        {"abc123xyz", LabelPaperSize::size6040, {300, 250}, ZXing::BarcodeFormat::Code128},    // lower case
    };
    for (const auto &r : rows) {
        const QString code = QString::fromLatin1(r.code);
        PrintStorage::saveLabelPaperSize(r.paper);
        BarcodeInfoView card({code, QStringLiteral("农夫山泉"), QStringLiteral("2.00元/瓶"), QString(), r.paper, QString(), QString()},
                             window.get());
        card.resize(r.card);
        card.show();
        settle();
        // One grey byte per pixel is what the reader's Lum format expects. The image must stay
        // alive during the read, since ImageView only points at its bytes; the row length is
        // passed because QImage may pad its rows.
        const QImage image = card.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(image.isNull()) << r.code;
        ZXing::DecodeHints hints;
        // Asks for the slower, more thorough search, as the bars fill only part of the picture.
        hints.setTryHarder(true);
        const ZXing::Result read = ZXing::ReadBarcode(
            ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum, int(image.bytesPerLine())), hints);
        ASSERT_TRUE(read.isValid()) << r.code;
        EXPECT_EQ(QString::fromStdString(read.text()), code);
        // The text alone would not settle it: the same thirteen digits could also be read from a
        // Code 128 symbol.
        EXPECT_EQ(read.format(), r.format) << r.code;
    }
}
