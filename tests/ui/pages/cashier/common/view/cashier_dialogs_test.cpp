// The cashier's small pop-ups in a window with the main navigator: the amount dialog's keys,
// Enter and Esc, the remark dialog, the discount dialog over its controller and the sandbox,
// the success view, the activity strip and the wait pop-up.
#include "../../hd/cashier_view_fixture.h"
#include "storage/setting_storage.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/activity_detail_view.h"
#include "ui/pages/cashier/common/view/bill_input_view.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/common/view/discount_view.h"
#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"

#include <QAbstractAnimation>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include "pictures.h"

namespace {

using cashierviewtest::CashierViewFixture;

// Opens the amount and remark dialogs with callbacks that append what is handed back. An empty
// list therefore proves that a dialog gave nothing, and the size counts the confirmations. A test
// that loops over rows has to clear the list itself, since the fixture is new per test and not per
// row.
class CashierDialogs : public CashierViewFixture {
protected:
    QList<double> amounts;
    QStringList remarks;

    // Lets the dialog settle and lays it out before looking it up, because panelKey needs key
    // rectangles that are already in place. The result is null when no amount dialog is on top, so
    // callers check it before use.
    BillInputView *openAmount(BillInputType type, double value = 0)
    {
        BillInputView::show([this](double v) { amounts.append(v); }, type, value);
        settle();
        layout();
        return top<BillInputView>();
    }
    RemarkInputView *openRemark(const QString &text, int maxLength = 300)
    {
        RemarkInputView::show([this](const QString &t) { remarks.append(t); }, text, maxLength);
        settle();
        layout();
        return top<RemarkInputView>();
    }
    static QString remarkEditorText(RemarkInputView *v) { return v->field()->text(); }
    // A tap on a key of the amount dialog's panel, as a finger gives it.
    void panelKey(BillInputView *v, const QString &id)
    {
        // The keys are areas inside one keyboard widget, so the tap goes to the keyboard at the
        // centre of the key's rectangle. Unlike tapKey on the view, this is a pointer tap and
        // moves the focus as well. A failed ASSERT here leaves this helper but not the test that
        // called it.
        const QRectF r = v->keyboard()->keyRect(id);
        ASSERT_TRUE(r.isValid()) << id.toStdString();
        tap(v->keyboard(), r.center().toPoint());
    }
};

// Other cost 12.50: the field opens empty with the hint 12.5; Enter on the empty field refuses,
// the on-screen "确定" hands back 12.5.
TEST_F(CashierDialogs, AmountDialogOpensEmptyWithTheCurrentValueAsHint)
{
    QPointer<BillInputView> v;
    QString shownAtConfirm;
    // The callback reads the field at the moment of the hand-back, while the dialog still exists.
    // It takes v by reference because the view can be looked up only after show has run; v is
    // filled long before the confirming tap.
    BillInputView::show([&](double a) { shownAtConfirm = v->editor()->text(); amounts.append(a); }, BillInputType::expressAmt, 12.5);
    settle();
    layout();
    v = top<BillInputView>();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(testkit::waitUntil([v] { return v->editor() && v->editor()->hasFocus(); }, 2000));
    EXPECT_EQ(v->editor()->text(), "");
    EXPECT_EQ(v->editor()->placeholderText(), "12.5");
    EXPECT_EQ(v->findChild<QLabel *>("billInputTip")->text(), "用户需支付的其他费用，如运费、包装费");
    key(Qt::Key_Return);
    EXPECT_EQ(toast(), "金额不能为0");
    EXPECT_TRUE(amounts.isEmpty());
    // A refusal must leave the same dialog open. The QPointer turns null if the view is deleted,
    // so the ASSERT also guards the tap that follows.
    ASSERT_EQ(top<BillInputView>(), v);
    // The tap on "确定" takes the focus from the empty field, which shows its value again.
    panelKey(v, "sure");
    EXPECT_EQ(shownAtConfirm, "12.5");
    EXPECT_EQ(amounts, QList<double>{12.5});
    EXPECT_EQ(top<BillInputView>(), nullptr);
}

// A value the dialog opens at: the first key takes the focus from the field, which shows the
// value again; "清空" or delete then leave it empty, and "确定" reads the empty field as 0.
TEST_F(CashierDialogs, AmountDialogClearedEntryIsZero)
{
    struct Row {
        BillInputType type;
        double value;
        QStringList keys;
        const char *refusal; // "" passes
        double handed;
    };
    // The same cleared entry is judged by kind: the purchase reduction accepts 0, while the other
    // cost, the sale reduction and the discount refuse it. The row without keys hands back the 5
    // it opened at, which tells an untouched field from a cleared one, and the key 8 gives 8 and
    // not 58, so a first digit replaces the old value.
    const Row rows[] = {
        {BillInputType::purPreferentialAmt, 5, {"clear"}, "", 0},
        {BillInputType::purPreferentialAmt, 5, {"delete"}, "", 0},
        {BillInputType::purPreferentialAmt, 5, {}, "", 5},
        {BillInputType::purPreferentialAmt, 5, {"8"}, "", 8},
        {BillInputType::expressAmt, 5, {"clear"}, "金额不能为0", 0},
        {BillInputType::preferentialAmt, 3, {"4", "clear"}, "金额不能为0", 0},
        {BillInputType::disc, 9, {"clear"}, "折扣不能为0", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.keys.join(' ').toStdString() + " " + enumName(row.type).toStdString());
        // Both leftovers of the previous row go. Two neighbouring rows expect the same "金额不能为0",
        // so an old toast could pass for the new one.
        amounts.clear();
        LoadingManager::dismiss();
        BillInputView *v = openAmount(row.type, row.value);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(testkit::waitUntil([v] { return v->editor() && v->editor()->hasFocus(); }, 2000));
        for (const QString &k : row.keys)
            panelKey(v, k);
        // Without keys nothing has taken the focus yet; that happens with the tap on "sure" below.
        if (!row.keys.isEmpty()) {
            EXPECT_FALSE(v->editor()->hasFocus());
        }
        panelKey(v, "sure");
        if (*row.refusal) {
            EXPECT_EQ(toast(), QString::fromUtf8(row.refusal));
            EXPECT_TRUE(amounts.isEmpty());
            ASSERT_EQ(top<BillInputView>(), v);
            // A refused dialog stays open, so it is closed by hand before the next row opens its
            // own.
            v->close();
            settle();
        } else {
            EXPECT_EQ(amounts, QList<double>{row.handed});
            EXPECT_EQ(top<BillInputView>(), nullptr);
        }
    }
}

// The on-screen keys build the entry; the formatter refuses what breaks 9 digits and 2 decimals.
TEST_F(CashierDialogs, AmountDialogNumberKeys)
{
    struct Row {
        QStringList keys;
        const char *shown;
        double handed;
    };
    // A point on the empty field becomes "0."; a third decimal, a tenth digit and a second point
    // are dropped while the entry so far stays. "00" followed by 5 reads "5", and an entry left at
    // "4." still counts as 4.
    const Row rows[] = {
        {{".", "5"}, "0.5", 0.5},
        {{".", "5", "5", "5"}, "0.55", 0.55},
        {{"00", "5"}, "5", 5},
        {{"8"}, "8", 8},
        {{"1", "2", "delete", "3"}, "13", 13},
        {{"9", "clear", "4", "."}, "4.", 4},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, "123456789", 123456789},
        {{"1", ".", "2", "."}, "1.2", 1.2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.keys.join(' ').toStdString());
        amounts.clear();
        // Opened at 3 so that a leftover of the opening value would show: the key 8 must give 8,
        // not 38. The keys go in through tapKey, without a pointer tap on the panel.
        BillInputView *v = openAmount(BillInputType::preferentialAmt, 3);
        ASSERT_NE(v, nullptr);
        for (const QString &k : row.keys)
            v->tapKey(k);
        EXPECT_EQ(v->editor()->text(), QString::fromLatin1(row.shown));
        EXPECT_DOUBLE_EQ(v->inputValue(), row.handed);
        v->tapKey("sure");
        settle();
        EXPECT_EQ(amounts, QList<double>{row.handed});
        EXPECT_EQ(top<BillInputView>(), nullptr);
    }
}

