// The staff controller against the sandbox's demo shop: the list (one page of 200, every load),
// the add flow with its shops and warehouses, each validation message, the status actions with
// what they send, the join address of a ticket, and the checks a clerk meets on the controller.
#include "../role_auth/role_tree_fixture.h"
#include "answers.h"

#include "common/config_center/i_environment.h"
#include "common/helper_center/process_state.h"
#include "ui/pages/setting/staff/staff_manage_logic.h"

#include <QUrlQuery>
#include <set>

namespace {

using namespace roletest;

// These paths serve twice: they key the canned answers given to the sandbox and select the
// requests that the tests count or read back.
const std::string kStaffList = "/v1/corporation/operator/list/setting";
const std::string kStaffAdd = "/v1/corporation/operator/add";
const std::string kStaffUpdate = "/v1/corporation/operator/update";
const std::string kStaffStatus = "/v1/corporation/operator/status/update";
const std::string kStaffInvite = "/v1/corporation/operator/message/send";
const std::string kStaffHouses = "/v1/corporation/warehouse/list2";
const std::string kStaffShops = "/v1/corporation/shop/list";

// Status 1 makes a warehouse one the controller may hand out; the tests use 2 for a stopped one.
Json staffHouse(int64_t id, const char *name, int64_t shop, int64_t status)
{
    return Json{{"id", id}, {"name", name}, {"shop_id", shop}, {"status", status}, {"is_default", 0}, {"is_locked", 0}};
}

// Starts from the controller's own blank record, so a field not set here keeps the value a new
// member would have. Role 0 means no role chosen and leaves the role name empty as well. The area
// code is 86, which brings the 11-digit phone check with it; a test wanting other rules changes
// ccode afterwards.
Operator staffMember(int64_t id, const char *name, const char *phone, int64_t role, int64_t owner = 0, int64_t status = 1)
{
    Operator op = StaffManageLogic::blankOperator();
    op.operator_id = id;
    op.operator_name = QString::fromUtf8(name);
    op.phone = QString::fromUtf8(phone);
    op.ccode = QStringLiteral("86");
    op.role_id = role;
    op.role_name = role ? QStringLiteral("收银员") : QString();
    op.is_owner = owner;
    op.user_status = status;
    return op;
}

// Runs the real controller with recorders in place of its three dialogs. A test calls open(), acts
// on the controller, then compares what the recorders hold with what the sandbox was sent. The
// viewer is the owner unless staffClerk() replaces them, and that has to come before whatever
// depends on the viewer's rights.
class StaffLogic : public RoleFixture {
protected:
    // The dialogs are recorded: the controller's own rules are the point.
    StaffManagePorts ports;
    // Holds the OperatorRef itself and not a copy of the record, so a test can read what the
    // controller fills in after the dialog was asked for.
    QList<std::pair<Operation, OperatorRef>> edits;
    QStringList tickets;
    QStringList confirms;
    // Kept but not run: calling it plays the user agreeing, and leaving it alone plays a question
    // still open.
    std::function<void()> lastConfirm;

