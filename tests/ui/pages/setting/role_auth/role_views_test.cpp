// The role screens offscreen on their real controllers against the sandbox: the hub's role list
// with its action cells, the desktop editor's tables, back and save, the phone list, editor and
// branch pages, and what a clerk meets there. Pictures go to build/pictures.
#include "role_tree_fixture.h"

#include "ui/base/di.h"

#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/setting/role_auth/hd_role_auth_edit_page.h"
#include "ui/pages/setting/role_auth/hd_role_auth_view.h"
#include "ui/pages/setting/role_auth/mobile_role_auth_edit_page.h"
#include "ui/pages/shared/common_list_view.h"

#include <QListView>

namespace {

using namespace roletest;

// Eleven roles, paged like the cloud.
Json roleViewsRoles(const sandbox::RecordedRequest &r, int count)
{
    const int64_t page = r.json().value("page_num", 1), size = r.json().value("page_size", 10);
    Json list = Json::array();
    for (int64_t i = (page - 1) * size; i < std::min<int64_t>(count, page * size); ++i)
        list.push_back(Json{{"id", i + 1}, {"name", "角色" + std::to_string(i + 1)}, {"operator_count", i}, {"is_sys", i == 0 ? 1 : 0},
                            {"remark", i == 1 ? "" : "说明"}});
    return sandbox::SandboxCloud::ok(Json{{"list", list}, {"total", count}});
}

class RoleViews : public RoleFixture {
protected:
    std::unique_ptr<HDRoleAuthView> view;

    HDRoleAuthView *openList()
    {
        view = std::make_unique<HDRoleAuthView>(window.get());
        view->setGeometry(140, 0, 1226, 768);
        view->show();
        EXPECT_TRUE(waitCount(kRoleQueryPath, 1));
        settle();
        return view.get();
    }
    void TearDown() override
    {
        view.reset();
        RoleFixture::TearDown();
    }
    // Clicks action slot `slot` of a table row, where the user would.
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
    HDRoleAuthEditPage *editor() const { return top<HDRoleAuthEditPage>(); }
};

TEST_F(RoleViews, TheListOffersModifyEverywhereAndDeleteOnlyForOwnRoles)
{
    auto *v = openList();
    ASSERT_EQ(v->logic()->items().size(), 2);
    EXPECT_EQ(HDRoleAuthView::actionLabels(v->logic()->items()[0]), (QStringList{QString(), QStringLiteral("修改"), QString()}));
    EXPECT_EQ(HDRoleAuthView::actionLabels(v->logic()->items()[1]),
              (QStringList{QString(), QStringLiteral("修改"), QStringLiteral("删除")}));
    // 删除 asks first, then deletes and reloads.
    tapTableAction(v->table(), 1, 3, 2);
    ASSERT_NE(alert(), nullptr);
    settingkit::tap(alert()->rightButton());
    ASSERT_TRUE(waitCount(kDeletePath, 1));
    EXPECT_EQ(lastBody(kDeletePath), (Json{{"id", 2}}));
    EXPECT_TRUE(waitCount(kRoleQueryPath, 2));
}

TEST_F(RoleViews, ElevenRolesNeedASecondPage)
{
    cloud.setHandler(kRoleQueryPath, [](const sandbox::RecordedRequest &r) { return roleViewsRoles(r, 11); });
    auto *v = openList();
    EXPECT_EQ(v->logic()->items().size(), 10);
    v->logic()->loadMore();
    ASSERT_TRUE(waitCount(kRoleQueryPath, 2));
    EXPECT_EQ(lastBody(kRoleQueryPath), (Json{{"page_num", 2}, {"page_size", 10}}));
    EXPECT_EQ(v->logic()->items().size(), 11);
    EXPECT_EQ(v->logic()->items().back().name, QStringLiteral("角色11"));
    EXPECT_EQ(MobileRoleAuthCell::secondLine(v->logic()->items()[1]), QStringLiteral("1名  |  "));
}

// Every element of the reply's list is a role, in order: one that is no object is an empty role
// (no id, no name), which the table lists like the others.
TEST_F(RoleViews, EveryElementOfTheListIsARole)
{
    cloud.setData(kRoleQueryPath, Json{{"list", Json::array({Json{{"id", 5}, {"name", "店长"}, {"operator_count", 2}}, 7, "x",
                                                             Json{{"id", 6}, {"name", "收银员"}}})},
                                       {"total", 4}});
    auto *v = openList();
    QStringList names;
    QList<int64_t> ids;
    for (const Role &r : v->logic()->items()) {
        names << r.name;
        ids << r.id;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("店长"), QString(), QString(), QStringLiteral("收银员")}));
    EXPECT_EQ(ids, (QList<int64_t>{5, 0, 0, 6}));
    EXPECT_EQ(v->table()->refresher()->itemCount(), 4);
}

