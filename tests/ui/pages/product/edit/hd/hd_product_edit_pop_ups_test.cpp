// The goods editor's drop-downs and overlays offscreen on the real controller: the matching rows
// (thumbnail, highlighted keyword, price), the clothing attribute list, the goods guide's
// overlay, and the goods chooser's "新增商品" opening the add page.
#include "../product_edit_fixture.h"
#include "../../../page_window.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/pages/product/edit/hd/hd_product_add_page.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

using namespace productedittest;

namespace {

// Counts a span only when its whole text equals the keyword and it has the main colour, so a
// keyword inside a longer span, or drawn in another colour, adds nothing. A null view counts 0,
// which lets the caller pass codeText() for a hit that has no code.
int popUpsHighlights(const ICommonText *t, const QString &keyword)
{
    int n = 0;
    if (!t)
        return n;
    for (const TextSpan &s : t->spans())
        if (s.text == keyword && s.style.color == IColors::c_main_default())
            ++n;
    return n;
}

// The price stays text, so a case can hand over one that is no number. The unit is the same for
// every hit made here; the test about units overwrites it afterwards.
ProductSearch popUpsHit(const char *name, const char *code, const char *price)
{
    ProductSearch h;
    h.name = QString::fromUtf8(name);
    h.code = QString::fromUtf8(code);
    h.price = QString::fromUtf8(price);
    h.unit = QStringLiteral("瓶");
    return h;
}

// text typed at the end of the field, as the input method commits it.
void typeIn(QWidget *editor, const QString &text)
{
    editor->setFocus();
    // The commit event goes straight to the editor, with no key presses in between. sendEvent() is
    // synchronous, so the field has handled the text when this returns.
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(editor, &e);
}

} // namespace

// Opens the add page with its data loaded and cleans up the guide. The guide's type and step are
// reached through IGuideHelper() by test and page alike, not through the page, so they would
// outlast a test that sets them.
class HDProductEditPopUps : public ProductEditFixture {
protected:
    // Returns null when the route did not bring the add page to the top, so callers assert on the
    // result first. The outcome of the wait is not reported: after a timeout the page is still
    // returned, and the test's own checks have to notice what is missing.
    HDProductAddPage *openAddPage()
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_add")));
        settle();
        auto *page = top<HDProductAddPage>();
        if (!page)
            return nullptr;
        ProductAddEditLogic *l = page->logic();
        // Units, default category and attribute list must all have arrived, since the tests tap
        // rows and compare goods built from them. The null check on the controller comes first, so
        // a page without one makes the wait run out and does not crash it.
        testkit::waitUntil([l] { return l && !l->goods().unit_list.isEmpty() && l->categoryChecker.value().id != 0 && !l->allSpecList.value().isEmpty(); });
        settle();
        return page;
    }
    void TearDown() override
    {
        // Reset before the base fixture tears down. A guide type left running would still be set
        // when the next test opens its add page.
        IGuideHelper().resetGuideType();
        ProductEditFixture::TearDown();
    }
};