    // The ports are filled here because open() hands them to the controller's constructor, which
    // reports a port that is not set. The basic cache belongs to a process-wide instance, so it is
    // emptied to keep an earlier test's data out of this one.
    void SetUp() override
    {
        RoleFixture::SetUp();
        Global::instance().basicJsonCache = Json::object();
        StaffManagePorts &h = ports;
        h.showEditStaff = [this](Operation o, OperatorRef op) { edits.append({o, op}); };
        // Only the ticket is recorded; the callback that comes with it is dropped, so nothing that
        // depends on it runs in these tests.
        h.showActivation = [this](const QString &t, std::function<void()>) { tickets << t; };
        h.showConfirm = [this](const QString &title, const QString &message, std::function<void()> onSure) {
            confirms << title + QLatin1Char('|') + message;
            lastConfirm = onSure;
        };
        // The default viewer is the owner, operator 10001. Row actions and the right to change a
        // role are judged against this saved record.
        UserStorage::saveOperatorInfo(Json{{"operator_id", 10001}, {"role_id", 1}, {"is_owner", 1}});
    }
    // Constructing the controller is enough to start both queries, staff and roles. Waiting for
    // the two requests and then settling lets the answers land, so callers find items() and roles
    // filled.
    StaffManageLogic *open()
    {
        auto *l = DI::put(new StaffManageLogic(ports));
        EXPECT_TRUE(waitCount(kStaffList, 1));
        EXPECT_TRUE(waitCount(kRoleQueryPath, 1));
        settle();
        return l;
    }
    // A clerk (id 10002, role 2) with these rights.
    void staffClerk(std::initializer_list<AuthNumber> rights)
    {
        // Signing in comes first, because the permissions saved below are tied to whoever is
        // signed in at that moment. The fixed id 10002 lets tests tell the clerk's own record from
        // a colleague's.
        signIn(false, 2001, 10002);
        Json map = Json::object();
        // Each right is stored under its number written as text, with the same number as value.
        for (AuthNumber r : rights)
            map[std::to_string(authNumberValue(r))] = authNumberValue(r);
        AuthStorage::savePermissionInfo(map); // bound to this merchant and user
        // Replaces the owner record saved in SetUp; without this the clerk would still be taken
        // for operator 10001 with is_owner 1.
        UserStorage::saveOperatorInfo(Json{{"operator_id", 10002}, {"role_id", 2}, {"is_owner", 0}});
    }
};

TEST_F(StaffLogic, ListsTheDemoStaffAndTheRoles)
{
    auto *l = open();
    // The shop in the request is the signed-in one, 2001. Roles are asked 100 at a time here,
    // where the role screen asks for 10.
    EXPECT_EQ(lastBody(kStaffList), (Json{{"page_num", 1}, {"page_size", 200}, {"shop_id", 2001}}));
    ASSERT_EQ(l->items().size(), 2);
    EXPECT_EQ(l->items()[1].operator_name, QStringLiteral("收银员小周"));
    ASSERT_EQ(l->roles.size(), 2);
    EXPECT_EQ(lastBody(kRoleQueryPath), (Json{{"page_num", 1}, {"page_size", 100}}));
}

// The whole staff list is one page: a load-more asks page 1 of 200 again, and its answer (rows
// already shown) ends the list instead of showing them twice.
TEST_F(StaffLogic, ALoadMoreAsksPageOneAndEndsTheList)
{
    // Honours the page it is asked for, so a wrong page would show. Page 1 gives ids 20000 to
    // 20199; page 2 would give the single row 20200 and bring the list to 201. The total of 201
    // also keeps the first load from looking complete.
    cloud.setHandler(kStaffList, [](const sandbox::RecordedRequest &r) {
        const int64_t page = r.json().value("page_num", 1), size = r.json().value("page_size", 200);
        Json list = Json::array();
        for (int64_t i = (page - 1) * size; i < std::min<int64_t>(201, page * size); ++i)
            list.push_back(Json{{"operator_id", 20000 + i}, {"operator_name", "员工" + std::to_string(i)}, {"user_status", 1}});
        return sandbox::SandboxCloud::ok(Json{{"list", list}, {"total", 201}});
    });
    auto *l = open();
    EXPECT_EQ(l->items().size(), 200);
    EXPECT_FALSE(l->refreshController->isNoMoreData());
    l->loadMore();
    // A counted request says nothing about its answer, so the test waits in three steps: request
    // sent, answer given, and the controller's end-of-list state set.
    ASSERT_TRUE(waitCount(kStaffList, 2));
    ASSERT_TRUE(testkit::waitAnswered(5000, kStaffList));
    EXPECT_EQ(lastBody(kStaffList), (Json{{"page_num", 1}, {"page_size", 200}, {"shop_id", 2001}}));
    ASSERT_TRUE(testkit::waitUntil([&] { return l->refreshController->isNoMoreData(); }));
    std::set<int64_t> ids;
    for (const Operator &op : l->items())
        ids.insert(op.operator_id);
    // Both numbers are needed: 200 rows shows that nothing was appended, and 200 distinct ids
    // shows that no row is there twice.
    EXPECT_EQ(l->items().size(), 200);
    EXPECT_EQ(ids.size(), 200u);
    // A pull starts again from page 1 with the rows replaced.
    l->onRefresh(false);
    ASSERT_TRUE(waitCount(kStaffList, 3));
    ASSERT_TRUE(testkit::waitAnswered(5000, kStaffList));
    EXPECT_EQ(lastBody(kStaffList)["page_num"], 1);
    settle();
    // Rows appended instead of replaced would make 400 here.
    EXPECT_EQ(l->items().size(), 200);
}

TEST_F(StaffLogic, AddFlowGivesShopsAndWarehouses)
{
    struct Row {
        const char *name;
        Json shops;
        Json houses;
        std::vector<int64_t> shopIds;
        const char *shopNames;
        std::vector<int64_t> houseIds;
        const char *houseNames;
    };
    const Json one = Json::array({Json{{"id", 1}, {"name", "总店"}, {"status", 1}}});
    const Json two = Json::array({Json{{"id", 1}, {"name", "总店"}, {"status", 1}}, Json{{"id", 2}, {"name", "分店"}, {"status", 1}}});
    // With one shop the texts are the real names, trimmed: " 门店仓 " becomes "门店仓", and the stopped
    // 旧仓 is left out. With two shops or none they are the collective "全部门店" and "全部仓库". The third
    // row shows that this does not follow the number of warehouses: only 11 remains, yet the text
    // is still "全部仓库".
    const Row rows[] = {
        {"one shop: its id and name", one, Json::array({staffHouse(11, " 门店仓 ", 1, 1), staffHouse(12, "旧仓", 1, 2)}), {1}, "总店", {11}, "门店仓"},
        {"two shops: all, and all warehouses", two, Json::array({staffHouse(11, "门店仓", 1, 1), staffHouse(21, "分店仓", 2, 1)}), {1, 2}, "全部门店",
         {11, 21}, "全部仓库"},
        {"a stopped warehouse is never given", two, Json::array({staffHouse(11, "门店仓", 1, 1), staffHouse(21, "分店仓", 2, 2)}), {1, 2},
         "全部门店", {11}, "全部仓库"},
        {"no shops", Json::array(), Json::array(), {}, "全部门店", {}, "全部仓库"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row needs a controller of its own, so the previous one leaves DI and the shared
        // cache is emptied before open(). The edits are cleared too, otherwise the wait for the
        // dialog would end at once on the last row's entry.
        DI::remove<StaffManageLogic>();
        Global::instance().basicJsonCache = Json::object();
        edits.clear();
        cloud.setData(kStaffShops, Json{{"list", r.shops}});
        cloud.setData(kStaffHouses, Json{{"list", r.houses}});
        auto *l = open();
        // Requests add up over the rows, so the wait below is measured from this number and not
        // from zero.
        const size_t asked = count(kStaffHouses);
        l->toAddOperator();
        // The dialog request and the warehouse query are awaited separately, and the record is
        // read only after settling, when the warehouse answer has been written into it.
        ASSERT_TRUE(testkit::waitUntil([this] { return !edits.isEmpty(); }));
        ASSERT_TRUE(waitCount(kStaffHouses, asked + 1));
        settle();
        const OperatorRef op = edits.first().second;
        EXPECT_EQ(edits.first().first, Operation::add);
        EXPECT_EQ(op->ccode, QStringLiteral("86"));
        EXPECT_EQ(std::vector<int64_t>(op->shop_ids.begin(), op->shop_ids.end()), r.shopIds);
        EXPECT_EQ(op->shop_names, QString::fromUtf8(r.shopNames));
        EXPECT_EQ(std::vector<int64_t>(op->house_ids.begin(), op->house_ids.end()), r.houseIds);
        EXPECT_EQ(op->house_names, QString::fromUtf8(r.houseNames));
    }
}

TEST_F(StaffLogic, ALoadedMemberLosesWarehousesNoLongerEnabledOrOwned)
{
    // The member below holds 12, 13 and 99. Of these 13 is stopped and 99 is not in the answer, so
    // only 12 stays. Warehouse 11 is enabled but was never chosen, and it must not be added.
    cloud.setData(kStaffHouses, Json{{"list", Json::array({staffHouse(11, "门店仓", 1, 1), staffHouse(12, "二号仓", 1, 1),
                                                           staffHouse(13, "停用仓", 1, 2)})}});
    auto *l = open();
    auto op = std::make_shared<Operator>(staffMember(10002, "小周", "13900000001", 2));
    op->shop_ids = {1};
    op->shop_names = QStringLiteral("总店");
    op->house_ids = {12, 13, 99};
    l->_loadWarehouseList(op);
    ASSERT_TRUE(waitCount(kStaffHouses, 1));
    settle();
    EXPECT_EQ(op->house_ids, (QList<int64_t>{12}));
    EXPECT_EQ(op->house_names, QStringLiteral("二号仓"));
    // The query is limited to the member's own shops.
    EXPECT_EQ(lastBody(kStaffHouses)["shop_ids"], Json::array({1}));
}

TEST_F(StaffLogic, ValidationTable)
{
    struct Row {
        const char *name;
        Operator op;
        const char *toast; // "" : sent
    };
    // Role 0 would be refused for anyone else; is_owner 1 is what lets this record through.
    Operator owner = staffMember(0, "店长", "13800000009", 0, 1);
    // Five digits would fail under 86, so this passes only if the length check depends on the area
    // code.
    Operator foreign = staffMember(0, "小李", "12345", 2);
    foreign.ccode = QStringLiteral("852");
    // Each refused row breaks a single rule, so its toast can come from that rule alone. The name
    // limits are tried on both sides, 1 and 2, then 20 and 21 characters. " 李" passes as two
    // characters because the blank is counted. The owner stays last: the key check after the loop
    // reads the last body sent.
    const Row rows[] = {
        {"a name of one character", staffMember(0, "李", "13800000009", 2), "名称为2-20个字"},
        {"a name of two characters", staffMember(0, "小李", "13800000009", 2), ""},
        {"a name of twenty characters", staffMember(0, "一二三四五六七八九十一二三四五六七八九十", "13800000009", 2), ""},
        {"a name of twenty-one characters", staffMember(0, "一二三四五六七八九十一二三四五六七八九十一", "13800000009", 2),
         "名称为2-20个字"},
        {"blanks count as entered", staffMember(0, " 李", "13800000009", 2), ""},
        {"an empty phone", staffMember(0, "小李", "", 2), "手机号码不能为空"},
        {"ten digits under 86", staffMember(0, "小李", "1380000000", 2), "请输入11位手机号码"},
        {"another area code takes any phone", foreign, ""},
        {"no role", staffMember(0, "小李", "13800000009", 0), "请选择所属角色"},
        {"the owner needs no role", owner, ""},
    };
    auto *l = open();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Clears the box so that a toast left by an earlier row cannot satisfy this one.
        LoadingManager::dismiss();
        const size_t before = count(kStaffAdd);
        bool closed = false;
        l->saveOperatorInfo(Operation::add, r.op, [&closed] { closed = true; });
        if (*r.toast) {
            // The toast is read straight after the call, since a refusal needs no answer from the
            // cloud. Settling before the count gives a wrongly sent request time to appear.
            EXPECT_EQ(toast(), QString::fromUtf8(r.toast));
            settle();
            EXPECT_EQ(count(kStaffAdd), before);
        } else {
            ASSERT_TRUE(waitCount(kStaffAdd, before + 1));
            // The answer has to land within this pass, because the callback writes to a variable
            // that lives for one row only.
            settle();
            EXPECT_TRUE(closed);
            EXPECT_EQ(lastBody(kStaffAdd)["operator_name"], r.op.operator_name.toStdString());
        }
    }
    // The add body holds exactly the request keys.
    const Json body = lastBody(kStaffAdd);
    // The body is the owner's, who has no role, so role_id is sent even when nothing was chosen.
    // Comparing as sets leaves the order of the keys out of it.
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
              (std::set<std::string>{"operator_id", "operator_name", "phone", "role_id", "ccode", "house_ids", "shop_ids", "email"}));
}

