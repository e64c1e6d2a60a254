#pragma once
#include "common/helper_center/call_context.h"
#include "common/utils/json_types.h"

#include <QList>
#include <QString>

#include <functional>

// Small shared helpers: delays, links, masks, lists, ids and the program's own exit.
class Helper {
public:
    // Runs the callback once after the delay, on the UI thread, unless its owner has gone or
    // closed by then: Helper::delayed(this, [this] { ... }, 0.2).
    static void delayed(const CallContext &context, std::function<void()> callback, double seconds);
    // Runs work that its caller does not wait for: an exception it throws does not cut the caller
    // short but is thrown again from the event loop, where the program's guarded handler logs it.
    static void unawaited(const std::function<void()> &work);
    // Hands a link to the system; gives whether the system opened it. error, when given, says
    // why a text is no link, or that a phone or map link could not be opened.
    static bool launchUrlCommon(const QString &link, QString *error = nullptr);
    // Whether launchUrlCommon hands the link to the system at all (a link of a kind it refuses is
    // logged); error as there.
    static bool isLaunchableLink(const QString &link, QString *error = nullptr);
    // The items of a that b lacks, then those of b that a lacks; each at most once.
    template <typename T>
    static QList<T> findDifferSets(const QList<T> &a, const QList<T> &b)
    {
        QList<T> out;
        auto collect = [&out](const QList<T> &from, const QList<T> &other) {
            for (const T &item : from)
                if (!other.contains(item) && !out.contains(item))
                    out.append(item);
        };
        collect(a, b);
        collect(b, a);
        return out;
    }
    // Closes what must be closed first (the scale's port, through the hook), then the main window;
    // done receives true once the program has started to close.
    static void manualExit(const std::function<void(bool)> &done = {});
    using BeforeExit = std::function<void(std::function<void()> finished)>;
    static void setBeforeExit(BeforeExit hook);
    // How the main window is closed and the process ended; the start-up hands in the window's own
    // close. Without one, the process ends.
    static void setCloseWindow(std::function<void()> close);

    static QString showStars(int len = 4);
    // Each item as text, trimmed; empty ones skipped; joined with ",".
    static QString joinFromList(const Json &list);
    // Phone numbers, account numbers and e-mail addresses with stars in their middle.
    static QString showContentWithStars(const QString &text);
    // 32 lower-case hexadecimal digits of a random version-4 UUID.
    static QString uuid();
    static int randomNumber();
    static QString randomNumberToString();
};