// Each row is built alone, without page or controller, so the hit and the keyword decide
// everything it shows. The callback notes the names of the hits chosen.
TEST_F(HDProductEditPopUps, MatchRowsHighlightTheKeywordAndShowTheirThumbnail)
{
    struct Case {
        ProductSearch hit;
        const char *keyword;
        int nameMarks, codeMarks;
        bool hasCode;
        const char *price;
    };
    // The first keyword stands twice in the name (农夫, 山泉, 农夫), which gives two marks, and the
    // empty code gives no code view. The second marks only the start of the code, and 1.5 becomes
    // "1.50". The third shows that an empty keyword marks nothing and that a price which is no
    // number reads "0.00".
    const QList<Case> cases = {
        {popUpsHit("农夫山泉农夫", "", "2"), "农夫", 2, 0, false, "2.00"},
        {popUpsHit("矿泉水", "6921168509256", "1.5"), "6921", 0, 1, true, "1.50"},
        {popUpsHit("矿泉水", "6921", "不是数字"), "", 0, 0, true, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hit.name.toStdString());
        // Declared before the cell, because the cell's callback holds a reference to it, and
        // inside the loop, so each case starts with an empty list.
        QList<QString> chosen;
        HDIntelligentSearchProductCell cell(c.hit, QString::fromUtf8(c.keyword), [&chosen](const ProductSearch &h) { chosen << h.name; }, 0);
        cell.resize(HDIntelligentSearchProductView::kWidth, 80);
        cell.show();
        settle();
        EXPECT_EQ(popUpsHighlights(cell.nameText(), QString::fromUtf8(c.keyword)), c.nameMarks);
        EXPECT_EQ(cell.codeText() != nullptr, c.hasCode);
        EXPECT_EQ(popUpsHighlights(cell.codeText(), QString::fromUtf8(c.keyword)), c.codeMarks);
        EXPECT_EQ(cell.priceLabel()->text(), QString::fromUtf8(c.price));
        ASSERT_NE(cell.thumbnail(), nullptr);
        EXPECT_EQ(cell.thumbnail()->width(), HDIntelligentSearchProductCell::kThumb);
        // A tap on the thumbnail is the picture browser's, not the hit's; the rest of the row chooses it.
        QTest::mouseClick(cell.thumbnail(), Qt::LeftButton);
        settle();
        EXPECT_TRUE(chosen.isEmpty());
        // The point lies 20 px in from the right edge, halfway down the 80 px row. The list was
        // still empty before this click, so comparing it with a single name also proves that one
        // click reports once.
        QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(cell.width() - 20, 40));
        EXPECT_EQ(chosen, QList<QString>{c.hit.name});
    }
}

// The unit keeps one line and is cut only where its own column ends: a unit wider than a fixed
// 90 px but narrower than the column shows whole, a longer one is cut with an ellipsis.
TEST_F(HDProductEditPopUps, TheUnitTakesOneLineAsWideAsItsColumn)
{
    struct Case {
        const char *unit;
        bool whole;
    };
    const QList<Case> cases = {{"瓶", true}, {"箱(二十四瓶)", true}, {"大号礼盒装(二十四瓶每箱,含手提袋)", false}};
    QWidget strip;
    auto *col = new QVBoxLayout(&strip);
    col->setContentsMargins(0, 0, 0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        ProductSearch hit = popUpsHit("矿泉水", "6921168509256", "2");
        hit.unit = QString::fromUtf8(c.unit);
        // The strip is the parent and so owns the row. No row is tapped in this test, which is why
        // the callback can be null.
        auto *cell = new HDIntelligentSearchProductCell(hit, QString(), nullptr, 0, &strip);
        col->addWidget(cell);
    }
    // The width is the drop-down's own, since the column width under test follows from it. Size,
    // show and settle come before any measuring because the widths read below exist only after the
    // layout has run.
    strip.resize(HDIntelligentSearchProductView::kWidth, 240);
    strip.show();
    settle();
    // findChildren() lists direct children in the order they were added, so cells[i] was built
    // from cases[i]. The size check guards that shared index.
    const QList<HDIntelligentSearchProductCell *> cells = strip.findChildren<HDIntelligentSearchProductCell *>();
    ASSERT_EQ(cells.size(), cases.size());
    for (int i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cases[i].unit);
        ICommonText *unit = cells[i]->unitText();
        ASSERT_NE(unit, nullptr);
        // The view keeps the full text even where it draws an ellipsis, so the text alone cannot
        // tell a cut unit from a whole one. The widths compared below do.
        EXPECT_EQ(unit->plainText(), QString::fromUtf8(cases[i].unit));
        EXPECT_GT(unit->width(), 110) << "the 20 of 86 parts of the row";
        // At 10000 px none of these units has to wrap, so the height there is that of one line.
        // The same height at the real width means the unit did not wrap.
        EXPECT_EQ(unit->heightForWidth(unit->width()), unit->heightForWidth(10000)) << "one line";
        ASSERT_FALSE(unit->spans().isEmpty());
        // Measured in the font the view itself uses, taken from its first span, hence the check
        // that there is one. A unit is whole when this width fits into the view's width.
        const int needed = QFontMetrics(unit->spans().first().style.font()).horizontalAdvance(unit->plainText());
        EXPECT_EQ(needed <= unit->width(), cases[i].whole) << needed << " of " << unit->width();
    }
    strip.grab().save(pictures + QStringLiteral("/product_edit_matching_units.png"));
}

