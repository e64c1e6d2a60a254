// The supplier list against the sandbox: the three modes, paging to the end with "全部", search,
// the edit alert's rules and failures that must stop the refresher.
#include "chooser_fixture.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/basic_material/supplier/mobile_supplier_list_page.h"

#include <QLineEdit>
#include <QListView>
#include <set>

namespace {

using namespace choosertest;

// Opens the list for one mode and drives its paging, on top of the shared chooser setup.
class SupplierList : public ChooserFixture {
protected:
    // Opens the list under a tag, which decides the mode, and gives the view on top. It uses
    // EXPECT because googletest's ASSERT macros need a function returning void, so after a failure
    // the result can be null.
    HDSupplierListView *open(const QString &tag, int64_t companyId = 0, std::function<void(const Company &)> onSelect = {})
    {
        HDSupplierListShowArgs a;
        a.tag = tag;
        a.companyId = companyId;
        a.onSelectItem = std::move(onSelect);
        EXPECT_NE(HDSupplierListView::show(a), nullptr);
        auto *view = top<HDSupplierListView>();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Pulls up until the footer says nothing more follows; gives the number of pulls.
    int pullToEnd(SupplierListLogic *logic)
    {
        int pulls = 0;
        // The first page must be finished before the first pull, or that pull would meet a load
        // still running.
        EXPECT_TRUE(waitIdle(logic->refreshController));
        // The controller is held through a more general type, and the pulling calls used here are
        // reached through RefreshController.
        auto *rc = static_cast<RefreshController *>(logic->refreshController.get());
        // The limit of 20 pulls turns a list that never reports its end into a failed check
        // instead of an endless loop.
        while (!rc->isNoMoreData() && pulls < 20) {
            // Counted before the pull, so the wait below is for exactly this pull's request
            // whatever was asked earlier.
            const size_t before = count(kSupplierList);
            rc->requestLoading();
            EXPECT_TRUE(waitCount(kSupplierList, before + 1));
            EXPECT_TRUE(waitIdle(logic->refreshController));
            ++pulls;
        }
        return pulls;
    }
};

TEST_F(SupplierList, FilterModeListsEverySupplierOnceWithAllFirst)
{
    // Each total is one more than a multiple of the page size 10, so the last page with rows holds
    // a single supplier, the place where an entry is easily lost or repeated.
    for (int total : {11, 21, 31}) {
        SCOPED_TRACE(total);
        // Loads the demo data afresh, so suppliers added in the round before do not add to this
        // total.
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir()));
        addSuppliers(total - 3); // the demo shop has three
        // The page numbers are checked from the first recorded request on, so the requests of
        // earlier rounds have to go.
        cloud.clearRequests();
        HDSupplierListView *view = open(SupplierListLogic::filterPurTag());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitCount(kSupplierList, 1));
        pullToEnd(view->logic());
        const QList<Company> &rows = view->shownRows();
        // One more than the suppliers: "全部" is put in once, not again with each page.
        ASSERT_EQ(rows.size(), total + 1);
        EXPECT_EQ(rows.first().name, QStringLiteral("全部"));
        EXPECT_EQ(rows.first().id, 0);
        // A set drops repeated ids, so its size equals the total only if no supplier came twice.
        std::set<int64_t> ids;
        for (const Company &c : rows.mid(1))
            ids.insert(c.id);
        EXPECT_EQ(int(ids.size()), total);
        // Id 0 belongs to "全部" alone, so no supplier can be mistaken for it.
        EXPECT_FALSE(ids.count(0));
        EXPECT_EQ(view->refresher()->itemCount(), total + 1);
        // Every page asked once: 1 .. ceil(total / 10), then the one that finds the end.
        const auto asks = cloud.requestsTo(kSupplierList);
        // For 11 suppliers this is (11 + 9) / 10 + 1 = 3 requests, for 21 it is 4 and for 31 it is
        // 5.
        ASSERT_EQ(int(asks.size()), (total + 9) / 10 + 1);
        for (size_t i = 0; i < asks.size(); ++i)
            EXPECT_EQ(asks[i].json()["page_num"], int(i + 1));
        IRouter::pop();
        settle();
        // Closing the view does not by itself drop the controller registered under the tag.
        // Without this the next round could get the old one with its rows already loaded.
        DI::remove<SupplierListLogic>(SupplierListLogic::filterPurTag(), true);
    }
}

