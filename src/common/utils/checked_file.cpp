#include "common/utils/checked_file.h"

#include "common/helper_center/process_state.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Named, not anonymous: the sources of a library are built together in one unit.
namespace checked_file_impl {

constexpr qint64 kNoLimit = -1;
std::atomic<qint64> g_spaceLeft{kNoLimit};

// How many of size bytes the (simulated) disk still takes; every checked write may run on a
// thread of its own, so the budget is taken atomically.
qint64 takeSpace(qint64 size)
{
    qint64 left = g_spaceLeft.load();
    while (left != kNoLimit) {
        const qint64 taken = std::min(left, size);
        if (g_spaceLeft.compare_exchange_weak(left, left - taken))
            return taken;
    }
    return size;
}

bool looksFull(const QFileDevice &file, qint64 wanted)
{
    if (errno == ENOSPC)
        return true;
    const QStorageInfo volume(QFileInfo(file.fileName()).absolutePath());
    return volume.isValid() && volume.bytesAvailable() < wanted;
}

FileWriteResult failed(const QFileDevice &file, const QString &what, bool diskFull)
{
    FileWriteResult r;
    r.ok = false;
    r.diskFull = diskFull;
    r.error = what + QStringLiteral(" ") + file.fileName() + QStringLiteral(": ")
              + (diskFull ? QStringLiteral("no space left on the disk") : file.errorString());
    return r;
}

FileWriteResult syncToDisk(QFileDevice &file, qint64 expected, bool sync)
{
    if (!file.flush())
        return failed(file, QStringLiteral("cannot flush"), looksFull(file, expected));
    if (file.error() != QFileDevice::NoError)
        return failed(file, QStringLiteral("cannot write"), looksFull(file, expected));
    if (file.size() != expected)
        return failed(file, QStringLiteral("short file (") + QString::number(file.size()) + QStringLiteral(" of ")
                                + QString::number(expected) + QStringLiteral(" bytes)"),
                      true);
#ifdef Q_OS_UNIX
    // A file system that allocates late (ext4's delayed allocation, NFS) tells a full disk only here.
    const int fd = file.handle();
    if (sync && fd >= 0 && ::fsync(fd) != 0)
        return failed(file, QStringLiteral("cannot sync"), errno == ENOSPC || errno == EDQUOT);
#else
    Q_UNUSED(sync)
#endif
    // On Windows commit() flushes the file's buffers itself; its size was checked above.
    return {};
}

} // namespace checked_file_impl

bool CheckedFile::openForPieces(QSaveFile &file)
{
    // Unbuffered: each piece reaches the file system as it is written, so a refusal shows at once.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

FileWriteResult CheckedFile::write(QFileDevice &file, const char *data, qint64 size)
{
    const qint64 allowed = checked_file_impl::takeSpace(size);
    errno = 0;
    const qint64 written = allowed > 0 ? file.write(data, allowed) : 0;
    if (allowed < size)
        return checked_file_impl::failed(file, QStringLiteral("cannot write"), true);
    if (written != size)
        return checked_file_impl::failed(file, QStringLiteral("cannot write"), checked_file_impl::looksFull(file, size - std::max<qint64>(written, 0)));
    return {};
}

FileWriteResult CheckedFile::commit(QSaveFile &file, qint64 expected, bool sync)
{
    if (!file.isOpen())
        return checked_file_impl::failed(file, QStringLiteral("not open"), false);
    const FileWriteResult r = checked_file_impl::syncToDisk(file, expected, sync);
    if (!r) {
        file.cancelWriting();
        file.commit(); // removes the temporary file, leaves the target alone
        return r;
    }
    if (!file.commit())
        return checked_file_impl::failed(file, QStringLiteral("cannot replace"), false);
    const qint64 landed = QFileInfo(file.fileName()).size();
    if (landed != expected)
        return checked_file_impl::failed(file, QStringLiteral("replaced file has ") + QString::number(landed) + QStringLiteral(" bytes, not ")
                                + QString::number(expected),
                      true);
    return {};
}

FileWriteResult CheckedFile::replace(const QString &path, const QByteArray &bytes, bool sync)
{
    QSaveFile file(path);
    if (!openForPieces(file))
        return checked_file_impl::failed(file, QStringLiteral("cannot open"), false);
    if (FileWriteResult r = write(file, bytes); !r) {
        file.cancelWriting();
        file.commit();
        return r;
    }
    return commit(file, bytes.size(), sync);
}

FileWriteResult CheckedFile::append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return checked_file_impl::failed(file, QStringLiteral("cannot open"), false);
    const qint64 before = file.size();
    FileWriteResult r = write(file, bytes);
    if (r && (file.error() != QFileDevice::NoError || file.size() != before + bytes.size()))
        r = checked_file_impl::failed(file, QStringLiteral("short append"), true);
    if (!r) {
        // Never leave half a record behind: the file goes back to what it was.
        file.unsetError();
        file.resize(before);
    }
    return r;
}

void CheckedFile::setSpaceLeftForTest(std::optional<qint64> bytes)
{
    static const bool registered = (ProcessState::addReset("CheckedFile", [] { checked_file_impl::g_spaceLeft.store(checked_file_impl::kNoLimit); }), true);
    Q_UNUSED(registered)
    checked_file_impl::g_spaceLeft.store(bytes ? std::max<qint64>(*bytes, 0) : checked_file_impl::kNoLimit);
}
