// The category manager against the sandbox: loading and searching, the create, rename and delete
// bodies, reordering by drag and drop, rights, and the phone page.
#include "category_fixture.h"

#include "router/i_router.h"

#include <QScrollBar>
#include <algorithm>

using namespace categorytest;

namespace {

// The demo shop's top level: the all-categories row, then the categories in cloud order.
const QStringList categoryDemoTop = {"全部类别", "未分类", "饮料", "零食", "日用品", "生鲜", "烟酒"};

} // namespace

// The counts given to waitCount run over the whole test: openSheet's own list request is 1, the
// search makes 2 and clearing it makes 3. The tree's data is read through node() and topNames(),
// the built widgets through row(), so a widget is waited for with waitRow before it is looked at.
TEST_F(CategoryFixture, LoadsTheDemoTreeAndASearchExpandsEveryTopLevelMatch)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(lastBody(kTypeList), sandbox::Json::object()); // no search yet: {}
    EXPECT_EQ(topNames(), categoryDemoTop);
    EXPECT_EQ(namesOf(node("生鲜")), QStringList({"水果", "蔬菜"}));
    EXPECT_EQ(v->title(), QStringLiteral("商品分类"));
    EXPECT_FALSE(v->loadingView()->isVisible());
    ASSERT_TRUE(waitRow("未分类"));
    EXPECT_EQ(row("未分类")->shownName(), QStringLiteral("未分类（系统默认）"));
    EXPECT_EQ(row("水果"), nullptr); // collapsed

    // The blanks around the text must not reach the cloud: " 果 " is sent as "果". 生鲜 has no 果 in
    // its own name and stays because its child 水果 does, so it has to be expanded for the match to
    // be seen.
    logic()->searchSubmitted(QStringLiteral(" 果 "));
    ASSERT_TRUE(waitCount(kTypeList, 2));
    EXPECT_EQ(lastBody(kTypeList), (sandbox::Json{{"strcmp", "果"}}));
    EXPECT_EQ(topNames(), QStringList({"全部类别", "生鲜"}));
    EXPECT_TRUE(logic()->treeController->getExpansionState(node("生鲜")));
    EXPECT_TRUE(waitRow("水果"));

    // Clearing the search sends "" and keeps the expansion the categories had.
    logic()->searchSubmitted(QString());
    ASSERT_TRUE(waitCount(kTypeList, 3));
    EXPECT_EQ(lastBody(kTypeList), (sandbox::Json{{"strcmp", ""}}));
    EXPECT_EQ(topNames(), categoryDemoTop);
    // The search opened 生鲜, and that outlives the full list coming back; 饮料 was no match and stays
    // collapsed. Both are looked up by name again, so no pointer is kept across a reload.
    EXPECT_TRUE(logic()->treeController->getExpansionState(node("生鲜")));
    EXPECT_FALSE(logic()->treeController->getExpansionState(node("饮料")));
}

// The sheet's callback appends to chosen, which is not emptied between the two openings, so the
// second choice is the second entry and is read with last().
TEST_F(CategoryFixture, ChoosingMarksTheCurrentRowAndReturnsTheTappedCategory)
{
    CategoryMangeView *v = openSheet(ICategory::create(1002, QStringLiteral("零食")), false);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(topNames().first(), QStringLiteral("未分类")); // no all-categories row for the editors
    ASSERT_TRUE(waitRow("零食"));
    EXPECT_NE(row("零食")->checkMark(), nullptr);
    EXPECT_EQ(row("饮料")->checkMark(), nullptr);
    // The sheet was not turned to managing, so its rows carry no edit button.
    EXPECT_EQ(row("零食")->editButton(), nullptr);
    click(row("饮料"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->id, 1001);
    EXPECT_EQ(top<CategoryMangeView>(), nullptr); // the sheet closed

    // With the row offered, choosing it gives id 0.
    openSheet();
    ASSERT_TRUE(waitRow("全部类别"));
    click(row("全部类别"));
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last()->id, 0);
}