// Pictures of the purchase bill's 优惠金额 at 5 after "清空": the field empty, no longer focused.
TEST_F(CashierDialogs, AmountDialogClearedPictures)
{
    // The pictures folder lies beside the folder of the test program. mkpath also succeeds when
    // the folder exists, so repeated runs simply write into it again.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        // The main widget is given the new size explicitly, so the dialog opened next is laid out
        // for this size and not for the one before.
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        BillInputView *v = openAmount(BillInputType::purPreferentialAmt, 5);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(testkit::waitUntil([v] { return v->editor() && v->editor()->hasFocus(); }, 2000));
        panelKey(v, "clear");
        layout();
        // Keeps the event loop running for a moment before the grab, so that pending repaints and
        // short animations can finish.
        testkit::spin(300);
        EXPECT_EQ(v->editor()->text(), "");
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QStringLiteral("/bill_input_cleared_%1.png").arg(size.width())));
        v->close();
        settle();
    }
}

// Typed on the hardware keyboard and ended by Enter; Esc and an outside tap hand nothing back.
TEST_F(CashierDialogs, AmountDialogKeyboardEnterEscAndOutsideTap)
{
    BillInputView *v = openAmount(BillInputType::expressAmt, 0);
    // The typed keys and Enter go to the focused field, and the focus arrives some time after the
    // opening, hence the wait.
    ASSERT_TRUE(testkit::waitUntil([v] { return v->editor() && v->editor()->hasFocus(); }, 2000));
    typeKeys(v->editor(), "8.5");
    key(Qt::Key_Return);
    EXPECT_EQ(amounts, QList<double>{8.5});
    EXPECT_EQ(top<BillInputView>(), nullptr);

    // Opened at 4 in both cases, so a value handed back by mistake would stand as an extra entry
    // beside the 8.5.
    openAmount(BillInputType::expressAmt, 4);
    key(Qt::Key_Escape);
    EXPECT_EQ(top<BillInputView>(), nullptr);
    openAmount(BillInputType::expressAmt, 4);
    tapOutside();
    EXPECT_EQ(top<BillInputView>(), nullptr);
    EXPECT_EQ(amounts, QList<double>{8.5});
}

