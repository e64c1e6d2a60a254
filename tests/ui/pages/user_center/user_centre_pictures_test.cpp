// Pictures of the user centre for a person to look at: <build>/pictures/user_centre_*.png at
// 1366 x 768, and some at 1920 x 1080 too (user_centre_*_<w>x<h>.png).
#include "user_centre_fixture.h"
#include "../page_window.h"

#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/user_center/user/user_info/hd/hd_bind_wx_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_log_off_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_password_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_phone_view.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/pages/user_center/user/user_info/mobile/mobile_user_info_pages.h"

#include <QDir>
#include <QListView>
#include <QScrollBar>
#include "pictures.h"

using namespace ucentertest;

namespace {

// Drives the user centre's dialogs and pages and saves what the window shows as PNG files, with
// checks on size and saving rather than on looks. Each test opens a route or dialog, waits until
// the data it draws has arrived, and then takes the picture. Both helpers first let layouts and
// slides finish, because a grab shows the window as it is at that moment. shoot works at the
// fixture's window size, while shootBoth resizes the window and the navigator together and then
// restores them, since the next shoot compares its picture with that first size.
class UserCentrePictures : public UserCentreFixture {
protected:
    QString dir;
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void TearDown() override
    {
        // The delay is reached through a static function, so the 10 ms set by a test would outlive
        // it. Restoring it here also covers a test that stopped at a failed ASSERT.
        HDBindWxSecondView::showDelayMs() = 500;
        UserCentreFixture::TearDown();
    }
    void shoot(const QString &name)
    {
        settle();
        // Layout requests wait in the event queue; delivering them now gives the grab the final
        // geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(350); // past the slides
        const QImage shot = window->grab().toImage();
        // A pixmap's size is in device pixels, so this holds when the display scale is 1.
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/user_centre_") + name));
    }
    // At both window sizes, then back at the first.
    void shootBoth(const QString &name)
    {
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            main->setGeometry(QRect(QPoint(0, 0), size));
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            testkit::spin(350);
            const QImage shot = window->grab().toImage();
            EXPECT_EQ(shot.size(), size);
            // For example, "info" at the first size becomes user_centre_info_1366x768.png, so the
            // two sizes do not overwrite each other.
            EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/user_centre_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
        }
        window->resize(kWindow);
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        settle();
    }
};

// One walk through the dialogs over a single account page. Each dialog is popped before the next
// one opens, because dialog() looks for its view in the top widget.
TEST_F(UserCentrePictures, AccountPageAndItsDialogs)
{
    HDUserInfoPage *page = openUserInfo();
    ASSERT_NE(page, nullptr);
    shoot(QStringLiteral("info.png"));
    shootBoth(QStringLiteral("info"));

    page->_toModifyNickname();
    auto *nickname = dialog<ITextFieldAlertView>();
    ASSERT_NE(nickname, nullptr);
    // The editor is handed out as a plain QWidget, so clear is called by name through the
    // meta-object.
    QMetaObject::invokeMethod(nickname->normalField()->editor(), "clear"); // the field's hint shows
    shoot(QStringLiteral("nickname.png"));
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));

    page->_toModifyPassword();
    ASSERT_NE(dialog<HdModifyPasswordView>(), nullptr);
    shootBoth(QStringLiteral("password"));
    IRouter::pop();
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_modify_password")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_modify_password")));
    shootBoth(QStringLiteral("password_phone"));
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_user_info")));

    // Any value but 60 stands for a countdown under way. No timer is started here, so the pictures
    // at both sizes show the same figure.
    userLogic()->downTime = 42;
    page->_toModifyPhone();
    ASSERT_NE(dialog<HDModifyPhoneView>(), nullptr);
    shoot(QStringLiteral("phone.png"));
    shootBoth(QStringLiteral("phone"));
    IRouter::pop();

    HDBindWxSecondView::showDelayMs() = 10;
    bool gotKey = false;
    // The second binding step draws its QR code from this key, so the key must be there first. A
    // failed request leaves gotKey false and the wait below fails the test.
    userLogic()->refreshBindKey([&](bool ok) { gotKey = ok; });
    ASSERT_TRUE(testkit::waitUntil([&] { return gotKey; }));
    HDBindWxFirstView::show();
    ASSERT_NE(dialog<HDBindWxFirstView>(), nullptr);
    shoot(QStringLiteral("bind_wx_1.png"));
    // The navigator id sends the route into the dialog's own nested navigator, not onto the main
    // one.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_bind_wx_2")), NestNavID::bindWeiXin);
    ASSERT_TRUE(testkit::waitUntil([&] { return userLogic()->qrCodeStatus() == QRCodeStatus::success; }));
    shoot(QStringLiteral("bind_wx_2.png"));
    IRouter::pop();

    HDLogOffFirstView::show();
    ASSERT_NE(dialog<HDLogOffFirstView>(), nullptr);
    shoot(QStringLiteral("log_off_1.png"));
    // Opening the second step by its route shows it without sending a deletion request.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_log_off_2")), NestNavID::logOff);
    shoot(QStringLiteral("log_off_2.png"));
    IRouter::pop();
}