// Goes through the dialog itself, so the empty name, the doubled confirmation and the closing of
// both dialog and sheet are seen as a user would meet them.
TEST_F(CategoryFixture, CreateSendsOneRequestChoosesTheNewCategoryAndClosesTheSheet)
{
    ASSERT_NE(openSheet(), nullptr);
    top<CategoryMangeView>()->_showAddDialog(true);
    auto *alert = top<IMultiNormalTextFieldAlert>();
    ASSERT_NE(alert, nullptr);
    // An empty name keeps the dialog and sends nothing.
    click(alert->rightButton());
    EXPECT_EQ(toast(), QStringLiteral("请输入分类名称"));
    EXPECT_EQ(top<IMultiNormalTextFieldAlert>(), alert);
    typeInAlert(QStringLiteral("文具"));
    click(alert->rightButton());
    // The first click may already have closed the dialog, so the pointer is only compared here and
    // used again only if that same dialog is still on top.
    if (top<IMultiNormalTextFieldAlert>() == alert)
        click(alert->rightButton()); // a second confirmation while the first is out
    ASSERT_TRUE(waitCount(kTypeCreate, 1));
    // waitCount is content with the first request; the extra 100 ms give a second one from the
    // repeated click time to show before the exact count is checked.
    testkit::spin(100);
    EXPECT_EQ(count(kTypeCreate), 1u);
    EXPECT_EQ(lastBody(kTypeCreate), (sandbox::Json{{"name", "文具"}, {"parent_id", 0}}));
    EXPECT_EQ(toast(), QStringLiteral("创建成功"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->name, QStringLiteral("文具"));
    // 1005 is the highest id in the demo's top level, so a greater one shows that the choice
    // carries an id given on creation and not 0 or the id of an existing top-level category.
    EXPECT_GT(chosen.first()->id, 1005);
    EXPECT_EQ(top<IMultiNormalTextFieldAlert>(), nullptr);
    EXPECT_EQ(top<CategoryMangeView>(), nullptr);
}

TEST_F(CategoryFixture, SubCategoryDialogOffersTheTopLevelAsParentsAndSendsTheChosenOne)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    ASSERT_TRUE(waitRow("生鲜"));
    // The tail button changes its meaning with the mode: manage() triggered it as "edit", and from
    // then on it stands for "add".
    EXPECT_EQ(v->tailTag(), QStringLiteral("add"));
    EXPECT_NE(v->doneButton(), nullptr);
    EXPECT_EQ(row("全部类别"), nullptr); // no row to edit or drag while managing
    {
        // It keeps its place at the top of the tree, an empty row of no height.
        const QList<FlatTreeEntry> &flat = v->treeView()->tree()->flatList();
        // The flat list holds entries by key, so the placeholder is found through the tree's key
        // for the node; row() cannot find it, since it gives null for 全部类别 while managing.
        ASSERT_FALSE(flat.isEmpty());
        EXPECT_EQ(flat.first().key, v->treeView()->tree()->keyOf(node("全部类别")));
        QWidget *placeholder = v->treeView()->tree()->rowWidget(flat.first().key);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->objectName(), QStringLiteral("categoryAllPlaceholder"));
        EXPECT_EQ(placeholder->height(), 0);
        ASSERT_NE(row("未分类"), nullptr);
        // The rows built again for managing show once the events have run.
        ASSERT_TRUE(testkit::waitUntil([&] { return row("未分类")->isVisible(); }));
        // Both tops are mapped into the tree view's coordinates. If the placeholder took up any
        // height, 未分类 would sit lower than the viewport's top edge by that much.
        EXPECT_EQ(row("未分类")->mapTo(v->treeView(), QPoint(0, 0)).y(), v->treeView()->tree()->viewport()->mapTo(v->treeView(), QPoint(0, 0)).y());
    }
    EXPECT_NE(row("生鲜")->addChildButton(), nullptr);
    // toggleExpansion flips the state, so it opens 生鲜 only because the node starts collapsed; the
    // row of 水果 exists only after that.
    logic()->treeController->toggleExpansion(node("生鲜"));
    ASSERT_TRUE(waitRow("水果"));
    EXPECT_EQ(row("水果")->addChildButton(), nullptr); // sub-categories get no further level
    EXPECT_NE(row("水果")->editButton(), nullptr);
    QStringList parents;
    for (const FilterChecker &o : v->treeView()->parentOptions())
        parents << o.text;
    // 水果 and 蔬菜 are missing although 生鲜 is expanded, so a sub-category can't be picked as a
    // parent. The all-categories row is among the options even though it has no row to edit here.
    EXPECT_EQ(parents, categoryDemoTop);

    click(row("生鲜")->addChildButton());
    ASSERT_NE(top<IMultiNormalTextFieldAlert>(), nullptr);
    typeInAlert(QStringLiteral("菌菇"));
    click(top<IMultiNormalTextFieldAlert>()->rightButton());
    ASSERT_TRUE(waitCount(kTypeCreate, 1));
    // The add button of a row sets the parent beforehand: 1004 is the id of 生鲜, and only the name
    // had to be typed.
    EXPECT_EQ(lastBody(kTypeCreate), (sandbox::Json{{"name", "菌菇"}, {"parent_id", 1004}}));
}

