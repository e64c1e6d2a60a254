// The desktop cashier tab offscreen with its real cashier against the sandbox: the fresh sale,
// scanning at wedge speed into the cart rows and totals, row taps, the adjustment tags, the clear
// question, the bottom bar and the page's hot keys, the discount breakdown; and the picture of a
// 12-line cart with an activity hint under <build>/pictures/.
#include "cashier_page_fixture.h"

#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button_accessible.h"
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"
#include "ui/pages/cashier/common/cell/cashier_product_cell.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/auth_number.h"

#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QSet>
#include <QRegularExpression>
#include "pictures.h"

namespace {

using namespace cashierpagetest;

// Google Test builds a new fixture for each test, so no cart or sale held in it carries over. The
// tests share one shape: set rights, settings or cloud answers first, call openCashier(), act
// through scan, tapGoods, key or tap, wait until the cashier's logic has reached the expected
// state, then read the widgets. Reading before that wait would race the sandbox's answer.
class TabCashierPage : public CashierPageFixture {};

// Keeps the order of the list, so a comparison with the expected texts checks the position of the
// buttons as well as their wording.
QStringList tabCashierButtonTexts(const QList<ICustomButton *> &buttons)
{
    QStringList out;
    for (const ICustomButton *b : buttons)
        out << b->label().text;
    return out;
}

// The amount due as the clerk reads it, and the part of it drawn in the collect button's orange.
QString tabCashierDuePlain(const QLabel *due)
{
    QString plain = due->text();
    // Drops every tag and keeps what stands between them, so a label drawn in several colours
    // compares as one string: a black "应收：￥" followed by a span around 2.00 reads "应收：￥2.00".
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return plain;
}
// Returns the text of each span whose style starts with this exact colour, in the order drawn.
// Further style after the colour is accepted, but the captured text ends at the next tag, so a
// span with another tag inside is not matched. A change to how the label writes its style must be
// followed here.
QStringList tabCashierDueOrange(const QLabel *due)
{
    QStringList out;
    const QRegularExpression span(QStringLiteral("<span style=\"color:#ff6824;[^\"]*\">([^<]*)</span>"));
    for (auto it = span.globalMatch(due->text()); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// A null label means that the totals were not built, which is stricter than an empty text. The
// right-hand buttons are compared as a whole list, so an added, missing or moved button fails as
// well.
TEST_F(TabCashierPage, FreshSaleShowsMemberButtonEmptyStateAndNoTotals)
{
    openCashier();
    HDCashierMainView *view = page->mainView();
    ASSERT_NE(view->memberButton(), nullptr);
    EXPECT_EQ(static_cast<ICustomButton *>(view->memberButton())->label().text, QStringLiteral("选择/新增会员【F2】"));
    EXPECT_EQ(view->memberCard(), nullptr);
    EXPECT_TRUE(view->showsEmptyState());
    EXPECT_EQ(view->emptyView()->shownText(), QStringLiteral("扫条形码或从右边选择\n可按【F1】了解如何用快捷键收银"));
    EXPECT_EQ(view->qtyLabel(), nullptr);
    EXPECT_EQ(view->dueLabel(), nullptr);
    HDBottomBarView *bar = page->bottomBar();
    EXPECT_EQ(bar->suspendButton()->label().text, QStringLiteral("挂单\n【F4】"));
    EXPECT_EQ(bar->collectButton()->label().text, QStringLiteral("收款\n【Enter】"));
    EXPECT_EQ(bar->badgeText(), QString());
    EXPECT_EQ(tabCashierButtonTexts(bar->rightButtons()),
              (QStringList{QStringLiteral("优惠\n【F5】"), QStringLiteral("抹零\n【F6】"), QStringLiteral("其他费用\n【F7】"),
                           QStringLiteral("开钱箱\n【F8】")}));
}

// The same code scanned twice must raise the quantity of the one row: the item count stays 1 while
// the total goes from 2.00 to 2 × 2.00 = 4.00.
TEST_F(TabCashierPage, TwoScansAtWedgeSpeedFillTheRowAndTheTotals)
{
    openCashier();
    scan(QString::fromLatin1(kWaterCode));
    ASSERT_TRUE(waitLines(1));
    HDCashierMainView *view = page->mainView();
    EXPECT_FALSE(view->showsEmptyState());
    EXPECT_EQ(view->cartList()->itemCount(), 1);
    EXPECT_EQ(view->qtyLabel()->text(), QStringLiteral("共1件"));
    EXPECT_EQ(tabCashierDuePlain(view->dueLabel()), QStringLiteral("应收：￥2.00"));
    EXPECT_EQ(tabCashierDueOrange(view->dueLabel()), QStringList{QStringLiteral("2.00")}) << "the sign stays black";
    scan(QString::fromLatin1(kWaterCode));
    // Waits on the quantity, because the line count is already 1 after the first scan and
    // waitLines(1) would return at once.
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sumQty() == 2.0; }));
    testkit::spin(20);
    EXPECT_EQ(view->cartList()->itemCount(), 1);
    EXPECT_EQ(page->mainView()->qtyLabel()->text(), QStringLiteral("共2件"));
    EXPECT_EQ(tabCashierDuePlain(page->mainView()->dueLabel()), QStringLiteral("应收：￥4.00"));
    EXPECT_EQ(logic->saleChooser()->searchText, QString()); // the scan never typed into the search field
}

