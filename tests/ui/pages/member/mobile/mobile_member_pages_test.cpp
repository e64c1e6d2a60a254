// The phone-layout member pages, opened by their routes over the real controllers.
#include "../member_pages_fixture.h"
#include "common/utils/mono_clock.h"

#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/member/mobile/mobile_member_pages.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"
#include "ui/pages/filter/common_filter_view.h"
#include "common/utils/i_date_time.h"

#include <QApplication>

#include <QImage>
#include <QPainter>

using namespace membertest;

// Adds a movable clock to the pages' set-up, and a check of the filter icon shared by the two
// record pages.
class MobileMemberPages : public MemberPagesFixture {
protected:
    // The bar's double-tap guard reads this clock: a case moves it on between two taps of one tag.
    qint64 clockAhead = 0;
    void SetUp() override
    {
        MemberPagesFixture::SetUp();
        // The test's time is now plus clockAhead seconds. The member is read at each call, so
        // raising it takes effect without setting the clock again.
        IDateTime::setClockForTest([this] { return now.addSecs(clockAhead); });
    }
    void TearDown() override
    {
        // The clock's function holds this fixture, so it is removed before the fixture is taken
        // down.
        IDateTime::setClockForTest({});
        MemberPagesFixture::TearDown();
    }
    // Looks through the application's top-level widgets, as the sheet need not be a child of the
    // test's window. A sheet that is closed but not yet deleted is passed over by the visibility
    // check; null means none is open.
    static CommonFilterView *filterSheet()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = w->findChild<CommonFilterView *>(); v && v->isVisible())
                return v;
        return nullptr;
    }
    // A click on the bar's filter icon opens the filter sheet once; the sheet is closed again.
    void filterIconOpensTheSheet(QWidget *page)
    {
        clockAhead += 10; // a later tap than any before
        MonoClock::advanceForTest(10000); // taps are debounced on the monotonic clock
        // With a sheet already open, the wait after the click would succeed without the click
        // having done anything.
        ASSERT_EQ(filterSheet(), nullptr);
        QWidget *filter = page->findChild<QWidget *>(QStringLiteral("navTail_filter"));
        ASSERT_NE(filter, nullptr);
        QTest::mouseClick(filter, Qt::LeftButton, {}, filter->rect().center());
        ASSERT_TRUE(testkit::waitUntil([] { return filterSheet() != nullptr; }));
        filterSheet()->tapClose();
        // settlePages runs the pending deferred deletes in each round, so the closed sheet really
        // goes away during the wait.
        ASSERT_TRUE(testkit::waitUntil([] {
            settlePages();
            return filterSheet() == nullptr;
        }));
    }
};