TEST_F(CategoryFixture, RenameSendsItsOwnIdAsParentAndTheRowTakesTheNewName)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    logic()->treeController->toggleExpansion(node("生鲜"));
    ASSERT_TRUE(waitRow("水果"));
    struct Rename {
        const char *from, *to;
        int64_t id;
    };
    // One top-level category and one sub-category, since the parent sent must be the category's
    // own id in both: 水果 sends 1041, not the 1004 of 生鲜.
    const Rename renames[] = {{"零食", "休闲零食", 1002}, {"水果", "时令水果", 1041}};
    // Running total of the update requests: ++sent waits for 1 and then 2, and the refused rename
    // at the end is compared with it to show that nothing more went out.
    size_t sent = 0;
    for (const Rename &r : renames) {
        SCOPED_TRACE(r.from);
        ASSERT_TRUE(waitRow(r.from));
        click(row(r.from)->editButton());
        ASSERT_NE(top<IMultiNormalTextFieldAlert>(), nullptr);
        ASSERT_NE(alertInput(), nullptr);
        // The dialog opens with the old name in it, so typeInAlert has to select everything first
        // or the new text would be added to the old.
        EXPECT_EQ(alertInput()->field()->text(), QString::fromUtf8(r.from));
        typeInAlert(QString::fromUtf8(r.to));
        click(top<IMultiNormalTextFieldAlert>()->rightButton());
        ASSERT_TRUE(waitCount(kTypeUpdate, ++sent));
        EXPECT_EQ(lastBody(kTypeUpdate), (sandbox::Json{{"id", r.id}, {"name", r.to}, {"parent_id", r.id}}));
        ASSERT_TRUE(waitRow(r.to));
        EXPECT_EQ(row(r.to)->shownName(), QString::fromUtf8(r.to));
    }
    // The cloud renames each where it stands: the top-level one stays at the top, the sub-category under its parent.
    const size_t lists = count(kTypeList);
    logic()->reloadCategory();
    ASSERT_TRUE(waitCount(kTypeList, lists + 1));
    // The request being out isn't enough here: the nodes below must come from the new list, so its
    // answer is awaited too.
    ASSERT_TRUE(testkit::waitAnswered(5000, kTypeList));
    ASSERT_NE(node("休闲零食"), nullptr);
    EXPECT_EQ(node("休闲零食")->id, 1002);
    // A top-level node may have no parent at all or hang under the root with id 0; both count as
    // being at the top.
    EXPECT_TRUE(!node("休闲零食")->parent || node("休闲零食")->parent->id == 0); // still at the top
    ASSERT_NE(node("时令水果"), nullptr);
    ASSERT_NE(node("时令水果")->parent, nullptr);
    EXPECT_EQ(node("时令水果")->parent->name, QStringLiteral("生鲜"));
    // The placeholder has no id: refused before any request.
    logic()->toModifyCategory(logic()->allCategory.get(), QStringLiteral("x"), {});
    EXPECT_EQ(toast(), QStringLiteral("分类id不存在"));
    EXPECT_EQ(count(kTypeUpdate), sent);
}

