/*
 * Drives the small-ticket settings page with simulated mouse clicks and checks what a change does
 * to the logic's values, to PrintStorage, to the requests the sandbox cloud records and to the
 * preview strip. open() builds the desktop page and waits until its logic is ready, so a test that
 * needs stored settings, a replaced opener or a prepared cloud answer sets them up first. The
 * phone pages are built beside the desktop page and work on the logic it registered in DI. Tests
 * that need a second page delete the first one and empty the registry before calling open() again.
 * Later tests make the cloud or the disk refuse a change and expect the old value to stay.
 */
#include "../print_fixture.h"

#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/func_module/print/common/view/print_preview_cell.h"
#include "ui/pages/func_module/print/setting/hd_small_ticket_setting_page.h"
#include "ui/pages/func_module/print/setting/mobile_print_setting_pages.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "common/utils/gbk_text.h"
#include "rebuilds.h"

#include "unwritable_folder.h"

#include <QLabel>

namespace {

using printtest::PrintFixture;

// Holds the page under test and the helpers that tap its rows and read its texts. The page is a
// child of the fixture's window, so a test need not delete it unless it wants a fresh one.
class SmallTicketSettingTest : public PrintFixture {
protected:
    // Null until open() runs. The loops that reopen the page delete this pointer at the start of
    // their first pass too, which is harmless because deleting null does nothing.
    HDSmallTicketSettingPage *page = nullptr;

    void TearDown() override
    {
        // The opener is static and a test may have put a lambda there that captures its own locals
        // by reference. Emptying it here keeps a later test from calling into a finished one.
        SmallTicketSettingLogic::remarkOpener() = {};
        PrintFixture::TearDown();
    }

    // Overwrites page without deleting the earlier one, so a test that opens twice must delete the
    // old page itself. The wait uses EXPECT because a function that returns a value cannot contain
    // gtest's ASSERT.
    SmallTicketSettingLogic *open()
    {
        page = new HDSmallTicketSettingPage(window.get());
        page->resize(1100, 700);
        page->show();
        // The logic can become ready after the page is shown. Values read before this point could
        // still be the unloaded ones.
        EXPECT_TRUE(testkit::waitUntil([this] { return page->logic()->isReady(); }));
        settle();
        return page->logic();
    }
    // Gives one string per row, its title followed by + when enabled and - when not, such as
    // "单位+". It reads the logic's items and not the check boxes, so a test about the drawn box has
    // to look at contentCells() as well.
    QStringList rowStates() const
    {
        QStringList out;
        for (const PrintContentItem &r : page->logic()->contentItems.value())
            out << r.title + (r.enabled ? "+" : "-");
        return out;
    }
    void tapRow(int index)
    {
        // QList::value() returns a null pointer for an index out of range, so a wrong index is
        // reported by the next line and does not crash. That ASSERT leaves this helper alone; the
        // calling test carries on.
        ICheckCell *cell = page->contentCells().value(index);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell->checkBox(), Qt::LeftButton);
    }
    // Every text the preview shows, in order.
    QStringList previewTexts() const
    {
        // Labels holding nothing but white space are left out, while the others are added
        // untrimmed. Comparisons made with contains() therefore need the full text of a label, not
        // a part of it.
        QStringList out;
        for (PrintPreviewCell *cell : page->preview()->cells())
            for (QLabel *l : cell->findChildren<QLabel *>())
                if (!l->text().trimmed().isEmpty())
                    out << l->text();
        return out;
    }
};

} // namespace

// With nothing stored, the logic must supply every value itself: 58mm paper, one copy, no
// automatic printing, the standard bottom text and six rows switched off. The list also fixes the
// order of the rows, which the indexes given to tapRow() depend on.
TEST_F(SmallTicketSettingTest, FirstOpeningShowsTheDefaults)
{
    SmallTicketSettingLogic *logic = open();
    EXPECT_EQ(logic->selectedPaper.value().text, QStringLiteral("58mm"));
    EXPECT_EQ(logic->printCount(), 1);
    EXPECT_FALSE(logic->autoPrint.value());
    EXPECT_EQ(logic->bottomText.value(), QStringLiteral("谢谢惠顾, 欢迎下次光临!"));
    EXPECT_EQ(rowStates(), (QStringList{"单位-", "客户名称、手机号-", "店铺地址-", "储值余额-", "店铺电话-", "剩余积分-"}));
    EXPECT_EQ(page->preview()->paper()->width(), 270);
}