TEST_F(RoleViews, EditorTablesBackAndSave)
{
    cloud.setData(kTreePath, fullTree({3}, Json::array({treeNode(9999, "未知", 0, 0, true)})));
    auto *v = openList();
    const size_t loads = count(kRoleQueryPath);
    tapTableAction(v->table(), 1, 3, 1); // 修改 of 收银员
    ASSERT_TRUE(waitCount(kTreePath, 1));
    settle(80);
    HDRoleAuthEditPage *page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic()->editedRole.id, 2);
    // Every known node has a cell; the unknown one none.
    EXPECT_NE(page->cellOf(1), nullptr);
    EXPECT_NE(page->cellOf(245), nullptr);
    EXPECT_EQ(page->cellOf(9999), nullptr);
    EXPECT_EQ(page->functionTable()->findChildren<QWidget *>(QStringLiteral("roleModuleBlock")).size(), 7);
    EXPECT_EQ(page->sensitiveTable()->findChildren<QWidget *>(QStringLiteral("roleModuleBlock")).size(), 3);
    EXPECT_TRUE(page->cellOf(3)->isChecked());
    // Back without a change closes at once.
    const int before = depth();
    settingkit::tap(page->findChild<QWidget *>(QStringLiteral("navLead")));
    settle(80);
    EXPECT_EQ(depth(), before - 1);
    EXPECT_EQ(count(kRoleQueryPath), loads); // a plain back reloads nothing
    // Open again, tick the module, back asks; "取消" keeps the editor.
    tapTableAction(v->table(), 1, 3, 1);
    ASSERT_TRUE(waitCount(kTreePath, 2));
    settle(80);
    page = editor();
    ASSERT_NE(page, nullptr);
    settingkit::tap(page->cellOf(1));
    EXPECT_TRUE(page->cellOf(5)->isChecked());
    EXPECT_TRUE(page->cellOf(2)->isChecked());
    settingkit::tap(page->findChild<QWidget *>(QStringLiteral("navLead")));
    settle(80);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->titleView()->plainText(), QStringLiteral("Saffel提醒"));
    settingkit::tap(alert()->leftButton());
    settle(80);
    ASSERT_EQ(editor(), page);
    shoot(page, QStringLiteral("role_editor.png"));
    shoot(page, QStringLiteral("role_editor_1920x1080.png"), QSize(1920, 1080));
    shoot(page, QStringLiteral("role_editor_1366x768.png"), QSize(1366, 768));
    // A white page to its edges: no frame of the background colour around the body or the bottom bar.
    {
        const QImage shot = page->grab().toImage();
        QWidget *bar = page->findChild<QWidget *>(QStringLiteral("appBar"));
        QWidget *bottom = page->findChild<QWidget *>(QStringLiteral("roleEditBottom"));
        ASSERT_TRUE(bar && bottom);
        for (const QPoint at : {QPoint(3, bar->height() + 40), QPoint(page->width() / 2, bar->height() + 3),
                                QPoint(page->width() / 2, page->height() - 3)})
            EXPECT_EQ(shot.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
        EXPECT_EQ(bottom->width(), page->width());
        EXPECT_EQ(bottom->geometry().bottom(), page->height() - 1);
    }
    // A group's rights flow on one line while they fit (six here), not five to a line.
    EXPECT_EQ(page->cellOf(468)->y(), page->cellOf(3)->y());
    EXPECT_GT(page->cellOf(468)->x(), page->cellOf(327)->x());
    // Each module block ends with a line across its whole width, module column included.
    for (QWidget *block : page->functionTable()->findChildren<QWidget *>(QStringLiteral("roleModuleBlock"))) {
        auto *line = block->findChild<QWidget *>(QStringLiteral("roleModuleLine"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->width(), block->width());
        EXPECT_EQ(line->geometry().bottom(), block->height() - 1);
    }
    // Save: the rights go out (the unknown id with them), the editor closes and the list reloads.
    tapNamed(page, "roleEditSave");
    ASSERT_TRUE(waitCount(kSetPath, 1));
    settle(80);
    const Json ids = lastBody(kSetPath)["permission_ids"];
    EXPECT_NE(std::find(ids.begin(), ids.end(), Json(9999)), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), Json(468)), ids.end());
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(waitCount(kRoleQueryPath, loads + 1));
}