// A rename redraws the tree where it stood: a long tree scrolled down stays scrolled down.
TEST_F(CategoryFixture, ARenameKeepsTheTreeWhereItWasScrolled)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    logic()->treeController->toggleExpansion(node("生鲜"));
    ASSERT_TRUE(waitRow("水果"));
    // The demo tree is short, so the view is squeezed to 200 pixels to make it scroll. Without a
    // range the position would be 0 before and after, and the test would prove nothing; the
    // assertion on maximum() guards that.
    v->treeView()->setFixedHeight(200);
    settle();
    QScrollBar *bar = v->treeView()->tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // Called on the logic directly, without the dialog, so nothing but the rename itself can move
    // the tree.
    logic()->toModifyCategory(node("水果"), QStringLiteral("时令水果"), {});
    ASSERT_TRUE(waitCount(kTypeUpdate, 1));
    ASSERT_TRUE(waitRow("时令水果"));
    settle();
    // The scroll bar is fetched from the tree again instead of using bar, so the check holds for
    // whatever tree the view shows after the redraw.
    EXPECT_EQ(v->treeView()->tree()->verticalScrollBar()->value(), scrolled);
}

// Every element of "types" is read as a category, in order: one that is no object gives an empty
// category (id 0, no name), and the manager goes on.
TEST_F(CategoryFixture, EveryElementOfTheListIsReadInOrder)
{
    const sandbox::Json types = sandbox::Json::array(
        {{{"id", 7}, {"name", "茶叶"}, {"is_sys", 0}}, 5, "x", nullptr, {{"id", 8}, {"name", "咖啡"}}});
    // The answer has to be replaced before the sheet opens, because openSheet already waits for
    // the first list.
    cloud.setEnvelope(kTypeList, sandbox::SandboxCloud::ok(sandbox::Json{{"types", types}}));
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(topNames(), QStringList({"全部类别", "茶叶", "", "", "", "咖啡"}));
    const QList<ICategoryPtr> &read = logic()->categories();
    ASSERT_EQ(read.size(), 6);
    // The all-categories row is at 0 and 茶叶 at 1, so the elements 5, "x" and null land at 2, 3 and
    // 4, and 咖啡 at 5. The size is asserted first because the indexing below relies on it.
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(read[i]->id, 0);
        EXPECT_TRUE(read[i]->isNoChildren());
    }
    EXPECT_EQ(read[5]->id, 8);
    // An empty category has no id to rename.
    logic()->toModifyCategory(read[2].get(), QStringLiteral("x"), {});
    EXPECT_EQ(toast(), QStringLiteral("分类id不存在"));
    EXPECT_EQ(count(kTypeUpdate), 0u);
}

TEST_F(CategoryFixture, DeleteAsksThenReloadsAndARefusalKeepsTheCategory)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    ASSERT_TRUE(waitRow("饮料"));
    // 饮料 holds goods: the cloud refuses.
    click(row("饮料")->deleteButton());
    auto *ask = top<ICommonAlertView>();
    ASSERT_NE(ask, nullptr);
    click(ask->rightButton());
    ASSERT_TRUE(waitCount(kTypeDelete, 1));
    EXPECT_EQ(lastBody(kTypeDelete), (sandbox::Json{{"id", 1001}}));
    EXPECT_TRUE(waitToast(QStringLiteral("该分类下存在商品，不能删除")));
    EXPECT_TRUE(topNames().contains(QStringLiteral("饮料")));
    // A refusal changes nothing in the cloud, so the list is not asked for again; the single
    // request is the one from opening the sheet.
    EXPECT_EQ(count(kTypeList), 1u);

    // An empty category goes, and the list is asked again.
    logic()->toCreateCategory(QStringLiteral("临时"), 0, {});
    ASSERT_TRUE(waitCount(kTypeCreate, 1));
    openSheet();
    // Creating a category closes the sheet, so it was opened anew and the new one is taken from
    // the top; v belonged to the first sheet and must not be used from here on.
    ASSERT_TRUE(manage(top<CategoryMangeView>()));
    ASSERT_TRUE(waitRow("临时"));
    const size_t lists = count(kTypeList);
    click(row("临时")->deleteButton());
    click(top<ICommonAlertView>()->rightButton());
    // The refused deletion of 饮料 counts as well, which makes this one the second.
    ASSERT_TRUE(waitCount(kTypeDelete, 2));
    ASSERT_TRUE(waitCount(kTypeList, lists + 1));
    EXPECT_FALSE(topNames().contains(QStringLiteral("临时")));
}