// Covers the three zones of a cart row: the picture, the body and the delete mark. Tap points come
// from the cell's own rectangles, so they follow a change of its layout.
TEST_F(TabCashierPage, RowTapsPictureSelectsAndEditsDeleteRemoves)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(tapGoods(QStringLiteral("洗洁精")));
    ASSERT_TRUE(waitLines(2));
    HDCashierMainView *view = page->mainView();
    // The size of row 1 also serves for the tap on row 0 further down; this holds while both lines
    // are plain and equally tall. A line with a long attribute chip would need its own size.
    const QSize row = view->rowRect(1).size();
    ASSERT_TRUE(row.isValid());
    // With nothing selected beforehand, a selection made by the tap can be told from one left by
    // adding the goods.
    logic->currentIndex = -1;
    view->tapRow(1, CashierProductCell::pictureRect(row).center()); // no picture: nothing at all
    EXPECT_EQ(logic->currentIndex(), -1);
    EXPECT_EQ(top<HDChooseProductDetailView>(), nullptr);

    // Half way across and 20 pixels above the bottom edge, the point is meant for the row's body,
    // which both selects the line and opens its detail.
    view->tapRow(1, QPoint(row.width() / 2, row.height() - 20));
    EXPECT_EQ(logic->currentIndex(), 1);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDChooseProductDetailView>() != nullptr; }));
    top<HDChooseProductDetailView>()->cancel();
    // Lets the closing transition run out, with 30 ms to spare, before the next tap on the cart.
    testkit::spin(IBuildPage::kTransitionMs + 30);

    const QString kept = logic->sale().items.at(1).product_name;
    logic->currentIndex = -1;
    view->tapRow(0, CashierProductCell::deleteRect(row).center());
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(logic->sale().items.at(0).product_name, kept);
    EXPECT_EQ(logic->currentIndex(), -1);
}

TEST_F(TabCashierPage, AdjustmentTagsShowAndTheirCloseRemovesThem)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    // Stands in for the amount dialog: it answers 5 at once through the callback, so the fee is
    // set by the time the key press returns. The recorded amountsAsked then shows that F7 asked
    // once, and for the fee.
    amountAnswer = [](BillInputType, double, std::function<void(double)> done) { done(5); };
    key(Qt::Key_F7);
    ASSERT_EQ(amountsAsked, QList<BillInputType>{BillInputType::expressAmt});
    HDCashierMainView *view = page->mainView();
    EXPECT_EQ(view->tagTexts(), QStringList{QStringLiteral("其他费用￥5.00")});
    logic->gotoSetDiscount();
    // The rate is a fraction of the price, while the tag counts in tenths as Chinese shops do:
    // 0.95 × 10 gives 9.5折. The discount's tag comes before the fee's although the fee was set
    // first.
    logic->discountLogic->onChoose(0.95, DiscountType::disc);
    testkit::spin(10);
    EXPECT_EQ(view->tagTexts(), (QStringList{QStringLiteral("9.5折"), QStringLiteral("其他费用￥5.00")}));
    tap(view->tagClose(QStringLiteral("其他费用")));
    EXPECT_EQ(view->tagTexts(), QStringList{QStringLiteral("9.5折")});
    // Checks the sale itself too: closing the tag has to take the fee off the bill, not just hide
    // the tag.
    EXPECT_DOUBLE_EQ(logic->sale().base.express_amt, 0.0);

    // An empty cart with a discount still set keeps the quantity row and the tag, without totals.
    logic->deleteProduct(0);
    ASSERT_TRUE(waitLines(0));
    ASSERT_NE(view->qtyLabel(), nullptr);
    EXPECT_EQ(view->qtyLabel()->text(), QStringLiteral("共0件"));
    EXPECT_EQ(view->tagTexts(), QStringList{QStringLiteral("9.5折")});
    EXPECT_EQ(view->dueLabel(), nullptr);
}

