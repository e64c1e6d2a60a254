#pragma once
// What the endpoint classes reach above their layer: toasts, refresh marks of page
// controllers, usage events, the login centre, sandbox files. The program installs the real
// services at start-up; tests install recorders. Every hook defaults to something harmless.
#include "common/utils/json_types.h"

#include <QString>
#include <functional>

struct ApiHooks {
    std::function<void(const QString &message)> showToast;     // unset: a log line
    // Marks the registered controller whose class is named so that it reloads when shown again;
    // a controller that is not registered (or not built yet) is left alone.
    std::function<void(const QString &controllerClass)> markRefresh;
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
    static void mark(const QString &controllerClass);
    static void buryPoint(const QString &event, const Json &attributes = Json::object());
    static void userLoggedIn();
    static void userLoginMark();
    static void corpLoginMark();
    static QString readFile(const QString &name);
    static bool writeFile(const QString &text, const QString &name);
    static int prices();
    static int quantities();
};
