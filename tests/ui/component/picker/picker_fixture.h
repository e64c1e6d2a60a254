/*
 * Runs the network side of a dialog test against a local sandbox cloud. SetUp starts the cloud
 * first, because its base address is what the HttpContext endpoints return, and then points the
 * ApiHooks file calls at the hash held here. Those hooks and settings are process-wide, so
 * TearDown puts the defaults back before the fixture they capture is destroyed.
 */
#pragma once
// The dialog window with a sandbox cloud behind the endpoints, the day's table files kept in
// memory and toasts recorded.
#include "../dialog/dialog_fixture.h"
#include "api_center/api/api_hooks.h"
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "sandbox_cloud.h"
#include "storage/other_storage.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QHash>
#include <QNetworkAccessManager>

class PickerCloudFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(cloud.start());
        const QString base = QString::fromStdString(cloud.baseUrl());
        HttpContext &c = HttpContext::current();
        c.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        c.domain = [base] { return base; };
        c.developmentBase = [base] { return base; };
        c.cloudDomains = [] { return QStringList{QStringLiteral("retail.example")}; };
        c.logServiceBases = [] { return QStringList{}; };
        c.merchantToken = [] { return QStringLiteral("mtok-picker-test"); };
        c.isLogin = [] { return true; };
        auto &hooks = ApiHooks::instance();
        // A name that was not written before reads as a null string, which is what QHash::value
        // gives for an absent key.
        hooks.readSandboxFile = [this](const QString &name) { return files.value(name); };
        hooks.writeSandboxFile = [this](const QString &text, const QString &name) {
            files.insert(name, text);
            return true;
        };
        OtherStorage::saveAreaApiDate(QString());
        OtherStorage::saveOverseasAreaApiDate(QString());
    }

    void TearDown() override
    {
        LoadingManager::dismiss();
        testkit::spin(20);
        // Pooled connections are dropped while the cloud still runs, so none to this server is
        // kept for a later test.
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        ApiHooks::restoreDefaults();
        DialogFixture::TearDown();
        cloud.stop();
    }

    QString toastText() const
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }

    sandbox::SandboxCloud cloud;
    QHash<QString, QString> files;
};
