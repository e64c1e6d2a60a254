// The shift hand-over from the frame's account pop-up against the sandbox: the sums of the open
// shift, the cashier, and "交接班并退出" — a finished hand-over signs out, a refused one keeps the
// dialog with the reason for a retry or an explicit log-out without hand-over.
#include "user_centre_fixture.h"

#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"

#include <QTableWidget>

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
        // The hand-over dialog, as the frame's registration hands it.
        HDMainstayPopupView::show(nullptr, [] { HDChangeShiftsView::show(); });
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

TEST_F(ShiftHandOver, FinishedHandOverSignsOutARefusedOneKeepsTheDialog)
{
    // failFirst: the cloud refuses the first hand-over; then: "retry" or "without" (log out anyway).
    const struct {
        bool failFirst;
        const char *then;
        size_t finishes;
    } rows[] = {{false, "", 1}, {true, "retry", 2}, {true, "without", 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.failFirst ? "refused, then " : "accepted") + row.then);
        signInDemoOwner();
        shiftsOn();
        cloud.clearRequests();
        demo.install(cloud); // the demo answers again, the refusal gone
        if (row.failFirst)
            cloud.setEnvelope(kFinishPath, Json{{"code", "B0300"}, {"msg", "交班失败，请稍后重试"}, {"data", nullptr}});
        HDChangeShiftsView *view = openFromPopup();
        ASSERT_NE(view, nullptr);
        tap(view->finishButton());
        if (row.failFirst) {
            ASSERT_TRUE(waitToast(QStringLiteral("交班失败，请稍后重试")));
            settle();
            ASSERT_EQ(dialog<HDChangeShiftsView>(), view); // still open, nothing signed out
            EXPECT_TRUE(UserStorage::isLogin());
            EXPECT_TRUE(view->failureText().contains(QStringLiteral("交班失败，请稍后重试")));
            EXPECT_TRUE(view->logoutWithoutButton()->isVisibleTo(view));
            demo.install(cloud); // the demo answers again, the refusal gone
            tap(QString::fromLatin1(row.then) == QLatin1String("retry") ? view->finishButton() : view->logoutWithoutButton());
        }
        ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
        ASSERT_TRUE(testkit::waitUntil([] { return !UserStorage::isLogin(); }));
        EXPECT_EQ(cloud.requestCount(kFinishPath), row.finishes);
        testkit::spin(600); // the sign-in page's slide ends before the next row signs in
        settle();
    }
}

TEST_F(ShiftHandOver, RecordsOpenOnTheDialogsControllerWithDottedTimes)
{
    cloud.setData("/v1/system/operator/shift/record/query/list",
                  Json{{"total", 1},
                       {"list", Json::array({Json{{"id", 5}, {"operator_name", "店长小林"}, {"start_time", "2026-12-15 08:00:00"},
                                                  {"end_time", "2026-12-15 20:30:00"}, {"sale_amt", 99}}})}});
    HDChangeShiftsView *view = openFromPopup();
    ASSERT_NE(view, nullptr);
    tap(button(view, "records"));
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_change_shifts_record")));
    auto *records = qobject_cast<HDChangeShiftsRecordPage *>(topWidget());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->logic(), view->logic());
    ASSERT_TRUE(testkit::waitUntil([&] { return records->table()->rowCount() == 1; }));
    EXPECT_EQ(records->table()->item(0, 1)->text(), QStringLiteral("2026.12.15 08:00:00"));
    EXPECT_EQ(records->table()->item(0, 2)->text(), QStringLiteral("2026.12.15 20:30:00"));
    const Json body = cloud.lastRequest("/v1/system/operator/shift/record/query/list")->json();
    EXPECT_EQ(body["start_time"], body["end_time"]); // today only
    EXPECT_EQ(body["page_size"], 10);
    // Another period refreshes from page 1 with its dates.
    ASSERT_GE(records->periodView()->presets().size(), 2);
    const size_t asked = cloud.requestCount("/v1/system/operator/shift/record/query/list");
    records->periodView()->onCallSystemTimeItem(records->periodView()->presets()[1]);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/system/operator/shift/record/query/list") == asked + 1; }));
    const Json again = cloud.lastRequest("/v1/system/operator/shift/record/query/list")->json();
    EXPECT_EQ(again["start_time"], records->logic()->getStartDate().toStdString());
    EXPECT_EQ(again["end_time"], records->logic()->getEndDate().toStdString());
    EXPECT_EQ(again["page_num"], 1);
}

TEST_F(ShiftHandOver, OneFinishingRequestAtATime)
{
    cloud.setDelay(kFinishPath, 300);
    HDChangeShiftsView *view = openFromPopup();
    ASSERT_NE(view, nullptr);
    view->_finishAndLogout();
    view->_finishAndLogout();
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    EXPECT_EQ(cloud.requestCount(kFinishPath), 1u);
}

} // namespace
