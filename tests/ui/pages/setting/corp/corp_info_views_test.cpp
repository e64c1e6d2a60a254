// Merchant information offscreen on the real controller: the hub's pane (values, edit icons
// only with the right, the name editor that stays open on a failure) and the phone page.
#include "../role_auth/role_tree_fixture.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/setting/corp/corp_info_views.h"

#include <QApplication>
#include <QInputMethodEvent>

namespace {

using namespace roletest;

const std::string kCorpViewGet = "/v1/corporation/get";
const std::string kCorpViewUpdate = "/v1/corporation/update";

class CorpViews : public RoleFixture {
protected:
    std::unique_ptr<HDCorpInfoView> view;
    void TearDown() override
    {
        view.reset();
        RoleFixture::TearDown();
    }
    HDCorpInfoView *openPane()
    {
        view = std::make_unique<HDCorpInfoView>(window.get());
        view->setGeometry(140, 0, 1226, 768);
        view->show();
        EXPECT_TRUE(waitCount(kCorpViewGet, 1));
        settle(80);
        return view.get();
    }
    ITextFieldAlertView *textAlert() const { return top<ITextFieldAlertView>(); }
};

TEST_F(CorpViews, PaneShowsTheRecordAndEditsTheName)
{
    auto *v = openPane();
    EXPECT_EQ(v->valueOf(QStringLiteral("商户名称")), QStringLiteral("VelmoraAI演示店"));
    EXPECT_EQ(v->valueOf(QStringLiteral("商户地区")), QStringLiteral("上海市上海市浦东新区"));
    ASSERT_NE(v->editIcon(QStringLiteral("商户名称")), nullptr);
    shoot(v, QStringLiteral("corp_info.png"), QSize(1226, 768));
    settingkit::tap(v->editIcon(QStringLiteral("商户名称")));
    settle(80);
    ITextFieldAlertView *a = textAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentText(), QStringLiteral("VelmoraAI演示店"));
    // A failed change toasts, restores the old value and leaves the alert open.
    cloud.setEnvelope(kCorpViewUpdate, Json{{"code", "A0500"}, {"msg", "名称重复"}, {"data", nullptr}});
    QWidget *e = a->normalField()->editor();
    ASSERT_NE(e, nullptr);
    a->normalField()->setText(QString());
    e->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("  新名字  "));
    QApplication::sendEvent(e, &typed);
    settingkit::tap(a->rightButton());
    ASSERT_TRUE(waitCount(kCorpViewUpdate, 1));
    settle(80);
    EXPECT_EQ(lastBody(kCorpViewUpdate)["name"], "新名字");
    EXPECT_EQ(toast(), QStringLiteral("名称重复"));
    EXPECT_EQ(textAlert(), a);
    EXPECT_EQ(v->valueOf(QStringLiteral("商户名称")), QStringLiteral("VelmoraAI演示店"));
    // Then it goes through and the alert closes.
    cloud.clearBehaviours();
    demo.install(cloud);
    advanceMinutes(0.05); // past the button's debounce
    settingkit::tap(a->rightButton());
    ASSERT_TRUE(waitCount(kCorpViewUpdate, 2));
    settle(80);
    EXPECT_EQ(textAlert(), nullptr);
    EXPECT_EQ(v->valueOf(QStringLiteral("商户名称")), QStringLiteral("新名字"));
}

// A change answered after the clerk cancelled its alert and opened another one closes nothing.
TEST_F(CorpViews, ALateSuccessClosesOnlyItsOwnAlert)
{
    auto *v = openPane();
    cloud.setDelay(kCorpViewUpdate, 400);
    settingkit::tap(v->editIcon(QStringLiteral("商户名称")));
    settle(80);
    ITextFieldAlertView *a = textAlert();
    ASSERT_NE(a, nullptr);
    a->normalField()->setText(QStringLiteral("慢店名"));
    settingkit::tap(a->rightButton());
    ASSERT_TRUE(waitCount(kCorpViewUpdate, 1));
    IRouter::pop(); // the clerk cancels while the change is on its way
    settle(80);
    settingkit::tap(v->editIcon(QStringLiteral("商户详细地址")));
    settle(80);
    ITextFieldAlertView *other = textAlert();
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, a);
    ASSERT_TRUE(testkit::waitAnswered(3000, kCorpViewUpdate));
    settle(80);
    EXPECT_EQ(textAlert(), other);
    EXPECT_EQ(v->valueOf(QStringLiteral("商户名称")), QStringLiteral("慢店名"));
    IRouter::pop();
    settle(80);
}