// The tags stand in a row that wraps (the row's own cases are the wrap layout's); pictured at both
// window sizes.
TEST_F(TabCashierPage, AdjustmentTagsStandInAWrappingRow)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    // An absurdly long amount makes the fee's tag very wide, which puts the wrapping under strain.
    amountAnswer = [](BillInputType, double, std::function<void(double)> done) { done(1234567890123.5); };
    key(Qt::Key_F7);
    logic->gotoSetDiscount();
    logic->discountLogic->onChoose(0.985, DiscountType::disc);
    key(Qt::Key_F6);
    HDCashierMainView *view = page->mainView();
    // Discount, fee and rounding give one tag each; the wait covers the redraw after F6.
    ASSERT_TRUE(testkit::waitUntil([view] { return view->tagTexts().size() == 3; }));
    EXPECT_EQ(view->tagTexts().first(), QStringLiteral("9.85折"));
    // The last size stays in force after the loop, so the geometry checks below are made on the
    // 1920 wide window.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        // Delivers the pending layout requests now; otherwise the picture could still show
        // positions worked out for the former size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        EXPECT_TRUE(testkit::savePicture(window->grab(), picturesDir() + QStringLiteral("/hd_cashier_tags_w%1.png").arg(size.width())));
    }

    QWidget *box = view->findChild<QWidget *>(QStringLiteral("cashierTags"));
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<IWrapLayout *>(box->layout()), nullptr);
    // Looks at direct children only, since those are the widgets that the box's layout places. The
    // loop below pairs them with tagTexts() by index, so both must keep the same order.
    const QList<QWidget *> tags = box->findChildren<QWidget *>(QStringLiteral("cashierTag"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tags.size(), 3);
    for (int i = 0; i < tags.size(); ++i) {
        // Every tag must end inside the box with a right margin: in a box 400 wide, right() may be
        // 388 at most. QRect::right() is the last pixel covered, one less than left plus width.
        EXPECT_LE(tags[i]->geometry().right(), box->width() - 12);
        auto *text = tags[i]->findChild<ICommonText *>(QStringLiteral("cashierTagText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->plainText(), view->tagTexts().at(i));
    }
}

// Runs the question twice, because refusing must leave the line in the sale and a later
// confirmation must still work.
TEST_F(TabCashierPage, ClearAsksFirstAndOnlyConfirmEmptiesTheSale)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    // Looks the button up at each call instead of holding a pointer across the question, and taps
    // the label inside it, as a click on the words would.
    const auto tapClear = [this] { tap(page->mainView()->clearButton()->findChild<QLabel *>()); };
    tapClear();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->titleView()->plainText(), QStringLiteral("温馨提示"));
    tap(alert()->leftButton());
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(logic->sale().items.size(), 1);
    tapClear();
    tapAlertRight();
    EXPECT_TRUE(waitLines(0));
    EXPECT_TRUE(page->mainView()->showsEmptyState());
}

// One sale goes through all the keys in turn, so the counters add up: the drawer is at 1 after the
// first F8 and must be at 2 after the last one.
TEST_F(TabCashierPage, HotkeysOfThePageReachTheirOperations)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    key(Qt::Key_F8);
    EXPECT_EQ(drawer.size(), 1);
    key(Qt::Key_F5);
    EXPECT_EQ(discountViews, 1);
    key(Qt::Key_F6);
    EXPECT_TRUE(logic->isDoSmallChange());
    key(Qt::Key_Return, 800);
    EXPECT_EQ(collectViews, 1);
    key(Qt::Key_F2);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDChooseMemberPage>() != nullptr; }));
    // The chooser being on top is not enough. Key events go to the current scope, so Escape is
    // sent only after the chooser's scope has taken over from the cashier's.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::chooseMember; }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDChooseMemberPage>() == nullptr; }));
    settle();
    // The cashier's scope is current again once the chooser has gone.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }));
    // Repeats a key already proved above: a second opening of the drawer shows that the cashier
    // handles keys again after the chooser.
    key(Qt::Key_F8);
    EXPECT_EQ(drawer.size(), 2);
    // F3 puts the goods chooser's search field in focus, through its search bar's controller.
    ISearchBar *search = page->chooserView()->searchBar();
    ASSERT_NE(search, nullptr);
    // The field must start without focus, or the check after F3 would pass even if the key did
    // nothing.
    ASSERT_FALSE(search->field()->hasFocus());
    key(Qt::Key_F3);
    EXPECT_TRUE(testkit::waitUntil([search] { return search->field()->hasFocus(); }));
}

