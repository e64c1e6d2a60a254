#pragma once
// What the in-app web page is opened with, and the fixed table of named web entries.
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"

#include <QList>
#include <QString>

enum class WebEntrance {
    none,
    userAgreement,
    privacyAgreement,
    userInfoCollection,
    thirdPartyInfoShare,
    recordNumber,
    helperCenter,
    aiChatOld,
    aiChat,
    aiChatHistory,
    aiActivity,
    aiActivityDemo,
    aiActivityGuideDemo,
    aiPoster,
    aiShare,
    aiProductDisc,
    aiReport,
    aiReportSaleAnalyse,
    aiReportProductAnalyse,
    aiReportInvAnalyse,
    aiReportAcctAnalyse
};
ORVANE_ENUM_NAMES(WebEntrance, "none", "userAgreement", "privacyAgreement", "userInfoCollection", "thirdPartyInfoShare",
                  "recordNumber", "helperCenter", "aiChatOld", "aiChat", "aiChatHistory", "aiActivity", "aiActivityDemo",
                  "aiActivityGuideDemo", "aiPoster", "aiShare", "aiProductDisc", "aiReport", "aiReportSaleAnalyse",
                  "aiReportProductAnalyse", "aiReportInvAnalyse", "aiReportAcctAnalyse");

// One extra query pair of an entry.
struct UrlOtherKV {
    QString k;
    QString v;

    // {"k", "v"}; missing values read as "".
    static UrlOtherKV fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const UrlOtherKV &) const = default;
};

class CommonWebSendBase : public IParams {
public:
    CommonWebSendBase() = default;
    CommonWebSendBase(QString title, QString url, QString authCode = QString())
        : title(std::move(title)), url(std::move(url)), authCode(std::move(authCode))
    {
    }
    QString title;
    QString url;
    QString authCode;

    // For logs: the login code never appears, neither under its key nor inside the address.
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("CommonWebSendBase"); }
};

class CommonWebSend : public CommonWebSendBase {
public:
    bool needApiLoadAuthCode = false;
    WebEntrance entrance = WebEntrance::none;
    QString defMessage;

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("CommonWebSend"); }
};

// The address with every login code taken out, for logs.
QString webUrlWithoutCode(const QString &url, const QString &authCode = QString());