TEST_F(RoleViews, BackWithChangesAndGiveUpSavesNothing)
{
    cloud.setData(kTreePath, fullTree({}));
    auto *v = openList();
    const size_t loads = count(kRoleQueryPath);
    settingkit::tap(v->findChild<QWidget *>(QStringLiteral("roleAdd")));
    ASSERT_TRUE(waitCount(kTreePath, 1));
    settle(80);
    HDRoleAuthEditPage *page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic()->editedRole.id, 0);
    EXPECT_EQ(lastBody(kTreePath), (Json{{"role_id", 0}}));
    settingkit::tap(page->cellOf(3));
    settingkit::tap(page->findChild<QWidget *>(QStringLiteral("navLead")));
    settle(80);
    ASSERT_NE(alert(), nullptr);
    settingkit::tap(alert()->rightButton()); // 放弃
    settle(80);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(count(kInsertPath) + count(kSetPath), 0u);
    EXPECT_EQ(count(kRoleQueryPath), loads);
}

TEST_F(RoleViews, ClerkMeetsTheListsRefusalsButEveryCellOfTheEditor)
{
    clerk({AuthNumber::settingRoleAuthSee, AuthNumber::settingRoleAuthModify, AuthNumber::sale, AuthNumber::saleSelf,
           AuthNumber::saleSee});
    cloud.setData(kTreePath, fullTree({}));
    auto *v = openList();
    settingkit::tap(v->findChild<QWidget *>(QStringLiteral("roleAdd")));
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    tapTableAction(v->table(), 1, 3, 2); // 删除 without the right
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    EXPECT_EQ(alert(), nullptr);
    tapTableAction(v->table(), 1, 3, 1);
    ASSERT_TRUE(waitCount(kTreePath, 1));
    settle(80);
    HDRoleAuthEditPage *page = editor();
    ASSERT_NE(page, nullptr);
    // Rights the clerk lacks are offered like the others.
    for (const int64_t id : {3, 4, 83})
        EXPECT_TRUE(page->cellOf(id)->isCellEnabled()) << id;
    settingkit::tap(page->cellOf(4));
    EXPECT_TRUE(page->cellOf(4)->isChecked());
    settingkit::tap(page->cellOf(1)); // the module: the whole branch
    for (const int64_t id : {2, 3, 4, 5, 408, 327, 468})
        EXPECT_TRUE(page->cellOf(id)->isChecked()) << id;
}

