/*
 * Checks both directions of the hotkey table: from a Qt key event to a Hotkey, and from a Hotkey
 * to the caption shown on a button. The events are built by hand and passed straight to
 * findHotkey, so no window or focus is involved.
 */
#include "common/utils/i_hotkey.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

TEST(IHotkey, FindHotkey)
{
    struct Row {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        Hotkey expected;
    };
    // The letters need Control, and an added Shift does no harm; the function keys, Enter and the
    // arrows match with the modifiers tried here as well. Qt reports the main Enter as Key_Return
    // and the keypad's as Key_Enter, so only the first one matches. Shift + Tab arrives as
    // Key_Backtab, a key code of its own that has to be mapped separately.
    const Row rows[] = {
        {"F1", Qt::Key_F1, Qt::NoModifier, Hotkey::f1},
        {"F8", Qt::Key_F8, Qt::NoModifier, Hotkey::f8},
        {"F9 is nothing", Qt::Key_F9, Qt::NoModifier, Hotkey::none},
        {"Shift + F5", Qt::Key_F5, Qt::ShiftModifier, Hotkey::f5},
        {"Control + F5", Qt::Key_F5, Qt::ControlModifier, Hotkey::f5},
        {"Control + B", Qt::Key_B, Qt::ControlModifier, Hotkey::ctrlB},
        {"Control + Shift + Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, Hotkey::ctrlQ},
        {"Control + Y", Qt::Key_Y, Qt::ControlModifier, Hotkey::ctrlY},
        {"B alone", Qt::Key_B, Qt::NoModifier, Hotkey::none},
        {"Shift + Y", Qt::Key_Y, Qt::ShiftModifier, Hotkey::none},
        {"Control + A", Qt::Key_A, Qt::ControlModifier, Hotkey::none},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Hotkey::enter},
        {"Control + Enter", Qt::Key_Return, Qt::ControlModifier, Hotkey::enter},
        {"keypad Enter is a key of its own", Qt::Key_Enter, Qt::KeypadModifier, Hotkey::none},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, Hotkey::esc},
        {"left", Qt::Key_Left, Qt::NoModifier, Hotkey::arrowLeft},
        {"right", Qt::Key_Right, Qt::ShiftModifier, Hotkey::arrowRight},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, Hotkey::tab},
        {"Shift + Tab", Qt::Key_Backtab, Qt::ShiftModifier, Hotkey::tab},
        {"a digit", Qt::Key_5, Qt::NoModifier, Hotkey::none},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
        EXPECT_EQ(IHotkey::findHotkey(event), row.expected);
    }
}

TEST(IHotkey, FindKeyName)
{
    struct Row {
        Hotkey key;
        bool hasLabel;
        const char *expected;
    };
    // Without the label the bare name is returned. With it the name goes into 【】, on a new line
    // except for F2 and F3. Tab has no name, so its label is an empty pair of brackets.
    const Row rows[] = {
        {Hotkey::f3, false, "F3"},
        {Hotkey::f3, true, "【F3】"},
        {Hotkey::f2, true, "【F2】"},
        {Hotkey::f4, true, "\n【F4】"},
        {Hotkey::enter, true, "\n【Enter】"},
        {Hotkey::ctrlB, false, "B"},
        {Hotkey::ctrlY, true, "\n【Y】"},
        {Hotkey::esc, false, "Esc"},
        {Hotkey::tab, true, "\n【】"},
        {Hotkey::none, false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(enumText(row.key).toStdString());
        EXPECT_EQ(IHotkey::findKeyName(row.key, row.hasLabel), QString::fromUtf8(row.expected));
    }
    // Captions carry the label: on the same line for the member button, below for collecting.
    EXPECT_EQ(IHotkey::helpText(Hotkey::f2) + IHotkey::findKeyName(Hotkey::f2), "选择/新增会员【F2】");
    // The label is on by default, so its leading line break is what splits this caption in two.
    EXPECT_EQ(IHotkey::helpText(Hotkey::enter) + IHotkey::findKeyName(Hotkey::enter), "收款\n【Enter】");
}

} // namespace
