#pragma once
// A desktop window with the program's navigator, for page tests that open routes for real: the
// window, the page on top, settling a transition and a picture under build/pictures/.
#include "router/i_build_page.h"
#include "router/i_router_observer.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include "pictures.h"

namespace pagetest {

// Makes window (size) with a navigator over all of it started on key and shows it; the navigator,
// or nullptr with the router's message in error.
inline Navigator *openPageWindow(std::unique_ptr<QWidget> &window, const QString &key, QSize size, QString *error,
                                 IRouterObserver *observer = nullptr)
{
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto *main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
    main->setGeometry(QRect(QPoint(0, 0), size));
    if (observer)
        main->addObserver(observer);
    if (!main->start(key, error))
        return nullptr;
    window->show();
    return main;
}

// Lets a push or pop finish its transition and the removed pages go.
inline void settlePages()
{
    testkit::spin(IBuildPage::kTransitionMs + 60);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The page on top of main, or the first T inside it.
template <typename T>
T *topPage(const Navigator *main)
{
    QWidget *w = main && main->topRoute() ? main->topRoute()->widget() : nullptr;
    if (!w)
        return nullptr;
    if (auto *t = qobject_cast<T *>(w))
        return t;
    return w->findChild<T *>();
}

// The whole window, laid out, saved as build/pictures/<name>.
inline void shootWindow(QWidget *window, const QString &name, QSize size, int waitMs = 300)
{
    ASSERT_NE(window, nullptr);
    settlePages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(waitMs);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.size(), size);
    EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
}

// The window at 1366 x 768 and at 1920 x 1080 (its navigator main over all of it), saved as
// build/pictures/<name>_<w>x<h>.png; the window takes its first size again afterwards.
inline void shootBothSizes(QWidget *window, QWidget *main, const QString &name, int waitMs = 300)
{
    ASSERT_NE(window, nullptr);
    const QSize before = window->size();
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        if (main)
            main->setGeometry(QRect(QPoint(0, 0), size));
        shootWindow(window, QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()), size, waitMs);
    }
    window->resize(before);
    if (main)
        main->setGeometry(QRect(QPoint(0, 0), before));
    settlePages();
}

} // namespace pagetest
