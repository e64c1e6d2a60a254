#pragma once
// A window with the main navigator on the real route table, a settable clock for debounced taps
// and a counted keyboard hide.
#include "common/helper_center/global.h"
#include "common/utils/mono_clock.h"
#include "common/utils/i_date_time.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class DialogFixture : public ::testing::Test {
protected:
    static constexpr QSize kWindow{1366, 768};

    void SetUp() override
    {
        DI::reset();
        Global::instance().reset(); // the last debounced tap of earlier tests must not count
        now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        IDateTime::setClockForTest([this] { return now; });
        MonoClock::holdForTest(); // taps as far apart as advance() says
        auto &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [this] { ++keyboardHides; };
        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
        window->show();
        Global::instance().barrierDismissible = true;
    }

    void TearDown() override
    {
        window.reset();
        settle();
        Global::instance().barrierDismissible = true;
    }

    // Lets queued completions run and flushes deleted routes.
    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Lays out the top route's widgets as the window shows them.
    void layout()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(1);
    }
    // The taps' debounce runs on the monotonic clock, moved on with the fixture's.
    void advance(double seconds)
    {
        now = now.addMSecs(qint64(seconds * 1000));
        MonoClock::advanceForTest(qint64(seconds * 1000));
    }
    // A tap well after any earlier one, so button debouncing never hides it.
    void tap(QWidget *w, QPoint at = QPoint())
    {
        advance(10);
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
    void tapWindowAt(QPoint p)
    {
        QWidget *top = main->topRoute()->widget();
        QWidget *child = top->childAt(top->mapFrom(window.get(), p));
        QWidget *target = child ? child : top;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.get(), p));
    }
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main->topRoute()->widget();
        QTest::keyClick(target, Qt::Key(k));
    }

    QDateTime now;
    int keyboardHides = 0;
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;
};