// Walks one session through the phone pages: the list, a member's detail, the editor on that
// member, back to the list, then the editor for a new member and its save. The steps build on each
// other, so each page has to be gone before the next check starts.
TEST_F(MobileMemberPages, ListDetailAndEditor)
{
    // The routes must be registered before the window opens, because the navigator builds its
    // first page from them.
    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    auto *list = find<MobileMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("会员数量：5"));
    EXPECT_EQ(list->prepaidLabel()->text(), QStringLiteral("储值余额：¥ ") + INumber::formatCurrency(home->sumPrepaidAmt()));
    // Two halves of the strip: the sum starts at its middle.
    {
        QWidget *strip = list->countLabel()->parentWidget();
        // The label's origin is mapped into the strip, so both numbers share one coordinate
        // system. The tolerance is 8 either way: in a strip 390 wide the middle is 195, and 187 to
        // 203 would pass.
        const int middle = list->prepaidLabel()->mapTo(strip, QPoint(0, 0)).x();
        EXPECT_NEAR(middle, strip->width() / 2, 8);
    }
    EXPECT_NE(list->addItem(), nullptr);
    EXPECT_EQ(MobileMemberListCell::sheetEntries(home->items()[0]).size(), 4);
    shoot(QStringLiteral("mobile_member_list.png"));

    // The selection is set by hand because no row is tapped here; the jump below takes its member
    // from it.
    home->selectedIndex = home->indexOfId(103);
    home->jumperMobileDetailPage(home->items()[home->selectedIndex()]);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobileMemberDetailPage>() != nullptr; }));
    // The page can exist before its member has loaded, so the id is awaited as well as the page.
    ASSERT_TRUE(testkit::waitUntil([home] { return home->detailId == 103; }));
    settlePages();
    EXPECT_TRUE(find<MobileMemberDetailPage>()->shownTexts().contains(QStringLiteral("李娜")));
    shoot(QStringLiteral("mobile_member_detail.png"));
    // The bar's "编辑" opens the editor panel on the member shown.
    {
        QWidget *edit = find<MobileMemberDetailPage>()->findChild<QWidget *>(QStringLiteral("navTail_edit"));
        ASSERT_NE(edit, nullptr);
        auto *label = edit->findChild<ICommonText *>(QStringLiteral("edit"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->plainText(), QStringLiteral("编辑"));
        EXPECT_GE(edit->width(), label->sizeHint().width()); // the whole text, not cut
        // Opening the detail page has already loaded a detail, so the count is taken here and the
        // editor must add exactly one request to it.
        const size_t details = countOf(kMemberDetail);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberEditPage>() != nullptr; }));
        ASSERT_TRUE(waitCount(kMemberDetail, details + 1));
        // The editor asks for the member on display and not for the first row.
        EXPECT_EQ(bodyOf(kMemberDetail)["id"], 103);
        IRouter::pop();
        // A popped page can still be found until its deferred delete has run, hence the settling
        // inside the wait.
        ASSERT_TRUE(testkit::waitUntil([this] {
            settlePages();
            return find<HDMemberEditPage>() == nullptr;
        }));
    }
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([this] {
        settlePages();
        return find<MobileMemberDetailPage>() == nullptr;
    }));
    EXPECT_FALSE(home->memberDetail().has_value()); // leaving the page clears the detail

    // No member is sent along, and the editor therefore starts in the add operation, as checked
    // below.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_member_edit"), ITransition::present));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobileMemberEditPage>() != nullptr; }));
    MemberEditLogic *editor = DI::find<MemberEditLogic>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->operation, Operation::add);
    auto *page = find<MobileMemberEditPage>();
    // The named phone rows: inputs, choices with arrows, number rows, the remark with its counter.
    EXPECT_NE(page->findChild<INormalInputCell *>(QStringLiteral("手机号")), nullptr);
    EXPECT_NE(page->findChild<INumberInputCell *>(QStringLiteral("初始余额")), nullptr);
    EXPECT_NE(page->findChild<IRemarkTextField *>(QStringLiteral("备注")), nullptr);
    auto *gender = page->findChild<IArrowChooseCell *>(QStringLiteral("性别"));
    ASSERT_NE(gender, nullptr);
    EXPECT_EQ(gender->valueView()->plainText(), QString()); // "2": not given
    shoot(QStringLiteral("mobile_member_edit.png"));
    // The bar's "保存" saves: one request per tap.
    QWidget *save = page->findChild<QWidget *>(QStringLiteral("navTail_save"));
    ASSERT_NE(save, nullptr);
    // Set through the controller instead of typed; the request's body below shows that the save
    // sends this value.
    editor->setPhone(QStringLiteral("13700001111"));
    const size_t inserts = countOf(kMemberInsert);
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    ASSERT_TRUE(waitCount(kMemberInsert, inserts + 1));
    EXPECT_EQ(bodyOf(kMemberInsert)["phone"], "13700001111");
}

