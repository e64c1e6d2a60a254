#pragma once
#include <QString>
#include <functional>

// The control library's copy of the debouncer: taps always wait one second and share the
// program's last tap (IDebounce); the search-as-you-type timer is the library's own.
class ComponentDebounce {
public:
    static void debounce(const std::function<void()> &callback, const QString &mark = QString());
    // Last call of a burst wins, 300 ms after it.
    static void debounceValueChange(const std::function<void()> &callback);
};