TEST_F(CashierDialogs, AmountDialogRefusals)
{
    struct Row {
        BillInputType type;
        QStringList keys;
        const char *refusal; // "" passes
        double handed;
    };
    // The dialog opens at 0 here. A discount is handed back in 折 as typed, 9.5 and not 0.95;
    // turning it into a ratio is left to the receiver. Values above 10 pass as well. Zero has its
    // own refusal text for a discount, and the purchase reduction takes it even when no key was
    // pressed.
    const Row rows[] = {
        {BillInputType::disc, {"9", ".", "5"}, "", 9.5},
        {BillInputType::disc, {"1", "0", ".", "5"}, "", 10.5},
        {BillInputType::disc, {"1", "0"}, "", 10},
        {BillInputType::disc, {"0"}, "折扣不能为0", 0},
        {BillInputType::expressAmt, {"0", "0"}, "金额不能为0", 0},
        {BillInputType::purPreferentialAmt, {}, "", 0},
        {BillInputType::purPreferentialAmt, {"clear"}, "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.keys.join(' ').toStdString() + " " + enumName(row.type).toStdString());
        amounts.clear();
        LoadingManager::dismiss();
        BillInputView *v = openAmount(row.type);
        ASSERT_NE(v, nullptr);
        for (const QString &k : row.keys)
            v->tapKey(k);
        v->tapKey("sure");
        settle();
        if (*row.refusal) {
            EXPECT_EQ(toast(), QString::fromUtf8(row.refusal));
            EXPECT_TRUE(amounts.isEmpty());
            EXPECT_EQ(top<BillInputView>(), v);
            v->close();
            settle();
        } else {
            EXPECT_EQ(amounts, QList<double>{row.handed});
            EXPECT_EQ(top<BillInputView>(), nullptr);
        }
    }
}

TEST_F(CashierDialogs, RemarkDialog)
{
    // Untouched: the opener's text, blanks included.
    RemarkInputView *v = openRemark(QStringLiteral("  加急  "));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(remarkEditorText(v), "  加急  ");
    tap(v->findChild<QWidget *>("remarkInputConfirm"));
    EXPECT_EQ(remarks, QStringList{"  加急  "});
    EXPECT_EQ(top<RemarkInputView>(), nullptr);

    // Edited: trimmed; the limit refuses the 51st character.
    v = openRemark(QString(), 50);
    ASSERT_TRUE(testkit::waitUntil([v] { return v->field()->editor()->hasFocus(); }, 2000));
    // Two blanks and 48 letters fill the limit of 50, so leading blanks count towards it and the
    // last 12 letters are refused. Trimming comes afterwards, which is why currentText has 48
    // characters while the editor still holds 50.
    typeKeys(v->field()->editor(), "  " + QString(60, QLatin1Char('a')));
    EXPECT_EQ(remarkEditorText(v).size(), 50);
    EXPECT_EQ(v->currentText(), QString(48, QLatin1Char('a')));
    tapOutside(); // does not close it
    ASSERT_EQ(top<RemarkInputView>(), v);
    v->confirm();
    settle();
    EXPECT_EQ(remarks.last(), QString(48, QLatin1Char('a')));

    // Esc: nothing handed back.
    v = openRemark(QStringLiteral("旧备注"));
    key(Qt::Key_Escape);
    EXPECT_EQ(top<RemarkInputView>(), nullptr);
    // The two entries are those of the confirmed dialogs above; Esc added no third one.
    EXPECT_EQ(remarks.size(), 2);
}

// The receipt settings' bottom-text editor is this dialog, with its title and limit.
TEST_F(CashierDialogs, BottomTextEditorIsTheRemarkDialog)
{
    // The receipt settings reach the dialog through this opener, which must be set before the call
    // below goes through it.
    ASSERT_TRUE(bool(SmallTicketSettingLogic::remarkOpener()));
    QString got;
    SmallTicketSettingLogic::remarkOpener()(QStringLiteral("底部文案"), QStringLiteral("谢谢惠顾"), 100,
                                            [&got](const QString &t) { got = t; });
    settle();
    RemarkInputView *v = top<RemarkInputView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(remarkEditorText(v), "谢谢惠顾");
    ASSERT_TRUE(testkit::waitUntil([v] { return v->field()->editor()->hasFocus(); }, 2000));
    // The opening text already takes 4 of the 100 characters, so 96 of the 120 typed letters fit,
    // and they land behind it.
    typeKeys(v->field()->editor(), QString(120, QLatin1Char('b')));
    EXPECT_EQ(remarkEditorText(v).size(), 100);
    v->confirm();
    settle();
    EXPECT_EQ(got, "谢谢惠顾" + QString(96, QLatin1Char('b')));
}

// Runs the discount dialog on the DiscountLogic kept in the container. onChoose is replaced by a
// recorder, so a test reads the chosen value and its kind from chosen without needing a sale.
// openDiscount has to run first, because disc and view are null until then.
class CashierDiscountDialog : public CashierDialogs {
protected:
    DiscountLogic *disc = nullptr;
    QList<std::pair<double, DiscountType>> chosen;
    DiscountView *view = nullptr;

    // Stores the presets, brings the controller to the wanted state, loads the presets into it and
    // opens the view, in that order, so that the chips are built from the given lists. It may be
    // called repeatedly in one test; each call writes the stored lists anew, while chosen keeps
    // growing.
    void openDiscount(double currentDisc, double currentPref, DiscountType kind,
                      Json stored = Json{{"bill_discount_values", {0.95, 0.9}}, {"bill_preferential_values", {5, 12.5}}})
    {
        SettingStorage::saveBillSetting(stored);
        // An existing controller is reused and a new one registered only when there is none. The
        // view has to work on the same object as the test, which the last check of this helper
        // confirms.
        disc = DI::find<DiscountLogic>();
        if (!disc)
            disc = DI::put(new DiscountLogic(dialogs));
        // The controller outlives a closed dialog, so edit mode and the current choice of an
        // earlier opening are overwritten here.
        disc->isEditing = false;
        disc->currentDisc = currentDisc;
        disc->currentPreferentialAmt = currentPref;
        disc->discountType = kind;
        disc->onChoose = [this](double v, DiscountType k) { chosen.append({v, k}); };
        disc->loadBillSetting();
        dialogs.openDiscountView();
        settle();
        layout();
        view = top<DiscountView>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->logic(), disc); // the one in the container
    }
    // Gives the chips as text in display order with "*" behind a selected one, so a single list
    // comparison covers the number, the unit, the order and the selection.
    QStringList chipTexts(DiscountType kind) const
    {
        QStringList out;
        for (DiscountChip *c : view->presetChips(kind))
            out << c->look().number + c->look().unit + (c->look().selected ? "*" : "");
        return out;
    }
};