TEST_F(SmallTicketSettingTest, StoredPaperPicksItsOptionAndStripWidth)
{
    const struct {
        PaperSize paper;
        int id;
        // Empty means that previewWidth() reports no width for that paper, as with 110mm.
        std::optional<int> width;
    } rows[] = {{PaperSize::size58mm, 1, 270}, {PaperSize::size80mm, 2, 283}, {PaperSize::size110mm, 3, std::nullopt}};
    for (const auto &r : rows) {
        // The size has to be stored before open(), since the new logic picks its option from the
        // store. Without the delete and the reset, the next pass would find the logic of the
        // previous paper still registered.
        PrintStorage::savePaperSize(r.paper);
        delete page;
        DI::reset();
        SmallTicketSettingLogic *logic = open();
        EXPECT_EQ(logic->selectedPaper.value().id, r.id);
        EXPECT_EQ(HDSmallTicketSettingPage::previewWidth(), r.width);
    }
}

// Follows the count through the buttons, through typed values and through the loss of the right,
// comparing the logic with the store after the changes.
TEST_F(SmallTicketSettingTest, CopiesStepWithinBoundsAndOnlyWithTheRight)
{
    SmallTicketSettingLogic *logic = open();
    // The count starts at 1, so one tap on minus would go below the lower bound. It is answered
    // with a message and the store keeps 1.
    QTest::mouseClick(page->countField()->subButton(), Qt::LeftButton);
    EXPECT_EQ(toast(), QStringLiteral("不能小于1"));
    EXPECT_EQ(PrintStorage::getPrintCount(), 1);

    QTest::mouseClick(page->countField()->addButton(), Qt::LeftButton);
    EXPECT_EQ(logic->printCount(), 2);
    EXPECT_EQ(PrintStorage::getPrintCount(), 2);
    EXPECT_TRUE(waitToast(QStringLiteral("保存成功")));
    // Typed values take another path than the buttons. A typed 0 is kept as 0, an emptied field
    // counts as 1, and 3 is kept as 3. The last row leaves 3 in the store, which the check without
    // the right builds on.
    const struct {
        std::optional<int> typed;
        int reads;
    } typed[] = {{0, 0}, {std::nullopt, 1}, {3, 3}};
    for (const auto &t : typed) {
        logic->toChangePrintCount(OperationType::change, t.typed);
        EXPECT_EQ(logic->printCount(), t.reads);
        EXPECT_EQ(PrintStorage::getPrintCount(), t.reads);
    }

    // Without the right the copies show 1; the stored count stays.
    signIn(false, {});
    QTest::mouseClick(page->countField()->addButton(), Qt::LeftButton);
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    // Still the 3 from the last typed row: the refused plus made it neither 4 nor the 1 that is
    // shown.
    EXPECT_EQ(PrintStorage::getPrintCount(), 3);
    EXPECT_EQ(logic->printCount(), 1);
    ASSERT_TRUE(logic->countController);
    EXPECT_EQ(logic->countController->text(), QStringLiteral("1"));
}