// The accessible objects under iface (itself included) whose role is role, as a screen reader or a
// UI automation tool walks them.
void collectAccessible(QAccessibleInterface *iface, QAccessible::Role role, QList<QAccessibleInterface *> &out)
{
    // An invisible object ends the walk for its whole subtree, so widgets of a hidden panel are
    // not reported. The null check covers children for which Qt has no interface.
    if (!iface || iface->state().invisible)
        return;
    if (iface->role() == role)
        out << iface;
    // Goes on below a match too, so objects nested in one of the same role are found; parents come
    // before their children in the result.
    for (int i = 0; i < iface->childCount(); ++i)
        collectAccessible(iface->child(i), role, out);
}

// Returns the first exact match in tree order, or null when there is none. With two objects of the
// same role and name the later one is never reached. Qt keeps ownership of the interface, so
// callers must not delete it.
QAccessibleInterface *accessibleNamed(QWidget *root, QAccessible::Role role, const QString &name)
{
    QList<QAccessibleInterface *> found;
    collectAccessible(QAccessible::queryAccessibleInterface(root), role, found);
    for (QAccessibleInterface *i : found)
        if (i->text(QAccessible::Name) == name)
            return i;
    return nullptr;
}

// Looks for the buttons from the window's root, as an outside tool would, and expects the hot key
// in the accelerator instead of in the name: "收款\n【Enter】" is found as "收款" with the key "Enter".
TEST_F(TabCashierPage, PaintedButtonsAndTextsAreFoundByNameAndRole)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    const struct {
        const char *name;
        const char *key;
    } buttons[] = {{"收款", "Enter"}, {"挂单", "F4"}, {"优惠", "F5"}, {"选择/新增会员", "F2"}};
    for (const auto &b : buttons) {
        QAccessibleInterface *i = accessibleNamed(window.get(), QAccessible::Button, QString::fromUtf8(b.name));
        ASSERT_NE(i, nullptr) << b.name;
        EXPECT_EQ(i->text(QAccessible::Accelerator), QString::fromUtf8(b.key)) << b.name;
        EXPECT_FALSE(i->state().disabled) << b.name;
        ASSERT_NE(i->actionInterface(), nullptr) << b.name;
        EXPECT_TRUE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())) << b.name;
    }
    // The press of accessibility does what a click does.
    accessibleNamed(window.get(), QAccessible::Button, QStringLiteral("收款"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // No Enter key and no click was sent in this test, so a count of 1 can only come from the
    // accessible press.
    EXPECT_TRUE(testkit::waitUntil([this] { return collectViews == 1; }));

}

// A painted text is a static text with the words it draws, a rich one with all its runs.
TEST(PaintedTextAccessible, StaticTextWithItsWords)
{
    // Parent of both texts, so they are deleted with it when the test ends.
    QWidget box;
    auto *plain = new ICommonText(TextSet::normal(QStringLiteral("共1件")), {}, &box);
    ICommonTextArgs rich;
    rich.whatText = WhatText::rich;
    // Two runs with different weights must be read as one name. The space in "应收 ￥2.00" belongs to
    // the first run; nothing is added between runs.
    auto *spans = new ICommonText({TextSet::normal(QStringLiteral("应收 ")), TextSet::medium(QStringLiteral("￥2.00"))}, rich, &box);
    const struct {
        ICommonText *text;
        const char *name;
    } cases[] = {{plain, "共1件"}, {spans, "应收 ￥2.00"}};
    for (const auto &c : cases) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(c.text);
        ASSERT_NE(i, nullptr) << c.name;
        EXPECT_EQ(i->role(), QAccessible::StaticText) << c.name;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    plain->setAccessibleName(QStringLiteral("件数"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->text(QAccessible::Name), QStringLiteral("件数")); // set by hand wins
}

// Pins how a label splits into name and key. A trailing 【…】 becomes the key. A line break vanishes
// between Chinese characters but becomes a space between Latin words, so "Print\nall" reads "Print
// all". A label that is nothing but a mark keeps it as its name and yields no key, so the button
// is not left nameless.
TEST(PaintedButtonAccessibleText, LabelWithoutItsHotKeyMark)
{
    const struct {
        const char *label, *name, *key;
    } cases[] = {{"收款\n【Enter】", "收款", "Enter"}, {"选择/新增会员【F2】", "选择/新增会员", "F2"},
                 {"确认\n收款", "确认收款", ""},          {"Print\nall", "Print all", ""},
                 {"保存", "保存", ""},                      {"【F1】", "【F1】", ""},
                 {"", "", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(buttonAccessible::name(QString::fromUtf8(c.label)), QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(buttonAccessible::key(QString::fromUtf8(c.label)), QString::fromUtf8(c.key)) << c.label;
    }
}

TEST_F(TabCashierPage, WithoutCashRoundingF6AndItsButtonAreGone)
{
    // Set before the page is opened, so that the bar is built with rounding already off: three
    // buttons on the right instead of the four of a fresh sale.
    billSetting(Json{{"enable_small_change", 0}});
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(page->bottomBar()->rightButtons().size(), 3);
    // The key has to be dead as well as the button gone; otherwise the clerk could still round a
    // sale through the keyboard.
    key(Qt::Key_F6);
    EXPECT_FALSE(logic->isDoSmallChange());
    EXPECT_TRUE(page->mainView()->tagTexts().isEmpty());
}

TEST_F(TabCashierPage, SavingWithOneEntryOpensABreakdownOfOneRow)
{
    openCashier();
    ASSERT_TRUE(tapGoods(QStringLiteral("矿泉水")));
    ASSERT_TRUE(waitLines(1));
    HDCashierMainView *view = page->mainView();
    // Starts with no entries: the label still shows ￥0.00, but without the word for details, and a
    // tap on it must open nothing.
    logic->preferentials = {};
    view->refresh();
    EXPECT_TRUE(testkit::waitUntil([view] { return view->savingLabel()->text().startsWith(QStringLiteral("已优惠：￥0.00")); }));
    EXPECT_FALSE(view->savingLabel()->text().contains(QStringLiteral("明细")));
    view->tapSaving();
    EXPECT_EQ(view->detailPanel(), nullptr);

    // Writes the entry straight into the logic, so the breakdown is tested apart from the
    // computation of savings. One entry is the smallest list that makes the label offer its
    // details.
    logic->preferentials = {Preferential{QStringLiteral("抹零"), 0.40}};
    view->refresh();
    EXPECT_TRUE(testkit::waitUntil([view] { return view->savingLabel()->text().startsWith(QStringLiteral("已优惠：￥0.40")); }));
    EXPECT_TRUE(view->savingLabel()->text().contains(QStringLiteral("明细")));
    view->tapSaving();
    testkit::spin(IBuildPage::kTransitionMs + 30);
    ASSERT_NE(view->detailPanel(), nullptr);
    EXPECT_EQ(view->detailPanel()->findChildren<QWidget *>(QStringLiteral("cashierPreferentialLine")).size(), 0);
    QStringList texts;
    // Adds title and value in turn, so the expected list reads as pairs. The title's text includes
    // its " : " separator.
    for (const IOnlyShowTextCell *row : view->detailPanel()->findChildren<IOnlyShowTextCell *>())
        texts << row->titleView()->plainText() << row->valueView()->plainText();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("抹零 : "), QStringLiteral("￥0.40")}));
}

TEST_F(TabCashierPage, MemberCardWithoutTheRechargeRight)
{
    // Grants two rights only, seeing members and adding sales, before the page opens. The card is
    // therefore shown, but its recharge link must be absent.
    signIn(false, {authNumberValue(AuthNumber::memberSee), authNumberValue(AuthNumber::saleAdd)});
    openCashier();
    Company m;
    m.id = 7;
    m.name = QStringLiteral("王小明");
    m.phone = QStringLiteral("13700001111");
    m.prepaid_amt = 88.5;
    m.cur_bonus = 120;
    logic->company = m;
    // The member has to be set in two places: the logic's company carries the details that the
    // card prints, and the sale's base ties the bill to the same id 7.
    logic->sale.update([](Sale &s) {
        s.base.company_id = 7;
        s.base.company_name = QStringLiteral("王小明");
        s.base.company_is_sys = 0;
    });
    page->mainView()->refresh();
    HDCashierMainView *view = page->mainView();
    ASSERT_TRUE(testkit::waitUntil([view] { return view->memberCard() != nullptr; }));
    // The balance is printed with two decimals, 88.5 as 88.50, while the points stay a whole
    // number.
    EXPECT_EQ(view->memberCardLines(), (QStringList{QStringLiteral("王小明  13700001111"), QStringLiteral("余额：88.50"),
                                                    QStringLiteral("积分：120")}));
    EXPECT_EQ(view->rechargeLink(), nullptr);
}

TEST_F(TabCashierPage, PictureOfTwelveLinesWithAnActivityHint)
{
    openCashier();
    const char *names[] = {"矿泉水", "薯片 番茄味", "牛肉干 五香", "方便面 红烧牛肉", "洗洁精", "混合坚果",
                           "冰红茶", "纯牛奶", "可乐 330ml", "口香糖 薄荷", "抽纸 三层", "苹果 红富士"};
    QList<SaleItem> lines;
    int64_t id = 3001;
    for (const char *n : names) {
        // Varies the last two figures by the id so that the rows differ: 3001 gives 1 + 1 = 2 and
        // 2.5 + 5 = 7.5. The ids run on from 3001, so 3003 and 3005 below are the third and fifth
        // lines.
        SaleItem l = cartLine(id, QString::fromUtf8(n), 1 + double(id % 3), 2.5 + double(id % 7));
        if (id == 3003)
            l.disc = 95;
        if (id == 3005)
            l.spec_detail_names = QStringLiteral("红烧牛肉/5连包");
        lines << l;
        ++id;
    }
    putCart(lines);
    ASSERT_TRUE(waitLines(12));
    logic->activityTips = {QStringLiteral("再加50元，可享/满200减30")};
    logic->currentIndex = 1;
    page->mainView()->refresh();
    // One tip must give one hint line, even with the slash inside its text.
    EXPECT_TRUE(testkit::waitUntil([this] { return page->mainView()->hintLines().size() == 1; }));
    shoot(QStringLiteral("hd_cashier_12_lines.png"));
}

// The row's picture is the line's web picture, drawn once it has loaded; a two-line attribute chip
// makes its row taller instead of running into the price row.
TEST_F(TabCashierPage, CartRowsDrawTheirWebPictureAndGrowForATwoLineChip)
{
    // A plain red square, served by the sandbox as PNG. PNG loses nothing, so the pixel read back
    // later can be compared for exact equality.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    cloud.setFile("/pictures/cart_water.png", png.toStdString());
    openCashier();
    SaleItem water = cartLine(3101, QStringLiteral("矿泉水"), 1, 2);
    water.picture1 = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/pictures/cart_water.png");
    water.is_new = true;
    SaleItem noodles = cartLine(3102, QStringLiteral("方便面"), 1, 4.5);
    noodles.spec_detail_names = QStringLiteral("330ml罐装/红烧牛肉味/五连包/整箱二十四入/家庭分享装/限定版/春节礼盒/加量不加价/买一送一/附赠餐具一套/经典原味");
    noodles.disc = 90;
    // Gives the line a price detail before its fields are written through the arrow. The figures
    // agree with each other: 90 percent of 5 is 4.5, the second price here and the last argument
    // of cartLine above.
    noodles.prc_detail = PrcDetail{};
    noodles.prc_detail->custom_prc1 = 5;
    noodles.prc_detail->custom_prc2 = 4.5;
    putCart({water, noodles});
    ASSERT_TRUE(waitLines(2));
    Company m;
    m.id = 7;
    m.name = QStringLiteral("王小明");
    m.phone = QStringLiteral("13700001111");
    m.prepaid_amt = 88.5;
    m.cur_bonus = 120;
    logic->company = m;
    logic->sale.update([](Sale &s) {
        s.base.company_id = 7;
        s.base.company_name = QStringLiteral("王小明");
        s.base.company_is_sys = 0;
    });
    HDCashierMainView *view = page->mainView();
    view->refresh();
    ASSERT_TRUE(testkit::waitUntil([view] { return view->memberCard() != nullptr; }));
    EXPECT_NE(view->memberCard()->findChild<QLabel *>(QStringLiteral("cashierMemberBalanceIcon")), nullptr);
    EXPECT_NE(view->memberCard()->findChild<QLabel *>(QStringLiteral("cashierMemberPointsIcon")), nullptr);
    EXPECT_EQ(view->rowRect(0).height(), CashierProductCell::kHeight);
    // Compares with the fixed height instead of an exact number, so the test does not depend on
    // the font's line height.
    EXPECT_GT(view->rowRect(1).height(), CashierProductCell::kHeight);

    QWidget *viewport = view->cartList()->listView()->viewport();
    // Adds the picture's centre, which is relative to the row, to the row's corner in the list's
    // viewport. The sum is used as an image coordinate, so it fits a grab at a device pixel ratio
    // of 1.
    const QPoint picture = view->rowRect(0).topLeft() + CashierProductCell::pictureRect(view->rowRect(0).size()).center();
    // Grabs anew at each try, because the picture is loaded over HTTP and drawn some time after
    // the row.
    ASSERT_TRUE(testkit::waitUntil([&] { return viewport->grab().toImage().pixelColor(picture) == QColor(Qt::red); }));
    // The line without a picture shows the placeholder picture, not a bare square.
    const QRect bare = CashierProductCell::pictureRect(view->rowRect(1).size()).translated(view->rowRect(1).topLeft()).adjusted(4, 4, -4, -4);
    const QImage shot = viewport->grab().toImage();
    // Counts the distinct colours inside the picture's area, taken 4 pixels in from each edge to
    // leave out the border. A bare square would give one or so; a drawn placeholder gives more
    // than two.
    QSet<QRgb> colours;
    for (int y = bare.top(); y <= bare.bottom(); ++y)
        for (int x = bare.left(); x <= bare.right(); ++x)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2);
    shoot(QStringLiteral("hd_cashier_cart_picture_and_chip.png"));
    window->resize(1920, 1080);
    main->setGeometry(QRect(0, 0, 1920, 1080));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(300);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), picturesDir() + QStringLiteral("/hd_cashier_cart_picture_and_chip_1920.png")));
}

