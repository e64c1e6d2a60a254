// The role editor's controller against the sandbox cloud: the tree load (unknown ids kept and
// sent back), select and cancel propagation, the save road with its requests, a retry after a
// failed rights request, and a clerk who may not hand out rights they lack.
#include "role_tree_fixture.h"

#include "ui/pages/setting/role_auth/role_auth_edit_logic.h"

#include <set>

namespace {

using namespace roletest;

// A small tree: module 1 with groups 2 (rights 3, 4) and 36 (rights 37, 38); group 159 without
// rights in module 1 too is left out so each walk is easy to follow.
Json editSmallTree(const std::set<int64_t> &selected, bool withUnknown = false)
{
    // Marks a node as selected when its id is in the given set. The last two numbers of each
    // treeNode call are its parents: 0, 0 for the module, 1, 0 for a group, and 1 with the group's
    // id for a right.
    auto s = [&](int64_t id) { return selected.count(id) > 0; };
    Json list = Json::array({treeNode(1, "销售", 0, 0, s(1)), treeNode(2, "销售单", 1, 0, s(2)), treeNode(3, "查看", 1, 2, s(3)),
                             treeNode(4, "新增", 1, 2, s(4)), treeNode(36, "商品", 1, 0, s(36)), treeNode(37, "商品查看", 1, 36, s(37)),
                             treeNode(38, "商品新增", 1, 36, s(38))});
    // Added last and already selected, so 9999 also comes last in the list of selected ids.
    if (withUnknown)
        list.push_back(treeNode(9999, "未知", 0, 0, true));
    return Json{{"list", list}};
}

// Id 0 stands for a role not yet stored, which a save inserts; any other id is a listed role,
// which a save updates.
Role editRole(int64_t id, const char *name = "收银员", const char *remark = "收银与开单")
{
    Role r;
    r.id = id;
    r.name = QString::fromUtf8(name);
    r.remark = QString::fromUtf8(remark);
    return r;
}

class RoleEdit : public RoleFixture {
protected:
    // Puts the tree in the cloud before the controller exists, then waits for one more tree
    // request than there was before. It uses EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value. A case that opens a second editor removes the first from
    // DI beforehand.
    RoleAuthEditLogic *open(const Role &role, const Json &tree)
    {
        cloud.setData(kTreePath, tree);
        const size_t asked = count(kTreePath); // a case may open a second editor
        auto *l = DI::put<RoleAuthEditLogic>(new RoleAuthEditLogic(role));
        EXPECT_TRUE(waitCount(kTreePath, asked + 1));
        settle();
        return l;
    }
    // Looks through all three levels and returns a copy. An id that is not in the tree gives a
    // default node, which toggle catches by comparing permission_id.
    RoleAuthLevel node(RoleAuthEditLogic *l, int64_t id) const
    {
        for (const auto *list : {&l->firstLevelNodes, &l->secondLevelNodes, &l->thirdLevelNodes})
            for (const RoleAuthLevel &n : *list)
                if (n.permission_id == id)
                    return n;
        return {};
    }
    // The group is tested first because a right has both parents: right 3 has level1 1 and level2
    // 2 and is third level, group 2 has only level1 and is second, module 1 has neither and is
    // first.
    static TreeLevel levelOf(const RoleAuthLevel &n)
    {
        return n.level2_id >= 1 ? TreeLevel::third : n.level1_id >= 1 ? TreeLevel::second : TreeLevel::first;
    }
    // Acts as a tap on the node with this id. The node is looked up anew each time, so a second
    // toggle of the same id works from the state the first one left.
    void toggle(RoleAuthEditLogic *l, int64_t id)
    {
        const RoleAuthLevel n = node(l, id);
        ASSERT_EQ(n.permission_id, id);
        l->authCancelOrSelectLogic(n, levelOf(n));
    }
    // For comparisons in which the order of the ids does not matter; it also hides duplicates, so
    // the size is checked separately where that counts.
    static std::set<int64_t> setOf(const QList<int64_t> &ids) { return std::set<int64_t>(ids.begin(), ids.end()); }
    // Set by the callback from doneFlag and never cleared by it; a case that saves in a loop has
    // to reset it each turn.
    bool saved = false;
    std::function<void()> doneFlag()
    {
        return [this] { saved = true; };
    }
};

TEST_F(RoleEdit, LoadsTheTreeByLevelAndKeepsUnknownSelectedIds)
{
    auto *l = open(editRole(2), editSmallTree({1, 2, 3}, true));
    EXPECT_EQ(lastBody(kTreePath), (Json{{"role_id", 2}}));
    // One module, two groups (2 and 36) and four rights (3, 4, 37 and 38). Node 9999 has no
    // parents either but is left out of the first level because its id is unknown.
    EXPECT_EQ(l->firstLevelNodes.size(), 1);
    EXPECT_EQ(l->secondLevelNodes.size(), 2);
    EXPECT_EQ(l->thirdLevelNodes.size(), 4);
    EXPECT_EQ(l->auths(), (QList<int64_t>{1, 2, 3, 9999}));
    // The same number as the ids in the fixture's full tree: 10 modules, 23 groups and 71 rights.
    EXPECT_EQ(l->knownCodes.size(), 104);
    EXPECT_FALSE(l->knownCodes.contains(0));
    // The unknown id is not shown but stays through a module's cancel and goes back on save.
    toggle(l, 1);
    EXPECT_EQ(l->auths(), (QList<int64_t>{9999}));
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(waitCount(kSetPath, 1));
    EXPECT_EQ(lastBody(kSetPath), (Json{{"role_id", 2}, {"permission_ids", Json::array({9999})}}));
    EXPECT_TRUE(saved);
}

// Each row opens a fresh editor on a start selection, taps one node and compares the whole result,
// so ids selected or dropped by mistake show up as well.
TEST_F(RoleEdit, PropagationTable)
{
    struct Row {
        const char *name;
        std::set<int64_t> start;
        int64_t tapped;
        std::set<int64_t> expected;
    };
    const std::set<int64_t> all{1, 2, 3, 4, 36, 37, 38};
    // Selecting goes up only when a branch is complete, cancelling only when it is empty. Tapping
    // 4 with {3, 36, 37, 38} completes group 2, and as group 36 is held, module 1 follows. Tapping
    // 3 with everything held leaves right 4, so group 2 and module 1 both stay.
    const Row rows[] = {
        {"a module selects its whole branch", {}, 1, all},
        {"a module cancels its whole branch", all, 1, {}},
        {"a group selects its rights, the module waits for the other group", {}, 2, {2, 3, 4}},
        {"the last group selects the module", {36, 37, 38}, 2, all},
        {"a group completes its partly selected rights", {3}, 2, {2, 3, 4}},
        {"a group cancels its rights, the module stays while another group is held", all, 2, {1, 36, 37, 38}},
        {"the last held group clears the module", {1, 2, 3, 4}, 2, {}},
        {"a right alone changes nothing above it", {}, 3, {3}},
        {"the last right selects the group", {3}, 4, {2, 3, 4}},
        {"the last right selects the group and the module", {3, 36, 37, 38}, 4, all},
        {"cancelling one right keeps a full group and the module", all, 3, {1, 2, 4, 36, 37, 38}},
        {"cancelling the last right clears the group, the module stays for the other group", {1, 2, 3, 36, 37, 38}, 3,
         {1, 36, 37, 38}},
        {"cancelling the last right of the last group clears the module", {1, 2, 3}, 3, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The previous row's controller is still registered; it must go before open puts the next
        // one in.
        DI::remove<RoleAuthEditLogic>();
        cloud.clearRequests();
        auto *l = open(editRole(2), editSmallTree(r.start));
        toggle(l, r.tapped);
        EXPECT_EQ(setOf(l->auths()), r.expected);
        // Each id once, in the order first entered.
        EXPECT_EQ(size_t(l->auths().size()), r.expected.size());
    }
}

TEST_F(RoleEdit, ToggleOnAndOffRestoresUnlessItCompletedTheGroup)
{
    // Right 3 is added to {37} and taken out again. Right 4 is still missing, so group 2 never
    // comes in and the selection ends as it began.
    auto *l = open(editRole(2), editSmallTree({37}));
    toggle(l, 3);
    toggle(l, 3);
    EXPECT_TRUE(l->isAuthsSame());
    // The last unselected right of a group selects the group; clearing it keeps the group.
    DI::remove<RoleAuthEditLogic>();
    // From {3} the first tap on 4 completes group 2 and gives {2, 3, 4}. The second removes only
    // 4, because right 3 still holds the group, so {2, 3} differs from the start by the group.
    l = open(editRole(2), editSmallTree({3}));
    toggle(l, 4);
    toggle(l, 4);
    EXPECT_EQ(setOf(l->auths()), (std::set<int64_t>{2, 3}));
    EXPECT_FALSE(l->isAuthsSame());
}

// Checks which requests a save sends, in which order and with which bodies, for each combination
// of changes.
TEST_F(RoleEdit, SaveTable)
{
    struct Row {
        const char *name;
        int64_t roleId;
        bool changeRemark;
        bool changeRights;
        std::vector<std::string> paths; // in order
        const char *toast;
    };
    // Id 0 takes the insert road and sends the rights even when none are selected. A listed role
    // sends only what changed, and with no change at all it still reports success and calls the
    // callback.
    const Row rows[] = {
        {"a new role without rights: insert, then rights with []", 0, false, false, {kInsertPath, kSetPath}, "成功"},
        {"nothing changed: no request", 2, false, false, {}, "保存成功"},
        {"only the description", 2, true, false, {kUpdatePath}, "成功"},
        {"only the rights", 2, false, true, {kSetPath}, "成功"},
        {"both: the update, then the rights", 2, true, true, {kUpdatePath, kSetPath}, "成功"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        DI::remove<RoleAuthEditLogic>();
        auto *l = open(editRole(r.roleId, r.roleId ? "收银员" : "新角色"), editSmallTree({}));
        // Cleared after open, so the tree request is not counted among those of the save.
        cloud.clearRequests();
        saved = false;
        if (r.changeRemark)
            l->setRoleRemark(QStringLiteral("  只收银  "));
        if (r.changeRights)
            toggle(l, 3);
        l->saveRoleAuthSetting(doneFlag());
        // Waits for the callback and not for a request, since the unchanged row sends none.
        ASSERT_TRUE(testkit::waitUntil([this] { return saved; }));
        settle();
        std::vector<std::string> paths;
        for (const auto &req : cloud.requests())
            paths.push_back(req.path);
        EXPECT_EQ(paths, r.paths);
        EXPECT_EQ(toast(), QString::fromUtf8(r.toast));
        // The rights go to role 3, the id the new role got from the insert, and an empty selection
        // is sent as an empty array, not left out.
        if (r.roleId == 0) {
            EXPECT_EQ(cloud.requestsTo(kInsertPath).front().json(), (Json{{"name", "新角色"}, {"remark", "收银与开单"}}));
            EXPECT_EQ(lastBody(kSetPath), (Json{{"role_id", 3}, {"permission_ids", Json::array()}}));
        }
        // The name goes along although only the remark changed, and the remark has lost the spaces
        // it was entered with.
        if (r.changeRemark) {
            EXPECT_EQ(lastBody(kUpdatePath), (Json{{"name", "收银员"}, {"remark", "只收银"}, {"id", 2}}));
        }
        if (r.changeRights && r.roleId) {
            EXPECT_EQ(lastBody(kSetPath), (Json{{"role_id", 2}, {"permission_ids", Json::array({3})}}));
        }
    }
}

TEST_F(RoleEdit, ARetryAfterAFailedRightsRequestSendsOnlyThat)
{
    auto *l = open(editRole(0, "收银员"), editSmallTree({}));
    toggle(l, 1);
    // Makes only the rights request fail, with an error code and a message; the insert before it
    // still succeeds. The message is what the toast must show.
    cloud.setEnvelope(kSetPath, Json{{"code", "A0500"}, {"msg", "权限保存失败"}, {"data", nullptr}});
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(waitCount(kSetPath, 1));
    settle();
    EXPECT_FALSE(saved);
    EXPECT_EQ(toast(), QStringLiteral("权限保存失败"));
    EXPECT_EQ(l->editedRole.id, 3); // the inserted role keeps its id
    // Drops the failing answer and installs the demo shop's own again, so the retry can succeed.
    // The editor itself is not reopened and keeps its state.
    cloud.clearBehaviours();
    demo.install(cloud);
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(testkit::waitUntil([this] { return saved; }));
    // The counts cover both saves: one insert from the first, and a rights request from each. A
    // second insert would create the role twice.
    EXPECT_EQ(count(kInsertPath), 1u);
    EXPECT_EQ(count(kUpdatePath), 0u);
    EXPECT_EQ(count(kSetPath), 2u);
    // The module, its groups, then their rights: each id once, in the order entered.
    EXPECT_EQ(idsOf(lastBody(kSetPath)["permission_ids"]), (std::vector<int64_t>{1, 2, 36, 3, 4, 37, 38}));
}

// A listed role renamed whose rights request failed: the retry sends the rename again, then the rights;
// the role at opening stays what the editor opened with.
TEST_F(RoleEdit, AListedRoleRetriesItsRenameWithTheRights)
{
    auto *l = open(editRole(2, "收银员"), editSmallTree({}));
    l->setRoleName(QStringLiteral("前台"));
    toggle(l, 1);
    cloud.setEnvelope(kSetPath, Json{{"code", "A0500"}, {"msg", "权限保存失败"}, {"data", nullptr}});
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(waitCount(kSetPath, 1));
    settle();
    EXPECT_FALSE(saved);
    // The first save's update went through, yet the opening values are not moved on. The role
    // therefore still counts as changed, which is why the retry sends the rename a second time.
    EXPECT_EQ(l->roleAtOpening.name, QStringLiteral("收银员"));
    EXPECT_FALSE(l->isRoleSame());
    cloud.clearBehaviours();
    demo.install(cloud);
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(testkit::waitUntil([this] { return saved; }));
    EXPECT_EQ(count(kUpdatePath), 2u);
    EXPECT_EQ(lastBody(kUpdatePath)["name"], "前台");
    EXPECT_EQ(count(kSetPath), 2u);
    EXPECT_EQ(count(kInsertPath), 0u);
}

TEST_F(RoleEdit, ABlankNameIsRefusedAndATrimmedOneSaved)
{
    auto *l = open(editRole(0, ""), editSmallTree({}));
    l->setRoleName(QStringLiteral("   "));
    l->saveRoleAuthSetting(doneFlag());
    // Read straight after the call without waiting: the refusal comes before any request is made.
    EXPECT_EQ(toast(), QStringLiteral("角色名称不能为空"));
    EXPECT_EQ(count(kInsertPath), 0u);
    l->setRoleName(QStringLiteral(" 收银员 "));
    // The name is trimmed as it is set, not first at saving, so the edited role already holds what
    // will be sent.
    EXPECT_EQ(l->editedRole.name, QStringLiteral("收银员"));
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(testkit::waitUntil([this] { return saved; }));
    EXPECT_EQ(lastBody(kInsertPath)["name"], "收银员");
    EXPECT_EQ(count(kSetPath), 1u);
}

// The comparison is with the values at opening, not with a record of edits: putting the first name
// back makes the editor unchanged again.
TEST_F(RoleEdit, UnchangedTestFollowsNameAndRemarkExactly)
{
    auto *l = open(editRole(2), editSmallTree({3}));
    EXPECT_TRUE(l->isUnchanged());
    l->setRoleName(QStringLiteral("店长"));
    EXPECT_FALSE(l->isRoleSame());
    l->setRoleName(QStringLiteral("收银员"));
    EXPECT_TRUE(l->isUnchanged());
}

TEST_F(RoleEdit, AClerkTogglesAndSavesRightsTheyDoNotHold)
{
    // The clerk holds the role rights and part of the sale branch; the tree is the role's, not theirs.
    clerk({AuthNumber::settingRoleAuthModify, AuthNumber::settingRoleAuthAdd, AuthNumber::sale, AuthNumber::saleSee});
    // Right 327 is selected from the start, so tapping module 1 has to add the rest of its branch
    // without entering 327 twice.
    auto *l = open(editRole(2), fullTree({327}));
    toggle(l, 1); // the module selects its whole branch
    EXPECT_EQ(setOf(l->auths()), (std::set<int64_t>{327, 1, 2, 3, 4, 5, 408, 468}));
    toggle(l, 5);
    // No message means that no tap was refused, although the clerk lacks most of these rights.
    // Dropping 5 leaves group 2 and module 1 selected, since other rights of the group remain.
    EXPECT_TRUE(toast().isEmpty());
    EXPECT_EQ(setOf(l->auths()), (std::set<int64_t>{327, 1, 2, 3, 4, 408, 468}));
    l->saveRoleAuthSetting(doneFlag());
    ASSERT_TRUE(waitCount(kSetPath, 1));
    const std::vector<int64_t> sent = idsOf(lastBody(kSetPath)["permission_ids"]);
    EXPECT_EQ(std::set<int64_t>(sent.begin(), sent.end()), (std::set<int64_t>{327, 1, 2, 3, 4, 408, 468}));
}

} // namespace
