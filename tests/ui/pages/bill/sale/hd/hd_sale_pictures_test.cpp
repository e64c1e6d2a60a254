// Pictures of the sales tab at 1366 x 768 for a person to look at: <build>/pictures/sale_*.png
#include "hd_sale_pages_fixture.h"

#include <QDir>

namespace {

class HDSalePictures : public hdsaletest::HDSalePagesFixture {
protected:
    QString dir;
    void SetUp() override
    {
        HDSalePagesFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void shoot(const QString &name)
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
    }
};

TEST_F(HDSalePictures, FullListSplitViewAndCreditSale)
{
    TabSalePage *tab = openTab();
    shoot(QStringLiteral("sale_full_list.png"));

    int credit = -1;
    for (int i = 0; i < logic->items().size(); ++i)
        if (logic->items()[i].settlement_status == 2 && logic->items()[i].type == QLatin1String("SALE"))
            credit = i;
    const int row = credit >= 0 ? credit : 0;
    logic->goToDetail(logic->items()[row], row, true);
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && logic->currentSale().base.id == logic->items()[row].id; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->detailLoading(); }));
    shoot(QStringLiteral("sale_split_view.png"));
    if (credit < 0) {
        // No credit sale in this demo shop: the shown sale as one that still owes.
        Sale owing = logic->currentSale();
        owing.base.settlement_status = 2;
        logic->currentSale.set(owing);
    }
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage()->button(QStringLiteral("收尾款")) != nullptr; }));
    shoot(QStringLiteral("sale_credit_detail.png"));
}

} // namespace