TEST_F(CashierDiscountDialog, ChipsShowPresetsAndTheCurrentChoice)
{
    struct Row {
        double disc, pref;
        DiscountType kind;
        QStringList discChips, prefChips;
    };
    // A ratio is shown times ten, 0.95 as 9.5折. The kind decides which section may show a
    // selection: in the last row a reduction of 5 is set too, but the kind is disc, so just 9折 is
    // marked. With none, no chip is marked.
    const Row rows[] = {
        {0.95, 0, DiscountType::disc, {"9.5折*", "9折"}, {"5元", "12.5元"}},
        {1, 0, DiscountType::none, {"9.5折", "9折"}, {"5元", "12.5元"}},
        {1, 5, DiscountType::preferentialAmt, {"9.5折", "9折"}, {"5元*", "12.5元"}},
        {0.9, 5, DiscountType::disc, {"9.5折", "9折*"}, {"5元", "12.5元"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.discChips.join(' ').toStdString());
        openDiscount(row.disc, row.pref, row.kind);
        EXPECT_EQ(chipTexts(DiscountType::disc), row.discChips);
        EXPECT_EQ(chipTexts(DiscountType::preferentialAmt), row.prefChips);
        key(Qt::Key_Escape);
        EXPECT_EQ(top<DiscountView>(), nullptr);
    }
    EXPECT_TRUE(chosen.isEmpty());
}

// No stored presets: each section holds only its custom chip.
TEST_F(CashierDiscountDialog, EmptyStoredListsShowOnlyTheCustomChips)
{
    // The empty object takes the place of the default lists, so both keys are missing rather than
    // present with empty arrays.
    openDiscount(1, 0, DiscountType::none, Json::object());
    EXPECT_TRUE(view->presetChips(DiscountType::disc).isEmpty());
    EXPECT_TRUE(view->presetChips(DiscountType::preferentialAmt).isEmpty());
    const struct {
        DiscountType kind;
        const char *text;
    } customs[] = {{DiscountType::disc, "自定义折扣"}, {DiscountType::preferentialAmt, "自定义立减"}};
    for (const auto &c : customs) {
        SCOPED_TRACE(c.text);
        QWidget *chip = view->customChip(c.kind);
        ASSERT_NE(chip, nullptr);
        // The texts of all labels inside the chip are gathered, so the check does not depend on
        // which label carries the caption.
        QStringList texts;
        for (const QLabel *l : chip->findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.text))) << texts.join('|').toStdString();
    }
}

