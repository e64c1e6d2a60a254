// The phone-layout member pages, opened by their routes over the real controllers.
#include "../member_pages_fixture.h"

#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/member/mobile/mobile_member_pages.h"
#include "common/style/i_colors.h"

#include <QImage>
#include <QPainter>

using namespace membertest;

class MobileMemberPages : public MemberPagesFixture {};

TEST_F(MobileMemberPages, ListDetailAndEditor)
{
    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    auto *list = find<MobileMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    EXPECT_TRUE(list->totalsLabel()->text().contains(QStringLiteral("会员数量：5")));
    EXPECT_NE(list->addItem(), nullptr);
    EXPECT_EQ(MobileMemberListCell::sheetEntries(home->items()[0]).size(), 4);
    shoot(QStringLiteral("mobile_member_list.png"));

    home->selectedIndex = home->indexOfId(103);
    home->jumperMobileDetailPage(home->items()[home->selectedIndex()]);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobileMemberDetailPage>() != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([home] { return home->detailId == 103; }));
    settlePages();
    EXPECT_TRUE(find<MobileMemberDetailPage>()->shownTexts().contains(QStringLiteral("李娜")));
    shoot(QStringLiteral("mobile_member_detail.png"));
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([this] {
        settlePages();
        return find<MobileMemberDetailPage>() == nullptr;
    }));
    EXPECT_FALSE(home->memberDetail().has_value()); // leaving the page clears the detail

    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_member_edit"), ITransition::present));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobileMemberEditPage>() != nullptr; }));
    MemberEditLogic *editor = DI::find<MemberEditLogic>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->operation, Operation::add);
    shoot(QStringLiteral("mobile_member_edit.png"));
}

TEST_F(MobileMemberPages, RecordPages)
{
    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_store_record_detail"), ITransition::push, FromWhere::none, QString(),
                                          QString(), std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobileStoreRecordDetailPage>() != nullptr; }));
    ASSERT_TRUE(waitCount("/v1/bill/prepaid/record", 1));
    shoot(QStringLiteral("mobile_balance_records.png"));
    EXPECT_NE(find<MobileStoreRecordDetailPage>()->findChild<QWidget *>(QStringLiteral("filter")), nullptr);
    PrepaidRecord r;
    EXPECT_EQ(MobileStoreRecordDetailCell::texts(r)[3], QStringLiteral("--"));
    IRouter::pop();
    settlePages();
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_points_details"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<MobilePointsDetailsPage>() != nullptr; }));
    ASSERT_TRUE(waitCount("/v1/bill/bonus/record/query", 1));
    shoot(QStringLiteral("mobile_points_records.png"));
    EXPECT_NE(find<MobilePointsDetailsPage>()->findChild<QWidget *>(QStringLiteral("filter")), nullptr);
    BonusRecord b;
    EXPECT_EQ(MobilePointsDetailCell::texts(b)[3], QStringLiteral("--"));
}

// A phone row shows the search word in the main colour wherever it stands: name, phone, remark.
TEST_F(MobileMemberPages, ListRowsHighlightTheSearchWord)
{
    realHooks();
    openWindow(QStringLiteral("/mobile_member_list"), SendArguments(), kPhone);
    auto *list = find<MobileMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return !home->items().isEmpty(); }));
    Company member = home->items()[0];
    member.remark = QStringLiteral("老顾客");
    home->items.update([&member](QList<Company> &rows) { rows[0] = member; });
    auto mainPixels = [home](const QString &keyword) {
        home->keyword = keyword;
        const HDCommonListCell row = MobileMemberListCell::row(home, 0);
        QImage image(360, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        row.items.first().cellView(p, image.rect());
        p.end();
        const QColor main = IColors::c_main_default();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - main.red()) + std::abs(c.green() - main.green()) + std::abs(c.blue() - main.blue()) < 40;
            }
        return n;
    };
    const int plain = mainPixels(QString());
    const struct {
        const char *where;
        QString word;
    } cases[] = {{"name", member.name.left(1)}, {"phone", member.phone.right(4)}, {"remark", QStringLiteral("老顾")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_GT(mainPixels(c.word), plain + 10);
    }
}
