#pragma once
// The member pages offscreen: the controllers' sandbox set-up plus a 1366 x 768 window with a
// main navigator on the real route table and the real member hooks, and a folder for pictures.
#include "member_fixture.h"

#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"

#include <QDir>
#include <QTest>
#include <memory>
#include "pictures.h"

namespace membertest {

class MemberPagesFixture : public MemberFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    static constexpr QSize kPhone{390, 844};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void TearDown() override
    {
        window.reset();
        settlePages();
        // Later cases build the frame without these pages, as their own runs do: their routes go
        // back to the placeholders (the pages' controllers need the ports installed here).
        for (const char *key : {"/hd_tab_member", "/hd_member_edit", "/hd_member_other_edit", "/hd_member_scan_code",
                                "/hd_points_detail", "/hd_store_record", "/hd_store_record_detail", "/mobile_member_detail",
                                "/mobile_member_edit", "/mobile_member_list", "/mobile_points_details",
                                "/mobile_store_record_detail"}) {
            const QString k = QString::fromLatin1(key);
            IBuildPage::registerPage(k, [k](const SendArguments &) { return new RoutePlaceholderPage(k, IBuildPage::pageNameOf(k)); });
        }
        MemberFixture::TearDown();
    }

    // A case registers the pages itself: with the real ports (realHooks) or the recorded ones.
    // The pages through their registration with the real ports (dialogs, sheets, routes), keeping
    // the recorded alerts when asked.
    void realHooks(bool recordAlerts = false)
    {
        MemberPorts real = memberScreenPorts();
        if (recordAlerts)
            real.showAlert = [this](const MemberAlert &a) { memberAlerts.append(a); };
        registerMemberPages(real);
        screens = real;
    }
    MemberPorts screens; // what realHooks registered

    void openWindow(const QString &key, const SendArguments &arguments = SendArguments(), QSize size = kWindow)
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), size));
        QString error;
        ASSERT_TRUE(main->start(key, &error)) << error.toStdString();
        window->show();
        settlePages();
        if (!arguments.routerKey.isEmpty()) {
            IRouter::jumpToNextPage(arguments);
            settlePages();
        }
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
        EXPECT_EQ(shot.size(), window->size());
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }

    // Clicks a widget found by object name under root.
    static bool clickNamed(QWidget *root, const QString &name)
    {
        QWidget *w = root ? root->findChild<QWidget *>(name) : nullptr;
        if (!w || !w->isVisible())
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }
};

} // namespace membertest
