#pragma once
// What the sign-in road loads before the frame opens, through the process's one loader
// (CommonTabHelper) forced, and the industry list the industry choosers share (that loader's,
// fetched once, then answered from memory).
#include "api_center/api/api_call.h"
#include "api_center/model/corporation/corporation.h"

#include <QList>
#include <functional>

class LoginLoads {
public:
    using Done = std::function<void(bool ok, const QString &msg)>;
    using IndustriesDone = std::function<void(bool ok, const QList<Industry> &list)>;

    // The cloud's order, except that "其他" goes last. With showLoading the overlay covers the
    // fetch and a failure is toasted.
    static void loadIndustryInfo(const ApiContext &context, IndustriesDone done, bool showLoading = false);
    static const QList<Industry> &industries();

    static void loadOneUserPermission(const ApiContext &context, Done done);
    // A failure still counts as done (the login goes on without fresh settings); a shift is
    // started when the merchant keeps shifts.
    static void loadAllSettings(const ApiContext &context, Done done);
    static void loadAiPackOrigin(const ApiContext &context, Done done);
    static void loadBeginnerTask(const ApiContext &context, Done done);
};