TEST_F(CashierDiscountDialog, PresetAndCustomValuesReachTheSale)
{
    openDiscount(1, 0, DiscountType::none);
    // The second reduction, 12.5, is passed on as an amount, without the division by ten that a
    // typed discount gets.
    tap(view->presetChips(DiscountType::preferentialAmt).at(1));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_DOUBLE_EQ(chosen[0].first, 12.5);
    EXPECT_EQ(chosen[0].second, DiscountType::preferentialAmt);
    EXPECT_EQ(top<DiscountView>(), nullptr);

    // A custom 8 折 and a custom 12 折: the ratios 0.8 and 1.2, both pop-ups gone each time, the
    // presets unchanged.
    const struct {
        QStringList keys;
        double ratio;
    } customs[] = {{{"8"}, 0.8}, {{"1", "2"}, 1.2}};
    for (const auto &c : customs) {
        SCOPED_TRACE(c.keys.join("").toStdString());
        // A choice closes the dialog, so it is opened again for the next custom value. chosen is
        // not cleared, which is why the checks look at its last entry.
        openDiscount(1, 0, DiscountType::none);
        tap(view->customChip(DiscountType::disc)->findChild<QWidget *>("customChipTap"));
        BillInputView *input = top<BillInputView>();
        ASSERT_NE(input, nullptr);
        for (const QString &k : c.keys)
            input->tapKey(k);
        input->tapKey("sure");
        settle();
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_DOUBLE_EQ(chosen.last().first, c.ratio);
        EXPECT_EQ(chosen.last().second, DiscountType::disc);
        EXPECT_EQ(top<BillInputView>(), nullptr);
        EXPECT_EQ(top<DiscountView>(), nullptr);
    }
    // One preset and two custom values. Outside edit mode the custom chip applies its value
    // without adding it to the presets.
    EXPECT_EQ(chosen.size(), 3);
    EXPECT_EQ(disc->discountValues(), (QList<double>{0.95, 0.9}));
}

