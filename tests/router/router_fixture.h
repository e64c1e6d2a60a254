/*
 * Gives router tests a real window holding the main navigator, already started on "/", and reads
 * what happened from captured log lines and fake keyboard and loading hooks. A test moves by
 * calling the router and then settle(), which lets queued completions and deferred deletions run
 * before it checks anything. The navigator is a child of the window, so dropping the window takes
 * the navigator with it and leaves main dangling. The log sink writes into this fixture, so
 * TearDown removes it after the window is gone and the event loop has turned.
 */
#pragma once
// A window with the main navigator on the real route table, log capture and fake keyboard/overlay.
#include "common/helper_center/global.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"

#include <gtest/gtest.h>
#include <memory>

class RouterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Controllers registered by an earlier test would otherwise still be found by this one's
        // pages.
        DI::reset();
        logs.clear();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &line) { logs << line; });
        auto &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [this] { ++keyboardHides; };
        hooks.dismissLoading = [this] { loadingVisible = false; };
        hooks.showLoading = [this] { loadingVisible = true; };
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(0, 0, 800, 600);
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
        window->show();
    }

    void TearDown() override
    {
        // Does nothing when the test has already dropped the window itself.
        window.reset();
        testkit::spin(1);
        testkit::spin(1);
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(false);
        Global::instance().pendingPopArguments.reset();
    }

    bool logged(const QString &text) const
    {
        for (const QString &l : logs)
            if (l.contains(text))
                return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int loggedCount(const QString &text) const
    {
        int n = 0;
        for (const QString &l : logs)
            n += l.contains(text) ? 1 : 0;
        return n;
    }

    // Runs the event loop until all queued completions ran.
    static void settle()
    {
        testkit::spin(5);
        // Objects given to deleteLater from plain test code wait for an event loop; flush them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static SendArguments to(const char *key, ITransition t = ITransition::push)
    {
        return SendArguments(QString::fromUtf8(key), t);
    }

    QStringList logs;
    int keyboardHides = 0;
    bool loadingVisible = false;
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;
};