TEST_F(SupplierList, RequestBodyAndModesByTag)
{
    // Only "edit_pur" and "filter_pur" select a supplier, and only the latter adds "全部" and takes
    // away managing. An unknown tag such as "other" behaves like the empty one.
    const struct {
        const char *tag;
        bool select, withAll, manage;
    } modes[] = {
        {"", false, false, true},
        {"edit_pur", true, false, true},
        {"filter_pur", true, true, false},
        {"other", false, false, true},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.tag);
        HDSupplierListView *view = open(QString::fromUtf8(m.tag));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->logic()->isSelectMode(), m.select);
        EXPECT_EQ(view->logic()->isWithAll, m.withAll);
        EXPECT_EQ(view->logic()->mayManage, m.manage);
        EXPECT_EQ(view->addButton() != nullptr, m.manage); // the owner may edit suppliers
        // Selecting leaves name and phone; otherwise the actions column makes a third heading.
        EXPECT_EQ(view->header()->headings().size(), m.select ? 2 : 3);
        // In a selecting mode the button says that a new supplier is picked as well as added,
        // which is what happens after the insert there.
        EXPECT_EQ(view->logic()->editForm(SupplierListLogic::newSupplier()).rightButtonText,
                  m.select ? QStringLiteral("新增并选中") : QStringLiteral("确定"));
        IRouter::pop();
        settle();
    }
    // One request per mode: each tag has a controller of its own, which loads for itself.
    ASSERT_TRUE(waitCount(kSupplierList, 4));
    const sandbox::Json body = cloud.requestsTo(kSupplierList).front().json();
    EXPECT_EQ(body, (sandbox::Json{{"page_num", 1}, {"page_size", 10}, {"keyword", ""}, {"hide_sys", 0}, {"order_type", 5}}));
}

TEST_F(SupplierList, AllEntryOnlyWithSuppliersAndHighlightedAtZero)
{
    HDSupplierListView *view = open(SupplierListLogic::filterPurTag());
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(view->logic()->refreshController));
    // The three demo suppliers and "全部" in front.
    ASSERT_EQ(view->shownRows().size(), 4);
    // open() was given no company, so companyId is 0, the same as the id of "全部".
    EXPECT_EQ(view->shownRows().first().id, view->logic()->companyId); // "全部" is the chosen one
    // A search that finds nobody: an empty list, without "全部".
    view->logic()->searchSubmitted(QStringLiteral("没有这个供应商"));
    // A search is a fresh load, so the rows are read only after this second request is done.
    ASSERT_TRUE(waitCount(kSupplierList, 2));
    ASSERT_TRUE(waitIdle(view->logic()->refreshController));
    EXPECT_TRUE(view->shownRows().isEmpty());
    EXPECT_EQ(cloud.requestsTo(kSupplierList).back().json()["keyword"], "没有这个供应商");
}

TEST_F(SupplierList, TypingSearchesOnceAfterThePause)
{
    HDSupplierListView *view = open(QString());
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    // Three changes without a break, as in quick typing. Each one has to put off the search that
    // the one before had planned.
    for (const char *t : {"华", "华东", "华东饮"})
        view->logic()->searchChanged(QString::fromUtf8(t));
    // Shorter than the pause, so only the request of the first load may be there.
    testkit::spin(150);
    EXPECT_EQ(count(kSupplierList), 1u);
    ASSERT_TRUE(waitCount(kSupplierList, 2));
    // Waits on after the search, to catch searches for "华" or "华东" that were merely late.
    testkit::spin(400);
    EXPECT_EQ(count(kSupplierList), 2u);
    ASSERT_TRUE(waitIdle(view->logic()->refreshController));
    // A single match also shows that the request used the last text typed.
    ASSERT_EQ(view->shownRows().size(), 1);
    EXPECT_EQ(view->shownRows().first().name, QStringLiteral("华东饮品批发"));
}

