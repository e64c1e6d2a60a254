/*
 * Builds permission trees in the cloud's JSON form and gives the role tests a fixture that can
 * look at and tap whatever page is on top. Trees are flat lists in which each node names its
 * parents, made node by node through treeNode or as a whole through fullTree, which walks one
 * shared table of modules, groups and rights. The fixture's SetUp points the framework's hooks at
 * the real toast and loading functions and answers the network and login questions with yes. Its
 * finders all start from the navigator's top route, so they see only the page or pop-up shown
 * last.
 */
#pragma once
// The staff and role screens against the sandbox's demo shop: the settings fixture with the
// framework's toast and overlay hooks, and permission trees in the cloud's shape.
#include "../setting_fixture.h"

#include "ui/base/framework_hooks.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"

#include <set>
#include <vector>

namespace roletest {

// The request paths serve both to set the cloud's answers and to count or read the requests made.
// They are inline so that several test files can include this header without duplicate
// definitions.
inline const std::string kTreePath = "/v1/corporation/role/permission/setting/get";
inline const std::string kInsertPath = "/v1/corporation/role/insert";
inline const std::string kUpdatePath = "/v1/corporation/role/update";
inline const std::string kSetPath = "/v1/corporation/role/permission/set";
inline const std::string kDeletePath = "/v1/corporation/role/delete";
inline const std::string kRoleQueryPath = "/v1/corporation/role/query";

// One node of a tree in the cloud's shape.
inline Json treeNode(int64_t id, const std::string &label, int64_t level1, int64_t level2, bool selected = false)
{
    // The code repeats the id and the name repeats the label. The two level ids give the place in
    // the tree: both 0 for a module, only level1_id for a group, both set for a right.
    return Json{{"permission_id", id}, {"type", 1},         {"label", label},      {"name", label}, {"code", id},
                {"level1_id", level1}, {"level2_id", level2}, {"selected", selected}};
}

// The whole tree of every known right: ten modules, their groups and the groups' rights.
struct TreeGroup {
    int64_t id;
    const char *label;
    // Kept in this order when the tree is built, which need not be numeric order.
    std::vector<int64_t> rights;
};
struct TreeModule {
    int64_t id;
    const char *label;
    std::vector<TreeGroup> groups;
};
// Built at the first call and then shared by const reference, so callers cannot alter it for one
// another.
inline const std::vector<TreeModule> &fullTreeModules()
{
    static const std::vector<TreeModule> modules = {
        {1, "销售", {{2, "销售单", {3, 4, 5, 408, 327, 468}}}},
        {36,
         "商品",
         {{37, "商品管理", {38, 39, 41, 40, 42, 43}}, {159, "盘点", {160, 161, 162}}, {11, "进退货", {12, 13, 14, 299, 409, 67}}}},
        {410, "会员", {{411, "会员管理", {412, 413, 414, 415, 416, 460, 417, 418, 419}}}},
        {420, "营销", {{421, "促销活动", {422, 423, 424, 425}}}},
        {426,
         "报表",
         {{427, "销售分析", {428, 429}}, {430, "商品分析", {431, 432}}, {433, "库存分析", {434, 435, 406}}, {436, "账户分析", {437, 438}}}},
        {83,
         "设置",
         {{84, "商户信息", {85, 86}},
          {194, "在线账户", {195, 196, 197}},
          {87, "员工管理", {88, 89, 91, 90}},
          {92, "角色权限", {93, 94, 96, 95}},
          {439, "打印设置", {440, 441}},
          {445, "收银设置", {446, 447}},
          {448, "副屏设置", {449, 450}},
          {451, "会员设置", {452, 453}},
          {454, "通用设置", {455, 456}}}},
        {457, "交接班", {{458, "交接班", {459}}}},
        {214, "价格", {{215, "价格", {216, 218}}}},
        {239, "供应商", {{240, "供应商", {242}}}},
        {243, "单据", {{244, "单据", {245}}}},
    };
    return modules;
}

// The tree of every known right with the selected ids marked, and any extra nodes after it.
inline Json fullTree(const std::set<int64_t> &selected = {}, const Json &extra = Json::array())
{
    // Parents come before their children: module 1, then group 2, then rights 3, 4, 5 and so on,
    // then module 36.
    Json list = Json::array();
    auto sel = [&](int64_t id) { return selected.count(id) > 0; };
    for (const TreeModule &m : fullTreeModules()) {
        list.push_back(treeNode(m.id, m.label, 0, 0, sel(m.id)));
        for (const TreeGroup &g : m.groups) {
            list.push_back(treeNode(g.id, g.label, m.id, 0, sel(g.id)));
            // Rights have no label in the table, so one is made from the id: right 327 becomes
            // "权限327".
            for (int64_t r : g.rights)
                list.push_back(treeNode(r, "权限" + std::to_string(r), m.id, g.id, sel(r)));
        }
    }
    // Extra nodes are added as they are. The selected set does not touch them, so the caller sets
    // their flag in treeNode.
    for (const Json &e : extra)
        list.push_back(e);
    return Json{{"list", list}};
}

// Replaces no part of the settings fixture; it adds the hooks and the helpers that the staff and
// role tests share.
class RoleFixture : public settingtest::SettingFixture {
protected:
    void SetUp() override
    {
        SettingFixture::SetUp();
        // The hooks live in one shared instance, so they are assigned again for every test.
        FrameworkHooks &hooks = FrameworkHooks::instance();
        hooks.dismissLoading = [] { LoadingManager::dismiss(); };
        hooks.showLoading = [] { IToast::showLoading(); };
        hooks.showToast = [](const QString &message) { IToast::showToast(message); };
        // Answers at once within the call, so code that waits for this check goes on without a
        // turn of the event loop.
        hooks.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        hooks.isLogin = [] { return true; };
    }
    // Null before the navigator exists or while it has no route, and the finders below pass that
    // null on.
    QWidget *topWidget() const { return main && main->topRoute() ? main->topRoute()->widget() : nullptr; }
    template <typename T>
    T *top() const
    {
        QWidget *w = topWidget();
        if (!w)
            return nullptr;
        // The top widget may itself be of the wanted type, and findChild looks only at
        // descendants, so it is tried first.
        if (auto *t = qobject_cast<T *>(w))
            return t;
        return w->findChild<T *>();
    }
    ICommonAlertView *alert() const { return top<ICommonAlertView>(); }
    ICommonSheetMenus *sheet() const { return top<ICommonSheetMenus>(); }
    int depth() const { return main ? main->depth() : 0; }
    // Taps a button by object name inside w.
    void tapNamed(QWidget *w, const char *name)
    {
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_NE(w, nullptr);
        auto *b = w->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        // 0.05 minutes are 3 seconds, put between this tap and whatever came before it.
        advanceMinutes(0.05);
        settingkit::tap(b);
        settle();
    }
    // The texts of the sheet's rows, in order.
    QStringList sheetTexts() const
    {
        // Takes the first text of each row and skips rows without one, so the list can be shorter
        // than the sheet. It is empty when no sheet is on top.
        QStringList out;
        if (ICommonSheetMenus *s = sheet())
            for (auto *row : s->menuRows())
                if (auto *t = row->findChild<ICommonText *>())
                    out << t->plainText();
        return out;
    }
    // The ids of a JSON array, in order.
    static std::vector<int64_t> idsOf(const Json &array)
    {
        // Order and duplicates are kept, so a test can check both in a request body.
        std::vector<int64_t> out;
        for (const Json &v : array)
            out.push_back(v.get<int64_t>());
        return out;
    }
};

} // namespace roletest
