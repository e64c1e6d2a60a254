#include "app/main_app.h"
#include "app/root_settings.h"
#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "test_support.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "common/i18n/i18n_text.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScroller>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(PlatformFacilities, FixedOrderAndAFailureDoesNotStopTheRest)
{
    QStringList names;
    for (const PlatformFacility &f : platformFacilities())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"web view", "device information", "file picker", "file opener",
                                  "package information", "application folders", "key-value store", "URL launcher"}));
    EXPECT_EQ(registerPlatformFacilities(), names);

    QStringList ran;
    const QList<PlatformFacility> rows = {
        {"a", [&] { ran << "a"; }},
        {"b", [&] { throw std::runtime_error("broken"); }},
        {"c", [&] { ran << "c"; }},
    };
    EXPECT_EQ(registerPlatformFacilities(rows), (QStringList{"a", "c"}));
    EXPECT_EQ(ran, (QStringList{"a", "c"}));
}

TEST(RootView, ListsDragWithTheMouseTextEditorsDoNot)
{
    MyScrollBehavior::install();
    EXPECT_TRUE(MyScrollBehavior::dragDevices().contains(MyScrollBehavior::DragDevice::mouse));
    QWidget window;
    auto *list = new QListWidget(&window);
    auto *editor = new QPlainTextEdit(&window);
    for (int i = 0; i < 200; ++i)
        list->addItem(QString::number(i));
    window.show();
    testkit::spin(10);
    EXPECT_TRUE(MyScrollBehavior::isApplied(list));
    EXPECT_TRUE(QScroller::hasScroller(list->viewport()));
    EXPECT_FALSE(MyScrollBehavior::isApplied(editor));
}

TEST(RootView, BindingKeepsTheSystemKeyboardShut)
{
    CustomAppBinding::ensureInitialized();
    CustomAppBinding::ensureInitialized(); // once only
    EXPECT_TRUE(TextInputBinaryMessenger::isInstalled());
}

TEST(RootView, ThemeLocaleAndSecondScreenRoute)
{
    applyRootTheme();
    const QColor selection = QApplication::palette().color(QPalette::Highlight);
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
    EXPECT_EQ(page->data(), Json::object());
}

} // namespace