// The phone page's copies row is the titled stepper row: 160 kept for its title, square, a line
// under it, and its plus steps the copies as on the desktop.
TEST_F(SmallTicketSettingTest, PhoneCopiesRowIsTheTitledStepperRow)
{
    // The desktop page is opened first because it brings the logic up. The phone page has to share
    // that logic, which is why its taps are checked through the pointer returned here.
    SmallTicketSettingLogic *logic = open();
    auto *phone = new MobileSmallTicketSettingPage(window.get());
    phone->setGeometry(0, 0, 390, 844);
    phone->show();
    // Both pages are children of the same window and overlap, so the phone page is raised above
    // the desktop one.
    phone->raise();
    settle();
    auto *row = phone->findChild<IAddSubInputCell *>(QStringLiteral("printCountRow"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->titleView(), nullptr);
    EXPECT_EQ(row->titleView()->plainText(), QStringLiteral("默认打印份数"));
    ASSERT_NE(row->titleBox(), nullptr);
    EXPECT_EQ(row->titleBox()->width(), 160 - 12 + 2);
    EXPECT_NE(row->separator(), nullptr);
    // One tap takes the count from the default 1 to 2. It must arrive in the shared logic, in the
    // store and in the text controller.
    QTest::mouseClick(row->field()->addButton(), Qt::LeftButton);
    EXPECT_EQ(logic->printCount(), 2);
    EXPECT_EQ(PrintStorage::getPrintCount(), 2);
    ASSERT_TRUE(logic->countController);
    EXPECT_EQ(logic->countController->text(), QStringLiteral("2")); // the phone field shows the new count
    EXPECT_FALSE(QImage(savePicture(phone, QStringLiteral("mobile_receipt_setting.png"))).isNull());
}

// The phone content page works on the controller its setting page registered: typing keeps the
// text, leaving the field saves it. Without a registered controller it makes none of its own.
TEST_F(SmallTicketSettingTest, PhoneContentPageUsesTheSettingPagesController)
{
    // Opening the desktop page registers the logic that the content page looks up. The content
    // page is then checked to have left that same instance in place.
    SmallTicketSettingLogic *logic = open();
    auto *content = new MobileSmallTicketContentPage(window.get());
    content->setGeometry(0, 0, 390, 844);
    content->show();
    content->raise();
    settle();
    EXPECT_EQ(DI::find<SmallTicketSettingLogic>(), logic);
    EXPECT_EQ(content->findChildren<ICheckCell *>().size(), 6);
    auto *remark = content->findChild<IRemarkTextField *>();
    ASSERT_NE(remark, nullptr);
    // Qt gives keyboard focus to a widget in the active window, and the change arrives through
    // events. Both the activation and the processEvents() call are needed before hasFocus() can be
    // relied on.
    content->window()->activateWindow();
    remark->focusNode()->requestFocus();
    QApplication::processEvents();
    ASSERT_TRUE(remark->editor()->hasFocus());
    // Selecting everything first makes the inserted text replace the default bottom text instead
    // of being added to it.
    remark->editor()->selectAll();
    remark->editor()->insertPlainText(QStringLiteral("再见"));
    EXPECT_EQ(logic->bottomText.value(), QStringLiteral("再见"));
    // Typing alone must send nothing. Saving hangs on the loss of focus, so a request here would
    // mean that edits are sent while the user is still writing.
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 0u);
    remark->focusNode()->unfocus();
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    EXPECT_TRUE(waitToast(QStringLiteral("保存成功")));
    EXPECT_EQ(lastSavedConfig("retail_receipt_print_setting")["yj"], "再见");
    // Polled, because the request is counted when it reaches the cloud and the local copy may be
    // written later.
    EXPECT_TRUE(testkit::waitUntil([] { return PrintStorage::getPrintSettingValue() == QStringLiteral("再见"); }));
    delete content;

    // Second half: the page and its logic are removed so that the content page finds nothing
    // registered. The pointer is cleared because the fixture's helpers would otherwise follow a
    // deleted page.
    delete page;
    page = nullptr;
    DI::remove<SmallTicketSettingLogic>();
    ASSERT_FALSE(DI::isRegistered<SmallTicketSettingLogic>());
    auto *alone = new MobileSmallTicketContentPage(window.get());
    alone->show();
    settle();
    EXPECT_FALSE(DI::isRegistered<SmallTicketSettingLogic>());
    EXPECT_TRUE(alone->findChildren<ICheckCell *>().isEmpty());
    delete alone;
}

