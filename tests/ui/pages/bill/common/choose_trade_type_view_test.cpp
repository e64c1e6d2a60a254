#include "ui/pages/bill/common/bill_entry_views.h"

#include "../../../component/dialog/dialog_fixture.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"

#include <QListWidget>

namespace {

using ChooseTradeType = DialogFixture;

// The trade-type panel on the right: the six types in order; a tap beside it keeps it open, a
// tap on a row hands that type over and closes it.
TEST_F(ChooseTradeType, ARowChoosesAndClosesATapBesideKeepsItOpen)
{
    QList<OperationItem> chosen;
    int closed = 0;
    ChooseTradeTypeView::showTradeTypeMenu([&chosen](const OperationItem &item) { chosen << item; }, [&closed] { ++closed; });
    layout();
    ASSERT_EQ(main->depth(), 2);
    auto *layer = qobject_cast<ICommonAlertLayer *>(main->topRoute()->widget());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->panel()->width(), qRound(kWindow.width() * 0.618));
    auto *list = layer->findChild<QListWidget *>(QStringLiteral("tradeTypeList"));
    ASSERT_NE(list, nullptr);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    EXPECT_EQ(names, (QStringList{"全部", "销售", "销售退款", "充值", "充值退款", "进/退货"}));

    ASSERT_NE(layer->tapArea(), nullptr);
    tap(layer->tapArea());
    settle();
    EXPECT_EQ(main->depth(), 2);
    EXPECT_EQ(closed, 0);

    advance(10);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    settle();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].name, QStringLiteral("销售退款"));
    EXPECT_EQ(chosen[0].id, QStringLiteral("2"));
    EXPECT_EQ(main->depth(), 1);
    EXPECT_EQ(closed, 1);
}

} // namespace
