/*
 * Translates key presses into Hotkey values, and those values into the names and help texts shown
 * for them. Both text lookups index one table with the enumeration value, so a change to the
 * enumeration needs the same change at the same place in the table. The last four rows are the
 * blank ones for the arrows, tab and none.
 */
#include "common/utils/i_hotkey.h"

#include <QKeyEvent>
#include <array>

namespace {

struct HotkeyInfo {
    const char *keyName;
    bool lineBreak;
    const char *help;
};

// In the order of the enumeration.
constexpr std::array<HotkeyInfo, enumCount<Hotkey>()> table = {{
    {"F1", false, "了解收银快捷键"},
    {"F2", false, "选择/新增会员"},
    {"F3", false, "聚焦输入框"},
    {"F4", true, "挂单/取单"},
    {"F5", true, "优惠"},
    {"F6", true, "抹零"},
    {"F7", true, "其他费用"},
    {"F8", true, "开钱箱"},
    {"Enter", true, "收款"},
    {"B", true, "备注"},
    {"Q", true, "清空"},
    {"Y", true, "余额充值"},
    {"Esc", true, "关闭"},
    {"", true, ""},
    {"", true, ""},
    {"", true, ""},
    {"", true, ""},
}};

} // namespace

Hotkey IHotkey::findHotkey(const QKeyEvent &event)
{
    return findHotkey(event.key(), event.modifiers());
}

Hotkey IHotkey::findHotkey(int key, Qt::KeyboardModifiers modifiers)
{
    // Relies on F1 to F8 being consecutive in Qt and in the enumeration: F3 lies 2 after F1 and
    // gives f3. Modifiers are not looked at here.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8)
        return Hotkey(int(Hotkey::f1) + (key - Qt::Key_F1));
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Return: // the main Enter; the keypad's (Key_Enter) is a key of its own
        return Hotkey::enter;
    case Qt::Key_Escape:
        return Hotkey::esc;
    case Qt::Key_Left:
        return Hotkey::arrowLeft;
    case Qt::Key_Right:
        return Hotkey::arrowRight;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Tab with Shift held
        return Hotkey::tab;
    case Qt::Key_B:
        // Without Control the letter is ordinary typing and gives none. Other modifiers are not
        // excluded, so Ctrl+Shift+B counts as well.
        return control ? Hotkey::ctrlB : Hotkey::none;
    case Qt::Key_Q:
        return control ? Hotkey::ctrlQ : Hotkey::none;
    case Qt::Key_Y:
        return control ? Hotkey::ctrlY : Hotkey::none;
    default:
        return Hotkey::none;
    }
}

// With a label, f1 gives "【F1】" and f4 the same form after a line break; without one, f4 gives
// plain "F4".
QString IHotkey::findKeyName(Hotkey key, bool hasLabel)
{
    const HotkeyInfo &info = table[size_t(key)];
    const QString name = QString::fromUtf8(info.keyName);
    if (!hasLabel)
        return name;
    return (info.lineBreak ? QStringLiteral("\n") : QString()) + QStringLiteral("【") + name + QStringLiteral("】");
}

QString IHotkey::helpText(Hotkey key)
{
    return QString::fromUtf8(table[size_t(key)].help);
}
