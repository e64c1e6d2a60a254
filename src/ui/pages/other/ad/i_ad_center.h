#pragma once
// The help and contact entries the cloud configures (help centre, customer service, exchange
// group): one global configuration value, loaded once per process after a success.
#include "api_center/api/api_call.h"

#include <QString>
#include <functional>
#include <utility>

struct KeFuInfo {
    QString title{};
    int64_t type = 0;
    QString content{};
    QString after_tel{};
    QString after_vip_pc_url{};
    QString url{};

    static KeFuInfo fromJson(const Json &map);
    Json toJson() const;
};

struct InteractGroupInfo {
    QString main_title{};
    int64_t type = 0;
    QString main_sub_title{};
    QString is_show{QStringLiteral("0")}; // "0" hides the entry; missing counts as "0"
    QString user_qrcode{};
    QString sub_title1{}, sub_content1{}, sub_title2{}, sub_content2{}, sub_title3{}, sub_content3{};

    static InteractGroupInfo fromJson(const Json &map);
    Json toJson() const;
};

class IAdCenter {
public:
    static IAdCenter &instance();

    void loadCustomerServiceInfo(const ApiContext &context, std::function<void()> callback,
                                 ApiErrorCallBack errorCallBack = nullptr);
    std::pair<KeFuInfo, QString> getOfficialKeFuInfo() const;  // the hotline
    std::pair<KeFuInfo, QString> getWechatKeFuInfo() const;    // the online-consultation link
    KeFuInfo getHelpCenterInfo() const;
    InteractGroupInfo getInteractGroupInfo() const;
    // The exchange-group item is there and its "is_show" is not "0".
    bool showsInteractGroupEntry() const;
    bool isLoaded() const { return !_customerServices.empty(); }

    // A cloud-given address may reach the system browser only as a web address (http or https
    // with a host), never a file, a script or another program's scheme.
    static bool isBrowserLink(const QString &link);
    // Opens a cloud-given web address in the system browser through the program's link opener.
    // error says why it was not opened.
    static bool openCloudLink(const QString &link, QString *error = nullptr);
    // Opens the link in the in-app web page with this title; the program's own domains get a
    // login code when one can be fetched. Defined with the web page's addresses (common_web_url.cpp).
    static void toWebView(const QString &title, const QString &url);
    // "在线咨询": the WeChat customer-service link, through the system's URL launcher. A link the
    // launcher refuses opens nothing quietly; one the system could not open sets error.
    bool openOnlineConsult(QString *error = nullptr) const;
    // Tests replace the system's opener.
    using Launcher = std::function<bool(const QString &link, QString *error)>;
    static void setLauncherForTest(Launcher launcher);

private:
    IAdCenter();
    void clear();

    Json _customerServices = Json::array();
    Json _official = Json::object();
    Json _wechat = Json::object();
    Json _helpCenter = Json::object();
    Json _interactGroup = Json::object();
};
