#pragma once
// The marketing controllers' ways out to the screen: the confirmation alert, the type chooser and
// the navigator. The start-up hands the real ones (marketingScreenPorts) to the registration
// (registerMarketingPages), which makes every marketing controller with them; tests swap a few.
#include "router/router_arguments.h"

#include <QDate>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>

struct MarketingPorts {
    // Title, message, then ok on "确定".
    std::function<void(const QString &, const QString &, std::function<void()>)> confirm;
    // The activity type chooser; answers "left" (time-limited discount) or "right" (full reduction).
    std::function<void(std::function<void(const QString &)>)> chooseType;
    std::function<void(const SendArguments &)> jump;
    std::function<void(const std::optional<PopArguments> &)> pop;
    // The editor's range pickers: dates ("yyyy-MM-dd", earliest minDate, no range limit) or, with
    // times set, hours and minutes ("HH:mm:ss"); done gets (start, end).
    std::function<void(const QString &begin, const QString &end, bool times, const QDate &minDate,
                       std::function<void(const QString &, const QString &)> done)>
        pickRange;
    // Optional: the phone pages' menus and the week sheet; unset: the real sheets.
    std::function<void(const QList<QPair<QString, QString>> &entries, std::function<void(const QString &tag)>)> showMenu;
    std::function<void(const QList<int> &days, std::function<void(const QList<int> &)>)> showWeekSheet;
};
