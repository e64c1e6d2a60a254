// The staff screens offscreen on the real controller against the sandbox's demo shop: the hub's
// table and its buttons, the edit dialog (add and modify), the invitation QR (decoded back to the
// address), and the phone list, cell menu and edit page. Pictures go to build/pictures.
#include "../role_auth/role_tree_fixture.h"
#include "answers.h"

#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "ui/pages/setting/staff/staff_views.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QUrlQuery>
#include <future>

namespace {

using namespace roletest;

const std::string kStaffViewList = "/v1/corporation/operator/list/setting";
const std::string kStaffViewAdd = "/v1/corporation/operator/add";
const std::string kStaffViewGet = "/v1/corporation/operator/get";
const std::string kStaffViewStatus = "/v1/corporation/operator/status/update";
const std::string kStaffViewRoles = "/v1/corporation/role/query";

class StaffViews : public RoleFixture {
protected:
    std::unique_ptr<HDStaffManageView> view;
    void SetUp() override
    {
        RoleFixture::SetUp();
        Global::instance().basicJsonCache = Json::object();
        UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"role_id", 1}, {"is_owner", 1}});
    }
    void TearDown() override
    {
        view.reset();
        RoleFixture::TearDown();
    }
    HDStaffManageView *openTable()
    {
        view = std::make_unique<HDStaffManageView>(obtainStaffManageLogic(staffScreenPorts()), window.get());
        view->setGeometry(140, 0, 1226, 768);
        view->show();
        view->logic(); // registered on creation; ready one turn later
        EXPECT_TRUE(waitCount(kStaffViewList, 1));
        settle();
        return view.get();
    }
    void tapTableAt(CommonListView *table, QPoint at)
    {
        QListView *lv = table->refresher()->listView();
        ASSERT_NE(lv, nullptr);
        advanceMinutes(0.05);
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
        settle(80);
    }
    // The centre of a row's button, where the table paints it.
    void tapTableAction(CommonListView *table, int row, int column, int slot)
    {
        ASSERT_EQ(column, 4);
        const QRect button = view->actionRect(row, slot);
        ASSERT_FALSE(button.isEmpty());
        tapTableAt(table, button.center());
    }
};

// The painted buttons of a row: the leftmost and rightmost columns that differ from the row's white.
QPair<int, int> staffInkSpan(const QImage &shot, const QRect &cell)
{
    int left = -1, right = -1;
    const QRgb ground = shot.pixel(cell.left() + 1, cell.top() + 2);
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top() + 4; y < cell.bottom() - 4; ++y)
            if (shot.pixel(x, y) != ground) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST_F(StaffViews, TableButtonsFollowRowsAndRights)
{
    auto *v = openTable();
    ASSERT_EQ(v->logic()->items().size(), 2);
    EXPECT_TRUE(v->addButton()->isVisible());
    const Operator owner = v->logic()->items()[0];
    const Operator zhou = v->logic()->items()[1];
    EXPECT_EQ(StaffManageLogic::rowActions(owner), QList<StaffOperatorStatus>{StaffOperatorStatus::edit});
    EXPECT_EQ(StaffManageLogic::rowActions(zhou), (QList<StaffOperatorStatus>{StaffOperatorStatus::edit, StaffOperatorStatus::stop,
                                                                              StaffOperatorStatus::delete_}));
    shoot(v, QStringLiteral("staff_table.png"), QSize(1226, 768));
    // 停用 sends "2" at once.
    tapTableAction(v->table(), 1, 4, 1);
    ASSERT_TRUE(waitCount(kStaffViewStatus, 1));
    EXPECT_EQ(lastBody(kStaffViewStatus), (Json{{"operator_id", 10002}, {"user_status", "2"}}));
    // 删除 asks first.
    tapTableAction(v->table(), 1, 4, 2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->titleView()->plainText(), QStringLiteral("删除员工"));
    settingkit::tap(alert()->leftButton());
    settle();
    EXPECT_EQ(count(kStaffViewStatus), 1u);
}

