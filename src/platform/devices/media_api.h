#pragma once
// What the media plug-in (media.so / media.dll, see device_plugin.h) offers: the camera's frames,
// short sounds and speech, through Qt Multimedia and a speech engine. Only Qt and standard types
// cross; both sides use the same Qt. Header-only: the plug-in includes it too.
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>

inline constexpr int kMediaApiVersion = 3;
inline constexpr const char *kMediaEntryName = "orvaneMedia";

// The default camera; the program owns it and deletes it (which stops it).
class MediaCamera {
public:
    virtual ~MediaCamera() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void toggleTorch() = 0;
};

class MediaApi {
public:
    virtual bool hasCamera() = 0;
    // Null when the machine has no camera. The callbacks run on the UI thread while it lives.
    virtual MediaCamera *createCamera(std::function<void(const QImage &frame)> onFrame,
                                      std::function<void(const QString &message)> onFailed) = 0;
    // Plays a short sound (WAV or mp3); one player per source, kept for the process.
    virtual void playSound(const QUrl &source) = 0;
    // Says text with a new engine of that name ("" the platform's default), kept at most lifeMs
    // (0 or less: as long as the engine takes).
    // done runs once: spoken true when the engine took the text; error, when not empty, says why not.
    virtual void speak(const QString &text, const QString &engine, int lifeMs,
                       std::function<void(bool spoken, const QString &error)> done) = 0;

protected:
    virtual ~MediaApi() = default;
};
