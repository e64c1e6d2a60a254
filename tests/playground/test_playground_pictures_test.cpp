// Pictures of every playground page at 1366 x 768 for a person to look at, the control library's
// visual test: <build>/pictures/playground_*.png
#include "playground_fixture.h"

#include "playground/test_nav_pages.h"
#include "storage/storage.h"

#include <QDir>
#include <QTemporaryDir>
#include "pictures.h"

using namespace playgroundtest;

namespace {

// The storage lives in a temporary folder that QTemporaryDir removes along with the fixture.
class TestPlaygroundPictures : public PlaygroundFixture {
protected:
    QString dir;
    QTemporaryDir storeDir;
    void SetUp() override
    {
        // The folder is set before the reset and init, and the storage is ready before the base
        // fixture starts.
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        PlaygroundFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the base fixture is taken down while the storage is still
        // there.
        PlaygroundFixture::TearDown();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // The name becomes the end of the file name, so two calls with the same name write to the same
    // path.
    void shoot(const QString &name)
    {
        settle();
        layout();
        testkit::spin(350); // past the page transition
        // The image is measured in device pixels, so the size check below holds at a scale of 1.
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/playground_") + name + QStringLiteral(".png")));
    }
};

TEST_F(TestPlaygroundPictures, EveryPage)
{
    struct Row {
        const char *route;
        ITransition transition;
    } rows[] = {
        {"/test_home", ITransition::push}, {"/test_a", ITransition::push}, {"/test_b", ITransition::present},
        {"/test_c", ITransition::push},    {"/test_d", ITransition::push}, {"/test_e", ITransition::push},
        {"/test_f", ITransition::present}, {"/test_g", ITransition::present}, {"/test_h", ITransition::push},
        {"/test_i", ITransition::present}, {"/test_j", ITransition::present}, {"/test_k", ITransition::present},
        {"/test_m", ITransition::push},    {"/test_n", ITransition::push}, {"/test_o", ITransition::push},
        {"/test_router1", ITransition::push}, {"/test_router2", ITransition::push}, {"/test_router3", ITransition::push},
        {"/test_router4", ITransition::push}, {"/test_router5", ITransition::push},
    };
    // Each page is pushed onto the same root and popped after its picture, so no page is drawn
    // over a former one.
    for (const Row &r : rows) {
        const QString route = QString::fromLatin1(r.route);
        SCOPED_TRACE(r.route);
        open(route, r.transition, QStringLiteral("picture"));
        // Stops before the picture, so that another page is not saved under this route's name.
        ASSERT_EQ(main->topRoute()->name(), route);
        // mid(1) drops the slash: "/test_a" is saved as playground_test_a.png.
        shoot(route.mid(1));
        IRouter::pop();
        settle();
    }

    // The golden-section half screen with its third view.
    TestNest1View::show(SendArguments(QStringLiteral("/test_nest1_v"), ITransition::push, FromWhere::none, QString(), QString(),
                                      playground::sampleProductParams(QStringLiteral("6666666666666"))));
    // Filled in by the lambda below at each try; it is used only after the wait has succeeded,
    // when it has a top route.
    Navigator *golden = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        golden = IRouter::navigatorOf(NestNavID::goldenDivide);
        return golden && golden->topRoute() && golden->topRoute()->name() == QStringLiteral("/test_nest1_v");
    }));
    layout();
    // The tap goes to the first view's button, and the picture shows the view which that opens.
    tapButton(QStringLiteral("编辑商品"), golden->topRoute()->widget());
    shoot(QStringLiteral("test_nest2_v"));
}

} // namespace