TEST_F(StaffViews, RowButtonsStandCentredInTheirCell)
{
    auto *v = openTable();
    ASSERT_EQ(v->logic()->items().size(), 2);
    QListView *lv = v->table()->refresher()->listView();
    const QImage shot = lv->viewport()->grab().toImage();
    // The owner's single "修改" and the clerk's three buttons are each one centred group.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRect cell = v->actionRect(row, -1);
        const int count = int(StaffManageLogic::rowActions(v->logic()->items()[row]).size());
        const QRect first = v->actionRect(row, 0), last = v->actionRect(row, count - 1);
        EXPECT_LE(std::abs((first.left() - cell.left()) - (cell.right() - last.right())), 1);
        const auto [inkLeft, inkRight] = staffInkSpan(shot, cell);
        EXPECT_LE(std::abs(inkLeft - first.left()), 1) << "painted where taps land";
        EXPECT_LE(std::abs(inkRight - last.right()), 1);
        EXPECT_TRUE(v->actionRect(row, count).isEmpty());
    }
    // The cell's left edge, where no button stands, does nothing.
    const QRect clerkCell = v->actionRect(1, -1);
    tapTableAt(v->table(), QPoint(clerkCell.left() + 10, clerkCell.center().y()));
    EXPECT_EQ(top<HDStaffEditView>(), nullptr);
    EXPECT_EQ(count(kStaffViewGet), 0u);
    EXPECT_EQ(count(kStaffViewStatus), 0u);
    // The middle button of the clerk's row is "停用".
    tapTableAction(v->table(), 1, 4, 1);
    ASSERT_TRUE(waitCount(kStaffViewStatus, 1));
    EXPECT_EQ(lastBody(kStaffViewStatus)["user_status"], "2");
}

TEST(StaffJoinQr, LevelLSmallestVersionAndDecodesBack)
{
    struct Case {
        QString text;
        int version;
    };
    const QString base = QStringLiteral("https://demo.retail.example/join-corp/index.html?ticket=");
    // Level L: version 1 holds 17 bytes, version 2 holds 32 (at level M they would need 2 and 3).
    const Case cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQ"), 1},
        {QStringLiteral("ABCDEFGHIJKLMNOPQR"), 2},
        {QString(32, QLatin1Char('x')), 2},
        {QString(33, QLatin1Char('x')), 3},
        {base + QStringLiteral("tk%26from%3Dx%3D1&from=retail"), 5},
        {QStringLiteral("店铺邀请码"), 1}, // 15 bytes of UTF-8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(staffQrVersion(c.text), c.version);
        const QImage img = staffQrImage(c.text, 200);
        ASSERT_EQ(img.size(), QSize(200, 200));
        QImage framed(260, 260, QImage::Format_RGB32);
        framed.fill(Qt::white);
        {
            QPainter p(&framed);
            p.drawImage(30, 30, img);
        }
        const QList<ScanDetectedCode> codes = ScanCodeDecoder::decode(framed);
        ASSERT_EQ(codes.size(), 1);
        EXPECT_EQ(codes.first().text.value_or(QString()), c.text);
        // Only black and white, whole pixels per module.
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                EXPECT_TRUE(img.pixel(x, y) == 0xFF000000 || img.pixel(x, y) == 0xFFFFFFFF);
    }
    EXPECT_TRUE(staffQrImage(QString(), 200).isNull());
    EXPECT_EQ(staffQrVersion(QString()), 0);
    EXPECT_TRUE(staffQrImage(QString(3000, QLatin1Char('x')), 200).isNull()) << "longer than version 40 holds";
    // A side smaller than the modules still gives one pixel a module.
    EXPECT_EQ(staffQrImage(QString(33, QLatin1Char('x')), 10).width(), 29);
}

