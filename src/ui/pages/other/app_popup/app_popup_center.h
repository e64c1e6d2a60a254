#pragma once
// The pop-ups that follow a login or a start with a stored login (agreement update, then the
// upgrade reminder) run one after another, 0.5 s apart, never two at once. AppPopupCenter also
// owns the upgrade, agreement and guide helpers that other areas reach through the accessors.
#include "common/enum/enum_names.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/app_popup/app_upgrade_helper.h"

#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

enum class WherePopup { agreement, upgrade };
ORVANE_ENUM_NAMES(WherePopup, "agreement", "upgrade");

enum class ExeStatus { implemented, implementing, unImplement };
ORVANE_ENUM_NAMES(ExeStatus, "implemented", "implementing", "unImplement");

class AgreementUpdateHelper : public QObject {
    Q_OBJECT
public:
    // True from process start; a completed login clears it (the user has just accepted).
    bool needCheck = true;
    // Required: what refusing the agreement does (the login's sign-out, handed by the start-up).
    std::function<void()> signOut;
    // The pop-ups' openers (the agreement update), handed by installAppPopupViews.
    AppPopupPorts popupViews;

    // Decides whether the agreement-update dialog shows; completion when the chain may go on.
    void checkPrivacyAgreementUpdate(std::function<void()> completion);
    void _startOver();

private:
    // Owner of the requests; replaced (so pending answers are dropped) when the process state resets.
    std::unique_ptr<QObject> _calls = std::make_unique<QObject>();
};

class AppPopupCenter : public QObject {
    Q_OBJECT
public:
    static AppPopupCenter &instance();

    AppUpgradeHelper upgradeHelper;
    AgreementUpdateHelper agreementHelper;
    AppGuideHelper guideHelper;

    void implementPopupWhenAppStart();
    void _serialImplementNextPopup();
    void _implementPopupOfOrderSerial();
    void _implementWhereOfPopup(WherePopup where);
    void _checkPrivacyAgreement();
    void _checkAppVersionUpgrade();

    ExeStatus _getExeStatus(WherePopup where) const;
    void _setExeStatus(ExeStatus status, WherePopup where);
    void _resetExeStatus(const QList<WherePopup> &list);
    void _reset();
    // The status table as stored: pop-up name -> status name.
    const QMap<QString, QString> &statusTable() const { return _status; }

    // The guides' ports, what they reach of the AI home, the cashier and the goods form, and the
    // login's sign-out for a refused agreement (the start-up hands them once).
    static void install(AppGuidePorts guide, std::function<void()> signOut);
    // The pop-ups' widget side, each helper handed the openers it uses; none again after each
    // test case.
    static void installViews(const AppPopupPorts &views);

private:
    AppPopupCenter();
    void _startOver();
    QMap<QString, QString> _status;
    std::unique_ptr<QObject> _calls = std::make_unique<QObject>();
};

AppUpgradeHelper &IUpgradeHelper();
AgreementUpdateHelper &IAgreementHelper();
AppGuideHelper &IGuideHelper();
