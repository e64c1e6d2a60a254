// The staff entry of the real settings tab against the sandbox's demo shop, as the owner works it:
// a new cashier is added and the join QR on screen reads back as the join address, a clerk is
// stopped, and the new member is deleted again.
#include "frame_flow_fixture.h"

#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"
#include "ui/pages/setting/staff/staff_manage_logic.h"
#include "ui/pages/setting/staff/staff_views.h"
#include "ui/pages/shared/common_list_view.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QUrlQuery>

namespace {

using frametest::FrameFlowFixture;

// The status path serves two actions here: stopping sends user_status "2" and deleting sends "3",
// so requests on it are told apart by their body and counted together.
const std::string kStaffFlowList = "/v1/corporation/operator/list/setting";
const std::string kStaffFlowAdd = "/v1/corporation/operator/add";
const std::string kStaffFlowStatus = "/v1/corporation/operator/status/update";

// A fatal assertion in one of these helpers ends only that helper, not the test that called it, so
// a result the test depends on is checked again by the caller.
class StaffFlow : public FrameFlowFixture {
protected:
    // Goes through the settings hub to the staff area and waits for its data. If the wait runs
    // out, the failure is recorded but not fatal and the last pointer seen is returned, possibly
    // null, so the caller asserts on it.
    HDStaffManageView *openStaff()
    {
        HDHomeSettingPage *hub = openSettingsHub();
        if (!hub)
            return nullptr;
        chooseSettingsArea(hub, QStringLiteral("员工管理"));
        if (HasFatalFailure())
            return nullptr;
        HDStaffManageView *staff = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] {
            staff = shown<HDStaffManageView>();
            // At least two operators are needed so that there is someone besides the owner to
            // stop, and the roles must be there before the add dialog offers them. The page comes
            // first in the chain because it is null until shown.
            return staff && staff->logic() && staff->logic()->items().size() >= 2 && !staff->logic()->roles.isEmpty();
        }));
        settle();
        return staff;
    }
    // Gives the first row with that name, or -1. The list is read again after changes, so look a
    // row up just before using it rather than keeping its number.
    int rowOf(HDStaffManageView *staff, const QString &name) const
    {
        const QList<Operator> rows = staff->logic()->items();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].operator_name == name)
                return i;
        return -1;
    }
    // The buttons are reached by position, not as child widgets: a label's index in the row's
    // actions is its slot. If rowActions gives two actions and the label matches the second, slot
    // is 1 and the tap goes to the centre of actionRect(row, 1).
    void tapButton(HDStaffManageView *staff, int row, const QString &label)
    {
        // Stops a -1 from rowOf before it is used as an index.
        ASSERT_GE(row, 0);
        const QList<StaffOperatorStatus> actions = StaffManageLogic::rowActions(staff->logic()->items().at(row));
        int slot = -1;
        for (int i = 0; i < actions.size(); ++i)
            if (staffActionLabel(actions[i], false) == label)
                slot = i;
        ASSERT_GE(slot, 0) << label.toStdString();
        tap(staff->table()->refresher()->listView()->viewport(), staff->actionRect(row, slot).center());
    }
    // Takes the cell as a plain widget because the callers find it by object name. A name that
    // finds nothing gives null, which the cast passes on to the first assertion.
    static void typeInto(QWidget *cell, const QString &text)
    {
        auto *input = qobject_cast<HDNormalInputCell *>(cell);
        ASSERT_NE(input, nullptr);
        QWidget *edit = input->field()->editor();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // As an input method commits the text (Chinese has no key of its own).
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent delivers at once, so the text is committed on return; the short spin lets
        // queued work that follows from it run.
        QCoreApplication::sendEvent(edit, &commit);
        testkit::spin(20);
    }
};

