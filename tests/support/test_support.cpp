#include "test_support.h"
#include "pictures.h"

#include "common/helper_center/windows_cfg_helper.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>

namespace testkit {

namespace {
// A local static can be used by another file's static initialiser, whatever order the files are
// initialised in.
ApplicationMaker &maker()
{
    static ApplicationMaker make = nullptr;
    return make;
}
} // namespace

bool setApplicationMaker(ApplicationMaker make)
{
    // A later call replaces the earlier maker. The constant result lets a file register from a
    // variable's initialiser, before main asks.
    maker() = make;
    return true;
}

ApplicationMaker applicationMaker() { return maker(); }

namespace {
// A deadline only says when to stop waiting for what must come; under the sanitizers everything
// runs several times slower, and so may the wait.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 4;
#else
constexpr int kSlowdown = 1;
#endif
} // namespace

bool waitUntil(const std::function<bool()> &cond, int timeoutMs)
{
    // Widened before the multiplication so that a large bound cannot overflow int; 5000 becomes
    // 20000 under the address sanitizer.
    QDeadlineTimer deadline(qint64(timeoutMs) * kSlowdown);
    while (!cond()) {
        // Asked once more, since the condition may have come true after the loop's own check.
        if (deadline.hasExpired())
            return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
    return true;
}

int stretched(int ms) { return ms * kSlowdown; }

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
}

ExeDirScope::ExeDirScope() { WindowsCfgHelper::setExeDirectoryOverride(_dir.path()); }
ExeDirScope::~ExeDirScope() { WindowsCfgHelper::setExeDirectoryOverride(QString()); }

namespace {
bool picturesWanted()
{
    // Read once per process, so a later change of the variable has no effect; unset counts as
    // wanted.
    static const bool wanted = qEnvironmentVariable("ORVANE_TEST_PICTURES") != QLatin1String("0");
    return wanted;
}
} // namespace

bool savePicture(const QImage &image, const QString &path)
{
    // Checked before the switch, so a picture that failed to draw is reported even when nothing is
    // written.
    if (image.isNull())
        return false;
    if (!picturesWanted())
        return true;
    QImageWriter writer(path, "png");
    return writer.write(image);
}

bool savePicture(const QPixmap &pixmap, const QString &path)
{
    return savePicture(pixmap.toImage(), path);
}

void ExeDirScope::write(const QString &name, const QByteArray &content) const
{
    const QString path = file(name);
    // The name may hold subfolders, which have to exist before the file can be opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

QByteArray ExeDirScope::read(const QString &name) const
{
    QFile f(file(name));
    // A file that cannot be opened and an empty one give the same result.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace testkit

namespace nlohmann {
// Compact, on one line. Invalid UTF-8 is printed as replacement characters, where the default
// handler would throw while a failure is being reported.
void PrintTo(const ordered_json &value, std::ostream *os)
{
    *os << value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}
void PrintTo(const json &value, std::ostream *os)
{
    *os << value.dump(-1, ' ', false, json::error_handler_t::replace);
}
} // namespace nlohmann
