#include "storage/store_folder_lock.h"

#include "common/utils/mine_log_util.h"
#include "storage/storage.h"

#include <QDir>
#include <QLockFile>
#include <memory>

namespace {

std::unique_ptr<QLockFile> &heldFolderLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

} // namespace

QString StoreFolderLock::lockPath() { return Storage::folder() + QStringLiteral("/store.lock"); }

bool StoreFolderLock::claim(QString *holder)
{
    const QString path = lockPath();
    std::unique_ptr<QLockFile> &held = heldFolderLock();
    if (held && held->fileName() == path)
        return true;
    QDir().mkpath(Storage::folder());
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // only a holder that is gone frees it, however long it has run
    if (lock->tryLock(0)) {
        held = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        MineLogUtil::log(QStringLiteral("Storage: folder lock cannot be made at ") + path + QStringLiteral(", started without it"),
                         QString(), true);
        return true;
    }
    qint64 pid = 0;
    QString host, app;
    lock->getLockInfo(&pid, &host, &app);
    const QString who = app + QStringLiteral(" (pid ") + QString::number(pid) + QStringLiteral(", ") + host + QLatin1Char(')');
    MineLogUtil::log(QStringLiteral("Storage: data folder ") + Storage::folder() + QStringLiteral(" is in use by ") + who,
                     QString(), true);
    if (holder)
        *holder = who;
    return false;
}