// The group under the cart never takes more than its share of a narrow screen.
TEST_F(TabCashierPage, BottomBarLeftGroupStaysWithinItsShare)
{
    openCashier();
    HDBottomBarView *bar = page->bottomBar();
    for (const double screen : {700.0, 1366.0, 1920.0}) {
        SCOPED_TRACE(screen);
        // Hands the bar a width without resizing the window, so a 700 wide screen can be tried
        // too. The expected share is cut to whole pixels, as widget widths are integers.
        bar->setScreenWidth(screen);
        EXPECT_EQ(bar->suspendButton()->parentWidget()->width(), int(HDBottomBarView::leftGroupWidth(screen, false)));
    }
}

// The newbie guide over the real tab: its sample code goes through the sale chooser into the cart,
// and the next card stands beside the first cart row.
TEST_F(TabCashierPage, NewbieGuideScansTheSampleCodeAndPointsAtTheFirstRow)
{
    // The guide's state lives in a helper shared by all tests. Resetting it on entry and in the
    // destructor keeps one test's step from reaching the next, even when a failed ASSERT leaves
    // the body early.
    struct GuideReset {
        GuideReset() { IGuideHelper()._startOver(); }
        ~GuideReset() { IGuideHelper()._startOver(); }
    } guideReset;
    // The guide reaches the cashier's scan and redraw as the start-up hands them.
    AppGuidePorts guide;
    guide.saleBarcode = &HDTabCashierPage::guideSaleBarcode;
    guide.rebuildCashier = &HDTabCashierPage::rebuildGuide;
    AppPopupCenter::install(guide, {});
    openCashier();
    HDNewerGuideOverlay *overlay = page->guideOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(page->guideCenter(), logic->guideCenter.data()) << "the overlay is built from the cashier's builder";
    EXPECT_FALSE(page->guideCenter()->firstCartRowRect().isValid()) << "no row yet";

    // The shop sells the guide's sample goods: the demo's water answers for its code.
    const std::string byCode = "/v1/baseinfo/product/query/by/code";
    // Takes the demo's own answer for the water and fixes it as the reply of the lookup path, so
    // the goods carry realistic fields. The check after it prints the whole answer if the demo
    // ever stops giving data.
    Json sample = demo.answer(byCode, Json{{"code", kWaterCode}});
    ASSERT_TRUE(sample.is_object() && sample.contains("data")) << sample.dump();
    cloud.setData(byCode, sample["data"]);
    IGuideHelper().startGuide(GuideType::cashier);
    ASSERT_EQ(overlay->cardKind(), QStringLiteral("scan"));
    EXPECT_TRUE(overlay->isVisible());
    ICustomButton *sampleScan = overlay->card()->findChild<ICustomButton *>(QStringLiteral("模拟扫码"));
    ASSERT_NE(sampleScan, nullptr);
    tap(sampleScan);
    EXPECT_EQ(overlay->cardKind(), QStringLiteral("scanning"));
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(logic->sale().items.first().bar_code, HDNewerGuideCenter::kCashierSampleCode);
    // The card goes from "scan" through "scanning" to "added". The last step depends on the line
    // reaching the cart, so it is awaited after waitLines, with a limit of its own.
    ASSERT_TRUE(testkit::waitUntil([overlay] { return overlay->cardKind() == QLatin1String("added"); }, 3000));
    settle();
    const QRect row = page->guideCenter()->firstCartRowRect();
    ASSERT_TRUE(row.isValid());
    // The panel wrote the first row's anchor; the guide points at it.
    ASSERT_NE(page->mainView()->guideAnchor(), nullptr);
    EXPECT_EQ(logic->guideListAnchor.data(), page->mainView()->guideAnchor());
    EXPECT_EQ(page->mainView()->guideAnchor()->geometry(), page->mainView()->rowRect(0));
    // The card starts at the right end of the first row and one row height above its top: a row
    // 500 wide and 80 high with its top at 100 puts the card at (500, 20).
    EXPECT_EQ(overlay->card()->mapTo(page, QPoint(0, 0)), QPoint(row.width(), row.top() - row.height()));

    tap(overlay->card()->findChild<ICustomButton *>(QStringLiteral("完成")));
    ASSERT_TRUE(testkit::waitUntil([] { return IGuideHelper().guideType == GuideType::none; }));
    settle();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(logic->sale().items.size(), 1) << "the sample line stays a normal cart line";
}