TEST_F(StaffLogic, AddShowsTheTicketOrSaysItIsEmpty)
{
    auto *l = open();
    // The characters & and = show that the ticket reaches the dialog as received; encoding belongs
    // to the address, not to this step.
    cloud.setData(kStaffAdd, Json{{"ticket", "t&1=2"}});
    bool closed = false;
    l->saveOperatorInfo(Operation::add, staffMember(0, "小李", "13800000009", 2), [&closed] { closed = true; });
    ASSERT_TRUE(testkit::waitUntil([this] { return !tickets.isEmpty(); }));
    EXPECT_EQ(tickets.first(), QStringLiteral("t&1=2"));
    EXPECT_TRUE(closed);
    ASSERT_TRUE(waitCount(kStaffList, 2)); // the list is refreshed
    // An empty ticket still closes the dialog and refreshes, then says so.
    cloud.setData(kStaffAdd, Json::object());
    cloud.setDelay(kStaffList, 400); // the toast is read before the refreshed list lands
    closed = false;
    l->saveOperatorInfo(Operation::add, staffMember(0, "小张", "13800000008", 2), [&closed] { closed = true; });
    ASSERT_TRUE(testkit::waitUntil([&closed] { return closed; }));
    EXPECT_EQ(toast(), QStringLiteral("凭证不能为空"));
    ASSERT_TRUE(waitCount(kStaffList, 3));
    // Still the one ticket from the first save: an empty one opens no activation dialog.
    EXPECT_EQ(tickets.size(), 1);
}

