// The second-screen settings page offscreen with its controller against the sandbox cloud.
#include "../../../component/picker/picker_fixture.h"
#include "answers.h"
#include "common/helper_center/win_screen_helper.h"
#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "unwritable_folder.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/func_setting/hd_vice_screen_setting_view.h"
#include "ui/pages/setting/func_setting/vice_screen_setting_logic.h"

namespace {

// The handlers and the request counts both go by these paths.
const std::string kViceQuery = "/v1/system/config/corp/query/detail";
const std::string kViceInsert = "/v1/system/config/corp/insert";

class ViceSettingTest : public PickerCloudFixture {
protected:
    void SetUp() override
    {
        PickerCloudFixture::SetUp();
        // The store is pointed at this test's own folder and reset before init, and the user and
        // merchant records are saved only after that.
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        UserStorage::saveUserInfo(Json{{"uid", 501}});
        owner(true);
        // The flag is static and would leak into other tests, so its value is kept here and put
        // back in TearDown. With false, every test starts on a machine with one display.
        hadSecond = WinScreenHelper::hasSecondScreen;
        WinScreenHelper::hasSecondScreen = false;
        // Reads queryFails and cloudValue at the time of the request, so a test can change them
        // between two openings.
        cloud.setHandler(kViceQuery, [this](const sandbox::RecordedRequest &) {
            if (!queryFails.empty())
                return Json{{"code", "A0500"}, {"msg", queryFails}, {"data", nullptr}};
            return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"key", "vice_screen_image"}, {"value", cloudValue}}}};
        });
        // The text of the value picks the answer: "bad" anywhere in it gives the refused picture
        // code, "busy" a general failure. Both return before cloudValue is assigned, so a failed
        // insert leaves the cloud's last good set in place.
        cloud.setHandler(kViceInsert, [this](const sandbox::RecordedRequest &r) {
            const std::string value = r.json().value("value", "");
            if (value.find("bad") != std::string::npos)
                return Json{{"code", "A5600"}, {"msg", "图片内容违规"}, {"data", nullptr}};
            if (value.find("busy") != std::string::npos)
                return Json{{"code", "A0500"}, {"msg", "系统繁忙"}, {"data", nullptr}};
            cloudValue = value;
            return Json{{"code", "00000"}, {"msg", "成功"}, {"data", nullptr}};
        });
    }
    void TearDown() override
    {
        // The view was built on the base's window, so it goes before the base is torn down.
        view.reset();
        WinScreenHelper::hasSecondScreen = hadSecond;
        PickerCloudFixture::TearDown();
    }

    // The permission record is emptied in both cases, so the ownership flag alone makes the
    // difference between having the right and not.
    static void owner(bool isOwner)
    {
        UserStorage::saveBaseCorpInfo(Json{{"corp_id", 77}, {"is_owner", isOwner ? 1 : 0}});
        AuthStorage::savePermissionInfo(Json::object());
    }
    // Writes to storage only. A controller that is already running keeps its own set until it is
    // assigned, as the failure cases below do.
    static void storeLocal(const QString &customize, int duration = 5)
    {
        ViceImageSet s;
        s.customize = customize;
        s.duration = duration;
        SettingStorage::saveViceSet(s);
    }
    // Opens the page and lets its first cloud read answer.
    void open()
    {
        view = std::make_unique<HDViceScreenSettingView>(&photos, window.get());
        view->setGeometry(0, 0, 900, 760);
        view->show();
        // This is the fixture's own connect(), which restarts the answer count for the new view.
        connect();
        // An empty cloud value changes nothing, so wait for the answer itself rather than a change.
        ASSERT_TRUE(testkit::waitRequests(cloud, kViceQuery, 1, 5000, 0));
        // Leaves time for the answer to be applied before the layout is brought up to date.
        testkit::spin(150);
        layout();
    }
    // The addresses the grid itself holds, in display order, which may lag behind the set until
    // the grid reloads.
    QStringList gridUrls() const
    {
        QStringList out;
        for (const FileSource &s : view->photosCell()->photos())
            out << s.src;
        return out;
    }
    // Reads the store rather than the controller, so tests can check the two separately.
    QString stored() const { return SettingStorage::getViceImageSet<ViceImageSet>().customize; }
    QString sentValue(size_t i) const
    {
        const auto reqs = cloud.requestsTo(kViceInsert);
        return i < reqs.size() ? QString::fromStdString(reqs[i].json().value("value", "")) : QStringLiteral("<none>");
    }
    // Waits for the n-th store request and for its answer to be applied.
    void waitInserts(size_t n)
    {
        const int before = replies;
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kViceInsert) >= n; }, 5000));
        ASSERT_TRUE(testkit::waitUntil([&] { return replies > before; }, 5000));
        testkit::spin(60);
    }
    // Every answer the controller applies changes the set or reloads the grid.
    void connect()
    {
        replies = 0;
        ViceScreenSettingLogic *logic = view->logic();
        // The view is the context object, so both connections end with it and a closed page no
        // longer adds to the count.
        QObject::connect(&logic->pictureSet, &RxBase::changed, view.get(), [this] { ++replies; });
        QObject::connect(logic, &ViceScreenSettingLogic::reloadPictures, view.get(), [this] { ++replies; });
    }

    QTemporaryDir storeDir;
    int replies = 0;
    // Declared before the view, which is given its address, so that it is destroyed after it.
    IPhotosController photos;
    std::unique_ptr<HDViceScreenSettingView> view;
    // The cloud's copy of the picture list, joined with commas.
    std::string cloudValue;
    std::string queryFails;
    bool hadSecond = false;
};