// Covers three answers to a switch: accepted, refused with a message, and refused in a way that
// the login centre handles. Only the accepted one may change the store and the row.
TEST_F(SmallTicketSettingTest, ContentSwitchGoesToTheMerchantConfigurationFirst)
{
    open();
    tapRow(1); // 客户名称、手机号
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    EXPECT_TRUE(waitToast(QStringLiteral("保存成功")));
    // The whole record is compared as text, which fixes the key names and their order. One tap
    // sends all the switches and the bottom text, not just the changed key: here hy alone is true
    // and the rest keep their defaults.
    EXPECT_EQ(lastSavedConfig("retail_receipt_print_setting").dump(),
              R"({"unit":false,"hy":true,"czye":false,"syjf":false,"dpdz":false,"dpdh":false,"yj":"谢谢惠顾, 欢迎下次光临!"})");
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::hy));
    EXPECT_TRUE(rowStates().contains(QStringLiteral("客户名称、手机号+")));
    EXPECT_TRUE(testkit::waitUntil([&] { return previewTexts().contains(QStringLiteral("客户名称：")); }));

    // From here on the cloud refuses the save. The message in the answer is what the page has to
    // show, and row 0 has to stay off in the store and in the list.
    cloud.setEnvelope(printtest::kCorpCfgInsert, Json{{"code", "A0400"}, {"msg", "无权修改配置"}, {"data", nullptr}});
    tapRow(0); // 单位
    EXPECT_TRUE(waitToast(QStringLiteral("无权修改配置")));
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::unit));
    EXPECT_TRUE(rowStates().contains(QStringLiteral("单位-")));

    // A refusal the login centre answers itself hands the page no text: no toast of the page's own.
    LoadingManager::dismiss();
    // Taken before the tap because earlier saves are already counted; the wait then looks for
    // exactly one more than this.
    const size_t asked = count(printtest::kCorpCfgInsert);
    cloud.setEnvelope(printtest::kCorpCfgInsert, Json{{"code", "60111"}, {"msg", "服务已到期"}, {"data", nullptr}});
    tapRow(0);
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, asked + 1));
    // The request is counted before its answer has been dealt with. Checking for a missing toast
    // makes sense only once the save is over, or a late toast would be overlooked.
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->logic()->isSaving(); }));
    EXPECT_EQ(toast(), QString());
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::unit));
    EXPECT_TRUE(rowStates().contains(QStringLiteral("单位-")));
}

TEST_F(SmallTicketSettingTest, BottomTextIsSavedWithTheSwitches)
{
    // One switch is turned on beforehand, so that the saved record can show whether editing the
    // text keeps the switches or sends them all as false.
    PrintStorage::savePrintSetting(PrintContentKey::dpdh, true);
    QString asked;
    // Stands in for the text editor: it notes what it was asked with and answers at once through
    // done. The title, the current text and the length limit are joined with | so that one
    // comparison covers all three.
    SmallTicketSettingLogic::remarkOpener() = [&](const QString &title, const QString &text, int max,
                                                  std::function<void(const QString &)> done) {
        asked = title + "|" + text + "|" + QString::number(max);
        done(QStringLiteral("欢迎再来"));
    };
    SmallTicketSettingLogic *logic = open();
    // An input row with its title above, showing the text; a tap anywhere on it edits the text.
    ASSERT_NE(page->bottomTextCell()->titleLine(), nullptr);
    // Both rectangles are compared by their vertical edges: the title has to end above the place
    // where the field begins.
    EXPECT_LT(page->bottomTextCell()->titleLine()->geometry().bottom(), page->bottomTextCell()->field()->geometry().top());
    EXPECT_EQ(page->bottomTextCell()->field()->text(), QStringLiteral("谢谢惠顾, 欢迎下次光临!"));
    auto *tapArea = page->bottomTextCell()->findChild<QWidget *>(QStringLiteral("bottomTextTapLayer"));
    ASSERT_NE(tapArea, nullptr);
    // The click lands 8 pixels from the left and bottom edges, away from the middle, to show that
    // the layer takes taps near its corner too.
    QTest::mouseClick(tapArea, Qt::LeftButton, {}, QPoint(8, tapArea->height() - 8));
    EXPECT_EQ(asked, QStringLiteral("底部文案|谢谢惠顾, 欢迎下次光临!|100"));
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    EXPECT_TRUE(testkit::waitUntil([&] { return logic->bottomText.value() == QStringLiteral("欢迎再来"); }));
    // The switch stored before the page opened must travel with the new text.
    EXPECT_EQ(lastSavedConfig("retail_receipt_print_setting")["dpdh"], true);
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QStringLiteral("欢迎再来"));
    EXPECT_TRUE(previewTexts().contains(QStringLiteral("欢迎再来")));
    EXPECT_TRUE(testkit::waitUntil([&] { return page->bottomTextCell()->field()->text() == QStringLiteral("欢迎再来"); }));
}

