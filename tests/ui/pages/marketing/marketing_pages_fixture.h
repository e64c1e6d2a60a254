#pragma once
// The marketing pages offscreen: the controllers' sandbox set-up plus a 1366 x 768 window with a
// main navigator on the real route table, and a folder for pictures.
#include "marketing_fixture.h"

#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/pages/marketing/marketing_routes.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <memory>
#include "pictures.h"

namespace marketingtest {

class MarketingPagesFixture : public MarketingFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void SetUp() override
    {
        MarketingFixture::SetUp();
        if (HasFatalFailure())
            return;
        FrameworkHooks::instance().dismissLoadingOnly = [] { LoadingManager::dismissLoading(); };
    }
    // Through the pages' own registration, with the fixture's ports.
    void registerMarketing() override { registerMarketingPages(ports); }

    void TearDown() override
    {
        window.reset();
        settlePages();
        MarketingFixture::TearDown();
    }

    void openWindow(const QString &key, QSize size = kWindow)
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), size));
        QString error;
        ASSERT_TRUE(main->start(key, &error)) << error.toStdString();
        window->show();
        settlePages();
    }

    // Opens a page of the route table on top, with its arguments.
    void push(const SendArguments &arguments)
    {
        IRouter::jumpToNextPage(arguments);
        settlePages();
    }

    static void settlePages()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T>
    T *find() const
    {
        return window ? window->findChild<T *>() : nullptr;
    }

    void shoot(const QString &name)
    {
        settlePages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        const QImage shot = window->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }

    // Types text key by key, Chinese included (QTest's key clicks take Latin-1 only).
    static void typeKeys(QWidget *editor, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &release);
        }
    }

    static bool clickNamed(QWidget *root, const QString &name)
    {
        QWidget *w = root ? root->findChild<QWidget *>(name) : nullptr;
        if (!w || !w->isVisible())
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }
};

} // namespace marketingtest