// Edit mode: delete and add presets, Enter saves to the cloud; Esc before saving keeps the store.
TEST_F(CashierDiscountDialog, EditAddDeleteAndSave)
{
    openDiscount(1, 0, DiscountType::none);
    // Edit mode changes what the custom chip does: the value typed there is added to the presets
    // instead of being applied to the sale.
    tap(view->editButton());
    ASSERT_TRUE(disc->isEditing());
    ASSERT_TRUE(view->presetChips(DiscountType::disc).at(0)->look().deletable);
    // 9.5 exists already.
    tap(view->customChip(DiscountType::disc)->findChild<QWidget *>("customChipTap"));
    BillInputView *input = top<BillInputView>();
    ASSERT_NE(input, nullptr);
    input->tapKey("9");
    input->tapKey(".");
    input->tapKey("5");
    input->tapKey("sure");
    settle();
    EXPECT_EQ(toast(), "已存在该折扣优惠");
    // The discount dialog is on top again, so this refusal comes after the amount dialog has
    // closed. That differs from a zero, which the amount dialog refuses itself while staying open.
    EXPECT_EQ(top<DiscountView>(), view);
    // 9.55 is kept as 0.955 and reads 9.6折.
    tap(view->customChip(DiscountType::disc)->findChild<QWidget *>("customChipTap"));
    input = top<BillInputView>();
    for (const char *k : {"9", ".", "5", "5", "sure"})
        input->tapKey(QString::fromLatin1(k));
    settle();
    // The new ratio goes to the end and keeps three decimals. The chip shows one decimal only, so
    // its text is not the exact value: 0.955 reads 9.6折.
    EXPECT_EQ(disc->discountValues(), (QList<double>{0.95, 0.9, 0.955}));
    EXPECT_EQ(chipTexts(DiscountType::disc), (QStringList{"9.5折", "9折", "9.6折"}));
    // The badge of the first reduction deletes it.
    DiscountChip *five = view->presetChips(DiscountType::preferentialAmt).at(0);
    // The badge is a part of the chip, so the tap needs its position; a tap without one would not
    // aim at the badge.
    tap(five, five->deleteBadgeRect().center());
    EXPECT_EQ(disc->preferentialValues(), (QList<double>{12.5}));

    // Drops the requests made so far, so the body read below can come only from the save that
    // Enter starts.
    cloud.clearRequests();
    key(Qt::Key_Return);
    // Edit mode ends with the successful answer and not with the key press, so the toast and the
    // body are read after this wait.
    ASSERT_TRUE(testkit::waitUntil([this] { return !disc->isEditing(); }));
    EXPECT_EQ(toast(), "更新成功");
    const Json body = lastBody("/v1/system/setting/bill/preferential/update");
    EXPECT_EQ(body["bill_discount_values"].size(), 3u);
    EXPECT_EQ(body["bill_preferential_values"], Json::array({12.5}));
    // Saving leaves the dialog open, now out of edit mode; it takes Esc to close it.
    key(Qt::Key_Escape);
    EXPECT_EQ(top<DiscountView>(), nullptr);
}

