// The desktop bridge plug-in as the program meets it: its window calls act on the root window,
// and the program starts with the library loaded.
#include "app/main_app.h"
#include "bridge/channel/method_channel.h"
#include "platform/deskbridge_client.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two tests share this folder lookup, which resolves a bin folder beside the one holding the test
// executable. The first loads the library in-process, sends method-channel calls through startCall
// and watches a live MyApp change state, so loading must come before the calls. The second runs
// the built program as a child process from a temporary copy and judges it by exit code, output
// and log.
QString startBinFolder() { return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath(); }

// True only if a reply arrives within two seconds, is ok and holds exactly a 32-bit 1; a timeout,
// an error or another value gives false.
bool startCall(const QString &method)
{
    std::optional<MethodResult> result;
    MethodChannel(Deskbridge::channelName).invokeMethod(method, [&](const MethodResult &r) { result = r; });
    return testkit::waitUntil([&] { return result.has_value(); }, 2000) && result->ok()
        && result->value == EncodableValue(int32_t(1));
}

TEST(DeskbridgeStart, WindowCallsActOnTheRootWindow)
{
    ASSERT_TRUE(Deskbridge::loadPlugin(QDir(startBinFolder()).filePath("libdeskbridge.so")));
    auto *root = new MyApp();
    root->resize(400, 300);
    root->show();
    QPointer<MyApp> alive(root);

    ASSERT_TRUE(startCall("showFullMainWindow"));
    EXPECT_TRUE(testkit::waitUntil([&] { return root->isMaximized(); }, 2000));
    ASSERT_TRUE(startCall("hideMainWindow"));
    EXPECT_TRUE(testkit::waitUntil([&] { return root->isMinimized(); }, 2000));
    ASSERT_TRUE(startCall("restoreShowMainWindow"));
    // The window was maximized before it was minimized, so both states must be gone, not just the
    // minimized one.
    EXPECT_TRUE(testkit::waitUntil([&] { return !root->isMinimized() && !root->isMaximized(); }, 2000));
    root->hide();
    ASSERT_TRUE(startCall("showMainWindow"));
    EXPECT_TRUE(root->isVisible());
    // Makes a close delete the window, which clears the QPointer and lets the wait below see it.
    root->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(startCall("closeApp"));
    EXPECT_TRUE(testkit::waitUntil([&] { return alive.isNull(); }, 2000));
    // Does nothing once the close has deleted the window; otherwise it frees the window before the
    // plug-in is unloaded.
    delete alive.data();
    Deskbridge::unloadPlugin();
}

TEST(DeskbridgeStart, ProgramStartsWithThePluginLoaded)
{
    // A private copy of the program's folder: the run writes its config and log beside itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &file : QDir(startBinFolder()).entryList(QDir::Files)) {
        // An earlier run's log would otherwise satisfy or spoil the checks below.
        if (file == "config.json" || file == "log.txt")
            continue;
        ASSERT_TRUE(QFile::copy(startBinFolder() + "/" + file, dir.filePath(file))) << file.toStdString();
    }
    QDir(dir.path()).mkpath("data");
    QDir(dir.path()).mkpath("home");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ORVANE_EXIT_AFTER_FIRST_FRAME", "1");
    env.insert("XDG_DATA_HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(dir.filePath("orvane_retail"), {});
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    // Joins stderr and log.txt, so a message counts from either; a log that cannot be opened adds
    // nothing.
    const QString log = QString::fromUtf8(program.readAllStandardError())
        + QString::fromUtf8([&] {
              QFile f(dir.filePath("log.txt"));
              return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
          }());
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(out.contains("first frame"));
    // The full path shows that the copied library was loaded, not the one in the bin folder.
    EXPECT_TRUE(log.contains("deskbridge plug-in loaded: " + dir.filePath("libdeskbridge.so"))) << log.toStdString();
    EXPECT_TRUE(log.contains("isTouchScreenSupport：false"));
    // The keyboard calls of start-up were served, not answered as missing.
    EXPECT_FALSE(log.contains("MissingPluginException")) << log.toStdString();
}

} // namespace
