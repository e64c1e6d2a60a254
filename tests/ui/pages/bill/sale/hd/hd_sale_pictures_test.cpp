// Pictures of the sales tab at 1366 x 768 and 1920 x 1080 for a person to look at:
// <build>/pictures/sale_*.png (the larger window's with "_1920").
#include "hd_sale_pages_fixture.h"

#include <QDir>
#include "pictures.h"

namespace {

class HDSalePictures : public hdsaletest::HDSalePagesFixture, public ::testing::WithParamInterface<QSize> {
protected:
    QString dir;
    QSize size() const { return GetParam(); }
    QString named(const QString &name) const
    {
        // In the 1920 run sale_split_view.png becomes sale_split_view_1920.png; in the 1366 run
        // the name stays as it is, so the two runs do not overwrite each other's pictures.
        return size().width() == 1920 ? QString(name).replace(QStringLiteral(".png"), QStringLiteral("_1920.png")) : name;
    }
    void SetUp() override
    {
        HDSalePagesFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void shoot(const QString &name)
    {
        // Posted layout requests are delivered by hand once the page has settled, and the loop
        // then runs a little longer, so that late painting is in the grab.
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), size());
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + named(name)));
    }
};

TEST_P(HDSalePictures, FullListSplitViewAndCreditSale)
{
    window->resize(size());
    main->setGeometry(QRect(QPoint(0, 0), size()));
    auto *tab = new TabSalePage(TabSalePage::saleLogic(salePorts), window.get());
    tab->setGeometry(QRect(QPoint(0, 0), size()));
    tab->show();
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->items().isEmpty(); }));
    // The staff list has come: the cashier field offers it.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->operatorCheckers().size() > 1; }));
    shoot(QStringLiteral("sale_full_list.png"));

    int credit = -1;
    // There is no break, so the last unsettled sale of the list wins. With none found credit stays
    // -1 and row 0 is opened.
    for (int i = 0; i < logic->items().size(); ++i)
        if (logic->items()[i].settlement_status == 2 && logic->items()[i].type == QLatin1String("SALE"))
            credit = i;
    const int row = credit >= 0 ? credit : 0;
    logic->goToDetail(logic->items()[row], row, true);
    // The detail comes later than the call: the id tells that the right bill is in, and the
    // loading flag has to fall as well before the picture is taken.
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && logic->currentSale().base.id == logic->items()[row].id; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->detailLoading(); }));
    shoot(QStringLiteral("sale_split_view.png"));
    if (credit < 0) {
        // No credit sale in this demo shop: the shown sale as one that still owes.
        Sale owing = logic->currentSale();
        // Changed on a copy and set back as one value; the collect button waited for below follows
        // from it.
        owing.base.settlement_status = 2;
        logic->currentSale.set(owing);
    }
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage()->button(QStringLiteral("收尾款")) != nullptr; }));
    shoot(QStringLiteral("sale_credit_detail.png"));
}

// The width names each run, so the case names end in /1366 and /1920.
INSTANTIATE_TEST_SUITE_P(BothWindows, HDSalePictures, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const auto &info) { return std::to_string(info.param.width()); });

} // namespace
