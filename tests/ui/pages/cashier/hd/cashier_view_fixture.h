#pragma once
// The cashier's pop-ups in a 1366 x 768 window with the main navigator, over the collect
// controller of the collect fixture (sandbox cloud, scripted payer, fake clock), with the
// dialogs installed behind the cashier hooks as the program installs them.
#include "../common/model/collect_fixture.h"
#include "common/utils/mono_clock.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/cashier/hd/hd_cashier_dialogs.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>
#include "pictures.h"

namespace cashierviewtest {

class CashierViewFixture : public collecttest::CollectFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;
    QDateTime now;
    qint64 keyMs = 1'000'000;
    CashierPorts dialogs; // the program's dialogs, for the controllers a case makes

    void SetUp() override
    {
        // The collect controller is made with the cashier's screens as the program makes them, but
        // its alerts: a question without one falls back to a toast, which the collect cases read.
        // The other cashier controllers a case makes get the same, their alerts going nowhere.
        HDCashierDialogs::install();
        ports = cashierScreenPorts();
        ports.showAlert = {};
        dialogs = ports;
        dialogs.showAlert = [](const CashierAlert &) {};
        // The member chooser, the recharge and the line editor are other areas' screens, which the
        // start-up adds; no case here opens them, so they answer nothing.
        dialogs.chooseMember = [](const Company &, std::function<void(const Company &)>) {};
        dialogs.openRecharge = [](const Company &, std::function<void(const Company &)>) {};
        dialogs.editLine = [](const Company &, const ProductDetail &, const SaleItem &, std::function<void(const SaleItem &)>) {};
        collecttest::CollectFixture::SetUp();
        if (HasFatalFailure())
            return;
        now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        IDateTime::setClockForTest([this] { return now; });
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest([this] { return keyMs; });
        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
        window->show();
        settle();
    }

    void TearDown() override
    {
        window.reset();
        settle();
        SmallTicketSettingLogic::remarkOpener() = {};
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest({});
        IDateTime::setClockForTest({});
        collecttest::CollectFixture::TearDown();
    }

    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void layout()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(5);
    }
    // Taps are debounced on the monotonic clock: it moves on with the fixture's.
    void advance(double seconds)
    {
        now = now.addMSecs(qint64(seconds * 1000));
        MonoClock::advanceForTest(qint64(seconds * 1000));
    }
    QWidget *topWidget() const { return main->topRoute() ? main->topRoute()->widget() : nullptr; }
    template <typename W>
    W *top() const
    {
        QWidget *w = topWidget();
        if (!w)
            return nullptr;
        if (auto *direct = qobject_cast<W *>(w))
            return direct;
        return w->findChild<W *>();
    }
    int depth() const { return main->depth(); }
    // A tap well after any earlier one, so button debouncing never hides it.
    void tap(QWidget *w, QPoint at = QPoint())
    {
        ASSERT_NE(w, nullptr);
        advance(10);
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        settle();
    }
    // A tap on the dimmed area left of a golden panel.
    void tapOutside()
    {
        advance(10);
        QWidget *layer = topWidget();
        ASSERT_NE(layer, nullptr);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(100, 400));
        advance(10);
        testkit::spin(400); // the outside tap is debounced
        settle();
    }
    // A key as the focused control (or, without one, the window) receives it.
    void key(Qt::Key k)
    {
        keyMs += 1000; // far from the previous key: never taken for a scanner burst
        testkit::spin(60); // a scope becomes current 50 ms after its page is in front
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, k, Qt::NoModifier);
        settle();
    }
    // Typed by a person: far enough apart never to be taken for a scanner.
    void typeKeys(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            keyMs += 200;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    // A payment code as a keyboard-wedge scanner types it: digits a few ms apart, then Enter.
    void scan(const QString &code)
    {
        keyMs += 1000;
        testkit::spin(60);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        for (QChar c : code) {
            keyMs += 5;
            QTest::keyClick(target, c.toLatin1());
        }
        keyMs += 5;
        QTest::keyClick(target, Qt::Key_Return);
        settle();
    }
    // Ends the pop-ups' fade-ins at once and lays the window out.
    void standUp()
    {
        for (QAbstractAnimation *entry : window->findChildren<QAbstractAnimation *>(QStringLiteral("alertEntry")))
            entry->setCurrentTime(entry->totalDuration());
        layout();
    }

    void shoot(const QString &name)
    {
        standUp(); // a pop-up is pictured once it stands, not while it fades in
        testkit::spin(30);
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow * window->devicePixelRatio());
        EXPECT_TRUE(testkit::savePicture(shot, dir + "/" + name + ".png"));
    }
};

} // namespace cashierviewtest