TEST_F(ViceSettingTest, OpeningReadsTheMerchantsPictures)
{
    // Each row gives the local set, the cloud's value, the error text of the read (empty for
    // success) and the set expected afterwards.
    struct Row {
        const char *name;
        const char *local;
        const char *cloud;
        const char *fails;
        const char *after;
    };
    const Row rows[] = {
        {"cloud pictures replace the local ones", "http://p/old.png", "http://p/1.png,http://p/2.png", "",
         "http://p/1.png,http://p/2.png"},
        {"an empty cloud value keeps them", "http://p/old.png", "", "", "http://p/old.png"},
        {"a failed read keeps them", "http://p/old.png", "http://p/1.png", "查询失败", "http://p/old.png"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // View and DI state are both dropped, so that nothing from the row before reaches the next
        // opening.
        view.reset();
        DI::reset();
        // Without this the query of an earlier row could satisfy the wait in open().
        cloud.clearRequests();
        storeLocal(QString::fromUtf8(r.local));
        cloudValue = r.cloud;
        queryFails = r.fails;
        open();
        // The same set is checked in four places: the store, the controller, the default picture's
        // selection and the grid. The default picture is selected only when the set is empty.
        EXPECT_EQ(stored(), QString::fromUtf8(r.after));
        EXPECT_EQ(view->logic()->pictureSet().customize, QString::fromUtf8(r.after));
        EXPECT_EQ(view->defaultPicture()->isSelected(), QString::fromUtf8(r.after).isEmpty());
        EXPECT_EQ(gridUrls().join(QLatin1Char(',')), QString::fromUtf8(r.after));
        if (*r.fails) {
            EXPECT_EQ(toastText(), QString::fromUtf8(r.fails));
        }
    }
    // The label carries its size hint as a second run.
    auto *label = view->findChild<ICommonText *>(QStringLiteral("ViceCustomPicturesLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->plainText(), QStringLiteral("自定义图片（建议尺寸：1366x768像素）"));
}

TEST_F(ViceSettingTest, GridChangesAreStoredAndAFailedStorePlaysTheDefaultPicture)
{
    cloudValue = "http://p/1.png,http://p/2.png";
    open();
    ASSERT_EQ(gridUrls(), (QStringList{"http://p/1.png", "http://p/2.png"}));

    // A reorder in the grid goes to the cloud at once.
    view->photosCell()->movePhoto(0, 1);
    waitInserts(1);
    EXPECT_EQ(sentValue(0), QStringLiteral("http://p/2.png,http://p/1.png"));
    EXPECT_EQ(stored(), QStringLiteral("http://p/2.png,http://p/1.png"));
    const QList<FileSource> taken = view->photosCell()->photos();

    const auto web = [](const char *id, const char *url) { return FileSource{QString::fromLatin1(id), QString::fromLatin1(url), false}; };
    struct Case {
        const char *name;
        QList<FileSource> sources;
        const char *toast;
        QStringList sourcesAfter; // the grid's pictures after the answer
    };
    const std::vector<Case> cases{
        // Whatever the failure, the set has no custom pictures now, and the grid shows the set.
        {"the cloud is busy", taken + QList<FileSource>{web("u9", "http://p/busy.png")}, "系统繁忙", {}},
        {"a refused picture alone", {web("u8", "http://p/bad.png")}, "图片内容违规", {}},
        {"a set holding a refused picture", taken + QList<FileSource>{web("u8", "http://p/bad.png")}, "图片内容违规", {}},
    };
    // The reorder above was the first insert, so the three cases wait for totals of 2, 3 and 4.
    size_t sent = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure empties the local set, so every case first restores the store and then the
        // controller from it.
        storeLocal(QStringLiteral("http://p/2.png,http://p/1.png"));
        view->logic()->pictureSet = SettingStorage::getViceImageSet<ViceImageSet>();
        // Lets the effects of that assignment pass before waitInserts takes its count, so they
        // aren't mistaken for the answer.
        testkit::spin(30);
        // Calls the page's change handler directly with a prepared list, without going through the
        // grid.
        view->_photosChanged(c.sources);
        waitInserts(++sent);
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast));
        // This machine drops the custom pictures and plays the default one.
        EXPECT_EQ(stored(), QString());
        EXPECT_EQ(view->logic()->pictureSet().customize, QString());
        EXPECT_TRUE(view->defaultPicture()->isSelected());
        QStringList after;
        for (const FileSource &f : view->pictureSources())
            after << f.src;
        EXPECT_EQ(after, c.sourcesAfter);
        // The grid is given the set's pictures and shows them when its handle reloads it.
        EXPECT_TRUE(testkit::waitUntil([&] { return gridUrls() == c.sourcesAfter; }, 2000)) << gridUrls().join(',').toStdString();
        // The refused insert never reached the cloud's copy, which still holds the order from the
        // reorder.
        EXPECT_EQ(QString::fromStdString(cloudValue), QStringLiteral("http://p/2.png,http://p/1.png"));
    }
    // The cloud gives its last stored set back at the next opening.
    view.reset();
    DI::reset();
    open();
    EXPECT_EQ(stored(), QStringLiteral("http://p/2.png,http://p/1.png"));
    EXPECT_EQ(gridUrls(), (QStringList{"http://p/2.png", "http://p/1.png"}));
}