TEST_F(SupplierList, BillModePickHandsTheSupplierAndCloses)
{
    Company picked;
    // Supplier 202 is passed in as already chosen, and it is also the one tapped: picking it again
    // must still call back and close.
    HDSupplierListView *view = open(SupplierListLogic::editPurTag(), 202, [&](const Company &c) { picked = c; });
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(view->logic()->refreshController));
    ASSERT_EQ(view->shownRows().size(), 3); // no "全部" in bill mode
    // Without "全部" in front, row 1 is the second supplier.
    view->tapRow(1);
    settle();
    EXPECT_EQ(picked.id, 202);
    EXPECT_EQ(picked.name, QStringLiteral("鲜丰果蔬配送"));
    EXPECT_EQ(top<HDSupplierListView>(), nullptr);
    EXPECT_TRUE(DI::isRegistered<SupplierListLogic>(SupplierListLogic::editPurTag())); // kept for the editor
}

TEST_F(SupplierList, FailedLoadShowsTheMessageAndStopsSpinning)
{
    HDSupplierListView *view = open(QString());
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(view->logic()->refreshController));
    ASSERT_EQ(view->shownRows().size(), 3);
    auto *rc = static_cast<RefreshController *>(view->logic()->refreshController.get());
    // The failure is set only after a good load, so there are rows that a failed pull could
    // wrongly clear.
    cloud.setEnvelope(kSupplierList, sandbox::Json{{"code", "B0001"}, {"msg", "供应商服务繁忙"}, {"data", nullptr}});
    // A pull down and a pull up that both fail: the message, the rows kept, nothing spinning.
    // (the pull up first: a pull down starts the list again at page 1)
    for (bool pullDown : {false, true}) {
        SCOPED_TRACE(pullDown);
        // Takes away the toast of the round before; it has the same text and would satisfy the
        // wait below at once.
        LoadingManager::dismiss();
        const size_t before = count(kSupplierList);
        pullDown ? rc->requestRefresh() : rc->requestLoading();
        ASSERT_TRUE(waitCount(kSupplierList, before + 1));
        EXPECT_TRUE(waitToast(QStringLiteral("供应商服务繁忙")));
        EXPECT_FALSE(rc->isRefresh());
        EXPECT_FALSE(rc->isLoading());
        // A failed pull down must not clear the rows either, although a successful one replaces
        // them with page 1.
        EXPECT_EQ(view->shownRows().size(), 3);
    }
    // Offline: no request, the pull ends.
    online = false;
    // The cloud records only what reaches it, so an unchanged count shows that the pull was
    // stopped before sending.
    const size_t before = count(kSupplierList);
    rc->requestRefresh();
    settle();
    EXPECT_FALSE(rc->isRefresh());
    EXPECT_EQ(count(kSupplierList), before);
}