TEST_F(StaffLogic, TheJoinAddressEncodesTheTicket)
{
    // A plain ticket reads as written.
    EXPECT_EQ(StaffManageLogic::_installActivationUrl(QStringLiteral("T8k2Q")),
              IEnvironment::domain() + QStringLiteral("/join-corp/index.html?ticket=T8k2Q&from=retail"));
    // One holding query characters stays one value and cannot add or change a parameter.
    const QString ticket = QStringLiteral("ab&from=evil #c+d%");
    // Left unencoded, this ticket would end at the &, add a second "from" with the value evil, and
    // lose everything after the # to the fragment.
    const QUrl url(StaffManageLogic::_installActivationUrl(ticket));
    // RemoveQuery leaves a fragment in place, so an unencoded # would already fail this
    // comparison.
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), IEnvironment::domain() + QStringLiteral("/join-corp/index.html"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded), ticket);
    // Asks for all values of the key, because reading only the first could hide an added one.
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("from")), QStringList{QStringLiteral("retail")});
}

TEST_F(StaffLogic, StatusActionsSendTexts)
{
    auto *l = open();
    const Operator zhou = staffMember(10002, "收银员小周", "13900000001", 2);
    l->updateOperatorStatus(zhou, StaffOperatorStatus::stop);
    ASSERT_TRUE(waitCount(kStaffStatus, 1));
    // The status goes out as text, "2" and not 2, and the comparison of the whole body would fail
    // on a number.
    EXPECT_EQ(lastBody(kStaffStatus), (Json{{"operator_id", 10002}, {"user_status", "2"}}));
    l->updateOperatorStatus(zhou, StaffOperatorStatus::invocation);
    ASSERT_TRUE(waitCount(kStaffStatus, 2));
    EXPECT_EQ(lastBody(kStaffStatus)["user_status"], "1");
    // Deleting asks first.
    l->updateOperatorStatus(zhou, StaffOperatorStatus::delete_);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms.first(), QStringLiteral("删除员工|确定删除【收银员小周】员工吗"));
    // Still 2: the question alone sends nothing. The third request comes only once the recorded
    // confirmation is run.
    EXPECT_EQ(count(kStaffStatus), 2u);
    lastConfirm();
    ASSERT_TRUE(waitCount(kStaffStatus, 3));
    EXPECT_EQ(lastBody(kStaffStatus)["user_status"], "3");
    // Inviting again shows the new ticket.
    cloud.setData(kStaffInvite, Json{{"ticket", "again"}});
    // Takes a member of status 4, not yet activated. This action goes to the invite path and not
    // to the status path, and its ticket arrives through the same port as after an add.
    l->updateOperatorStatus(staffMember(10003, "小新", "13900000003", 2, 0, 4), StaffOperatorStatus::reboot);
    ASSERT_TRUE(testkit::waitUntil([this] { return !tickets.isEmpty(); }));
    EXPECT_EQ(tickets.first(), QStringLiteral("again"));
    EXPECT_EQ(lastBody(kStaffInvite), (Json{{"operator_id", 10003}, {"send_type", "phone"}}));
    // Editing opens the dialog for modification.
    l->updateOperatorStatus(zhou, StaffOperatorStatus::edit);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first().first, Operation::modify);
}