TEST_F(CashierDiscountDialog, EscInEditModeSavesNothing)
{
    openDiscount(1, 0, DiscountType::none);
    tap(view->editButton());
    DiscountChip *first = view->presetChips(DiscountType::disc).at(0);
    tap(first, first->deleteBadgeRect().center());
    // The deletion changes the controller's list at once, before anything is sent, so the request
    // count below is what shows that Esc did not save it.
    EXPECT_EQ(disc->discountValues(), QList<double>{0.9});
    cloud.clearRequests();
    key(Qt::Key_Escape);
    EXPECT_EQ(top<DiscountView>(), nullptr);
    EXPECT_EQ(count("/v1/system/setting/bill/preferential/update"), 0u);
    openDiscount(1, 0, DiscountType::none);
    EXPECT_FALSE(disc->isEditing());
    EXPECT_EQ(chipTexts(DiscountType::disc), (QStringList{"9.5折", "9折"}));
    shoot("discount_dialog");
}

TEST_F(CashierDialogs, SuccessViewClosesItselfAndIgnoresTaps)
{
    struct Row {
        QString given, shown;
    };
    // Without a text the view falls back to "收款成功"; a given text is shown as it is.
    const Row rows[] = {{QString(), "收款成功"}, {"保存成功", "保存成功"}};
    const QPoint corner(4, 4);
    layout();
    // The colour of a corner pixel before any dialog is open, away from the centred box. Each row
    // compares with it and asks for a drop in lightness of more than 30, so a slight difference in
    // colour does not pass as dimming.
    const QColor bare = window->grab().toImage().pixelColor(corner);
    for (const Row &row : rows) {
        dialogs.showSuccessView(row.given);
        settle();
        // The cashier behind is dimmed, as behind any centred dialog (seen once the fade-in stands).
        standUp();
        EXPECT_LT(window->grab().toImage().pixelColor(corner).lightness(), bare.lightness() - 30);
        // It closes itself on a real timer: guarded, so a machine slow enough to let it go first
        // fails the check instead of tapping a deleted view. The taps come first, the picture last.
        QPointer<CashierSuccessView> v = top<CashierSuccessView>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->findChild<QLabel *>("cashierSuccessText")->text(), row.shown);
        tap(v);
        // Checked after the tap on the box and again after the one outside, so a view that closes
        // on either is caught where it happens.
        ASSERT_EQ(top<CashierSuccessView>(), v.data());
        tapOutside();
        ASSERT_EQ(top<CashierSuccessView>(), v.data());
        if (row.given.isEmpty())
            shoot("cashier_success");
        ASSERT_TRUE(testkit::waitUntil([this] { return top<CashierSuccessView>() == nullptr; }, 3000));
    }
}