TEST_F(CorpViews, WithoutTheRightNoEditIconsAndDisabledCells)
{
    clerk({AuthNumber::settingCorpInfoSee});
    auto *v = openPane();
    EXPECT_EQ(v->valueOf(QStringLiteral("商户名称")), QStringLiteral("VelmoraAI演示店"));
    EXPECT_EQ(v->editIcon(QStringLiteral("商户名称")), nullptr);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_corp_info")));
    settle(80);
    auto *page = top<MobileCorpInfoPage>();
    ASSERT_NE(page, nullptr);
    auto *cell = page->findChild<QWidget *>(QStringLiteral("corpCell_商户名称"));
    ASSERT_NE(cell, nullptr);
    settingkit::tap(cell);
    EXPECT_EQ(textAlert(), nullptr);
    shoot(page, QStringLiteral("phone_corp_info.png"), QSize(390, 760));
}

// The phone page: the five rows in their order as one white block, rounded only at the block's
// corners (no notches of the page's colour between rows), a line under every row but the last.
TEST_F(CorpViews, PhoneRowsStandAsOneGroup)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_corp_info")));
    ASSERT_TRUE(waitCount(kCorpViewGet, 1));
    settle(80);
    auto *page = top<MobileCorpInfoPage>();
    ASSERT_NE(page, nullptr);
    page->resize(390, 760);
    page->show();
    settle(60);
    const QStringList titles = {QStringLiteral("商户名称"), QStringLiteral("商户电话"), QStringLiteral("行业类型"),
                                QStringLiteral("商户地区"), QStringLiteral("商户详细地址")};
    QList<IArrowChooseCell *> cells;
    for (const QString &t : titles) {
        auto *cell = page->findChild<IArrowChooseCell *>(QStringLiteral("corpCell_") + t);
        ASSERT_NE(cell, nullptr) << t.toStdString();
        cells << cell;
    }
    QWidget *group = cells.first()->parentWidget();
    const QImage shot = page->grab().toImage();
    const QPoint origin = group->mapTo(page, QPoint(0, 0));
    const QRect block(origin, group->size());
    const QRgb white = IColors::c_white().rgb();
    EXPECT_NE(shot.pixel(block.topLeft()), white);     // the block's own rounded corners
    EXPECT_NE(shot.pixel(block.bottomRight()), white);
    for (int i = 0; i < cells.size(); ++i) {
        IArrowChooseCell *cell = cells.at(i);
        EXPECT_EQ(cell->parentWidget(), group) << i;
        EXPECT_EQ(cell->separator() != nullptr, i + 1 < cells.size()) << i;
        const int top = cell->mapTo(page, QPoint(0, 0)).y();
        if (i == 0)
            continue;
        EXPECT_EQ(top, cells.at(i - 1)->mapTo(page, QPoint(0, 0)).y() + cells.at(i - 1)->height()) << i; // in order, no gap
        // Where two rows meet, the block's edges are white.
        for (const int x : {block.left(), block.right()})
            for (const int y : {top - 1, top})
                EXPECT_EQ(shot.pixel(x, y), white) << i << " x " << x << " y " << y;
    }
}

TEST_F(CorpViews, NoEditorBeforeALoadSucceeded)
{
    cloud.setEnvelope(kCorpViewGet, Json{{"code", "A0500"}, {"msg", "加载失败"}, {"data", nullptr}});
    auto *v = openPane();
    EXPECT_EQ(v->editIcon(QStringLiteral("商户名称")), nullptr);
    EXPECT_EQ(v->valueOf(QStringLiteral("商户名称")), QString());
}

} // namespace
