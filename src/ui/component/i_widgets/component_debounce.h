#pragma once
#include <QString>
#include <functional>

// The control library's own tap debouncer: one second, keyed by a mark. A tap passes when the
// last tap had another mark or came more than a second before; every tap (refused ones too)
// becomes the last tap.
class ComponentDebounce {
public:
    static void debounce(const std::function<void()> &callback, const QString &mark = QString());
    // Last call of a burst wins, 300 ms after it.
    static void debounceValueChange(const std::function<void()> &callback);

    // Tests drive the clock (milliseconds since the epoch); empty restores the wall clock.
    static void setClockForTest(std::function<qint64()> clock);
    static void resetForTest();
};