// Both record pages go through the same steps for member 101: the first load, a reload for a
// chosen time, the filter icon, and the text of an empty record.
TEST_F(MobileMemberPages, RecordPages)
{
    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_store_record_detail"), ITransition::push, FromWhere::none, QString(),
                                          QString(), std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobileStoreRecordDetailPage>() != nullptr; }));
    // The page sends its first query by itself, with the time range it starts with.
    ASSERT_TRUE(waitCount("/v1/bill/prepaid/record", 1));
    // The demo member's records are older than today.
    TimeItem all;
    // A range this wide takes in the old records, so the picture has rows to show.
    all.begin = QStringLiteral("2000-01-01 00:00:00");
    all.end = QStringLiteral("2099-12-31 23:59:59");
    ASSERT_NE(DI::find<StoreRecordDetailLogic>(), nullptr);
    DI::find<StoreRecordDetailLogic>()->onSelectTime(all);
    // Choosing a time sends the query again, which makes this the second request on the path.
    ASSERT_TRUE(waitCount("/v1/bill/prepaid/record", 2));
    shoot(QStringLiteral("mobile_balance_records.png"));
    // The helper's ASSERTs leave only the helper. This wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(filterIconOpensTheSheet(find<MobileStoreRecordDetailPage>()));
    PrepaidRecord r;
    // A record with nothing filled in shows a dash at index 3 instead of an empty text.
    EXPECT_EQ(MobileStoreRecordDetailCell::texts(r)[3], QStringLiteral("--"));
    // The first record page is left before the next opens, so the points page stands on the list
    // too.
    IRouter::pop();
    settlePages();
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_points_details"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobilePointsDetailsPage>() != nullptr; }));
    // Requests are counted by path, so the points query starts from one again.
    ASSERT_TRUE(waitCount("/v1/bill/bonus/record/query", 1));
    ASSERT_NE(DI::find<PointsDetailLogic>(), nullptr);
    DI::find<PointsDetailLogic>()->onSelectTime(all);
    ASSERT_TRUE(waitCount("/v1/bill/bonus/record/query", 2));
    shoot(QStringLiteral("mobile_points_records.png"));
    ASSERT_NO_FATAL_FAILURE(filterIconOpensTheSheet(find<MobilePointsDetailsPage>()));
    BonusRecord b;
    EXPECT_EQ(MobilePointsDetailCell::texts(b)[3], QStringLiteral("--"));
}

// A phone row shows the search word in the main colour wherever it stands: name, phone, remark.
TEST_F(MobileMemberPages, ListRowsHighlightTheSearchWord)
{
    // Each row is painted twice over, in effect: once without a search word and once with it, and
    // the gain in main-coloured pixels shows the highlight. This needs no knowledge of where the
    // row puts its texts.
    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    auto *list = find<MobileMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return !home->items().isEmpty(); }));
    Company member = home->items()[0];
    member.remark = QStringLiteral("老顾客");
    // The first row gets a remark of its own, so the third case has a text to find.
    home->items.update([&member](QList<Company> &rows) { rows[0] = member; });
    auto mainPixels = [home](const QString &keyword) {
        // The word goes in before the row is built, since the row is made from the controller's
        // state at that moment.
        home->keyword = keyword;
        const HDCommonListCell row = MobileMemberListCell::row(home, 0);
        QImage image(360, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        row.items.first().cellView(p, image.rect());
        // Painting must have ended before the image's pixels are read.
        p.end();
        const QColor main = IColors::c_main_default();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel distances are added first and then compared, so each pixel
                // adds 1 or 0. Distances of 10, 15 and 10 make 35 and count; 20, 10 and 10 make 40
                // and do not.
                n += std::abs(c.red() - main.red()) + std::abs(c.green() - main.green()) + std::abs(c.blue() - main.blue()) < 40;
            }
        return n;
    };
    // The row may use the main colour without any highlight, so this count is the base for the
    // three cases.
    const int plain = mainPixels(QString());
    const struct {
        const char *where;
        // The words sit at different places in their texts: the name's first character, the
        // phone's last four digits, and the first two of the remark's three characters.
        QString word;
    } cases[] = {{"name", member.name.left(1)}, {"phone", member.phone.right(4)}, {"remark", QStringLiteral("老顾")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        // The margin of 10 keeps a few stray pixels from passing as a highlight.
        EXPECT_GT(mainPixels(c.word), plain + 10);
    }
}