// Covered by another pop-up when its time is up, it goes once it is on top again.
TEST_F(CashierDialogs, CoveredSuccessViewGoesWhenUncovered)
{
    CashierSuccessView::show();
    settle();
    BillInputView *v = openAmount(BillInputType::expressAmt, 1);
    // The success view's time is to run out here, under the amount dialog. Closing whatever is on
    // top at that moment would take the amount dialog instead, which the next check rules out.
    testkit::spin(1500);
    EXPECT_EQ(top<BillInputView>(), v);
    v->close();
    ASSERT_TRUE(testkit::waitUntil([this] { return top<CashierSuccessView>() == nullptr; }, 2000));
    // Back at 1, so neither pop-up is left on the stack.
    EXPECT_EQ(depth(), 1);
}

TEST_F(CashierDialogs, ActivityStripRows)
{
    struct Row {
        QStringList tips;
        QList<QPair<QString, QString>> rows;
    };
    // A tip is split at the slash into a label and a text. One without a slash, such as "满50减5",
    // fills both sides, and blank tips give no row, so a list of two blanks ends up like an empty
    // one.
    const Row rows[] = {
        {{"已享/满100减10"}, {{"已享", "满100减10"}}},
        {{"再加20元，可享/满100减10", ""}, {{"再加20元，可享", "满100减10"}}},
        {{"", ""}, {}},
        {{}, {}},
        {{"满50减5"}, {{"满50减5", "满50减5"}}},
    };
    // The strip follows the cashier registered; with none it makes and registers one.
    DI::remove<CashierLogic>();
    ASSERT_EQ(DI::find<CashierLogic>(), nullptr);
    {
        // Built just to see that it registers a cashier. It is gone at the end of the block while
        // the cashier stays in the container, where the strip under test finds it.
        ActivityDetailView first(dialogs);
        ASSERT_NE(DI::find<CashierLogic>(), nullptr);
    }
    CashierLogic *cashier = DI::find<CashierLogic>();
    ActivityDetailView strip(dialogs);
    for (const Row &row : rows) {
        cashier->activityTips = row.tips;
        // Setting the tips alone does not tell the strip; the rebuild signal makes it read them,
        // and the rows are compared right after it.
        emit cashier->rebuild();
        EXPECT_EQ(strip.rows(), row.rows);
        EXPECT_EQ(strip.isVisibleTo(strip.parentWidget()) || !strip.isHidden(), !row.rows.isEmpty());
    }
}

// A code scanned at the cashier home: the wait shows as a pop-up; a tap hides it, and the end of
// the wait then pops nothing else.
TEST_F(CashierDialogs, WaitPopupAndItsDismissal)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    open(demoSale(100), 0, false);
    // The scanned code has to be in place before confirmCashier, which is told only the kind of
    // payment.
    logic->payAuthCode = collecttest::kPayCode;
    logic->confirmCashier(CollectMoneyType::scan);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->isScanPayPopupShown(); }));
    settle();
    auto *box = top<HdScanPayTimerView>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shownText(), "获取收款结果中（20s），请确认顾客付款情况。");
    shoot("hd_scan_pay_wait_popup");
    tapOutside();
    EXPECT_EQ(top<HdScanPayTimerView>(), nullptr);
    // The tap hides the pop-up but does not end the wait: the payment still finishes further down.
    EXPECT_FALSE(logic->isScanPayPopupShown());
    // Something else is opened on top; the paid outcome must not close it.
    BillInputView *v = openAmount(BillInputType::expressAmt, 1);
    // Moves the test clock one second per turn, five at most, until the payment finishes.
    for (int i = 0; i < 5 && finished == 0; ++i) {
        clock.advance(1.0);
        // After each step the loop waits for the end or for two entries pending on the clock
        // again. Advancing sooner could run ahead of an answer that has not yet set its next
        // timer.
        testkit::waitUntil([this] { return finished > 0 || clock.pending() >= 2; }, 3000);
    }
    ASSERT_EQ(finished, 1);
    settle();
    // The finished wait must close its own pop-up only. That one is already gone, so the amount
    // dialog has to stay on top.
    EXPECT_EQ(top<BillInputView>(), v);
}

} // namespace
