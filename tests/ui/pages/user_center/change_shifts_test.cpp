// The shift hand-over from the frame's account pop-up against the sandbox: the sums of the open
// shift, the cashier, and "交接班并退出" — signed out whether the cloud took the hand-over or
// refused it (its message shown first); the records page pages through the finished shifts.
#include "user_centre_fixture.h"
#include "../../mainstay/frame_ports.h"

#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"

#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"

#include <QListView>
#include <QScrollBar>
#include <QWheelEvent>

#include <QRegularExpression>

using namespace ucentertest;

namespace {

const std::string kFinishPath = "/v1/system/operator/shift/finish";

class ShiftHandOver : public UserCentreFixture {
protected:
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        if (HasFatalFailure())
            return;
        shiftsOn();
    }
    void TearDown() override
    {
        // A hand-over that signed out leaves the sign-in page sliding in; let it end before the
        // window goes, or its last steps land in the next test's sign-in.
        testkit::spin(600);
        settle();
        UserCentreFixture::TearDown();
    }
    static void shiftsOn()
    {
        SettingStorage::saveCommonSetting(Json{{"enable_operator_shift", 1}});
        AuthStorage::savePermissionInfo(Json{{"4", 4}, {"459", 459}});
    }
    // The way an operator opens it: the account pop-up's last button.
    HDChangeShiftsView *openFromPopup()
    {
        // The frame's controller with the hand-over dialog, as the frame's registration hands it.
        if (!DI::isRegistered<CommonTabLogic>()) {
            CommonTabPorts ports = frametest::framePortsStandIn();
            ports.showChangeShifts = [] { HDChangeShiftsView::show(); };
            DI::put(new CommonTabLogic(ports));
        }
        HDMainstayPopupView::show();
        auto *popup = dialog<HDMainstayPopupView>();
        if (!popup)
            return nullptr;
        auto *last = qobject_cast<ICustomButton *>(popup->lastButton());
        if (!last || last->label().text != QStringLiteral("交接班"))
            return nullptr;
        const size_t loads = cloud.requestCount("/v1/system/operator/shift/query/nofinish");
        tap(last);
        HDChangeShiftsView *view = dialog<HDChangeShiftsView>();
        // The open shift has landed (its answer closes the overlay) before the operator acts.
        testkit::waitUntil([&] { return cloud.requestCount("/v1/system/operator/shift/query/nofinish") > loads; });
        testkit::spin(60);
        return view;
    }
};

TEST_F(ShiftHandOver, PopupOpensTheDialogWithTheOpenShiftAndTheStoredCashier)
{
    cloud.setData("/v1/system/operator/shift/query/nofinish",
                  Json{{"id", 7}, {"sale_amt", 1234.5}, {"recharge_amt", 200}, {"cash_amt", 300.456}, {"start_time", ""},
                       {"end_time", ""}, {"operator_name", "别人"}});
    HDChangeShiftsView *view = openFromPopup();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->figureTexts().first() == QStringLiteral("1234.50"); }));
    EXPECT_EQ(view->figureTexts(), (QStringList{"1234.50", "200.00", "300.46"}));
    EXPECT_EQ(view->cashierText(), QStringLiteral("店长小林")); // the stored operator, not the cloud's name
    // No start time: both read as now.
    const QRegularExpression dotted(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(dotted.match(view->startText()).hasMatch()) << view->startText().toStdString();
    EXPECT_EQ(view->startText(), HDChangeShiftsView::shiftTime(QString()));
    EXPECT_EQ(view->endText(), view->startText());
    EXPECT_EQ(HDChangeShiftsView::shiftTime(QStringLiteral("2026-12-15 08:05:09")), QStringLiteral("2026.12.15 08:05:09"));

    // Closing drops the controller: the next opening loads the open shift anew.
    const size_t loads = cloud.requestCount("/v1/system/operator/shift/query/nofinish");
    tap(button(view, "close"));
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    settle();
    EXPECT_FALSE(DI::isRegistered<ChangeShiftsLogic>());
    ASSERT_NE(openFromPopup(), nullptr);
    EXPECT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/system/operator/shift/query/nofinish") == loads + 1; }));
}

TEST_F(ShiftHandOver, HandOverSignsOutWhetherTheCloudTookItOrNot)
{
    const struct {
        bool refused;
    } rows[] = {{false}, {true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.refused ? "refused" : "accepted");
        signInDemoOwner();
        shiftsOn();
        cloud.clearRequests();
        demo.install(cloud); // the demo answers again, an earlier refusal gone
        if (row.refused)
            cloud.setEnvelope(kFinishPath, Json{{"code", "B0300"}, {"msg", "交班失败，请稍后重试"}, {"data", nullptr}});
        HDChangeShiftsView *view = openFromPopup();
        ASSERT_NE(view, nullptr);
        tap(view->finishButton());
        ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
        if (row.refused) { // still readable on the sign-in page
            EXPECT_EQ(toast(), QStringLiteral("交班失败，请稍后重试"));
        }
        ASSERT_TRUE(testkit::waitUntil([] { return !UserStorage::isLogin(); }));
        EXPECT_EQ(cloud.requestCount(kFinishPath), 1u);
        EXPECT_EQ(dialog<HDChangeShiftsView>(50), nullptr);
        testkit::spin(600); // the sign-in page's slide ends before the next row signs in
        settle();
    }
}