// One page goes through the whole cycle: tick two colours, close the list so the form is rebuilt,
// then add a size through the dialog. Each part starts from the rows the one before it left, so
// the order matters.
TEST_F(HDProductEditPopUps, TheAttributeListTicksValuesAndRebuildsWhenItCloses)
{
    // Set before the page is opened, so that the page loads under this industry. The two attribute
    // rows waited for below depend on it.
    setIndustry(QStringLiteral("服装鞋帽"));
    HDProductAddPage *page = openAddPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->specRows().size() == 2; }));
    auto *colours = qobject_cast<ISelectiveCell *>(page->form()->specRows().first());
    ASSERT_NE(colours, nullptr);
    // Closing the list may replace this row and leave `colours` dangling. The guarded pointer
    // turns null in that case, and is used further down to tell the old row from the new one.
    const QPointer<ISelectiveCell> before(colours);
    page->form()->tapSpecRow(401);
    settle();
    ASSERT_TRUE(colours->isCardOpen());
    ASSERT_EQ(colours->optionRows().size(), 2);
    ASSERT_NE(colours->addEntry(), nullptr);
    // optionRows() is asked again for the second click, so rows redrawn by the first tick could
    // not leave a stale pointer here.
    QTest::mouseClick(colours->optionRows()[0], Qt::LeftButton, {}, QPoint(30, 25));
    QTest::mouseClick(colours->optionRows()[1], Qt::LeftButton, {}, QPoint(30, 25));
    settle();
    EXPECT_TRUE(colours->isCardOpen()); // several values in one go
    // Stays 0 when the goods have no attribute 401 at all, so a missing attribute fails the check
    // just as missing values do.
    int picked = 0;
    for (const SpecItem &s : page->logic()->goods().spec_list)
        if (s.id == 401)
            picked = int(s.spec_details.size());
    EXPECT_EQ(picked, 2);
    // The two ticks are in the goods while the list is still open; the stock table is waited for
    // only after the close. Two colours with no size ticked make its two rows.
    QTest::mouseClick(colours->valueBox(), Qt::LeftButton); // closes the list
    settle();
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->stockView()->table() != nullptr; }));
    EXPECT_TRUE(page->logic()->isUseSpec());
    EXPECT_EQ(page->form()->stockView()->table()->model()->rowCount(), 2);
    // The form takes its new shape on the next turn; the rows after it are the ones to tap.
    ASSERT_TRUE(testkit::waitUntil([&before, page] { return before.isNull() || page->form()->specRows().value(0) != before.data(); }));
    auto *shown = qobject_cast<ISelectiveCell *>(page->form()->specRows().first());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(testkit::waitUntil([shown] { return shown->shownText().contains(QStringLiteral("红色")); }));

    // "+新增" closes the list and asks for the new value's name.
    page->form()->tapSpecRow(402);
    settle();
    // value(1) gives a null pointer when there is no second row, so the test stops at the
    // assertion below and not at an index out of range.
    auto *sizes = qobject_cast<ISelectiveCell *>(page->form()->specRows().value(1));
    ASSERT_NE(sizes, nullptr);
    ASSERT_TRUE(sizes->isCardOpen());
    QTest::mouseClick(sizes->addEntry(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sizes->isCardOpen());
    auto *alert = window->findChild<IMultiNormalTextFieldAlert *>();
    ASSERT_NE(alert, nullptr);
    auto *input = qobject_cast<HDNormalInputCell *>(alert->rowViews().value(0));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->field()->editor(), nullptr);
    EXPECT_EQ(input->field()->hint(), QStringLiteral("请输入规格名称"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_add_spec_value"));
    // Requests are compared with this starting count, so a refusal that still sent something would
    // show up in the totals below.
    const size_t creates = count(kEditSpecCreate);
    // The dialog stays up on a refusal; a name is compared as typed, so "M " is a new value.
    struct Refusal {
        const char *typed, *toast;
    };
    // The order counts: "M" stays in the field after its refusal, and the single space typed later
    // turns it into "M ", the name that is accepted.
    for (const Refusal &r : {Refusal{"", "规格名称不能为空"}, Refusal{"M", "规格名称已存在"}}) {
        SCOPED_TRACE(r.typed);
        if (*r.typed)
            typeIn(input->field()->editor(), QString::fromUtf8(r.typed));
        tap(alert->rightButton());
        EXPECT_TRUE(waitToast(QString::fromUtf8(r.toast)));
        EXPECT_EQ(window->findChild<IMultiNormalTextFieldAlert *>(), alert);
    }
    // The answer has to be in place before the dialog is confirmed. Its id, 4024, is what the
    // goods are searched for afterwards.
    cloud.setData(kEditSpecCreate, sandbox::Json{{"has_bill", 0}, {"id", 4024}, {"name", "M "}, {"pinyin", ""}});
    typeIn(input->field()->editor(), QStringLiteral(" "));
    const QPointer<IMultiNormalTextFieldAlert> asked(alert);
    tap(alert->rightButton());
    // Closed at once, before the cloud answers.
    EXPECT_TRUE(testkit::waitUntil([&asked] { return asked.isNull() || !asked->isVisible(); }));
    ASSERT_TRUE(waitCount(kEditSpecCreate, creates + 1));
    // The trailing space reaches the cloud, so the name is not trimmed on the way. 402 is the
    // attribute whose row was opened.
    EXPECT_EQ(lastBody(kEditSpecCreate)["name"], "M ");
    EXPECT_EQ(lastBody(kEditSpecCreate)["spec_id"], 402);
    // The new value must end up in the goods under attribute 402, with the id the cloud gave it.
    // Appearing among the choices would not be enough.
    ASSERT_TRUE(testkit::waitUntil([page] {
        for (const SpecItem &s : page->logic()->goods().spec_list)
            if (s.id == 402)
                for (const SpecDetail &d : s.spec_details)
                    if (d.id == 4024)
                        return true;
        return false;
    }));
    settle();
    EXPECT_EQ(count(kEditSpecCreate), creates + 1);
}

TEST_F(HDProductEditPopUps, AValueUsedByBillsIsRefusedInTheList)
{
    // The second value of the first attribute, the one whose row is clicked below. The list is
    // changed before the page opens, because the page loads it then.
    sandbox::Json specs = editSpecList();
    specs["list"][0]["details"][1]["has_bill"] = 1;
    cloud.setData(kEditSpecList, specs);
    setIndustry(QStringLiteral("服装鞋帽"));
    HDProductAddPage *page = openAddPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->specRows().size() == 2; }));
    auto *colours = qobject_cast<ISelectiveCell *>(page->form()->specRows().first());
    ASSERT_NE(colours, nullptr);
    page->form()->tapSpecRow(401);
    settle();
    ASSERT_EQ(colours->optionRows().size(), 2);
    QTest::mouseClick(colours->optionRows()[1], Qt::LeftButton, {}, QPoint(30, 25));
    // Read without waiting, as the refusal comes from the flag already loaded and needs no
    // request. The loop after it accepts both an attribute that is absent from the goods and one
    // without values.
    EXPECT_EQ(toast(), QStringLiteral("规格内容已关联单据，不可删除"));
    for (const SpecItem &s : page->logic()->goods().spec_list) {
        if (s.id == 401) {
            EXPECT_TRUE(s.spec_details.isEmpty());
        }
    }
}

