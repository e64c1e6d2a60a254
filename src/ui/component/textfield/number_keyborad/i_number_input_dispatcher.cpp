/*
 * Turns key presses of the number panel into new text for a controller. Insertion builds a
 * candidate from the running text and passes it through the formatter, while delete and clear
 * write their result straight to the controller. The controller is updated before textDidChange
 * runs, so a callback may read the text from it. The class keeps no state: the caller must store
 * the returned string and pass it to the next call.
 */
#include "ui/component/textfield/number_keyborad/i_number_input_dispatcher.h"

#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/input_number_formatter.h"

QString INumberInputDispatcher::insertText(ITextController *controller, const QString &key, const QString &runningText,
                                           const InputNumberFormatter *inputFormatters,
                                           const TextDidChange &textDidChange)
{
    MineLogUtil::log(QStringLiteral("点击了自定义键盘 = ") + key);
    TextEditingValue oldValue;
    QString candidate;
    // The zero test reads the controller, not the running text. With "0" shown, key "5" gives "5",
    // while "." appends. If the running text is "0." and the controller shows just "0", the other
    // branch runs, so "5" gives "0.5".
    if (controller->text() == QLatin1String("0") && key != QLatin1String(".") && runningText != QLatin1String("0.")) {
        // A lone zero is replaced by the next digit (or "00").
        candidate = key;
        oldValue = controller->value();
    } else {
        // An empty running text turns "00" into "0" and "." into "0."; otherwise the key is
        // appended as it is, "12" and "00" giving "1200".
        oldValue = TextEditingValue::collapsed(runningText, 0);
        QString k = key;
        if (runningText.isEmpty() && k == QLatin1String("00"))
            k = QStringLiteral("0");
        else if (runningText.isEmpty() && k == QLatin1String("."))
            k = QStringLiteral("0.");
        candidate = runningText + k;
    }
    const TextEditingValue newValue = TextEditingValue::collapsed(candidate, int(candidate.size()));
    static const InputNumberFormatter defaultFormatter;
    const InputNumberFormatter &f = inputFormatters ? *inputFormatters : defaultFormatter;
    // The formatter has the last word: its result, not the candidate, is stored, reported and
    // returned.
    const TextEditingValue result = f.formatEditUpdate(oldValue, newValue);
    controller->setValue(result);
    if (textDidChange)
        textDidChange(result.text);
    MineLogUtil::log(QStringLiteral("newValue newValue 000=") + candidate);
    MineLogUtil::log(QStringLiteral("newValue newValue 111=") + result.text);
    return result.text;
}

QString INumberInputDispatcher::manualDelete(ITextController *controller, const QString &runningText,
                                             const TextDidChange &textDidChange)
{
    // "12.5" becomes "12." and "7" becomes empty; an empty text stays empty.
    const QString text = runningText.size() < 2 ? QString() : runningText.left(runningText.size() - 1);
    controller->setValue(TextEditingValue{text, -1, -1});
    if (textDidChange)
        textDidChange(text);
    return text;
}

QString INumberInputDispatcher::clear(ITextController *controller, const TextDidChange &textDidChange)
{
    controller->setValue(TextEditingValue::collapsed(QString(), 0));
    if (textDidChange)
        textDidChange(QString());
    return QString();
}

void INumberInputDispatcher::confirm(ITextController *controller, const TextDidChange &textDidChange)
{
    // The text is read after hide(), so a change made to it by the closing is reported too.
    IKeyboard::hide();
    if (textDidChange)
        textDidChange(controller->text());
}