// The frame's load at sign-in brings the merchant's receipt record after the settings page was made,
// without a bottom text: the rows, the bottom text (now empty) and the preview show the record when
// it lands, and a tap saves over the record, not over what the page was made with.
TEST_F(SmallTicketSettingTest, ContentsLandingAfterThePageWasMadeAreShown)
{
    // These local values differ from the record that arrives later, in the unit switch as well as
    // in the text. Equal values would let the test pass without the page ever updating.
    PrintStorage::savePrintSetting(PrintContentKey::unit, true);
    PrintStorage::savePrintSetting(PrintContentKey::yj, QStringLiteral("欢迎再来"));
    // Answers with a record for the receipt key and an empty value for any other key. The record
    // is a JSON text inside the JSON answer, and it names two of the seven entries, so the
    // remaining ones have to fall back.
    cloud.setHandler("/v1/system/config/corp/query/detail", [](const sandbox::RecordedRequest &r) {
        if (r.json().value("key", "") == "retail_receipt_print_setting")
            return sandbox::SandboxCloud::ok(Json{{"value", R"({"unit":false,"hy":true})"}});
        return sandbox::SandboxCloud::ok(Json{{"value", ""}});
    });
    // Holds the answer back for 300 ms, so that the load started below is still out while open()
    // builds the page.
    cloud.setAnswerHold(300);
    CommonTabHelper::install();
    ICommonTabHelper()->loadPrintSettingInfo(ApiContext::none(), true);
    SmallTicketSettingLogic *logic = open();
    // Proves the order the test depends on: the page was made with the local values. Had the
    // answer come earlier, the checks further down would say nothing about updating.
    ASSERT_EQ(rowStates().first(), QStringLiteral("单位+")) << "made before the answer";
    ASSERT_TRUE(previewTexts().contains(QStringLiteral("4瓶")));
    ASSERT_TRUE(previewTexts().contains(QStringLiteral("欢迎再来")));
    // hy is off locally and on in the record, so its change in the store shows that the record has
    // landed.
    ASSERT_TRUE(testkit::waitUntil([] { return PrintStorage::getPrintSetting(PrintContentKey::hy); }));
    cloud.setAnswerHold(0);
    // Storing the record comes first and redrawing follows. The widgets are read after the pending
    // rebuilds, or they could still show the old rows.
    testkit::waitRebuildsDone();
    EXPECT_EQ(rowStates(), (QStringList{"单位-", "客户名称、手机号+", "店铺地址-", "储值余额-", "店铺电话-", "剩余积分-"}));
    EXPECT_FALSE(page->contentCells().value(0)->checkBox()->isSelected()) << "the box shows it too";
    // The unit switch decides whether the quantity reads "4瓶" or "4". With unit off in the record,
    // the first form has to be gone and the second present.
    EXPECT_FALSE(previewTexts().contains(QStringLiteral("4瓶")));
    EXPECT_TRUE(previewTexts().contains(QStringLiteral("4")));
    EXPECT_FALSE(previewTexts().contains(QStringLiteral("欢迎再来")));
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QString());
    EXPECT_EQ(logic->bottomText.value(), QString());
    EXPECT_EQ(page->bottomTextCell()->field()->text(), QString());

    // Turns unit back on to see what the save is built from. On top of the record it sends hy true
    // and an empty yj; on top of the values the page was made with, it would send hy false and the
    // old text.
    tapRow(0);
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 1));
    EXPECT_EQ(lastSavedConfig("retail_receipt_print_setting").dump(),
              R"({"unit":true,"hy":true,"czye":false,"syjf":false,"dpdz":false,"dpdh":false,"yj":""})");
    EXPECT_TRUE(testkit::waitUntil([] { return PrintStorage::getPrintSetting(PrintContentKey::unit); }));
}

// A second change while the first save is out is sent too: each reaches the cloud.
TEST_F(SmallTicketSettingTest, EveryContentChangeIsSentEvenWhileOneIsOut)
{
    open();
    // The first answer takes 300 ms, which keeps the first save open while the second row is
    // tapped.
    cloud.setDelay(printtest::kCorpCfgInsert, 300);
    tapRow(0);
    tapRow(2);
    ASSERT_TRUE(waitCount(printtest::kCorpCfgInsert, 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->logic()->isSaving(); }));
    // Counted again after saving has ended, so that a repeated request sent late would be noticed
    // as well.
    EXPECT_EQ(count(printtest::kCorpCfgInsert), 2u);
    // Rows 0 and 2 are unit and dpdz. Both must be stored, so the save that finishes last may not
    // put the other switch back.
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::unit));
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::dpdz));
}