TEST_F(ViceSettingTest, DurationIsLocalAndNeedsTheRight)
{
    // Five seconds is the button at index 1 and ten the one at index 2. The object name
    // ViceDurationOn marks the chosen button.
    storeLocal(QString(), 5);
    open();
    ASSERT_EQ(view->durationButtons().size(), 4);
    EXPECT_EQ(view->durationButtons()[1]->objectName(), QStringLiteral("ViceDurationOn"));
    tap(view->durationButtons()[2]);
    EXPECT_EQ(SettingStorage::getViceImageSet<ViceImageSet>().duration, 10);
    // The buttons are fetched again after the tap, so the check reads the current list and not an
    // earlier copy.
    ASSERT_EQ(view->durationButtons().size(), 4);
    EXPECT_EQ(view->durationButtons()[2]->objectName(), QStringLiteral("ViceDurationOn"));
    EXPECT_EQ(cloud.requestCount(kViceInsert), 0u) << "the duration never leaves the machine";

    view.reset();
    DI::reset();
    // The right is taken away before the page opens. The local store isn't reset, so the duration
    // of 10 chosen above is still there and must survive the refused tap.
    owner(false);
    cloudValue = "https://oss.example/v/1.png,https://oss.example/v/2.png";
    open();
    tap(view->durationButtons()[3]);
    EXPECT_EQ(toastText(), QStringLiteral("管理员暂未分配权限"));
    EXPECT_EQ(SettingStorage::getViceImageSet<ViceImageSet>().duration, 10);
    EXPECT_FALSE(view->photosCell()->showsAddTile());
    // Without the right the pictures keep their order: nothing moves and nothing is sent.
    ASSERT_EQ(gridUrls().size(), 2);
    view->photosCell()->movePhoto(0, 1);
    EXPECT_EQ(gridUrls().first(), QStringLiteral("https://oss.example/v/1.png"));
    // Gives a wrongly sent insert time to arrive. Requests were never cleared in this test, so the
    // zero below covers both halves.
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kViceInsert), 0u);
}

