// Pictures of the choosers at 1366 x 768 for a person to look at:
// <build>/pictures/chooser_*.png
#include "chooser_fixture.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"

#include <QDir>

namespace {

using namespace choosertest;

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
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300); // the panel's slide-in
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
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

    a.tag = SupplierListLogic::filterPurTag();
    a.companyId = 0;
    HDSupplierListView::show(a);
    supplier = top<HDSupplierListView>();
    ASSERT_NE(supplier, nullptr);
    ASSERT_TRUE(waitCount(kSupplierList, 2));
    ASSERT_TRUE(waitIdle(supplier->logic()->refreshController));
    shoot(QStringLiteral("chooser_supplier_filter.png"));
}

} // namespace