TEST_F(SupplierList, EditRulesForNameAndHiddenPhones)
{
    // A clerk who may edit suppliers but not see their phones.
    signIn(false, {409});
    HDSupplierListView *view = open(QString());
    SupplierListLogic *logic = view->logic();
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    // A copy, because the successful edit below loads the list again. It still holds the real
    // phone, and only the shown text is masked.
    const Company existing = view->shownRows().first();
    EXPECT_EQ(SupplierListLogic::shownPhone(existing), QStringLiteral("****"));
    const SupplierEditForm edit = logic->editForm(existing);
    EXPECT_EQ(edit.title, QStringLiteral("编辑供应商"));
    EXPECT_EQ(edit.phone, QStringLiteral("****"));
    EXPECT_FALSE(edit.phoneEditable);
    const SupplierEditForm add = logic->editForm(SupplierListLogic::newSupplier());
    EXPECT_EQ(add.title, QStringLiteral("新增供应商"));
    // A new supplier has no stored phone to hide, so the same clerk may type one.
    EXPECT_TRUE(add.phoneEditable);
    EXPECT_EQ(add.rightButtonText, QStringLiteral("确定"));

    // Blanks only: refused, nothing sent.
    int closes = 0;
    // The name is trimmed before it is checked, so three blanks count as no name.
    logic->submitEdit(SupplierListLogic::newSupplier(), QStringLiteral("   "), QString(), [&] { ++closes; });
    EXPECT_EQ(toast(), QStringLiteral("请输入供应商名称"));
    // The toast is there at once, but a request would need the event loop to show up, hence the
    // wait before counting.
    settle();
    EXPECT_EQ(count("/v1/baseinfo/supplier/insert"), 0u);

    // Editing sends the stored phone, whatever the disabled row shows.
    logic->submitEdit(existing, QStringLiteral(" 华东饮品总仓 "), QStringLiteral("****"), [&] { ++closes; });
    ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/update", 1));
    const sandbox::Json upd = cloud.lastRequest("/v1/baseinfo/supplier/update")->json();
    EXPECT_EQ(upd["id"], existing.id);
    // The blanks around the name are gone in what is sent.
    EXPECT_EQ(upd["name"], "华东饮品总仓");
    // If the row's text were sent, the mask "****" would overwrite the supplier's real phone.
    EXPECT_EQ(upd["phone"], existing.phone.toStdString());
    // An edit says nothing about the category; type_id goes out only when a supplier is added.
    EXPECT_FALSE(upd.contains("type_id"));
    EXPECT_EQ(upd["disc"], 1.0);
    ASSERT_TRUE(waitCount(kSupplierList, 2)); // the list again
    // One close for two submits: the refused name must leave the sheet open, and only the saved
    // edit closes it.
    EXPECT_EQ(closes, 1);

    // Adding sends the typed phone and the default category.
    logic->submitEdit(SupplierListLogic::newSupplier(), QStringLiteral("新供应商"), QStringLiteral(" 13512345678 "), [&] { ++closes; });
    ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/insert", 1));
    const sandbox::Json ins = cloud.lastRequest("/v1/baseinfo/supplier/insert")->json();
    // The phone is trimmed just like the name.
    EXPECT_EQ(ins["phone"], "13512345678");
    EXPECT_EQ(ins["type_id"], 1);
    // Id 0 marks a supplier that does not exist yet; the cloud gives the real one.
    EXPECT_EQ(ins["id"], 0);
    ASSERT_TRUE(waitCount(kSupplierList, 3));
    EXPECT_EQ(closes, 2);

    // Without the editing right the list offers neither adding nor row actions; the right is
    // checked where the buttons are built, so a sheet already open still sends its edit.
    signIn(false, {});
    EXPECT_FALSE(logic->showsAddButton());
    EXPECT_FALSE(logic->showsRowActions(existing));
    logic->submitEdit(existing, QStringLiteral("改名"), QString(), [&] { ++closes; });
    // The second update shows that submitEdit does not check the right again.
    ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/update", 2));
    EXPECT_EQ(cloud.lastRequest("/v1/baseinfo/supplier/update")->json()["name"], "改名");
}

// The default category is the merchant's system supplier category, read as a category tree node
// (its sub-categories linked to it); new suppliers go to it, or to none when the merchant has none.
TEST_F(SupplierList, NewSuppliersGoToTheSystemCategory)
{
    const std::string typesPath = "/v1/baseinfo/suppliertype/query/list";
    // One case: the categories the cloud replies with, then the id, name and number of children
    // expected of the default category.
    struct Row {
        const char *name;
        sandbox::Json types;
        int64_t id;
        const char *title;
        int children;
    };
    // In the first case the system category comes second and its id is the text "7", so it must be
    // found by is_sys and not by place, and its id read as a number. The second case has no entry
    // with is_sys 1.
    const Row rows[] = {
        {"the system category after another",
         sandbox::Json::parse(R"([{"id": 3, "name": "批发", "is_sys": 0},
                                  {"id": "7", "name": "默认分类", "is_sys": 1,
                                   "children": [{"id": 8, "name": "饮品"}, {"id": 9, "name": "零食"}]}])"),
         7, "默认分类", 2},
        {"no system category", sandbox::Json::parse(R"([{"id": 3, "name": "批发", "is_sys": 0}])"), 0, "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the list is opened, because opening it is what asks for the categories.
        cloud.setData(typesPath, {{"types", row.types}});
        // The count runs on over both cases, so each waits for one request more than it started
        // with.
        const size_t asked = count(typesPath);
        HDSupplierListView *view = open(QString());
        ASSERT_NE(view, nullptr);
        SupplierListLogic *logic = view->logic();
        ASSERT_TRUE(waitCount(typesPath, asked + 1));
        ASSERT_TRUE(waitIdle(logic->refreshController));
        // The categories and the suppliers come in separate replies, and an idle refresher speaks
        // only for the suppliers.
        settle();
        // Never null, even without a system category: then it is an empty node with id 0, so the
        // code that adds suppliers can read its id directly.
        ASSERT_NE(logic->defaultCategory, nullptr);
        EXPECT_EQ(logic->defaultCategory->id, row.id);
        EXPECT_EQ(logic->defaultCategory->name, QString::fromUtf8(row.title));
        ASSERT_EQ(logic->defaultCategory->children.size(), row.children);
        // Each child points back to this very node. A parent pointer left on a temporary copy from
        // the parsing would fail here.
        for (const ICategoryPtr &c : logic->defaultCategory->children)
            EXPECT_EQ(c->parent, logic->defaultCategory.get());

        const size_t inserts = count("/v1/baseinfo/supplier/insert");
        // The id in the name keeps the suppliers of the two cases apart. The closing callback is
        // empty, which submitEdit has to accept.
        logic->submitEdit(SupplierListLogic::newSupplier(), QStringLiteral("分类供应商") + QString::number(row.id), QString(), {});
        ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/insert", inserts + 1));
        const sandbox::Json ins = cloud.lastRequest("/v1/baseinfo/supplier/insert")->json();
        // Without a system category type_id is still sent, as 0.
        EXPECT_EQ(ins["type_id"], row.id) << ins.dump();
        settle();
        IRouter::pop();
        settle();
        // The next case needs a new controller, since one kept under the empty tag would still
        // hold this case's category.
        DI::remove<SupplierListLogic>(QString(), true);
    }
}