TEST_F(SmallTicketSettingTest, SampleSaleIsTheListedOne)
{
    // One row for an ordinary shop and one for a clothing shop. For the first the figures agree as
    // 15 - 5 + 7 = 17, where 15.00 is an amount the preview is searched for below.
    const struct {
        bool clothing;
        QStringList names;
        double activity, express, total;
    } rows[] = {{false, {"可口可乐", "雪碧"}, 5, 7, 17}, {true, {"连衣裙", "连衣裙"}, 10, 7, 177}};
    for (const auto &r : rows) {
        // sampleSale() is static and takes no argument, so the kind of shop reaches it through the
        // sign-in, which must come first.
        signIn(true, {}, r.clothing);
        const Sale sale = SmallTicketSettingLogic::sampleSale();
        QStringList names;
        for (const SaleItem &line : sale.items)
            names << line.product_name;
        EXPECT_EQ(names, r.names);
        EXPECT_DOUBLE_EQ(sale.base.activity_amt, r.activity);
        EXPECT_DOUBLE_EQ(sale.base.express_amt, r.express);
        EXPECT_DOUBLE_EQ(sale.base.total_amt, r.total);
        EXPECT_EQ(sale.base.acct_name, QStringLiteral("微信"));
        // Nothing beyond the listed parts: no payment figures of its own.
        EXPECT_DOUBLE_EQ(sale.base.total_pay_amt, 0);
        EXPECT_DOUBLE_EQ(sale.base.pay_amt, 0);
        // The decimals of a read-from-nothing record (0) would print the price 2.5 as "3".
        EXPECT_EQ(sale.base.price_float_num, 2);
        EXPECT_EQ(sale.base.qty_float_num, 2);
    }
    // The loop ends signed in as a clothing shop. The preview checks below expect the prices of
    // the ordinary one, so the sign-in is repeated before the page opens.
    signIn(true, {}, false);
    open();
    const QStringList texts = previewTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("2.50"))) << texts.join('|').toStdString();
    // The list is searched for a whole label reading "3", the form that 2.5 takes when printed
    // without decimals. A 3 inside a longer text does not count.
    EXPECT_FALSE(texts.contains(QStringLiteral("3"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("15.00"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("微信支付："))) << texts.join('|').toStdString();
}

// The merchant's name, address and phone come from the cloud: of megabytes, or of 100k lines, the
// preview lays out a few hundred characters of each, its start shown.
TEST_F(SmallTicketSettingTest, PreviewOfHugeShopTextsLaysOutBoundedTexts)
{
    // 1 << 20 is 1,048,576 characters on a single line, while the address below is short lines in
    // great number. The two strain the layout differently, one by wrapping and one by line breaks.
    const QString huge(1 << 20, QChar(0x6536));
    const QString lines = QStringList(100000, QStringLiteral("谢谢")).join('\n');
    UserStorage::saveFullCorpInfo(Json{{"corp_id", 2001},
                                       {"name", huge.toStdString()},
                                       {"industry", "便利店"},
                                       {"detail_address", lines.toStdString()},
                                       {"phone", std::string(1 << 20, '1')}});
    // The address and the phone are off by default and would not be laid out at all. The shop name
    // is expected without any switch.
    for (PrintContentKey key : {PrintContentKey::dpdz, PrintContentKey::dpdh})
        PrintStorage::savePrintSetting(key, true);
    open();
    const QStringList texts = previewTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("收收收"))) << "the shop name leads";
    // The address is cut after 16 lines and closed with an ellipsis, and the row's caption stands
    // in front of it.
    EXPECT_TRUE(
        texts.contains(QStringLiteral("店铺地址：") + QStringList(16, QStringLiteral("谢谢")).join('\n') + QChar(0x2026)));
    // The 8 extra units leave room for what is added around the cut text: the caption of the
    // address row takes five characters and the ellipsis one.
    for (const QString &text : texts)
        EXPECT_LE(text.size(), GbkText::kBoundUnits + 8) << text.left(20).toStdString();
    // An ordinary receipt's strip is under a thousand pixels high; this one stays within a few
    // (its height at the paper's width: the rows wrap their texts there).
    QWidget *paper = page->preview()->paper();
    EXPECT_LT(paper->heightForWidth(paper->width()), 4000);
    // Every row gets the lines it wraps to: the strip grows once the area has laid it out.
    EXPECT_TRUE(testkit::waitUntil([paper] { return paper->height() == paper->heightForWidth(paper->width()); }))
        << paper->height() << " " << paper->heightForWidth(paper->width());
}