TEST_F(HDProductEditPopUps, TheGoodsGuideLiesOverTheFormAndFillsItFromTheSampleCode)
{
    // Type and step are set before the page opens, so the overlay is there from the start. Step 0
    // shows the "scan" card, step 2 the "save" card.
    IGuideHelper().guideType = GuideType::product;
    IGuideHelper().setGuideStep(GuideType::product, 0);
    HDProductAddPage *page = openAddPage();
    ASSERT_NE(page, nullptr);
    auto *overlay = qobject_cast<HDNewerGuideOverlay *>(page->form()->guideOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->cardKind(), QStringLiteral("scan"));
    EXPECT_EQ(overlay->geometry(), page->form()->rect());
    shoot(window.get(), QStringLiteral("product_edit_guide.png"));

    bool finished = false;
    // What the start-up hands the goods guide as its lookup.
    HDProductAddEditView::guideProductFromCloud(HDNewerGuideCenter::kProductSampleCode, [&finished] { finished = true; });
    ASSERT_TRUE(waitCount(kEditLibrary, 1));
    EXPECT_EQ(lastBody(kEditLibrary)["barcode"], HDNewerGuideCenter::kProductSampleCode.toStdString());
    // The callback writes to a local variable by reference, so the test waits for it before going
    // on.
    ASSERT_TRUE(testkit::waitUntil([&finished] { return finished; }));
    // The step is changed through a setter and the overlay follows without further help. guideType
    // below is a plain assignment, so there the test calls rebuild() itself.
    IGuideHelper().setGuideStep(GuideType::product, 2);
    settle();
    EXPECT_EQ(overlay->cardKind(), QStringLiteral("save"));

    // Another guide running: the overlay shows nothing.
    IGuideHelper().guideType = GuideType::cashier;
    overlay->rebuild();
    EXPECT_EQ(overlay->card(), nullptr);
}

