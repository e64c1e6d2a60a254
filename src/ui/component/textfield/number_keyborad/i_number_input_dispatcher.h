#pragma once
#include <QString>
#include <functional>

class ITextController;
class InputNumberFormatter;

using TextDidChange = std::function<void(const QString &)>;

// Applies one key of the number panel to a field's text, with the panel's entry rules and the
// formatter's test. The caller keeps the running text each call returns.
class INumberInputDispatcher {
public:
    static QString insertText(ITextController *controller, const QString &key, const QString &runningText,
                              const InputNumberFormatter *inputFormatters = nullptr,
                              const TextDidChange &textDidChange = {});
    static QString manualDelete(ITextController *controller, const QString &runningText,
                                const TextDidChange &textDidChange = {});
    static QString clear(ITextController *controller, const TextDidChange &textDidChange = {});
    static void confirm(ITextController *controller, const TextDidChange &textDidChange = {});
};