// The switch and the duration live on this machine: when the disk refuses them, the page shows
// what the store kept (what the next start reads), and each refusal is told once.
TEST_F(ViceSettingTest, ChangesTheDiskRefusesShowTheKeptValues)
{
    SettingStorage::saveViceSwitch(true);
    storeLocal(QString(), 5);
    open();
    ASSERT_TRUE(view->switchRow()->shownValue());
    int told = 0;
    // Installed after the setup writes, so it counts only what follows. It holds a reference to a
    // local variable and is therefore removed at the end of the test.
    Storage::setWriteFailedHandler([&told] { ++told; });
    // Pending writes go to disk while the folder still accepts them; left over, they could fail
    // later and be counted as refusals.
    ASSERT_TRUE(Storage::flush());
    testkit::UnwritableFolder full(Storage::folder());
    ASSERT_TRUE(full.ok());

    std::optional<bool> settled;
    view->logic()->updateSwitch(false, [&](bool on) { settled = on; });
    // One refused write gives one notice. The store, the controller and the row must then all
    // still show the switch on.
    ASSERT_TRUE(testkit::waitUntil([&] { return told == 1; }));
    EXPECT_TRUE(SettingStorage::getViceSwitch());
    EXPECT_TRUE(view->logic()->viceOn());
    EXPECT_TRUE(view->switchRow()->shownValue());

    tap(view->durationButtons()[2]);
    // The second refusal brings the total to two. The tap asked for 10, but the kept value is 5,
    // so the mark stays on index 1.
    ASSERT_TRUE(testkit::waitUntil([&] { return told == 2; }));
    EXPECT_EQ(SettingStorage::getViceImageSet<ViceImageSet>().duration, 5);
    EXPECT_EQ(view->logic()->pictureSet().duration, 5);
    ASSERT_EQ(view->durationButtons().size(), 4);
    EXPECT_EQ(view->durationButtons()[1]->objectName(), QStringLiteral("ViceDurationOn"));
    Storage::setWriteFailedHandler({});
}

TEST_F(ViceSettingTest, SwitchWithOneDisplayTurnsItselfOffAndDefaultPictureTap)
{
    SettingStorage::saveViceSwitch(false);
    cloudValue = "http://p/1.png";
    open();
    EXPECT_FALSE(view->switchRow()->shownValue());
    // Empty until the callback runs, which keeps "no answer yet" apart from an answer of false.
    std::optional<bool> settled;
    // The fixture reports no second screen, so the request to turn on is answered with off, and
    // the store and the row stay off as well.
    view->logic()->updateSwitch(true, [&](bool on) { settled = on; });
    ASSERT_TRUE(testkit::waitUntil([&] { return settled.has_value(); }, 2000));
    EXPECT_FALSE(*settled);
    EXPECT_FALSE(SettingStorage::getViceSwitch());
    EXPECT_FALSE(view->switchRow()->shownValue());

    // The cloud gave one custom picture, so tapping the default one only brings up the notice.
    tap(view->defaultPicture());
    EXPECT_EQ(toastText(), QStringLiteral("已有自定义图片，不支持展示默认图片"));
}

} // namespace