TEST_F(StaffViews, AddDialogSavesAndShowsTheJoinQr)
{
    auto *v = openTable();
    cloud.setData(kStaffViewAdd, Json{{"ticket", "tk&from=x=1"}});
    settingkit::tap(v->addButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDStaffEditView>() != nullptr; }));
    settle(80);
    auto *dialog = top<HDStaffEditView>();
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("staffEditTitle"))->text(), QStringLiteral("新增用户"));
    EXPECT_EQ(dialog->record()->shop_names, QStringLiteral("VelmoraAI演示店"));
    shoot(topWidget(), QStringLiteral("staff_add_dialog.png"));
    dialog->record()->operator_name = QStringLiteral("小李");
    dialog->record()->phone = QStringLiteral("13800000009");
    // 确定 without a role is refused and the dialog stays.
    tapNamed(dialog, "staffEditSure");
    EXPECT_EQ(toast(), QStringLiteral("请选择所属角色"));
    ASSERT_EQ(top<HDStaffEditView>(), dialog);
    dialog->chooseRole(QStringLiteral("收银员"));
    EXPECT_EQ(dialog->record()->role_id, 2);
    tapNamed(dialog, "staffEditSure");
    ASSERT_TRUE(waitCount(kStaffViewAdd, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDStaffActivationView>() != nullptr; }));
    settle(80);
    EXPECT_EQ(top<HDStaffEditView>(), nullptr);
    EXPECT_EQ(lastBody(kStaffViewAdd)["role_id"], 2);
    auto *qr = top<HDStaffActivationView>();
    const QString address = qr->url();
    EXPECT_EQ(QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded), QStringLiteral("tk&from=x=1"));
    // The picture decodes to exactly the address.
    QImage framed(260, 260, QImage::Format_RGB32);
    framed.fill(Qt::white);
    {
        QPainter p(&framed);
        p.drawImage(30, 30, qr->qrImage());
    }
    const QList<ScanDetectedCode> codes = ScanCodeDecoder::decode(framed);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().text.value_or(QString()), address);
    shoot(topWidget(), QStringLiteral("staff_join_qr.png"));
    const size_t loads = count(kStaffViewList);
    tapNamed(qr, "staffActivationClose");
    EXPECT_EQ(top<HDStaffActivationView>(), nullptr);
    EXPECT_TRUE(waitCount(kStaffViewList, loads + 1));
}

// The add dialog opened before the roles' answer has come offers the roles once it lands.
TEST_F(StaffViews, AddDialogOpenedBeforeTheRolesOffersThemWhenTheyCome)
{
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    struct Release {
        std::promise<void> &gate;
        bool done = false;
        void now()
        {
            if (!std::exchange(done, true))
                gate.set_value();
        }
        ~Release() { now(); }
    } release{gate};
    cloud.setHandler(kStaffViewRoles, [open](const sandbox::RecordedRequest &) {
        open.wait_for(std::chrono::seconds(20)); // the server's thread: held until the dialog is up
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", Json::array({{{"id", 2}, {"name", "收银员"}}})}, {"total", 1}}}};
    });
    auto *v = openTable();
    ASSERT_TRUE(testkit::waitUntil([this] { return count(kStaffViewRoles) >= 1; })); // held: not answered
    settingkit::tap(v->addButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDStaffEditView>() != nullptr; }));
    auto *dialog = top<HDStaffEditView>();
    dialog->record()->operator_name = QStringLiteral("小李");
    settingkit::tap(dialog->roleCell()->valueBox());
    EXPECT_FALSE(dialog->roleCell()->isCardOpen()) << "no roles to offer yet";
    release.now();
    ASSERT_TRUE(testkit::waitAnswered(5000, kStaffViewRoles));
    ASSERT_EQ(top<HDStaffEditView>(), dialog);
    EXPECT_EQ(dialog->record()->operator_name, QStringLiteral("小李")) << "what was typed stays";
    ISelectiveCell *role = dialog->roleCell();
    settingkit::tap(role->valueBox());
    ASSERT_TRUE(testkit::waitUntil([&] { return role->isCardOpen(); }));
    ASSERT_EQ(role->optionRows().size(), 1);
    settingkit::tap(role->optionRows().first());
    EXPECT_EQ(dialog->record()->role_name, QStringLiteral("收银员"));
}

