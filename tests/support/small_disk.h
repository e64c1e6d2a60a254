#pragma once
// A real disk that fills up: a small tmpfs mounted on a private folder. Mounting needs root (and
// the right to mount in this container); without it ok() is false and why() says so, for a skip.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace testkit {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes)
    {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0) {
            _why = QStringLiteral("not root: a small tmpfs cannot be mounted, the full-disk case runs by injection only");
            return;
        }
        const QByteArray at = QFile::encodeName(_dir.path());
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            _why = QStringLiteral("mounting a tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        _mounted = true;
#else
        Q_UNUSED(bytes)
        _why = QStringLiteral("a small tmpfs needs Linux");
#endif
    }
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (_mounted)
            ::umount2(QFile::encodeName(_dir.path()).constData(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ok() const { return _mounted; }
    QString why() const { return _why; }
    QString path() const { return _dir.path(); }
    QString filePath(const QString &name) const { return QDir(_dir.path()).filePath(name); }

private:
    QTemporaryDir _dir;
    bool _mounted = false;
    QString _why;
};

} // namespace testkit
