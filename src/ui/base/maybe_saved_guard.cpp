/*
 * Tracks a create whose outcome is unknown in three places: the guard's own flags, a count per
 * stored key shared by the guards of this run, and an entry in the local store. A post runs from
 * sending() to failed(), markOpen() or clear(). isOpen() weighs the three together, and post()
 * sends at once or asks first on its result.
 */
#include "ui/base/maybe_saved_guard.h"

#include "common/utils/mine_log_util.h"
#include "storage/storage.h"

#include <QDateTime>
#include <QHash>

namespace {

// The stored keys whose post is under way in this run, with how many guards sent them.
QHash<QString, int> &keysUnderWay()
{
    static QHash<QString, int> keys;
    return keys;
}

} // namespace

// Gives back the counted key but leaves the stored entry, so an unanswered post still counts as
// open for a later guard.
MaybeSavedGuard::~MaybeSavedGuard() { setSending(false); }

void MaybeSavedGuard::setSending(bool sending)
{
    // The key counted earlier is given back first, so repeated calls count a guard once. It was
    // kept from the time of sending because useSubject() has already changed the subject when it
    // calls here.
    if (!_sendingKey.isEmpty()) {
        auto it = keysUnderWay().find(_sendingKey);
        // Two guards posting under one key make 2; the first answer leaves 1 and the key stays
        // under way, the second removes it.
        if (it != keysUnderWay().end() && --it.value() <= 0)
            keysUnderWay().erase(it);
        _sendingKey.clear();
    }
    _sending = sending;
    if (sending && !_storeName.isEmpty() && Storage::isReady()) {
        _sendingKey = storeKey(_storeName, _subject);
        ++keysUnderWay()[_sendingKey];
    }
}

bool MaybeSavedGuard::sentByThisRun() const
{
    if (_storeName.isEmpty() || !Storage::isReady())
        return false;
    return keysUnderWay().contains(storeKey(_storeName, _subject));
}

QString MaybeSavedGuard::storeKey(const QString &storeName, const QString &subject)
{
    QString key = QStringLiteral("maybeSaved.") + storeName;
    if (!subject.isEmpty())
        key += QLatin1Char('.') + subject;
    return Storage::storeKeyBind(key, true, false);
}

bool MaybeSavedGuard::stored() const
{
    if (_storeName.isEmpty() || !Storage::isReady())
        return false;
    return !Storage::getMap(storeKey(_storeName, _subject)).empty();
}

void MaybeSavedGuard::store(bool sending)
{
    if (_storeName.isEmpty() || !Storage::isReady())
        return;
    Storage::setMap(storeKey(_storeName, _subject),
                    Json{{"at", QDateTime::currentDateTime().toString(Qt::ISODate).toStdString()}, {"sending", sending}});
    // On disk before the request leaves: a power cut right after it still finds it.
    if (!Storage::flush())
        MineLogUtil::log(QStringLiteral("未能写入待确认的提交: ") + _storeName, QString(), true);
}

void MaybeSavedGuard::unstore()
{
    if (stored())
        Storage::remove(storeKey(_storeName, _subject));
}

void MaybeSavedGuard::useSubject(const QString &subject)
{
    if (subject == _subject)
        return;
    _subject = subject;
    // Only the flags are reset; the entry stored for the former subject stays and is found again
    // when that subject returns.
    _open = false;
    setSending(false);
}

void MaybeSavedGuard::sending()
{
    // A new post of it: its own answer decides now.
    _open = false;
    setSending(true);
    store(true);
}

bool MaybeSavedGuard::failed(BackCode code)
{
    setSending(false);
    if (!mayHaveBeenDone(code)) {
        // Refused: nothing was saved by this post.
        unstore();
        return false;
    }
    MineLogUtil::log(QStringLiteral("提交没有收到应答，") + _kind + QStringLiteral("可能已保存"));
    markOpen();
    return true;
}

void MaybeSavedGuard::markOpen()
{
    setSending(false);
    _open = true;
    // Writes the entry again with sending false. stored() asks only whether the map is empty, so
    // isOpen() does not depend on that field.
    store(false);
}

void MaybeSavedGuard::clear()
{
    _open = false;
    setSending(false);
    unstore();
}

// store(true) writes the entry before the answer is in, so the entry counts only while no guard of
// this run is posting under the key.
bool MaybeSavedGuard::isOpen() const { return _open || (!_sending && !sentByThisRun() && stored()); }

void MaybeSavedGuard::post(const Ask &ask, const std::function<void()> &send) const
{
    if (!isOpen()) {
        send();
        return;
    }
    if (!ask)
        return;
    // send is captured by copy, as the yes may come after post() has returned.
    ask(questionTitle(), question(), [send] {
        MineLogUtil::log(QStringLiteral("确认再次提交可能已保存的单据"));
        send();
    });
}

QString MaybeSavedGuard::text() const
{
    return QStringLiteral("未收到云端应答，") + _kind + QStringLiteral("可能已保存，请先到「") + _where + QStringLiteral("」中查看");
}

QString MaybeSavedGuard::question() const
{
    return QStringLiteral("上次提交没有收到云端应答，这笔") + _kind + QStringLiteral("可能已经保存。请先到「") + _where +
           QStringLiteral("」中查看，确认没有再提交，否则会重复。");
}