// A phone row is as tall as what it shows: no band under a row without remark, the remark box's
// lines under one with; a disabled member carries the stop mark before the name.
TEST_F(MobileMemberPages, ListRowsTakeTheirOwnHeightAndMarkDisabledMembers)
{
    // The first half only measures rows and needs no window. The second half paints a real list
    // row in both states and looks for the mark.
    Company plain;
    plain.name = QStringLiteral("王丽");
    plain.phone = QStringLiteral("13612345678");
    Company blank = plain;
    // A remark of spaces counts as no remark, so the row keeps the short height.
    blank.remark = QStringLiteral("   ");
    Company oneLine = plain;
    oneLine.remark = QStringLiteral("老顾客");
    Company long_ = plain;
    long_.remark = QString(60, QChar(0x8001)); // two lines of remark at this width
    const int width = 390;
    // The height of a row without remark and with a one-line name; the checks below are made
    // against it.
    const int none = MobileMemberListCell::heightFor(plain, width);
    EXPECT_EQ(MobileMemberListCell::heightFor(blank, width), none);
    EXPECT_LT(none, MobileMemberListCell::kHeight);
    EXPECT_GT(MobileMemberListCell::heightFor(oneLine, width), none);
    EXPECT_GT(MobileMemberListCell::heightFor(long_, width), MobileMemberListCell::heightFor(oneLine, width));
    // A long name takes its second line and moves the lines under it; a third line is cut.
    Company twoNameLines = plain;
    twoNameLines.name = QString(20, QChar(0x5F20));
    Company manyNameLines = plain;
    manyNameLines.name = QString(120, QChar(0x5F20));
    // The name's measure takes the row's width less 24, here 366, while heightFor takes the full
    // 390. The two have to be paired like this for the sum below to hold.
    const int shift = MobileMemberListCell::nameShift(twoNameLines, width - 24);
    EXPECT_GT(shift, 0);
    EXPECT_EQ(MobileMemberListCell::heightFor(twoNameLines, width), none + shift);
    // 120 characters move the lines no further than 20 do, which shows the limit of two lines.
    EXPECT_EQ(MobileMemberListCell::nameShift(manyNameLines, width - 24), shift);
    EXPECT_EQ(MobileMemberListCell::nameShift(plain, width - 24), 0);

    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    auto *list = find<MobileMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return !home->items().isEmpty(); }));
    // Puts the status on the first list row, rebuilds and paints it, and returns only the top left
    // corner. The status stays in the list afterwards.
    auto render = [home](int status) {
        home->items.update([status](QList<Company> &rows) { rows[0].status = status; });
        const HDCommonListCell row = MobileMemberListCell::row(home, 0);
        QImage image(360, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        row.items.first().cellView(p, image.rect());
        p.end();
        return image.copy(0, 0, 60, 30); // where the mark stands
    };
    const QImage enabled = render(1);
    const QImage stopped = render(2);
    // Only the status differs between the two pictures, yet this alone would accept any
    // difference. The count below ties it to the mark.
    EXPECT_NE(enabled, stopped);
    IMark mark({.markStyle = MarkStyle::stop, .text = QStringLiteral("已停用")});
    // The expected colour is asked from a mark of the same style, so a change of theme does not
    // break the test.
    const QColor fill = mark.backgroundColor();
    int markPixels = 0;
    for (int y = 0; y < stopped.height(); ++y)
        for (int x = 0; x < stopped.width(); ++x)
        {
            const QColor c = stopped.pixelColor(x, y);
            // A much tighter limit than for the highlighted text, as the mark's fill is one flat
            // colour: distances of 2, 2 and 1 count, 2, 2 and 2 do not.
            markPixels += std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) < 6;
        }
    EXPECT_GT(markPixels, 20) << "the stop mark's own fill";
    // The last render left the first row disabled, so the picture shows the mark in the list.
    shoot(QStringLiteral("mobile_member_list_stopped.png"));
}