// 15 finished shifts, ten a page, as the cloud pages them.
Json shiftPage(const sandbox::RecordedRequest &r)
{
    const Json body = r.json();
    const int page = body.value("page_num", 1);
    Json list = Json::array();
    for (int i = (page - 1) * 10; i < std::min(15, page * 10); ++i)
        list.push_back(Json{{"id", i + 1},
                            {"operator_name", "收银员" + std::to_string(i + 1)},
                            {"start_time", "2026-12-15 08:00:00"},
                            {"end_time", "2026-12-15 20:30:00"},
                            {"sale_amt", 99 + i}});
    return Json{{"code", "00000"}, {"msg", "成功"}, {"data", Json{{"total", 15}, {"list", list}}}};
}

TEST_F(ShiftHandOver, RecordsOpenOnTheDialogsControllerAndPageToTheEnd)
{
    const std::string kList = "/v1/system/operator/shift/record/query/list";
    cloud.setHandler(kList, shiftPage);
    HDChangeShiftsView *view = openFromPopup();
    ASSERT_NE(view, nullptr);
    tap(button(view, "records"));
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_change_shifts_record")));
    auto *records = qobject_cast<HDChangeShiftsRecordPage *>(topWidget());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->logic(), view->logic());
    ASSERT_TRUE(testkit::waitUntil([&] { return records->table()->refresher()->itemCount() == 10; }));
    const HDCommonListCell first = records->table()->rows()->row(0);
    ASSERT_EQ(first.items.size(), 6);
    EXPECT_EQ(first.items[0].text, QStringLiteral("收银员1"));
    EXPECT_EQ(first.items[1].text, QStringLiteral("2026.12.15 08:00:00"));
    EXPECT_EQ(first.items[2].text, QStringLiteral("2026.12.15 20:30:00"));
    EXPECT_EQ(first.items[3].text, QStringLiteral("99.00"));
    EXPECT_EQ(first.padding, QMargins(12, 16, 12, 16));
    EXPECT_FALSE(first.onTap);
    const QList<CommonListItem> heads = records->table()->titleView()->columns();
    ASSERT_EQ(heads.size(), 6);
    EXPECT_EQ(heads[0].titleAlignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(heads[0].cellAlignment(), Qt::AlignCenter);
    EXPECT_EQ(heads[5].title, QStringLiteral("实收现金"));
    EXPECT_EQ((QList<int>{heads[0].flex, heads[1].flex, heads[2].flex, heads[3].flex, heads[4].flex, heads[5].flex}),
              (QList<int>{2, 3, 3, 2, 2, 2}));
    const Json body = cloud.lastRequest(kList)->json();
    EXPECT_EQ(body["start_time"], body["end_time"]); // today only
    EXPECT_EQ(body["page_size"], 10);

    // Scrolled to the end, the next turn of the wheel asks for page 2, and the rest arrive.
    QListView *list = records->table()->refresher()->listView();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->verticalScrollBar()->maximum() > 0; }));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QWidget *vp = records->table()->refresher()->refresher()->scrollArea()->viewport();
    const QPoint pos(vp->width() / 2, vp->height() / 2);
    QWheelEvent wheel(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vp, &wheel);
    ASSERT_TRUE(testkit::waitUntil([&] { return records->table()->refresher()->itemCount() == 15; }));
    EXPECT_EQ(cloud.lastRequest(kList)->json()["page_num"], 2);
    EXPECT_EQ(records->table()->rows()->row(14).items[0].text, QStringLiteral("收银员15"));

    // Another period refreshes from page 1 with its dates.
    ASSERT_GE(records->periodView()->presets().size(), 2);
    const size_t asked = cloud.requestCount(kList);
    records->periodView()->onCallSystemTimeItem(records->periodView()->presets()[1]);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kList) == asked + 1; }));
    const Json again = cloud.lastRequest(kList)->json();
    EXPECT_EQ(again["start_time"], records->logic()->getStartDate().toStdString());
    EXPECT_EQ(again["end_time"], records->logic()->getEndDate().toStdString());
    EXPECT_EQ(again["page_num"], 1);
}

TEST_F(ShiftHandOver, OneFinishingRequestAtATime)
{
    cloud.setDelay(kFinishPath, 300);
    HDChangeShiftsView *view = openFromPopup();
    ASSERT_NE(view, nullptr);
    tap(view->finishButton());
    // The overlay lets taps through; the second tap sends no second hand-over.
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_TRUE(LoadingManager::currentBox()->passThrough);
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在完成交接班并退出"));
    tap(view->finishButton());
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    EXPECT_EQ(cloud.requestCount(kFinishPath), 1u);
}

} // namespace
