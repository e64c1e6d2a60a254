/*
 * Checks what the application sets up before its pages are used: the registration of platform
 * facilities, drag scrolling, the text input binding, and the theme and locale. The scrolling
 * tests install the behaviour first, then show real widgets and send them mouse and touch events,
 * turning the event loop between steps because the scroller works with time. The last test applies
 * the root theme and locale to the whole process and then opens the second screen's route through
 * a navigator.
 */
#include "app/main_app.h"
#include "app/root_settings.h"
#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "test_support.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/own_drag.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace {

// The first half runs the real table and expects every name back in order, so none of its entries
// may throw. The second half uses made-up rows to show that a throwing one is left out of the
// result and the next still runs.
TEST(PlatformFacilities, FixedOrderAndAFailureDoesNotStopTheRest)
{
    QStringList names;
    for (const PlatformFacility &f : platformFacilities())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"web view", "device information", "file picker", "file opener",
                                  "package information", "application folders", "key-value store", "URL launcher"}));
    EXPECT_EQ(registerPlatformFacilities(), names);

    // Kept apart from the returned names: this list shows which actions really ran, the returned
    // one which were reported as registered.
    QStringList ran;
    const QList<PlatformFacility> rows = {
        {"a", [&] { ran << "a"; }},
        {"b", [&] { throw std::runtime_error("broken"); }},
        {"c", [&] { ran << "c"; }},
    };
    EXPECT_EQ(registerPlatformFacilities(rows), (QStringList{"a", "c"}));
    EXPECT_EQ(ran, (QStringList{"a", "c"}));
}

// A list drags with the mouse and with a finger; a press on a row reaches the row at once (it is
// not held back to see whether a drag follows); text editors and a list that drags itself keep
// their own mouse handling.
TEST(RootView, ListsDragWithTheMouseAndTheFingerATapActsAtOnce)
{
    MyScrollBehavior::install();
    EXPECT_EQ(MyScrollBehavior::dragDevices(),
              (QSet<MyScrollBehavior::DragDevice>{MyScrollBehavior::DragDevice::touch, MyScrollBehavior::DragDevice::mouse,
                                                  MyScrollBehavior::DragDevice::trackpad}));
    QWidget window;
    window.setGeometry(20, 20, 400, 500);
    auto *row = new QHBoxLayout(&window);
    auto *list = new QListWidget;
    auto *editor = new QPlainTextEdit;
    auto *own = new QScrollArea;
    // The mark is set before the window is shown, so it is already there when the scroll behaviour
    // looks at the area.
    own->setProperty(kOwnDragProperty, true);
    row->addWidget(list);
    row->addWidget(editor);
    row->addWidget(own);
    for (int i = 0; i < 200; ++i)
        list->addItem(QString::number(i));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    testkit::spin(10);
    EXPECT_TRUE(MyScrollBehavior::isApplied(list));
    EXPECT_FALSE(MyScrollBehavior::isApplied(editor));
    EXPECT_FALSE(MyScrollBehavior::isApplied(own));
    // hasScroller() only looks. QScroller::scroller() would create one for the viewport and spoil
    // the check.
    EXPECT_FALSE(QScroller::hasScroller(own->viewport()));

    QWidget *viewport = list->viewport();
    QScrollBar *bar = list->verticalScrollBar();
    // Starts near the lower edge because the drag goes up by 12 steps of 25, 300 pixels in all,
    // and needs that room inside the viewport.
    const QPoint from(viewport->width() / 2, viewport->height() - 40);
    struct Drag {
        const char *by;
        std::function<void(QPoint)> press, move, release;
    };
    // One touch device serves the whole process, so it is made once and kept.
    static QPointingDevice *finger = QTest::createTouchDevice();
    const Drag drags[] = {
        {"mouse", [&](QPoint p) { QTest::mousePress(viewport, Qt::LeftButton, {}, p); },
         [&](QPoint p) { QTest::mouseMove(viewport, p); },
         [&](QPoint p) { QTest::mouseRelease(viewport, Qt::LeftButton, {}, p); }},
        {"finger", [&](QPoint p) { QTest::touchEvent(viewport, finger).press(0, p, viewport); },
         [&](QPoint p) { QTest::touchEvent(viewport, finger).move(0, p, viewport); },
         [&](QPoint p) { QTest::touchEvent(viewport, finger).release(0, p, viewport); }},
    };
    for (const Drag &d : drags) {
        // The drag before this one may have left the list gliding. Stopping it and going back to
        // the top gives both pointers the same start.
        QScroller::scroller(viewport)->stop();
        bar->setValue(0);
        list->setCurrentRow(-1);
        d.press(from);
        testkit::spin(5);
        for (int i = 1; i <= 12; ++i) {
            d.move(from - QPoint(0, 25 * i));
            // The scroller reckons with the time between moves, so they are spread out by about a
            // frame each instead of arriving all at once.
            testkit::spin(16);
        }
        // Has to be read before the release, which ends the dragging state.
        EXPECT_EQ(QScroller::scroller(viewport)->state(), QScroller::Dragging) << d.by;
        d.release(from - QPoint(0, 300));
        testkit::spin(20);
        EXPECT_GT(bar->value(), 100) << d.by;
    }

    // The glide is ended and the list put back to the top before the row's rectangle is read;
    // otherwise the row would move away from the point pressed.
    QScroller::scroller(viewport)->stop();
    testkit::spin(20);
    bar->setValue(0);
    const QRect third = list->visualItemRect(list->item(2));
    QTest::mousePress(viewport, Qt::LeftButton, {}, third.center());
    EXPECT_EQ(list->currentRow(), 2); // at the press, before the event loop turns
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, third.center());
    EXPECT_EQ(bar->value(), 0);
}

