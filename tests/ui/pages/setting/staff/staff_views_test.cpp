// The staff screens offscreen on the real controller against the sandbox's demo shop: the hub's
// table and its buttons, the edit dialog (add and modify), the invitation QR (decoded back to the
// address), and the phone list, cell menu and edit page. Pictures go to build/pictures.
#include "../role_auth/role_tree_fixture.h"

#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/common/common_list_view.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "ui/pages/setting/staff/staff_views.h"

#include <QListView>
#include <QUrlQuery>

namespace {

using namespace roletest;

const std::string kStaffViewList = "/v1/corporation/operator/list/setting";
const std::string kStaffViewAdd = "/v1/corporation/operator/add";
const std::string kStaffViewGet = "/v1/corporation/operator/get";
const std::string kStaffViewStatus = "/v1/corporation/operator/status/update";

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
        view = std::make_unique<HDStaffManageView>(window.get());
        view->setGeometry(140, 0, 1226, 768);
        view->show();
        view->logic(); // registered on creation; ready one turn later
        EXPECT_TRUE(waitCount(kStaffViewList, 1));
        settle();
        return view.get();
    }
    void tapTableAction(CommonListView *table, int row, int column, int slot)
    {
        QListView *lv = table->refresher()->listView();
        ASSERT_NE(lv, nullptr);
        const QRect visual = lv->visualRect(table->refresher()->model()->index(row, 0));
        const HDCommonListCell cell = table->rows()->row(row);
        const QRect c = cell.cellRects(QRect(QPoint(0, 0), visual.size())).value(column);
        const QPoint at = visual.topLeft() + c.topLeft() + settingkit::ActionSlots::slotRect(slot, c.height()).center();
        advanceMinutes(0.05);
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
        settle(80);
    }
};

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
    dialog->chooseRole(2);
    EXPECT_EQ(dialog->record()->role_name, QStringLiteral("收银员"));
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
    // The edit page adds for a new record and names itself so.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_staff_edit")));
    settle(80);
    auto *edit = top<MobileStaffEditPage>();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isModify());
    EXPECT_NE(edit->findChild<QWidget *>(QStringLiteral("navTitle")), nullptr);
    shoot(edit, QStringLiteral("phone_staff_edit.png"), QSize(390, 760));
    page->logic()->editOperator.update([](Operator &op) {
        op.operator_name = QStringLiteral("小张");
        op.phone = QStringLiteral("13800000007");
        op.ccode = QStringLiteral("86");
    });
    edit = top<MobileStaffEditPage>();
    edit->applyRole(2);
    EXPECT_EQ(page->logic()->editOperator().role_name, QStringLiteral("收银员"));
    edit->save();
    ASSERT_TRUE(waitCount(kStaffViewAdd, 1));
    EXPECT_EQ(lastBody(kStaffViewAdd)["operator_name"], "小张");
    settle(80);
    EXPECT_EQ(top<MobileStaffEditPage>(), nullptr); // closed after the save
}

} // namespace