// A sample code the shop cannot take (the lookup fails) is told like any scan, by the chooser's
// toast; the guide goes on only when a line was added.
TEST_F(TabCashierPage, NewbieGuideSampleCodeFailureIsToldByTheChooser)
{
    struct GuideReset {
        GuideReset() { IGuideHelper()._startOver(); }
        ~GuideReset() { IGuideHelper()._startOver(); }
    } guideReset;
    AppGuidePorts guide;
    guide.saleBarcode = &HDTabCashierPage::guideSaleBarcode;
    guide.rebuildCashier = &HDTabCashierPage::rebuildGuide;
    AppPopupCenter::install(guide, {});
    openCashier();
    HDNewerGuideOverlay *overlay = page->guideOverlay();
    ASSERT_NE(overlay, nullptr);
    // The request itself is answered, but with an error code and no data, so this is the path of a
    // refusal by the shop's cloud and not of a lost connection.
    cloud.setEnvelope("/v1/baseinfo/product/query/by/code", Json{{"code", "B0001"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    IGuideHelper().startGuide(GuideType::cashier);
    ASSERT_EQ(overlay->cardKind(), QStringLiteral("scan"));
    QList<int> steps;
    // Records the step at every change signal, so the list below shows the whole course and not
    // just the end.
    QObject::connect(&IGuideHelper(), &AppGuideHelper::guideChanged, overlay, [&steps] { steps << IGuideHelper().cashierStep; });
    tap(overlay->card()->findChild<ICustomButton *>(QStringLiteral("模拟扫码")));
    EXPECT_TRUE(waitToast(QStringLiteral("系统繁忙")));
    settle();
    // Exactly one change, to step 1, the "scanning" card. A second entry would mean that the guide
    // moved on although nothing was added.
    EXPECT_EQ(steps, (QList<int>{1}));
    EXPECT_EQ(overlay->cardKind(), QStringLiteral("scanning"));
    EXPECT_TRUE(logic->sale().items.isEmpty());
}

} // namespace


namespace {

// The panels take their widths from the window the page is in, whenever it gets its size: the
// page may be built before the window has its final one (a start with a stored sign-in).
TEST_F(TabCashierPage, PanelsFollowTheWindowThePageGets)
{
    openCashier();
    HDChooseProductView *goods = page->chooserView();
    // Derives the columns from what is drawn: a viewport of 900 with tiles of 296 gives 3.04,
    // rounded to 3, so small gaps do not matter. Without a valid first tile it returns 0, which
    // also avoids a division by zero.
    const auto columns = [goods] {
        const QRect first = goods->tileRect(0);
        return first.isValid() ? int(std::lround(double(goods->grid()->listView()->viewport()->width()) / first.width())) : 0;
    };
    struct Row {
        QSize window;
        int columns;
    };
    // Three columns on a window wider than 1360, two up to it.
    for (const Row &r : {Row{{1920, 1080}, 3}, Row{{1280, 800}, 2}, Row{{1366, 768}, 3}}) {
        SCOPED_TRACE(r.window.width());
        window->resize(r.window);
        main->setGeometry(QRect(QPoint(0, 0), r.window));
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(50);
        // The goods panel takes a fixed share of the window, cut to whole pixels. Checking it
        // after every resize proves that the width is worked out anew and not kept from the first
        // build.
        EXPECT_EQ(goods->width(), int(r.window.width() * HDChooseProductView::kGolden));
        EXPECT_EQ(columns(), r.columns);
        EXPECT_EQ(page->mainView()->totalsInOneRow(), false); // an empty cart shows no totals
    }
    // Relies on the loop having ended with the 1366 wide window; another last row above would
    // change what the totals check means.
    scan(QString::fromLatin1(kWaterCode));
    ASSERT_TRUE(waitLines(1));
    EXPECT_TRUE(page->mainView()->totalsInOneRow()); // 1366 is wide enough for one row
}

} // namespace
