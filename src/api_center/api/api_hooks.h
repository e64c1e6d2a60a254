#pragma once
// What the endpoint classes reach above their layer: toasts, what a saved change in the cloud
// makes stale, usage events, the login centre, sandbox files. The program installs the real
// services at start-up; tests install recorders. Every hook defaults to something harmless.
#include "common/utils/json_types.h"

#include <QString>
#include <functional>

// What a successful call changed in the cloud. The start-up marks the controllers that show it.
enum class CloudChange {
    sales,               // a sale or sale return saved, settled or voided
    purchases,           // a purchase or purchase return saved, changed or voided
    stocktakes,          // a stocktake saved or voided
    newGoods,            // goods created
    goods,               // goods changed, deleted, stopped or recovered, their stock adjusted, a spec value added
    storedValueRecharge, // a member's stored value recharged
    storedValueRefund    // a member's stored value refunded
};

struct ApiHooks {
    std::function<void(const QString &message)> showToast;     // unset: a log line
    // Told what a successful call changed (unset: a log line).
    std::function<void(CloudChange change)> cloudChanged;
    // Usage events (the analytics centre): event name and its attributes.
    std::function<void(const QString &event, const Json &attributes)> sendBuryPoint;
    std::function<void()> setUserLogin;   // the analytics centre learns who is logged in
    std::function<void()> freshUserLogin; // the login centre's marks
    std::function<void()> freshCorpLogin;
    // Text files of the app's sandbox folder, by file name.
    std::function<QString(const QString &name)> readSandboxFile;
    std::function<bool(const QString &text, const QString &name)> writeSandboxFile;
    // Decimals of prices and quantities from the server's setting groups.
    std::function<int()> priceDigit;
    std::function<int()> qtyDigit;

    static ApiHooks &instance();
    static void restoreDefaults();

    static void toast(const QString &message);
    static void mark(CloudChange change);
    static void buryPoint(const QString &event, const Json &attributes = Json::object());
    static void userLoggedIn();
    static void userLoginMark();
    static void corpLoginMark();
    static QString readFile(const QString &name);
    static bool writeFile(const QString &text, const QString &name);
    static int prices();
    static int quantities();
};