// ---- Reordering ----

struct CategoryDragCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and consist of
    // letters, digits or underscores.
    const char *name;
    const char *dragged, *target;
    double yShare; // where over the target row the pointer is released
    // The ids expected in the request: all children of the new parent in their new order, with the
    // dragged one among them.
    std::vector<int64_t> order;
    // 0 stands for the top level, otherwise the id of a top-level category.
    int64_t targetParent;
    QStringList parentAfter; // the new parent's children afterwards
};

// Joins the fixture's helpers with gtest's parameter access, so the drag cases run as TEST_P while
// the other tests keep using CategoryFixture.
class CategoryDragTest : public CategoryFixture, public ::testing::WithParamInterface<CategoryDragCase> {};

TEST_P(CategoryDragTest, DropPostsTheSiblingOrderAndTheTreeTakesIt)
{
    const CategoryDragCase &c = GetParam();
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    logic()->treeController->toggleExpansion(node("生鲜"));
    ASSERT_TRUE(waitRow("水果"));
    // drag() works out the drop point from the target row's current position, so the rows must
    // have come to rest first.
    testkit::spin(350); // the expansion's animation
    drag(QString::fromUtf8(c.dragged), QString::fromUtf8(c.target), c.yShare);
    ASSERT_TRUE(waitCount(kTypeSort, 1));
    const sandbox::Json body = lastBody(kTypeSort);
    EXPECT_EQ(body["id"], node(QString::fromUtf8(c.dragged))->id);
    EXPECT_EQ(body["sort_product_type_ids"], sandbox::Json(c.order));
    EXPECT_EQ(body["target_parent_id"], c.targetParent);
    // The new parent is looked up by id among the root's children, so 1004 finds 生鲜. One level is
    // enough, as sub-categories can't be parents.
    ICategory *parent = c.targetParent == 0 ? logic()->root.get() : nullptr;
    if (!parent)
        for (const ICategoryPtr &n : logic()->root->children)
            if (n->id == c.targetParent)
                parent = n.get();
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(testkit::waitUntil([&] { return namesOf(parent) == c.parentAfter; }, 2000)) << namesOf(parent).join(',').toStdString();
    // The cloud keeps the order: a reload shows the same.
    const QString parentName = parent->name;
    logic()->reloadCategory();
    ASSERT_TRUE(waitCount(kTypeList, 2));
    // The parent is found afresh after the reload, by the name saved before it, because the old
    // pointer may no longer belong to the tree.
    ICategory *again = c.targetParent == 0 ? logic()->root.get() : node(parentName);
    EXPECT_EQ(namesOf(again), c.parentAfter);
}

// The height of the drop decides the zone. At 0.1 烟酒 (1005) goes before 饮料 (1001), at 0.85 饮料 goes
// after 零食 (1002), and at 0.45 the row becomes a child of the target. Dropped on its own parent,
// 水果 (1041) moves from first to last: 1042, 1041. The leading 0 in the top-level orders is the
// all-categories row, which is sent along and stays first.
INSTANTIATE_TEST_SUITE_P(
    Zones, CategoryDragTest,
    ::testing::Values(
        CategoryDragCase{"above", "烟酒", "饮料", 0.1, {0, 1000, 1005, 1001, 1002, 1003, 1004}, 0,
                         {"全部类别", "未分类", "烟酒", "饮料", "零食", "日用品", "生鲜"}},
        CategoryDragCase{"below", "饮料", "零食", 0.85, {0, 1000, 1002, 1001, 1003, 1004, 1005}, 0,
                         {"全部类别", "未分类", "零食", "饮料", "日用品", "生鲜", "烟酒"}},
        CategoryDragCase{"inside", "水果", "饮料", 0.45, {1041}, 1001, {"水果"}},
        CategoryDragCase{"insideOwnParent", "水果", "生鲜", 0.45, {1042, 1041}, 1004, {"蔬菜", "水果"}}),
    [](const ::testing::TestParamInfo<CategoryDragCase> &i) { return std::string(i.param.name); });