TEST_F(StaffFlow, AddCashierSeeJoinQrStopAndDelete)
{
    HDStaffManageView *staff = openStaff();
    ASSERT_NE(staff, nullptr);
    // The baseline for the whole test: the add must give before + 1, the stop keeps the row, and
    // the delete must lead back to before.
    const int before = int(staff->logic()->items().size());

    // A new cashier through the add dialog.
    tap(staff->addButton());
    HDStaffEditView *dialog = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (dialog = onTop<HDStaffEditView>()) != nullptr; }));
    settle();
    typeInto(dialog->findChild<QWidget *>(QStringLiteral("staffName")), QStringLiteral("小李"));
    typeInto(dialog->findChild<QWidget *>(QStringLiteral("staffPhone")), QStringLiteral("13800000009"));
    // Checking the record before anything is sent separates a field that did not take its text
    // from a request built wrongly.
    EXPECT_EQ(dialog->record()->operator_name, QStringLiteral("小李"));
    EXPECT_EQ(dialog->record()->phone, QStringLiteral("13800000009"));
    ISelectiveCell *role = dialog->roleCell();
    tap(role->valueBox());
    ASSERT_TRUE(testkit::waitUntil([&] { return role->isCardOpen(); }));
    // The options are matched to the roles by position, so the role's index picks the row to tap;
    // the upper bound is checked before indexing.
    int cashier = -1;
    const QList<Role> roles = staff->logic()->roles;
    for (int i = 0; i < roles.size(); ++i)
        if (roles[i].name == QStringLiteral("收银员"))
            cashier = i;
    ASSERT_GE(cashier, 0);
    ASSERT_LT(cashier, role->optionRows().size());
    tap(role->optionRows()[cashier]);
    // The dialog is looked up again and must be on top with the role recorded; confirming earlier
    // could send the old role.
    ASSERT_TRUE(testkit::waitUntil([&] { return (dialog = onTop<HDStaffEditView>()) && dialog->record()->role_name == QStringLiteral("收银员"); }));
    tap(dialog->findChild<QWidget *>(QStringLiteral("staffEditSure")));
    ASSERT_TRUE(waitCount(kStaffFlowAdd, 1));
    const Json added = cloud.lastRequest(kStaffFlowAdd)->json();
    EXPECT_EQ(added.value("operator_name", ""), "小李");
    EXPECT_EQ(added.value("phone", ""), "13800000009");

    // The join QR on screen reads back as the join address with the ticket encoded.
    HDStaffActivationView *join = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (join = onTop<HDStaffActivationView>()) != nullptr; }));
    settle();
    testkit::spin(100);
    EXPECT_EQ(onTop<HDStaffEditView>(), nullptr) << "the add dialog has closed";
    const QString address = join->url();
    EXPECT_TRUE(address.contains(QStringLiteral("/join-corp/index.html?ticket="))) << address.toStdString();
    EXPECT_TRUE(address.endsWith(QStringLiteral("&from=retail"))) << address.toStdString();
    // The ticket itself contains an ampersand, so it must be percent-encoded in the address. For
    // example, ticket=join-7%26t%3Ddemo&from=retail reads back as join-7&t=demo, while unencoded
    // the value would end at join-7.
    const QString ticket = QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded);
    EXPECT_TRUE(ticket.startsWith(QStringLiteral("join-")) && ticket.endsWith(QStringLiteral("&t=demo"))) << ticket.toStdString();
    const QList<ScanDetectedCode> codes = ScanCodeDecoder::decode(window->grab().toImage());
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().text.value_or(QString()), address);
    // Opening the page has already loaded the list, so the reload after closing is awaited
    // relative to this count.
    const size_t loads = count(kStaffFlowList);
    tap(join->findChild<QWidget *>(QStringLiteral("staffActivationClose")));
    ASSERT_TRUE(waitCount(kStaffFlowList, loads + 1));
    // A counted request may not be answered yet, so the row is awaited separately.
    ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(staff, QStringLiteral("小李")) >= 0; }));
    EXPECT_EQ(staff->logic()->items().size(), before + 1);
    settle();

    // A clerk is stopped from their row.
    int clerk = -1;
    // There is no break, so the last active operator who is not the owner is chosen.
    for (int i = 0; i < staff->logic()->items().size(); ++i) {
        const Operator &op = staff->logic()->items()[i];
        if (op.is_owner != 1 && op.user_status == 1)
            clerk = i;
    }
    ASSERT_GE(clerk, 0);
    // The id is kept because the row number may no longer fit once the list changes.
    const int64_t clerkId = staff->logic()->items()[clerk].operator_id;
    tapButton(staff, clerk, QStringLiteral("停用"));
    ASSERT_TRUE(waitCount(kStaffFlowStatus, 1));
    // The whole body is compared, types included: the id goes as a number, the status as a string.
    EXPECT_EQ(cloud.lastRequest(kStaffFlowStatus)->json(), (Json{{"operator_id", clerkId}, {"user_status", "2"}}));
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (const Operator &op : staff->logic()->items())
            if (op.operator_id == clerkId)
                return op.user_status == 2;
        return false;
    }));
    settle();

    // The new member is deleted after the question.
    tapButton(staff, rowOf(staff, QStringLiteral("小李")), QStringLiteral("删除"));
    // The delete asks first, so its request is awaited only after the alert is confirmed. The
    // expected count of 2 includes the stop.
    ICustomButton *sure = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (sure = alertButton(QStringLiteral("确定"))) != nullptr; }));
    tap(sure);
    ASSERT_TRUE(waitCount(kStaffFlowStatus, 2));
    EXPECT_EQ(cloud.lastRequest(kStaffFlowStatus)->json().value("user_status", ""), "3");
    ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(staff, QStringLiteral("小李")) < 0; }));
    EXPECT_EQ(staff->logic()->items().size(), before);
}

} // namespace
