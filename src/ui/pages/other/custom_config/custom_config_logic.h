#pragma once
#include "api_center/api/api_call.h"
#include "common/config_center/i_environment.h"
#include "common/utils/json_types.h"
#include "storage/other_storage.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <QList>
#include <functional>

// The hidden environment page's controller: the chosen environment and proxy are held here until
// save(); the switches are stored as soon as they change.
class CustomConfigLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr double kReloadDelaySeconds = 0.2;

    CustomConfigLogic();

    QList<EnvSet> environments;
    Rx<EnvType> curEnvType;
    ProxyIP proxy;

    void updateCurEnvType(EnvType env);
    void setProxyOpen(bool on);
    void setProxyIp(const QString &text);
    void setProxyPort(const QString &text);

    static bool multiDeviceLogin();
    static bool webDebugLog();
    static bool screenData();
    void setMultiDeviceLogin(bool on);
    void setWebDebugLog(bool on);
    void setScreenData(bool on);

    // Stores the environment and the proxy; 0.2 s later rebuilds the token URL lists and closes
    // the page. closed runs after the page is closed.
    // Each tap saves again; the page is closed once, by the first close that finds it open.
    void save(const std::function<void()> &closed = {});
};

// The way into the hidden page from the sign-in page: from the tenth tap on, each tap asks for
// the access code (a setting, "custom_config_access_code").
class CustomConfigGate {
public:
    static constexpr int kTapsBeforePrompt = 9;

    // Counts into taps when given (a page controller's own counter), else into its own.
    explicit CustomConfigGate(int *taps = nullptr) : _taps(taps ? taps : &_own) {}
    CustomConfigGate(const CustomConfigGate &) = delete;
    CustomConfigGate &operator=(const CustomConfigGate &) = delete;

    // One tap on the top area; gives whether the code prompt opens.
    bool toChangeEnvironment();
    // The code entered in the prompt; true (counter back to 0) when it opens the page. A wrong code
    // says nothing about why and leaves the prompt open.
    bool verify(const QString &code);
    void cancel() { *_taps = 0; }
    // The hidden page has closed.
    void pageClosed() { *_taps = 0; }
    int taps() const { return *_taps; }

    static QString accessCode();

private:
    int _own = 0;
    int *_taps;
};