TEST_F(HDProductEditPopUps, TheChoosersNewGoodsOpensTheAddPageNamedAfterTheSearch)
{
    // The controller is registered under the tag of this bill type. The last line of the test
    // removes it by the same tag, so it does not stay behind for other tests.
    ChooseProductLogic *chooser = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(bool(chooser->openProductAddPage));
    chooser->searchText = QStringLiteral("新到气泡水");
    chooser->searchProductNoResult();
    settle();
    HDProductAddPage *page = nullptr;
    // Searched among the window's children because the page opens as a sheet here. The assignment
    // inside the condition keeps the page that was found for the lines that follow.
    ASSERT_TRUE(testkit::waitUntil([&] { return (page = window->findChild<HDProductAddPage *>()) != nullptr; }));
    ProductAddEditLogic *l = page->logic();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->goods().base.name, QStringLiteral("新到气泡水"));
    EXPECT_EQ(l->fromWhere, FromWhere::cashierFromSearchAdd);
    // Saving waits for the loaded unit and category, since the test itself fills in nothing; the
    // name came with the search.
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty() && l->categoryChecker.value().id != 0; }));
    tap(page->saveButton());
    ASSERT_TRUE(waitCount(kEditCreate, 1));
    EXPECT_EQ(lastBody(kEditCreate)["base"]["name"], "新到气泡水");
    // Once this holds the page is gone, so `page` and `l` are not used after it. The chooser's
    // search text is emptied as well when the new goods are saved.
    ASSERT_TRUE(testkit::waitUntil([this] { return window->findChild<HDProductAddPage *>() == nullptr; })) << "the sheet closes";
    ASSERT_TRUE(testkit::waitUntil([chooser] { return chooser->searchText.isEmpty(); }));
    DI::remove<ChooseProductLogic>(ChooseProductHelper::tagOf(BillType::pur));
}
