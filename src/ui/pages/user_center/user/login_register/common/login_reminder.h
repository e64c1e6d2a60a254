#pragma once
// The alerts that end a login (raised by the HTTP client) and the log-out. At most one alert
// shows at a time, and only while a user is logged in.
#include "api_center/net/http_context.h"

#include <QString>
#include <functional>

class LoginReminder : public ILoginReminder {
public:
    void remoteLoginReminder() override;
    void logoutReminder(const QString &message) override;
    void businessServiceReminder(bool mustLogout, const QString &message) override;
    // The stored login is cleared first, so the alert shows even though the login is gone.
    void reLoginReminderWhenSetOrModifyPassword();

    void logout();
    // What logout() runs to put the sign-in road back to its start; the owner (LoginCenter, which
    // holds the reminder) sets it.
    std::function<void()> resetLogin;

    bool isReminding() const { return _reminding; }
    bool _reminding = false;

private:
    void remind(const QString &title, const QString &message, const QString &button, bool logoutOnTap,
                bool needLogin = true);
};