TEST_F(CategoryFixture, RefusedOrEmptyDropsLeaveTheTreeAsItWas)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    ASSERT_TRUE(waitRow("饮料"));
    const QStringList before = topNames();
    // Over its own row: nothing is sent.
    drag(QStringLiteral("饮料"), QStringLiteral("饮料"), 0.5);
    // No request can be waited for when none is expected, so time is given for a stray one to turn
    // up before the count is checked.
    testkit::spin(100);
    EXPECT_EQ(count(kTypeSort), 0u);

    cloud.setEnvelope(kTypeSort, sandbox::Json{{"code", "A0400"}, {"msg", "排序失败，请稍后再试"}, {"data", nullptr}});
    drag(QStringLiteral("烟酒"), QStringLiteral("饮料"), 0.1);
    ASSERT_TRUE(waitCount(kTypeSort, 1));
    EXPECT_TRUE(waitToast(QStringLiteral("排序失败，请稍后再试")));
    // The order must be the old one once the refusal's message has been shown, whether or not the
    // tree had moved the row in the meantime.
    EXPECT_EQ(topNames(), before);
    // The loading box may be gone altogether or still be there without its indicator; it must not
    // go on spinning after a failure.
    EXPECT_FALSE(LoadingManager::currentBox() && LoadingManager::currentBox()->indicator);
}

// A long list is built past its visible rows: letting go over the search bar or over the bottom bar
// drops on no row, so nothing is sent and the order stays.
TEST_F(CategoryFixture, ADropJustBesideALongListSendsNothing)
{
    sandbox::Json types = sandbox::Json::array();
    for (int i = 0; i < 40; ++i)
        types.push_back({{"id", 2000 + i}, {"name", QStringLiteral("分类%1").arg(i).toStdString()}, {"is_sys", 0}});
    cloud.setEnvelope(kTypeList, sandbox::SandboxCloud::ok(sandbox::Json{{"types", types}}));
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(manage(v));
    AnimatedTreeView<ICategory *> *tree = v->treeView()->tree();
    QWidget *viewport = tree->viewport();
    const QStringList before = topNames();
    const struct {
        const char *name;
        int y; // in the list's viewport
    } cases[] = {{"over the search bar", -5}, {"over the bottom bar", viewport->height() + 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Scrolled to the middle, the list has rows beyond both edges, which each of the two cases
        // needs.
        tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2);
        settle();
        const QPoint outside = viewport->mapToGlobal(QPoint(viewport->width() / 3, c.y));
        const QList<TreeDragTargetBase *> built = viewport->findChildren<TreeDragTargetBase *>();
        // Checks the premise, without which the drop would miss trivially. isVisibleTo ignores
        // clipping by the viewport, so a row that is built but scrolled out of sight still counts.
        ASSERT_TRUE(std::any_of(built.begin(), built.end(), [&](TreeDragTargetBase *t) {
            return t->isVisibleTo(viewport) && t->rect().contains(t->mapFromGlobal(outside));
        })) << "an unseen row is built under the pointer";
        // A row in the middle of what is seen.
        QString seen;
        for (const QString &name : before) {
            CategoryTreeRow *r = row(name);
            // A row that isn't built gets -1 and falls out of the range below. The dragged row is
            // picked between a third and half of the height, well away from both edges; if several
            // fit, the last one is taken.
            const int top = r ? r->mapTo(viewport, QPoint(0, 0)).y() : -1;
            if (r && top > viewport->height() / 3 && top < viewport->height() / 2)
                seen = name;
        }
        ASSERT_FALSE(seen.isEmpty());
        QWidget *handle = nullptr;
        ASSERT_NO_FATAL_FAILURE(pickUp(seen, &handle));
        dropAt(handle, outside);
        // Letting go outside must also end the drag, or the next round would start with one still
        // under way.
        EXPECT_FALSE(tree->isDragging());
        testkit::spin(100);
        EXPECT_EQ(count(kTypeSort), 0u);
        EXPECT_EQ(topNames(), before);
    }
}

// ---- Rights ----