// Takes the phone layout's account, binding, phone and deletion pages. Rows are found by their
// caption, and the test returns to the account page before it opens the next one.
TEST_F(UserCentrePictures, PhoneLayoutPages)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_user_info")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    auto *page = qobject_cast<MobileUserInfoPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/operator/get") >= 1; }));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_info"));
    tap(page->row(QStringLiteral("微信"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_bind_wx")));
    // Set once, before the first page with a code field; the test does not set it again for the
    // later ones.
    userLogic()->downTime = 42;
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_bind_wx"));
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    tap(page->row(QStringLiteral("手机号"))->box());
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_modify_phone")));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_phone"));
    IRouter::pop();
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_user_info")));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_logOff")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_logOff")));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("user_centre_mobile_log_off"));
}

TEST_F(UserCentrePictures, ShiftHandOverDialog)
{
    // A fixed clock keeps the time in the picture the same from run to run.
    now = QDateTime(QDate(2026, 12, 15), QTime(18, 30, 5)); // the open shift ends now
    cloud.setData("/v1/system/operator/shift/query/nofinish",
                  Json{{"id", 7}, {"sale_amt", 12345.6}, {"recharge_amt", 800}, {"cash_amt", 3456.78},
                       {"start_time", "2026-12-15 08:00:00"}, {"end_time", ""}, {"operator_name", "店长小林"}});
    HDChangeShiftsView::show();
    auto *view = dialog<HDChangeShiftsView>();
    ASSERT_NE(view, nullptr);
    // The sum 12345.6 appears with two decimals once the answer has reached the view, so this text
    // marks the moment to shoot.
    ASSERT_TRUE(testkit::waitUntil([&] { return view->figureTexts().first() == QStringLiteral("12345.60"); }));
    shootBoth(QStringLiteral("change_shifts"));

    // The records page with more than a page of hand-overs, the second page loaded.
    cloud.setHandler("/v1/system/operator/shift/record/query/list", [](const sandbox::RecordedRequest &r) {
        const int page = r.json().value("page_num", 1);
        Json list = Json::array();
        // Page 1 gives i from 0 to 9 and page 2 gives 10 to 13, 14 records in all; a third page
        // would be empty.
        for (int i = (page - 1) * 10; i < std::min(14, page * 10); ++i) {
            // The day counts down with zero padding: i = 0 gives 2026-12-15, i = 6 gives
            // 2026-12-09 and i = 13 gives 2026-12-02. Many more records would run below day 1.
            const std::string day = QStringLiteral("2026-12-%1").arg(15 - i, 2, 10, QLatin1Char('0')).toStdString();
            list.push_back(Json{{"id", i + 1}, {"operator_name", i % 2 ? "店员小王" : "店长小林"},
                                {"start_time", day + " 08:00:00"},
                                {"end_time", day + " 20:30:00"},
                                {"sale_amt", 1000 + 37.5 * i}, {"recharge_amt", 100 * (i % 3)}, {"cash_amt", 400 + 12.25 * i}});
        }
        // A handler returns the whole envelope, code and message included, where setData takes the
        // data part alone.
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", Json{{"total", 14}, {"list", list}}}};
    });
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_change_shifts_record")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/hd_change_shifts_record")));
    auto *records = qobject_cast<HDChangeShiftsRecordPage *>(topWidget());
    ASSERT_NE(records, nullptr);
    // The first page must be in the table before more is asked for; 10 rows, then 14, show that
    // the second page was added to the first.
    ASSERT_TRUE(testkit::waitUntil([&] { return records->table()->refresher()->itemCount() == 10; }));
    records->logic()->loadMore();
    ASSERT_TRUE(testkit::waitUntil([&] { return records->table()->refresher()->itemCount() == 14; }));
    shootBoth(QStringLiteral("change_shifts_records"));
}

} // namespace
