#pragma once
// The owner of an asynchronous call (a reply, a timer, a route's completion): the call's callback
// runs only while its owner lives. A controller's calls end when it closes, a page's or widget's
// when it is destroyed. Pass `this`; start-up code that belongs to no page passes CallContext::none().
#include <QObject>
#include <QPointer>
#include <utility>

// The object a controller hands out as the context of its calls. It is replaced by a closed one
// when the controller closes, so that every timer and reply tied to the old one is dropped.
class CallScope : public QObject {
    Q_OBJECT
public:
    explicit CallScope(QObject *owner, bool closed = false);
    bool isClosed() const { return _closed; }

    // owner's scope (a direct child), nullptr when it has none.
    static CallScope *of(const QObject *owner);
    // Drops every call tied to owner now; later contexts of owner are born dead.
    static void close(QObject *owner);

private:
    bool _closed;
};

class CallContext {
public:
    // A controller (through its scope), a page, a widget or any QObject. Must not be nullptr.
    CallContext(QObject *owner); // NOLINT: implicit on purpose, the call site passes `this`
    CallContext(std::nullptr_t) = delete; // say CallContext::none() instead
    // Belongs to no page: runs as long as the program.
    static CallContext none() { return CallContext(); }

    // The owner still lives and has not closed (always true for none()).
    bool isAlive() const;
    // The object to use as Qt's context argument (singleShot, connect): destroyed or replaced
    // exactly when the calls must stop. The application for none(); nullptr once dead.
    QObject *receiver() const;
    bool hasOwner() const { return _owned; }

    // The callback, run only while the owner lives: for callbacks handed to code that knows no
    // context (a route's completion, a dialog's result):
    //   IRouter::jumpToNextPage(args, id, CallContext::guard(this, [this](const PopArguments &r) { ... }));
    template <typename F>
    static auto guard(const CallContext &context, F f)
    {
        return [context, f = std::move(f)](auto &&...args) {
            if (context.isAlive())
                f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    CallContext() = default;
    QPointer<QObject> _guard;
    bool _owned = false;
};