// A drag that starts on a button in a scroll area scrolls the area; the button comes up once the
// area is still and takes the drag for no click. A click on it acts as before.
TEST(RootView, AButtonADragStartsOnComesUpWithoutAClick)
{
    MyScrollBehavior::install();
    QScrollArea area;
    area.setGeometry(20, 20, 300, 400);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    QList<QPushButton *> buttons;
    int clicks = 0;
    // Forty buttons of at least 40 pixels make the content 1600 or more high against an area of
    // 400, so there is plenty to scroll.
    for (int i = 0; i < 40; ++i) {
        auto *b = new QPushButton(QString::number(i));
        b->setMinimumHeight(40);
        QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
        col->addWidget(b);
        buttons << b;
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    testkit::spin(10);
    ASSERT_TRUE(MyScrollBehavior::isApplied(&area));

    // Five buttons stand above this one, so it lies at least 200 pixels down and the drag of 200
    // upwards has room.
    QPushButton *button = buttons[5];
    const QPoint from = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, from);
    EXPECT_TRUE(button->isDown());
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(button, from - QPoint(0, 20 * i));
        testkit::spin(16);
    }
    QTest::mouseRelease(button, Qt::LeftButton, {}, from - QPoint(0, 200));
    // The area may glide on after the release, and the button comes up only when it is still, so
    // its state is not looked at before then.
    ASSERT_TRUE(testkit::waitUntil([&] { return QScroller::scroller(area.viewport())->state() == QScroller::Inactive; }, 5000));
    testkit::spin(10);
    EXPECT_GT(area.verticalScrollBar()->value(), 100);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(clicks, 0);

    // The drag has moved the content, so a button that is visible over its full height is searched
    // for; a click at its centre then surely meets it. The first match is kept.
    QPushButton *other = nullptr;
    for (QPushButton *b : buttons)
        if (!other && b->visibleRegion().boundingRect().height() == b->height())
            other = b;
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    // The counter still stood at 0 after the drag, so 1 means this click alone was taken.
    EXPECT_EQ(clicks, 1);
}

TEST(RootView, BindingKeepsTheSystemKeyboardShut)
{
    CustomAppBinding::ensureInitialized();
    // A second call must do no harm, as the binding may be asked for again.
    CustomAppBinding::ensureInitialized(); // once only
    EXPECT_TRUE(TextInputBinaryMessenger::isInstalled());
}

TEST(RootView, ThemeLocaleAndSecondScreenRoute)
{
    applyRootTheme();
    const QColor selection = QApplication::palette().color(QPalette::Highlight);
    // rgb() leaves the transparency out, so the colour is compared here and the alpha on its own
    // below: 60 of 255, a light tint over the text.
    EXPECT_EQ(selection.rgb(), IColors::c_main_default().rgb());
    EXPECT_EQ(selection.alpha(), 60);
    applyRootLocale();
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    EXPECT_EQ(I18nText::language(), QStringLiteral("zh"));
    EXPECT_EQ(I18nText::country(), QStringLiteral("CN"));

    QWidget host;
    auto *nav = new Navigator(NestNavigator::setNestNavigator(NestNavID::test), &MyApp::_onGenerateRoute, &host);
    QString error;
    ASSERT_TRUE(nav->start(QStringLiteral("/second_screen"), &error)) << error.toStdString();
    auto *page = qobject_cast<SecondScreenPage *>(nav->topRoute()->widget());
    ASSERT_NE(page, nullptr);
    // The route is opened without arguments, and the page then holds an empty object rather than
    // null.
    EXPECT_EQ(page->data(), Json::object());
}

} // namespace
