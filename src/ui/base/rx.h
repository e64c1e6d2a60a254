#pragma once
// A reactive value: a controller holds Rx<T> fields, a page connects to changed() and refreshes
// the part that shows the value.
#include <QObject>
#include <concepts>
#include <utility>

class RxBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Tells observers to read the value again even when it compares equal.
    void refresh() { emit changed(); }

signals:
    void changed();
};

template <typename T>
class Rx : public RxBase {
public:
    explicit Rx(T initial = T(), QObject *parent = nullptr) : RxBase(parent), _value(std::move(initial)) {}

    const T &value() const { return _value; }
    const T &operator()() const { return _value; }

    // Emits changed() only when the value really changes (when T can be compared).
    void set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (_value == value)
                return;
        }
        _value = std::move(value);
        emit changed();
    }
    Rx &operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    // Edits the value in place (lists, records) and emits once.
    template <typename F>
    void update(F &&edit)
    {
        edit(_value);
        emit changed();
    }

private:
    T _value;
};
