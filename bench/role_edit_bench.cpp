// The role editor's module toggle on the whole permission tree (104 known nodes and one the
// client does not know, 105 in all), offscreen: the propagation, then both tables refreshed and
// the page repainted.
#include "storage/bill_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/pages/setting/role_auth/hd_role_auth_edit_page.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The two level ids alone place a node in the tree: a module has both 0, a group names its module,
// a right names module and group. Right 38 is thus benchNode(38, 36, 37, false), in group 37 of
// module 36.
Json benchNode(int64_t id, int64_t level1, int64_t level2, bool selected)
{
    return Json{{"permission_id", id}, {"type", 1},         {"label", "权限" + std::to_string(id)}, {"name", "n"}, {"code", id},
                {"level1_id", level1}, {"level2_id", level2}, {"selected", selected}};
}

// Ten modules with their groups and rights: every right the editor knows.
Json benchTree()
{
    struct G {
        int64_t id;
        std::vector<int64_t> rights;
    };
    struct M {
        int64_t id;
        std::vector<G> groups;
    };
    const std::vector<M> modules = {
        {1, {{2, {3, 4, 5, 408, 327, 468}}}},
        {36, {{37, {38, 39, 41, 40, 42, 43}}, {159, {160, 161, 162}}, {11, {12, 13, 14, 299, 409, 67}}}},
        {410, {{411, {412, 413, 414, 415, 416, 460, 417, 418, 419}}}},
        {420, {{421, {422, 423, 424, 425}}}},
        {426, {{427, {428, 429}}, {430, {431, 432}}, {433, {434, 435, 406}}, {436, {437, 438}}}},
        {83,
         {{84, {85, 86}},
          {194, {195, 196, 197}},
          {87, {88, 89, 91, 90}},
          {92, {93, 94, 96, 95}},
          {439, {440, 441}},
          {445, {446, 447}},
          {448, {449, 450}},
          {451, {452, 453}},
          {454, {455, 456}}}},
        {457, {{458, {459}}}},
        {214, {{215, {216, 218}}}},
        {239, {{240, {242}}}},
        {243, {{244, {245}}}},
    };
    // The answer is one flat list in which each module comes before its groups and each group
    // before its rights.
    Json list = Json::array();
    for (const M &m : modules) {
        list.push_back(benchNode(m.id, 0, 0, false));
        for (const G &g : m.groups) {
            list.push_back(benchNode(g.id, m.id, 0, false));
            for (int64_t r : g.rights)
                list.push_back(benchNode(r, m.id, g.id, false));
        }
    }
    list.push_back(benchNode(9999, 0, 0, true)); // not known: kept, not shown
    return Json{{"list", list}};
}

// The argument is stored as is_owner, so the same toggle is timed with the flag at 1 and at 0.
void BM_RoleModuleToggle(benchmark::State &state)
{
    QTemporaryDir dir;
    Storage::setFolderForTest(dir.path());
    Storage::init();
    UserStorage::saveUserInfo(Json{{"uid", 10002}});
    // A clerk: each cell asks the stored rights, as it does in the program.
    UserStorage::saveBaseCorpInfo(Json{{"is_owner", state.range(0)}, {"corp_id", 2001}});
    Json granted = Json::object();
    // Module 83 with its groups 84, 87 and 92 and their ten rights; the module's other six groups
    // stay ungranted. Each entry maps the id as text to the id as a number.
    for (int64_t id : {83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96})
        granted[std::to_string(id)] = id;
    AuthStorage::savePermissionInfo(granted);

    Role role;
    role.id = 2;
    role.name = QStringLiteral("收银员");
    // The logic is registered and given its tree before the page is built, since the page's
    // constructor receives only a route name.
    auto *logic = DI::put<RoleAuthEditLogic>(new RoleAuthEditLogic(role));
    logic->_applyTree(benchTree());
    auto *page = new HDRoleAuthEditPage(SendArguments(QStringLiteral("/hd_role_auth_edit")));
    page->resize(1366, 768);
    page->show();
    // Several turns of the event loop let the showing and first layout finish before timing
    // starts.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The largest module of the tree: nine groups and 23 rights, 33 nodes with itself.
    const RoleAuthLevel module = logic->findFirstLevelAuth(83);
    int nodes = int(logic->firstLevelNodes.size() + logic->secondLevelNodes.size() + logic->thirdLevelNodes.size());
    for (auto _ : state) {
        logic->authCancelOrSelectLogic(module, TreeLevel::first); // the cells refresh on the change
        // repaint() paints at once, where update() would only queue the work and leave it out of
        // the measured pass.
        page->repaint();
    }
    // The three level lists hold the 104 known nodes; the one added is node 9999, which is kept
    // but not shown.
    state.counters["nodes"] = nodes + 1;
    state.counters["selected"] = double(logic->auths().size());
    // The page goes first, while the logic it shows is still registered.
    delete page;
    DI::reset();
}
BENCHMARK(BM_RoleModuleToggle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists, because Qt picks its platform plug-in while
    // constructing it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