TEST_F(RoleViews, PhoneListEditorAndBranch)
{
    cloud.setData(kTreePath, fullTree({}));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_role_auth")));
    ASSERT_TRUE(waitCount(kRoleQueryPath, 1));
    settle(80);
    auto *list = top<MobileRoleAuthPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->findChild<QWidget *>(QStringLiteral("navTail_add")), nullptr);
    shoot(list, QStringLiteral("phone_roles.png"), QSize(390, 760));
    shoot(list, QStringLiteral("phone_roles_1366x768.png"), QSize(1366, 768));
    shoot(list, QStringLiteral("phone_roles_1920x1080.png"), QSize(1920, 1080));
    shoot(list, QStringLiteral("phone_roles.png"), QSize(390, 760));
    // The system role's sheet lacks 删除.
    const Role sys = list->logic()->items()[0];
    EXPECT_EQ(MobileRoleAuthCell::menuTags(sys), QStringList{QStringLiteral("modify")});
    // The body is the desktop's list control without headings; a click on a row's dots opens its sheet.
    CommonListView *table = list->list();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->titleView()->height(), 0);
    QListView *lv = table->refresher()->listView();
    const QRect visual = lv->visualRect(table->refresher()->model()->index(1, 0));
    advanceMinutes(0.05);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {},
                      visual.topLeft() + MobileRoleAuthCell::dotsRect(QRect(QPoint(0, 0), visual.size())).center());
    settle(80);
    EXPECT_EQ(sheetTexts(), (QStringList{QStringLiteral("修改"), QStringLiteral("删除")}));
    settingkit::tap(sheet()->menuRows()[0]);
    ASSERT_TRUE(waitCount(kTreePath, 1));
    settle(80);
    auto *edit = top<MobileRoleAuthEditPage>();
    ASSERT_NE(edit, nullptr);
    auto *row = edit->findChild<QWidget *>(QStringLiteral("roleModuleRow_1"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(edit->findChild<QWidget *>(QStringLiteral("roleModuleRow_9999")), nullptr);
    shoot(edit, QStringLiteral("phone_role_editor.png"), QSize(390, 760));
    edit->openModule(edit->logic()->findFirstLevelAuth(36));
    settle(80);
    auto *flow = top<MobileRoleAuthEditFlowPage>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->tailText(), QStringLiteral("全开启"));
    EXPECT_EQ(flow->switches().size(), 15);
    flow->tapOpenOrClose();
    settle(80);
    EXPECT_EQ(flow->tailText(), QStringLiteral("全关闭"));
    EXPECT_TRUE(flow->switches().first()->shownValue());
    shoot(flow, QStringLiteral("phone_role_branch.png"), QSize(390, 760));
    // Clearing every right one by one clears the module too.
    for (const RoleAuthLevel &g : edit->logic()->findSecondLevelAuths(edit->logic()->findFirstLevelAuth(36)))
        for (const RoleAuthLevel &r : edit->logic()->findThirdLevelAuths(g))
            edit->logic()->authCancelOrSelectLogic(r, TreeLevel::third);
    emit edit->logic()->updateId(QStringLiteral("roleAuthEditFlow"));
    settle(80);
    EXPECT_EQ(flow->tailText(), QStringLiteral("全开启"));
}

// The branch page opened by its route alone registers the editor's controller at its first use.
TEST_F(RoleViews, PhoneBranchOpenedAloneRegistersTheEditor)
{
    ASSERT_FALSE(DI::isRegistered<RoleAuthEditLogic>());
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_role_auth_edit_flow")));
    settle(80);
    auto *flow = top<MobileRoleAuthEditFlowPage>();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(DI::isRegistered<RoleAuthEditLogic>());
    EXPECT_EQ(flow->logic(), DI::find<RoleAuthEditLogic>());
}

TEST_F(RoleViews, PhoneWithoutRightsShowsNoAddAndNoModify)
{
    clerk({AuthNumber::settingRoleAuthSee, AuthNumber::settingRoleAuthDelete});
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_role_auth")));
    ASSERT_TRUE(waitCount(kRoleQueryPath, 1));
    settle(80);
    auto *list = top<MobileRoleAuthPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<QWidget *>(QStringLiteral("navTail_add")), nullptr);
    EXPECT_EQ(MobileRoleAuthCell::menuTags(list->logic()->items()[1]), QStringList{QStringLiteral("delete")});
    EXPECT_TRUE(MobileRoleAuthCell::menuTags(list->logic()->items()[0]).isEmpty());
}

} // namespace