TEST_F(StaffLogic, TheOwnersRowOffersOnlyModify)
{
    const Operator owner = staffMember(10001, "店长小林", "13800000000", 1, 1);
    // Viewed by the owner, and by a clerk who may modify and delete alike.
    EXPECT_EQ(StaffManageLogic::rowActions(owner), QList<StaffOperatorStatus>{StaffOperatorStatus::edit});
    // The viewer changes in the middle of the test without a controller being made: rowActions is
    // static and goes by the saved sign-in. The clerk holds the delete right, so its absence from
    // the row comes from the row being the owner's.
    staffClerk({AuthNumber::settingStaffSee, AuthNumber::settingStaffModify, AuthNumber::settingStaffDelete});
    EXPECT_EQ(StaffManageLogic::rowActions(owner), QList<StaffOperatorStatus>{StaffOperatorStatus::edit});
}

TEST_F(StaffLogic, AClerkWhoMayModifyEditsEveryRow)
{
    staffClerk({AuthNumber::settingStaffSee, AuthNumber::settingStaffModify});
    auto *l = open();
    // The owner's row opens for modification like any other.
    const Operator owner = staffMember(10001, "店长小林", "13800000000", 1, 1);
    l->updateOperatorStatus(owner, StaffOperatorStatus::edit);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first().first, Operation::modify);
    EXPECT_EQ(edits.first().second->operator_id, 10001);
    // Adding needs the add right before anything is asked.
    LoadingManager::dismiss();
    // Drops the queries made by open(), so that a total of zero below proves that the refused add
    // asked for nothing at all. Counts start again from here, which is why the later update is
    // awaited as the first.
    cloud.clearRequests();
    l->toAddOperator();
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    settle();
    EXPECT_EQ(cloud.requestCount(), 0u);
    EXPECT_EQ(edits.size(), 1);
    // Their own record saves; its role row stays fixed in the dialog.
    const Operator self = staffMember(10002, "收银员小周", "13900000001", 2);
    l->saveOperatorInfo(Operation::modify, self, [] {});
    ASSERT_TRUE(waitCount(kStaffUpdate, 1));
    // Both records have role 2 and differ in id: 10002 is the signed-in clerk, 10003 a colleague.
    // The role is locked by whose record it is, not by which role it holds.
    EXPECT_FALSE(StaffManageLogic::canChangeRole(self));
    EXPECT_TRUE(StaffManageLogic::canChangeRole(staffMember(10003, "小新", "13900000003", 2)));
}