// The manager checks no right: whoever may open it manages, and the cloud decides.
TEST_F(CategoryFixture, ManagingChecksNoRight)
{
    CategoryMangeView *v = openSheet();
    ASSERT_NE(v, nullptr);
    // The rights are taken away only after the sheet is open, so what follows is about managing,
    // not about opening.
    signIn(false, {});
    AuthStorage::savePermissionInfo(Json::object());
    v->_onTail(QStringLiteral("edit"));
    EXPECT_TRUE(logic()->isEditing());
    EXPECT_NE(toast(), QStringLiteral("管理员暂未分配权限"));

    v->_showAddDialog(true);
    EXPECT_NE(top<IMultiNormalTextFieldAlert>(), nullptr);
    // Closes the add dialog again so that it doesn't stay on top of the sheet for the steps below.
    if (top<IMultiNormalTextFieldAlert>())
        IRouter::pop();
    settle();

    ICategory *snacks = node("零食");
    ICategory *drinks = node("饮料");
    // The sheet and its logic may go away while requests are running, so a QPointer is kept, which
    // turns null instead of dangling.
    QPointer<CategoryManageLogic> l(logic());
    l->toModifyCategory(snacks, QStringLiteral("新名"), {});
    l->toDeleteCategory(snacks);
    l->sortCategory(snacks, drinks, CategoryDropPlace::above);
    EXPECT_TRUE(testkit::waitRequests(cloud, kTypeUpdate, 1, 5000, 0));
    EXPECT_TRUE(testkit::waitRequests(cloud, kTypeDelete, 1, 5000, 0));
    EXPECT_TRUE(testkit::waitRequests(cloud, kTypeSort, 1, 5000, 0));
    // Creating comes last and waits until the logic has no request running, so the three before it
    // can't get in its way. The wait also ends if the logic is gone, which the next line then
    // reports.
    testkit::waitUntil([&] { return !l || !l->isRequesting(); }, 2000);
    ASSERT_TRUE(l);
    l->toCreateCategory(QStringLiteral("新类"), 0, {});
    EXPECT_TRUE(testkit::waitRequests(cloud, kTypeCreate, 1, 5000, 0));
    EXPECT_NE(toast(), QStringLiteral("管理员暂未分配权限"));
}

TEST_F(CategoryFixture, ChoosingNeedsNoRight)
{
    // Here the rights are missing from the start, so opening the sheet and loading the list are
    // covered as well as the choice.
    signIn(false, {});
    ASSERT_NE(openSheet(), nullptr);
    ASSERT_TRUE(waitRow("零食"));
    click(row("零食"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->id, 1002);
}

// ---- The phone page ----

TEST_F(CategoryFixture, PhoneManagePageChoosesNothingYetCloseOnCreate)
{
    auto send = std::make_shared<MobileCategoryManageSend>();
    send->canChoose = false;
    // Stays empty until the page is popped, so it tells a page still open from one that returned
    // nothing.
    std::optional<PopArguments> popped;
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/category_manage"), ITransition::present, FromWhere::none, QString(),
                                          QString(), send),
                            NestNavID::appMain, [&](const PopArguments &p) { popped = p; });
    settle();
    auto *page = top<MobileCategoryManagePage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->view(), nullptr);
    ASSERT_TRUE(waitCount(kTypeList, 1));
    // waitRow and logic() look for a CategoryMangeView on top, which the page holds as its view,
    // so the sheet's helpers serve here too.
    ASSERT_TRUE(waitRow("零食"));
    click(row("零食"));
    EXPECT_EQ(top<MobileCategoryManagePage>(), page); // tapping a row does nothing here
    logic()->toCreateCategory(QStringLiteral("文具"), 0, {});
    // The creation closes the page although canChoose is false, and the new category travels back
    // as the pop's parameters.
    ASSERT_TRUE(testkit::waitUntil([&] { return popped.has_value(); }));
    EXPECT_FALSE(popped->isEmpty);
    const auto *pop = popped->paramsAs<CategoryManagePop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->category->name, QStringLiteral("文具"));

    // Any other payload gives an empty page.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/category_manage")));
    settle();
    ASSERT_NE(top<MobileCategoryManagePage>(), nullptr);
    EXPECT_EQ(top<MobileCategoryManagePage>()->view(), nullptr);
}
