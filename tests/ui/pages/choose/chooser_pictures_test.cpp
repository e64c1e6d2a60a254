// Pictures of the choosers at 1366 x 768 for a person to look at:
// <build>/pictures/chooser_*.png
#include "chooser_fixture.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"
#include "ui/pages/shared/common_list_view.h"
#include "../page_window.h"

#include <QDir>
#include "pictures.h"

namespace {

using namespace choosertest;

// Opens the choosers in a real window and saves what they paint as PNG files. Each test follows
// one path: open a chooser, wait for its list request, wait until its refresh controller is idle,
// then grab the window, so that the picture holds loaded rows. Request counts run on through a
// test, so a later opening waits for a higher number. The checks cover the picture's size, its
// saving and, for a long name, the row heights.
class ChooserPictures : public ChooserFixture {
protected:
    QString dir;
    void SetUp() override
    {
        ChooserFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void shoot(const QString &name)
    {
        // The order matters: pending work is settled, posted layout requests are delivered at
        // once, and the slide-in gets its time. A grab before that could catch the panel half way
        // or with old geometry.
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300); // the panel's slide-in
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }
};

TEST_F(ChooserPictures, MemberChooserAndSupplierList)
{
    addMembers(3);
    Company current;
    current.id = 102;
    HDChooseMemberPage::show(current, [](const Company &) {});
    auto *member = top<HDChooseMemberPage>();
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(waitCount(kMemberList, 1));
    ASSERT_TRUE(waitIdle(member->logic()->refreshController));
    shoot(QStringLiteral("chooser_member.png"));
    member->close();
    settle();

    addSuppliers(4);
    HDSupplierListShowArgs a;
    a.companyId = 202;
    HDSupplierListView::show(a);
    auto *supplier = top<HDSupplierListView>();
    ASSERT_NE(supplier, nullptr);
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(supplier->logic()->refreshController));
    shoot(QStringLiteral("chooser_supplier_manage.png"));
    supplier->back();
    settle();

    // The same arguments serve the second opening, so the company id of the first one has to be
    // reset along with setting the tag.
    a.tag = SupplierListLogic::filterPurTag();
    a.companyId = 0;
    HDSupplierListView::show(a);
    supplier = top<HDSupplierListView>();
    ASSERT_NE(supplier, nullptr);
    // The first opening already asked for this list once, so this load is request number two.
    ASSERT_TRUE(waitCount(kSupplierList, 2));
    ASSERT_TRUE(waitIdle(supplier->logic()->refreshController));
    shoot(QStringLiteral("chooser_supplier_filter.png"));
}

// A member's long name is shown whole on more lines: its row of the shared table grows, the others
// keep their height. The chooser opens at each window size: it takes the size of the window it opens in.
TEST_F(ChooserPictures, MemberChooserRowGrowsForALongName)
{
    const QString longName = QStringLiteral("城东幸福里小区三号楼二单元老客户王阿姨（周末常来买菜和日用品）");
    demo.answer("/v1/baseinfo/customer/insert", sandbox::Json{{"name", longName.toStdString()}, {"phone", "13700009999"}});
    size_t loads = 0;
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        HDChooseMemberPage::show(std::nullopt, [](const Company &) {});
        auto *member = top<HDChooseMemberPage>();
        ASSERT_NE(member, nullptr);
        // The count is not cleared between the sizes: the first chooser waits for request 1, the
        // second for request 2.
        ASSERT_TRUE(waitCount(kMemberList, ++loads));
        ASSERT_TRUE(waitIdle(member->logic()->refreshController));
        settle();
        const QList<Company> rows = member->logic()->items();
        // Stays -1 when no row carries the name, which the check below turns into a failure before
        // the index is used.
        int index = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == longName)
                index = i;
        ASSERT_GE(index, 0);
        ASSERT_GT(rows.size(), 1);
        ICommonRefresher *list = member->table()->refresher();
        ASSERT_NE(list->listView(), nullptr);
        auto height = [list](int i) { return list->listView()->visualRect(list->model()->index(i, 0)).height(); };
        EXPECT_GT(height(index), 56);
        // The neighbour is any row but the long one: row 1 when the long name stands at 0,
        // otherwise row 0. That is why at least two rows are required above.
        EXPECT_EQ(height(index == 0 ? 1 : 0), 56);
        pagetest::shootWindow(window.get(), QStringLiteral("chooser_member_long_name_%1x%2.png").arg(size.width()).arg(size.height()),
                              size);
        member->close();
        settle();
    }
}

} // namespace
