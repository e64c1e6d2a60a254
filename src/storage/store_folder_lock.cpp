#include "storage/store_folder_lock.h"

#include "common/utils/mine_log_util.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

// The lock is the system's own hold on the open file, not a process id written into it: the
// system lets go of it however the holder ends (closed, killed, crashed, the power gone), and a
// new process that gets the old one's id (wine numbers its processes alike) is not taken for it.
// The file's text only says who holds it.
namespace {

enum class Claim { held, busy, unavailable };

struct HeldLock {
    QString path;
#ifdef Q_OS_WIN
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    int fd = -1;
#endif
};

HeldLock &heldFolderLock()
{
    static HeldLock lock;
    return lock;
}

QByteArray holderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

#ifdef Q_OS_WIN
Claim take(const QString &path, HeldLock *out)
{
    // Others may read who holds it; none may open it to write while it is held.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                 GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION ? Claim::busy : Claim::unavailable;
    }
    const QByteArray text = holderText();
    DWORD written = 0;
    // Written over the old text, then cut to its length: emptying the file first waits on the disk.
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    if (!WriteFile(h, text.constData(), DWORD(text.size()), &written, nullptr) || written != DWORD(text.size()) ||
        !SetEndOfFile(h))
        MineLogUtil::log(QStringLiteral("Storage: folder lock holds, its holder text was not written"), QString(), true);
    out->handle = h;
    return Claim::held;
}
#else
Claim take(const QString &path, HeldLock *out)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Claim::unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? Claim::busy : Claim::unavailable;
    }
    const QByteArray text = holderText();
    // Written over the old text, then cut to its length: emptying the file first waits on the disk.
    if (::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size() || ::ftruncate(fd, off_t(text.size())) != 0)
        MineLogUtil::log(QStringLiteral("Storage: folder lock holds, its holder text was not written"), QString(), true);
    out->fd = fd;
    return Claim::held;
}
#endif

} // namespace

QString StoreFolderLock::lockPath() { return Storage::folder() + QStringLiteral("/store.lock"); }

bool StoreFolderLock::claim(QString *holder)
{
    const QString path = lockPath();
    HeldLock &held = heldFolderLock();
    if (held.path == path)
        return true;
    QDir().mkpath(Storage::folder());
    HeldLock lock;
    switch (take(path, &lock)) {
    case Claim::held:
        lock.path = path;
        held = lock; // held for the rest of the process
        return true;
    case Claim::unavailable:
        MineLogUtil::log(QStringLiteral("Storage: folder lock cannot be made at ") + path + QStringLiteral(", started without it"),
                         QString(), true);
        return true;
    case Claim::busy:
        break;
    }
    QFile f(path);
    const QList<QByteArray> lines = f.open(QIODevice::ReadOnly) ? f.read(4096).split('\n') : QList<QByteArray>();
    const QString who = QString::fromUtf8(lines.value(1)) + QStringLiteral(" (pid ") + QString::fromUtf8(lines.value(0)) +
                        QStringLiteral(", ") + QString::fromUtf8(lines.value(2)) + QLatin1Char(')');
    MineLogUtil::log(QStringLiteral("Storage: data folder ") + Storage::folder() + QStringLiteral(" is in use by ") + who,
                     QString(), true);
    if (holder)
        *holder = who;
    return false;
}