// Draws the fullest receipt, with all six switches on, on both strips that have a fixed preview
// width, and saves a picture of each.
TEST_F(SmallTicketSettingTest, ReceiptPictures)
{
    for (PaperSize paper : {PaperSize::size58mm, PaperSize::size80mm}) {
        PrintStorage::savePaperSize(paper);
        for (PrintContentKey key : {PrintContentKey::unit, PrintContentKey::hy, PrintContentKey::czye, PrintContentKey::syjf,
                                    PrintContentKey::dpdz, PrintContentKey::dpdh})
            PrintStorage::savePrintSetting(key, true);
        // The switches and the paper are stored above, then page and registry are cleared, so that
        // open() reads them afresh for this strip.
        delete page;
        DI::reset();
        open();
        ASSERT_FALSE(page->preview()->cells().isEmpty());
        // Every row fits the strip: nothing reaches past the paper's right edge.
        for (PrintPreviewCell *cell : page->preview()->cells())
            EXPECT_LE(cell->geometry().right(), page->preview()->paper()->width());
        const QString name = paper == PaperSize::size58mm ? "receipt_preview_58mm.png" : "receipt_preview_80mm.png";
        EXPECT_FALSE(QImage(savePicture(page->preview()->paper(), name)).isNull());
    }
}

// A goods name with no place to break (a model number) wraps inside its column on the paper, and
// the receipt's rows below move down to make room for its lines.
TEST_F(SmallTicketSettingTest, ModelNumberNameWrapsOnThePaper)
{
    // A receipt longer than the page: the strip scrolls rather than squeezing its rows.
    for (PrintContentKey key : {PrintContentKey::unit, PrintContentKey::hy, PrintContentKey::czye, PrintContentKey::syjf,
                                PrintContentKey::dpdz, PrintContentKey::dpdh})
        PrintStorage::savePrintSetting(key, true);
    open();
    const QString model = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Works on a copy of the rows; the preview sees the change when the edited list is assigned
    // back to previewRows.
    QList<PreViewData> rows = page->logic()->previewRows.value();
    qsizetype at = -1;
    // Finds the row of the sample's first product and remembers its index. The loop ends once at
    // is no longer -1, so a later row is not touched, and at stays -1 if the name is missing.
    for (qsizetype i = 0; i < rows.size() && at < 0; ++i)
        for (PreviewProductData &c : rows[i].previewProductData)
            if (c.type == QLatin1String("name") && c.value == QStringLiteral("可口可乐")) {
                c.value = model;
                c.rowValues = {model};
                at = i;
            }
    ASSERT_GE(at, 0);
    page->logic()->previewRows = rows;
    settle();
    QWidget *paper = page->preview()->paper();
    // The strip reaches its final height some time after the rows change. Measuring earlier would
    // compare positions from an unfinished layout.
    ASSERT_TRUE(testkit::waitUntil([paper] { return paper->height() == paper->heightForWidth(paper->width()); }))
        << paper->height() << " " << paper->heightForWidth(paper->width());
    const QList<PrintPreviewCell *> cells = page->preview()->cells();
    // cells is indexed with the position found in rows, so the two lists have to run in step. The
    // check also makes sure that a following row exists, because its top edge is read below.
    ASSERT_GT(cells.size(), at + 1);
    QLabel *name = nullptr;
    for (QLabel *l : cells[at]->findChildren<QLabel *>())
        if (l->text() == model)
            name = l;
    ASSERT_NE(name, nullptr);
    const int advance = name->fontMetrics().horizontalAdvance(model);
    // The name must need more than two column widths. If it nearly fitted, the test would pass
    // without any real wrapping.
    ASSERT_LT(name->width(), advance / 2);
    // Division rounded up: a name 301 wide in a column of 100 gives (301 + 99) / 100 = 4 lines,
    // while 300 gives 3. It is a lower limit, since wrapping can leave lines partly empty, hence
    // the >= in the next check.
    const int lines = (advance + name->width() - 1) / name->width();
    EXPECT_GE(name->height(), lines * name->fontMetrics().height());
    // Converted to the paper's coordinates because the label's own position is relative to its
    // parent inside the row.
    const int nameBottom = name->mapTo(page->preview()->paper(), QPoint(0, name->height())).y();
    EXPECT_GE(cells[at + 1]->geometry().top(), nameBottom) << "the next row stands under every line";
    // The strip has to be taller than the visible area, otherwise this would not be the long
    // receipt the test wants. The loop after it then shows that no row was pressed below the
    // height it needs.
    EXPECT_GT(paper->height(), page->preview()->height());
    for (PrintPreviewCell *cell : cells)
        EXPECT_GE(cell->height(), cell->heightForWidth(cell->width()));
    EXPECT_FALSE(QImage(savePicture(page->preview()->paper(), QStringLiteral("receipt_preview_model_number_58mm.png"))).isNull());
}