// Two roles sharing a name: choosing either of them gives the first.
TEST_F(StaffViews, ARoleIsChosenByItsNameAndTheFirstOfTheNameWins)
{
    cloud.setData(kStaffViewRoles, Json{{"list", Json::array({Json{{"id", 2}, {"name", "收银员"}}, Json{{"id", 5}, {"name", "店员"}},
                                                              Json{{"id", 6}, {"name", "店员"}}})},
                                        {"total", 3}});
    auto *v = openTable();
    ASSERT_TRUE(waitCount(kStaffViewRoles, 1));
    settle(80);
    settingkit::tap(v->addButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDStaffEditView>() != nullptr; }));
    settle(80);
    auto *dialog = top<HDStaffEditView>();
    // 40 % of the window wide, 30 % free at each side.
    EXPECT_EQ(dialog->findChild<QWidget *>(QStringLiteral("staffEditCard"))->width(), int(dialog->width() * 0.4));
    for (const int option : {2, 1}) {
        SCOPED_TRACE(option);
        ISelectiveCell *role = dialog->roleCell();
        settingkit::tap(role->valueBox());
        ASSERT_TRUE(testkit::waitUntil([&] { return role->isCardOpen(); }));
        ASSERT_EQ(role->optionRows().size(), 3);
        settingkit::tap(role->optionRows().at(option));
        EXPECT_EQ(dialog->record()->role_id, 5);
        EXPECT_EQ(dialog->record()->role_name, QStringLiteral("店员"));
        dialog->chooseRole(QStringLiteral("收银员"));
        EXPECT_EQ(dialog->record()->role_id, 2);
    }
}

// The area code before the phone number stands whole, opens the chooser when tapped and takes the
// chosen code; the number keeps digits only, so what the field shows is what is saved. The desktop
// add dialog and the phone edit page each, drawn at both window sizes.
class StaffAreaCode : public StaffViews, public ::testing::WithParamInterface<bool> {
protected:
    StaffManageLogic *logic = nullptr;
    bool phonePage() const { return GetParam(); }
    QWidget *openHost()
    {
        if (!phonePage()) {
            auto *v = openTable();
            logic = v->logic();
            settingkit::tap(v->addButton());
            EXPECT_TRUE(testkit::waitUntil([this] { return top<HDStaffEditView>() != nullptr; }));
            settle(80);
            return top<HDStaffEditView>();
        }
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_staff_manage")));
        EXPECT_TRUE(waitCount(kStaffViewList, 1));
        settle(80);
        logic = top<MobileStaffManagePage>()->logic();
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_staff_edit")));
        settle(80);
        return top<MobileStaffEditPage>();
    }
    Operator edited() const { return phonePage() ? logic->editOperator() : *top<HDStaffEditView>()->record(); }
    ICustomButton *prefix() const { return topWidget()->findChild<ICustomButton *>(QStringLiteral("staffCCode")); }
    void standsWhole(const QString &text) const
    {
        ICustomButton *b = prefix();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->label().text, text);
        EXPECT_TRUE(b->isVisible());
        EXPECT_GE(b->width(), b->sizeHint().width());
        // The side area holding it is at least as wide, so nothing of it is cut.
        ASSERT_NE(b->parentWidget(), nullptr);
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()));
    }
};

TEST_P(StaffAreaCode, StandsWholeOpensTheChooserAndTheNumberKeepsDigits)
{
    UserStorage::saveCCode(QString());
    ASSERT_NE(openHost(), nullptr);
    standsWhole(QStringLiteral("+86"));
    const char *name = phonePage() ? "phone_staff_edit" : "staff_add_dialog";
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle(80);
        standsWhole(QStringLiteral("+86"));
        shoot(topWidget(), QStringLiteral("%1_%2x%3.png").arg(QLatin1String(name)).arg(size.width()).arg(size.height()), size);
    }
    window->resize(kWindow);
    main->setGeometry(QRect(QPoint(0, 0), kWindow));
    settle(80);
    // A tap on the prefix opens the chooser; choosing Hong Kong sets the code.
    advanceMinutes(0.05);
    settingkit::tap(prefix());
    settle();
    // The chooser's controller comes with it (its page is the entry pages' route, not built here).
    ASSERT_TRUE(testkit::waitUntil([] { return DI::find<ChooseCCodeLogic>() != nullptr; }));
    CCode hongKong;
    hongKong.name = QStringLiteral("中国香港");
    hongKong.code = QStringLiteral("+852");
    // What a tap on its row does: the choice, then the chooser goes.
    IRouter::pop(DI::find<ChooseCCodeLogic>()->choose(hongKong, true));
    settle(80);
    EXPECT_EQ(edited().ccode, QStringLiteral("852"));
    standsWhole(QStringLiteral("+852"));
    // Typed separators never reach the field or the record.
    QWidget *phoneCell = topWidget() ? topWidget()->findChild<QWidget *>(QStringLiteral("staffPhone")) : nullptr;
    ASSERT_NE(phoneCell, nullptr);
    auto *field = phoneCell->findChild<INormalTextField *>();
    ASSERT_NE(field, nullptr);
    QWidget *editor = field->editor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("5123-45 67"));
    settle();
    EXPECT_EQ(field->text(), QStringLiteral("51234567"));
    EXPECT_EQ(edited().phone, QStringLiteral("51234567"));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, StaffAreaCode, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "PhoneEditPage" : "AddDialog"; });