TEST_F(SupplierList, AddingInBillModeThroughTheAlertPicksTheNewSupplier)
{
    // Filled only by the pick callback, so its id also serves below as the sign that the pick has
    // happened.
    Company picked;
    HDSupplierListView *view = open(SupplierListLogic::editPurTag(), 0, [&](const Company &c) { picked = c; });
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(view->logic()->refreshController));
    ASSERT_NE(view->addButton(), nullptr);
    advance(10);
    QTest::mouseClick(view->addButton(), Qt::LeftButton, {}, view->addButton()->rect().center());
    settle();
    auto *alert = top<IMultiNormalTextFieldAlert>();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->rowViews().size(), 2);
    // Row 0 is the name and row 1 the phone. The cast gives null for another kind of cell, which
    // the check below catches before either is used.
    auto *nameCell = qobject_cast<HDNormalInputCell *>(alert->rowViews()[0]);
    auto *phoneCell = qobject_cast<HDNormalInputCell *>(alert->rowViews()[1]);
    ASSERT_TRUE(nameCell && phoneCell);
    QWidget *nameEditor = nameCell->field()->editor();
    nameEditor->setFocus();
    typeText(nameEditor, QStringLiteral("一二三四五六七八九十一二三四五六七八九十多")); // 21 characters
    // The name is limited to 20 characters: the last one typed, "多", is dropped and the rest
    // stays.
    EXPECT_EQ(nameCell->field()->text().size(), 20);
    // Selects everything first, so the typing replaces the 20 characters; added to a full field it
    // would be cut off.
    QTest::keyClick(nameEditor, Qt::Key_A, Qt::ControlModifier);
    typeText(nameEditor, QStringLiteral("城西粮油"));
    EXPECT_EQ(nameCell->field()->text(), QStringLiteral("城西粮油"));
    QWidget *phoneEditor = phoneCell->field()->editor();
    phoneEditor->setFocus();
    QTest::keyClicks(phoneEditor, QStringLiteral("13700001111"));
    advance(10);
    QTest::mouseClick(alert->rightButton(), Qt::LeftButton, {}, alert->rightButton()->rect().center());
    ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/insert", 1));
    // The pick follows the reply to the insert, so the request alone is not enough to read the
    // supplier.
    ASSERT_TRUE(testkit::waitUntil([&] { return picked.id != 0; }));
    settle();
    EXPECT_EQ(picked.name, QStringLiteral("城西粮油"));
    EXPECT_EQ(picked.phone, QStringLiteral("13700001111"));
    // The sandbox gives out the new id, so only its lower bound is checked.
    EXPECT_GE(picked.id, 301);
    // Both the alert and the list are gone.
    EXPECT_EQ(top<IMultiNormalTextFieldAlert>(), nullptr);
    EXPECT_EQ(top<HDSupplierListView>(), nullptr);
}

