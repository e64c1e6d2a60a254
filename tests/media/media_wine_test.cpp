// The Windows media plug-in under wine: Qt Multimedia's Windows back-end loads and answers for
// the camera (a camera is made exactly where the machine lists one), and a text handed to the
// SAPI voice ends in exactly one answer (spoken, or why not in words a clerk reads) within the
// engine's life, whatever the voice does. scripts/test-windows runs it beside the client's DLLs.
#include "platform/devices/media_api.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLibrary lib(QCoreApplication::applicationDirPath() + QStringLiteral("/media.dll"));
    auto entry = reinterpret_cast<void *(*)(int)>(lib.resolve(kMediaEntryName));
    auto *media = entry ? static_cast<MediaApi *>(entry(kMediaApiVersion)) : nullptr;
    if (!media) {
        std::printf("FAILED: media.dll not loaded: %s\n", qPrintable(lib.errorString()));
        return 1;
    }
    int failures = 0;
    auto check = [&failures](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        failures += ok ? 0 : 1;
    };
    const bool listed = media->hasCamera();
    std::printf("cameras listed: %s\n", listed ? "yes" : "none");
    MediaCamera *camera = media->createCamera(nullptr, nullptr);
    check((camera != nullptr) == listed, "a camera is made exactly where one is listed");
    delete camera;
    check(entry(kMediaApiVersion + 1) == nullptr, "another interface version is refused");

    constexpr int kLifeMs = 4000;
    int answers = 0;
    bool spokenOrSaidWhyNot = false;
    QElapsedTimer clock;
    clock.start();
    qint64 answeredAt = -1;
    media->speak(QStringLiteral("收款八元五角"), QString(), kLifeMs, [&](bool spoken, const QString &error) {
        ++answers;
        answeredAt = clock.elapsed();
        // Spoken, or why not in the words the shop's log shows a clerk.
        spokenOrSaidWhyNot = spoken || error.startsWith(QStringLiteral("语音播报不可用"));
        std::printf("answer: spoken=%d error=%s\n", spoken ? 1 : 0, error.toUtf8().constData());
    });
    // Past the engine's life, so a late second answer would show.
    QTimer::singleShot(kLifeMs + 1500, &app, &QCoreApplication::quit);
    app.exec();
    check(answers == 1, "one answer");
    check(spokenOrSaidWhyNot, "spoken, or why not in words a clerk reads");
    check(answeredAt >= 0 && answeredAt <= kLifeMs + 500, "within the engine's life");
    return failures == 0 ? 0 : 1;
}
