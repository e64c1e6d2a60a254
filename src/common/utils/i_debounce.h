#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// Keeps double taps from running an action twice, and holds search-as-you-type until typing pauses.
class IDebounce {
public:
    static constexpr int kValueChangeDelayMs = 300;

    // Runs the callback at once when the last debounced tap with the same mark is more than
    // seconds ago; every tap, run or held back, becomes the last tap. The time is MonoClock's,
    // so tests move it with MonoClock::advanceForTest.
    static void debounce(const std::function<void()> &callback, const QString &mark = QString(), double seconds = 1);
    // Runs the callback 300 ms after the last call; a newer call cancels the pending one.
    static void debounceValueChange(std::function<void()> callback);
};