TEST_F(StaffLogic, WithoutTheModifyRightNothingIsSent)
{
    staffClerk({AuthNumber::settingStaffSee, AuthNumber::settingStaffDelete});
    auto *l = open();
    const Operator other = staffMember(10003, "小新", "13900000003", 2, 0, 4);
    // The three actions share the modify right although they use two different paths. The toast is
    // cleared before each, so every action has to raise its own.
    for (StaffOperatorStatus s : {StaffOperatorStatus::stop, StaffOperatorStatus::invocation, StaffOperatorStatus::reboot}) {
        LoadingManager::dismiss();
        l->updateOperatorStatus(other, s);
        EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    }
    l->saveOperatorInfo(Operation::modify, other);
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    settle();
    // Checked once after settling, as one sum over the status, invite and update paths, so a late
    // request on any of them fails the test.
    EXPECT_EQ(count(kStaffStatus) + count(kStaffInvite) + count(kStaffUpdate), 0u);
    EXPECT_EQ(StaffManageLogic::rowActions(other), QList<StaffOperatorStatus>{StaffOperatorStatus::delete_});
}

// Made without its dialogs the controller says which at once, instead of a tap that opens nothing.
TEST(StaffManageWiring, MadeWithoutItsDialogsItSaysWhichAtOnce)
{
    QStringList faults;
    // The handler is process-wide and writes to a local list, so it has to be replaced before this
    // test returns.
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    StaffManagePorts onlyEdit;
    onlyEdit.showEditStaff = [](Operation, OperatorRef) {};
    { StaffManageLogic logic(onlyEdit); }
    // From here on a reported fault fails whichever test is running.
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    // One entry for each unset port, in this order; showEditStaff was given and is not named.
    EXPECT_EQ(faults, (QStringList{QStringLiteral("StaffManageLogic made without its port showActivation"),
                                   QStringLiteral("StaffManageLogic made without its port showConfirm")}));
}

TEST_F(StaffLogic, StatusColumnAndMarkReload)
{
    EXPECT_EQ(StaffManageLogic::statusText(4), QStringLiteral("未激活"));
    EXPECT_EQ(StaffManageLogic::statusText(2), QStringLiteral("停用"));
    EXPECT_EQ(StaffManageLogic::statusText(3), QStringLiteral("启用"));
    // The viewer is the owner from SetUp, who lacks no right, so the short list comes from the
    // row's status 3: neither stopping nor inviting is offered.
    EXPECT_EQ(StaffManageLogic::rowActions(staffMember(10003, "小新", "13900000003", 2, 0, 3)),
              QList<StaffOperatorStatus>({StaffOperatorStatus::edit, StaffOperatorStatus::delete_}));
    // The enumerator ends in an underscore because delete is a C++ keyword; the text leaves it
    // off.
    EXPECT_EQ(staffOperatorStatusText(StaffOperatorStatus::delete_), QStringLiteral("StaffOperatorStatus.delete"));
}

} // namespace
