#pragma once
// The in-app web page's controller: what it opens, its title and back rules, which addresses it
// may move to, and the page's calls through the program's own scheme (the general functions and
// the AI chat actions). The page view runs the scripts this controller asks for.
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/func_module/web/rec_h5_parameter.h"

#include <QStringList>
#include <QUrl>
#include <functional>

class SpeechRecognizeWork;

// What the page's calls need of other areas and of the desktop: the function modules'
// registration (registerFuncModulePages) is handed the AI home's and the settings' parts and adds
// the desktop's; tests hand their own. Each is optional: unset, the call it serves answers as
// written where it is used (no photo, no region codes, nothing opened).
struct CommonWebPorts {
    std::function<void()> showCustomerService;
    // Shows the region picker preset with the names; onPicked(province, city, district).
    std::function<void(const QString &, const QString &, const QString &,
                       std::function<void(const QString &, const QString &, const QString &)>)>
        pickRegion;
    // Codes of the picked names: done(province, city, district).
    std::function<void(QObject *context, const QString &, const QString &, const QString &,
                       std::function<void(const QString &, const QString &, const QString &)>)>
        regionCodes;
    // Opens an app link (its scheme is one the page may use) with the system.
    std::function<bool(const QString &link)> openAppLink;
    std::function<void(const std::function<void(bool)> &done)> requestPermission;
    // A photo from the camera or the library, then wrapped for upload; done("") when nothing was
    // chosen.
    std::function<void(bool camera, std::function<void(const QString &file)> done)> pickPhoto;
    std::function<void()> gotoPoster;
    // Required for a page's "login" and "register": the login's sign-out.
    std::function<void()> signOut;
    std::function<void()> loadVoiceTransToken;
    std::function<SpeechRecognizeWork *()> speechWork;
};

class CommonWebLogic : public BaseController {
    Q_OBJECT
public:
    enum class Back { close, goBack };

    explicit CommonWebLogic(CommonWebPorts ports);

    QString url;
    WebEntrance entrance = WebEntrance::none;
    ITransition transition = ITransition::push;
    QString defMessage;
    Json actionMarks = Json::object();

    QString title() const { return _title; }
    // The page's current address (the view keeps it up to date).
    QString currentUrl;

    // Takes the page's arguments; false when there is nothing to load ("URL为空").
    bool open(const SendArguments &arguments);
    bool needsSpeechToken() const;
    bool isDemoEntrance() const;

    void setTitle(const QString &text);
    void onLoadStopped(const QString &documentTitle);
    Back backAction(bool canGoBack) const;
    // Whether the page may be handed the access token: its current address is on an allowed host.
    bool bridgeAllowed() const;

    // A text of the page's script handler.
    void onReceiveWebMessage(const QString &text);
    void dispatch(const RecH5Parameter &call);
    void _nativeRunH5JavaScript(H5Function function, const Json &map);

    // The speech relay's state.
    QStringList speechTexts;
    int64_t lastSentenceIndex = 0;
    bool hasInitSpeech = false;
    // The longest permission answer after which a start still listens.
    static constexpr qint64 kPermissionLimitMs = 500;

signals:
    void titleChanged();
    void runJavaScript(const QString &script);
    void closeRequested();
    void backRequested();

private:
    void _aiChat(const RecH5Parameter &call);
    void _activityHandOff(const RecH5Parameter &call, bool add);
    void _download(const RecH5Parameter &call);
    void _photoUpload(const RecH5Parameter &call);
    void _speech(const RecH5Parameter &call);
    void _speechAnswer(const QString &where, int auth, const QString &text = QString());
    void _regionZone(const RecH5Parameter &call);
    void _outsideLink(const QString &text);
    QString _title;
    bool _speechListening = false;
    CommonWebPorts _ports;
};