TEST_F(SupplierList, DeleteAsksFirstAndSystemSuppliersHaveNoActions)
{
    HDSupplierListView *view = open(QString());
    SupplierListLogic *logic = view->logic();
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    // Marks a copy as a system supplier, so the shown rows and the sandbox stay as they are.
    Company sys = view->shownRows().first();
    sys.is_sys = 1;
    EXPECT_FALSE(logic->showsRowActions(sys));
    // Also a copy, because its id is compared after the supplier has been deleted and the list
    // loaded again.
    const Company victim = view->shownRows().last();
    EXPECT_TRUE(logic->showsRowActions(victim));
    // The shared table's row: name, phone, and the buttons drawn in the actions cell ("--" without).
    const int last = int(view->shownRows().size()) - 1;
    // Builds the row's contents without any widget, so the cells can be checked apart from the
    // drawing.
    const HDCommonListCell row = HDSupplierListCell::row(last, *logic, victim);
    ASSERT_EQ(row.items.size(), 3);
    EXPECT_EQ(row.items[0].text, victim.name);
    EXPECT_TRUE(bool(row.items[2].cellView));
    EXPECT_EQ(HDSupplierListCell::row(0, *logic, sys).items[2].text, QStringLiteral("--"));
    EXPECT_EQ(view->header()->headings(), (QStringList{QStringLiteral("供应商名称"), QStringLiteral("电话"), QStringLiteral("操作")}));
    // A click on the row's "删除" asks first.
    QListView *list = view->refresher()->listView();
    ASSERT_NE(list, nullptr);
    // The row's place in the viewport. The buttons are drawn, not widgets, so the click has to be
    // aimed by coordinates.
    const QRect visual = list->visualRect(view->refresher()->model()->index(last, 0));
    // Computed for a row at the origin with the real row's size; adding the row's top left corner
    // below turns it into a viewport position.
    const QRect remove = HDSupplierListCell::deleteRect(QRect(QPoint(0, 0), visual.size()), false);
    // An empty rectangle would send the click to a spot that has no button.
    ASSERT_FALSE(remove.isEmpty());
    advance(10);
    // A QListView gets its mouse events through the viewport, so the click goes there and not to
    // the view itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, visual.topLeft() + remove.center());
    settle();
    auto *confirm = top<ICommonAlertView>();
    ASSERT_NE(confirm, nullptr);
    // The click on "删除" has only opened the question; nothing goes out before the right button is
    // pressed.
    EXPECT_EQ(count("/v1/baseinfo/supplier/delete"), 0u);
    advance(10);
    QTest::mouseClick(confirm->rightButton(), Qt::LeftButton, {}, confirm->rightButton()->rect().center());
    ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/delete", 1));
    EXPECT_EQ(cloud.lastRequest("/v1/baseinfo/supplier/delete")->json(), (sandbox::Json{{"id", victim.id}}));
    ASSERT_TRUE(waitCount(kSupplierList, 2));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    // Three suppliers less the deleted one. The count comes from the second load, not from taking
    // the row out locally.
    EXPECT_EQ(view->shownRows().size(), 2);
}

TEST_F(SupplierList, PhonePageInFilterModePopsWithThePick)
{
    std::optional<PopArguments> result;
    // No tag is passed here: the page gets its mode from where it was opened.
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/supplier_list"), ITransition::push, FromWhere::filterPur),
                                        NestNavID::appMain, [&](const PopArguments &r) { result = r; }));
    settle();
    auto *page = top<MobileSupplierListPage>();
    ASSERT_NE(page, nullptr);
    // The controller is registered under the origin written as text. This tag also means filter
    // mode, as the four rows and the missing add item show.
    EXPECT_TRUE(DI::isRegistered<SupplierListLogic>(QStringLiteral("FromWhere.filterPur")));
    ASSERT_TRUE(waitCount(kSupplierList, 1));
    ASSERT_TRUE(waitIdle(page->logic()->refreshController));
    ASSERT_EQ(page->shownRows().size(), 4);
    EXPECT_EQ(page->addItem(), nullptr); // filter mode manages nothing
    // With "全部" in front, row 2 is the second supplier, the one that is row 1 in bill mode.
    page->tapRow(2);
    ASSERT_TRUE(testkit::waitUntil([&] { return result.has_value(); }));
    // A page left without a pick could also give a result, so this one must be marked as carrying
    // something before it is read.
    ASSERT_FALSE(result->isEmpty);
    const auto *pop = result->paramsAs<CompanySendPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->company.id, 202);
    // As JSON the supplier sits under the key "company", not at the top level.
    EXPECT_EQ(pop->toJson()["company"]["name"], "鲜丰果蔬配送");
}

} // namespace