// The disk refuses the settings (full, or no permission): each change is told once and the page
// shows what the store kept, which is what the next start reads.
TEST_F(SmallTicketSettingTest, ChangesTheDiskRefusesShowTheKeptValue)
{
    const QString refused = QStringLiteral("保存失败，磁盘空间不足或没有写入权限");
    QStringList told;
    // As the start-up wires it: the store's one failure report becomes the program's toast.
    Storage::setWriteFailedHandler([&told, refused] {
        told << refused;
        FrameworkHooks::callShowToast(refused);
    });
    SmallTicketSettingLogic *logic = open();
    // This change succeeds and is flushed while the folder can still be written. The value to fall
    // back to is therefore 2, which can be told apart from the default 1.
    QTest::mouseClick(page->countField()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(Storage::flush());
    ASSERT_EQ(PrintStorage::getPrintCount(), 2);

    // From here writes to the store's folder are meant to fail. The next line stops the test if
    // the folder could not be put into that state, since the refusals would then never come.
    testkit::UnwritableFolder full(storeDir.path());
    ASSERT_TRUE(full.ok());
    // Clears the toast of the successful save, which would otherwise still be there when the next
    // lines check that no success is announced.
    LoadingManager::dismiss();
    QTest::mouseClick(page->countField()->addButton(), Qt::LeftButton);
    EXPECT_NE(toast(), QStringLiteral("保存成功")) << "not told as saved before the disk has it";
    ASSERT_TRUE(waitToast(refused));
    EXPECT_EQ(told.size(), 1);
    // The refused plus would have made 3. The logic, the text in the field and the store all have
    // to be back at 2.
    EXPECT_EQ(logic->printCount(), 2);
    ASSERT_TRUE(logic->countController);
    EXPECT_EQ(logic->countController->text(), QStringLiteral("2"));
    EXPECT_EQ(PrintStorage::getPrintCount(), 2);

    QTest::mouseClick(page->autoPrintCell()->switcher(), Qt::LeftButton);
    // told grows by one for each refused change, so its size serves both as the signal to wait for
    // and as the proof that the report was not repeated.
    ASSERT_TRUE(testkit::waitUntil([&] { return told.size() == 2; }));
    EXPECT_FALSE(logic->autoPrint.value());
    EXPECT_FALSE(PrintStorage::getAutoPrint());
    EXPECT_TRUE(testkit::waitUntil([&] { return !page->autoPrintCell()->shownValue(); })) << "the switch shows the kept value";

    logic->updatePaperSize(logic->paperOptions.at(1)); // 80mm
    ASSERT_TRUE(testkit::waitUntil([&] { return told.size() == 3; }));
    // The choice of 80mm has to be undone in the logic, in the store and in the drawn strip, whose
    // width of 270 belongs to 58mm.
    EXPECT_EQ(logic->selectedPaper.value().text, QStringLiteral("58mm"));
    EXPECT_EQ(PrintStorage::getPaperSize(), PaperSize::size58mm);
    EXPECT_TRUE(testkit::waitUntil([&] { return page->preview()->paper()->width() == 270; })) << "the preview is the 58mm strip";

    // Leaves time for a late repeat of the message or a late success toast before the final
    // checks.
    testkit::spin(30);
    EXPECT_EQ(told.size(), 3) << "a message for each refused change, none repeated";
    EXPECT_NE(toast(), QStringLiteral("保存成功"));
}