TEST_F(StaffViews, ModifyDialogLoadsTheDetailAndKeepsThePhone)
{
    auto *v = openTable();
    tapTableAction(v->table(), 1, 4, 0); // 修改
    ASSERT_TRUE(waitCount(kStaffViewGet, 1));
    settle(80);
    auto *dialog = top<HDStaffEditView>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("staffEditTitle"))->text(), QStringLiteral("修改用户"));
    EXPECT_EQ(lastBody(kStaffViewGet), (Json{{"operator_id", 10002}}));
    EXPECT_FALSE(dialog->findChild<ICustomButton *>(QStringLiteral("staffCCode"))->isEnable());
    tapNamed(dialog, "staffEditCancel");
    EXPECT_EQ(top<HDStaffEditView>(), nullptr);
}

TEST_F(StaffViews, ClerkSeesNoButtonsWithoutRights)
{
    clerk({AuthNumber::settingStaffSee});
    UserStorage::saveOperatorInfo(Json{{"operator_id", 10002}, {"role_id", 2}, {"is_owner", 0}});
    auto *v = openTable();
    EXPECT_FALSE(v->addButton()->isVisible());
    for (const Operator &op : v->logic()->items())
        EXPECT_TRUE(StaffManageLogic::rowActions(op).isEmpty());
    // A clerk editing themselves sees the role row grey.
    ASSERT_EQ(v->logic()->items().size(), 2);
    EXPECT_FALSE(StaffManageLogic::canChangeRole(v->logic()->items()[1]));
}

TEST_F(StaffViews, PhonePagesAndMenu)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_staff_manage")));
    ASSERT_TRUE(waitCount(kStaffViewList, 1));
    settle(80);
    auto *page = top<MobileStaffManagePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("navTail_add")), nullptr);
    shoot(page, QStringLiteral("phone_staff.png"), QSize(390, 760));
    const Operator owner = page->logic()->items()[0];
    const Operator zhou = page->logic()->items()[1];
    EXPECT_EQ(MobileStaffCell::markText(owner), QStringLiteral("当前"));
    EXPECT_EQ(MobileStaffCell::roleText(zhou), QStringLiteral("收银员"));
    MobileStaffCell::showMenu(page->logic(), zhou);
    settle(80);
    EXPECT_EQ(sheetTexts(), (QStringList{QStringLiteral("编辑"), QStringLiteral("删除"), QStringLiteral("停用")}));
    settingkit::tap(sheet()->menuRows()[2]);
    ASSERT_TRUE(waitCount(kStaffViewStatus, 1));
    EXPECT_EQ(lastBody(kStaffViewStatus)["user_status"], "2");
    // The edit page is titled for modifying and its save adds.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_staff_edit")));
    settle(80);
    auto *edit = top<MobileStaffEditPage>();
    ASSERT_NE(edit, nullptr);
    auto *title = edit->findChild<ICommonText *>(QStringLiteral("navTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->plainText(), QStringLiteral("修改用户"));
    shoot(edit, QStringLiteral("phone_staff_edit.png"), QSize(390, 760));
    page->logic()->editOperator.update([](Operator &op) {
        op.operator_name = QStringLiteral("小张");
        op.phone = QStringLiteral("13800000007");
        op.ccode = QStringLiteral("86");
    });
    edit = top<MobileStaffEditPage>();
    edit->applyRole(QStringLiteral("收银员"));
    EXPECT_EQ(page->logic()->editOperator().role_id, 2);
    edit->save();
    ASSERT_TRUE(waitCount(kStaffViewAdd, 1));
    EXPECT_EQ(lastBody(kStaffViewAdd)["operator_name"], "小张");
    settle(80);
    EXPECT_EQ(top<MobileStaffEditPage>(), nullptr); // closed after the save
}

} // namespace
