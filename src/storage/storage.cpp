#include "storage/storage.h"
#include "storage/store_setup.h"
#include "common/config_center/common_store.h"
#include "common/helper_center/process_state.h"

#include "common/utils/check.h"
#include "common/utils/checked_file.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/utf8_text.h"
#include "storage/store_protect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <atomic>
#include <map>
#include <thread>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void StoreWrite::then(std::function<void(bool)> cb) const
{
    if (!_state || !cb)
        return;
    if (_state->done)
        cb(_state->ok);
    else
        _state->waiting.push_back(std::move(cb));
}

void StoreWrite::finish(bool ok) const
{
    _state->done = true;
    _state->ok = ok;
    auto waiting = std::move(_state->waiting);
    for (auto &cb : waiting)
        cb(ok);
}

struct StoreWriteAccess {
    static StoreWrite make() { return StoreWrite(std::make_shared<StoreWrite::State>()); }
    static void finish(const StoreWrite &w, bool ok) { w.finish(ok); }
    static void addKey(const StoreWrite &w, std::string key) { w._state->keys.push_back(std::move(key)); }
    static std::vector<std::string> keys(const StoreWrite &w) { return w._state ? w._state->keys : std::vector<std::string>(); }
};

namespace {

constexpr int kFormat = 1;
const char *const kFileName = "store.json";
const char *const kKeyFileName = "store.key";
const char *const kSealed = "sealed";
const char *const kBrokenSuffix = ".broken";

// One replacement of the file: the contents taken on the UI thread, written (a temporary file
// synced to disk, then renamed over the old one) on a thread of its own, so a burst of writes
// costs the UI thread no disk waits.
struct FileJob {
    Json file;
    QString folder;
    QString path;
    bool complete = true; // every value made it into `file`
    std::vector<StoreWrite> pending;
    // The file's values of the keys changed before the contents were taken.
    std::map<std::string, std::optional<Json>> kept;
    // Set by the writer before `done`.
    bool written = false;
    bool diskFull = false;
    QString error;
    std::atomic<bool> done{false};
};

struct Sealed {
    std::string plain; // the JSON text the sealed form was made from
    std::string sealed;
};

struct State {
    bool ready = false;
    QString folderOverride;
    QString folder; // resolved at init: the data folder's name needs the application object
    std::map<std::string, Json> values;
    std::map<std::string, Sealed> sealedCache;
    std::unique_ptr<StoreProtect> protect;
    bool dirty = false;
    bool flushScheduled = false;
    bool exitHooked = false;
    std::vector<StoreWrite> pending;
    // The file's value (nullopt: not in it) of each key changed since the last write that reached
    // the file: what a failed write can go back to.
    std::map<std::string, std::optional<Json>> fileKept;
    std::function<void()> writeFailed;
    bool lastFailureDiskFull = false;
    // The write under way on the writer's thread, and whether more came in meanwhile.
    std::shared_ptr<FileJob> inFlight;
    std::thread writer;
    bool flushAfterInFlight = false;

    // The last chance for a completed write when the program ends without a Qt event loop.
    ~State()
    {
        flushAtExit();
        if (writer.joinable())
            writer.join();
    }
    void flushAtExit();
};

State &st()
{
    static State s;
    static const bool registered = (ProcessState::addReset("Storage", [] {
                                        Storage::setWriteFailedHandler({});
                                        Storage::resetForTest();
                                        Storage::setFolderForTest(QString());
                                    }),
                                    true);
    Q_UNUSED(registered)
    return s;
}

QByteArray label(const std::string &key) { return QByteArray::fromStdString(key); }

// The file form of one value: protected keys are sealed, the rest as they are.
std::optional<Json> fileValue(State &s, const std::string &key, const Json &value)
{
    if (!Storage::isProtectedKey(toQString(key)))
        return value;
    const std::string plain = value.dump();
    auto it = s.sealedCache.find(key);
    if (it != s.sealedCache.end() && it->second.plain == plain)
        return Json{{kSealed, it->second.sealed}};
    std::optional<QByteArray> sealed = s.protect->protect(QByteArray::fromStdString(plain), label(key));
    if (!sealed)
        return std::nullopt;
    Sealed entry{plain, sealed->toBase64().toStdString()};
    s.sealedCache[key] = entry;
    return Json{{kSealed, entry.sealed}};
}

// Reads one value of the file back; nullopt drops it.
std::optional<Json> memoryValue(State &s, const std::string &key, const Json &stored, bool &legacyPlain)
{
    const bool isSealed = stored.is_object() && stored.contains(kSealed) && stored[kSealed].is_string();
    if (!isSealed) {
        if (stored.is_object() || stored.is_array() || stored.is_null())
            return std::nullopt; // never written by this store
        if (Storage::isProtectedKey(toQString(key)))
            legacyPlain = true;
        return stored;
    }
    const std::string b64 = stored[kSealed].get<std::string>();
    std::optional<QByteArray> plain = s.protect->unprotect(QByteArray::fromBase64(QByteArray::fromStdString(b64)), label(key));
    if (!plain) {
        MineLogUtil::log(QStringLiteral("Storage: protected value of ") + toQString(key) + QStringLiteral(" cannot be opened, dropped"), QString(), true);
        return std::nullopt;
    }
    std::optional<Json> value = parseJson(*plain);
    if (!value || value->is_object() || value->is_array() || value->is_null())
        return std::nullopt;
    s.sealedCache[key] = Sealed{value->dump(), b64};
    return value;
}

// Takes what memory holds now as the next file: the pending writes and the kept file values go
// with it, later writes start their own.
std::shared_ptr<FileJob> takeFile(State &s)
{
    auto job = std::make_shared<FileJob>();
    Json values = Json::object();
    for (const auto &[key, value] : s.values) {
        std::optional<Json> v = fileValue(s, key, value);
        if (!v) {
            // Never write a token in clear: leave it out of the file and report the write failed.
            MineLogUtil::log(QStringLiteral("Storage: cannot protect ") + toQString(key) + QStringLiteral(", not written"), QString(), true);
            job->complete = false;
            continue;
        }
        values[key] = std::move(*v);
    }
    job->file = Json{{"format", kFormat}, {"values", std::move(values)}};
    job->folder = Storage::folder();
    job->path = Storage::filePath();
    job->pending = std::move(s.pending);
    s.pending.clear();
    job->kept = std::move(s.fileKept);
    s.fileKept.clear();
    s.dirty = false;
    return job;
}

// Runs on any thread: touches nothing but the job.
void writeFile(FileJob &job)
{
    QDir().mkpath(job.folder);
    const std::string text = job.file.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Synced and counted before it replaces the old file: a full disk leaves that file whole.
    const FileWriteResult r = CheckedFile::replace(job.path, QByteArray::fromStdString(text), true);
    if (!r) {
        job.error = QStringLiteral("Storage: ") + r.error;
        job.diskFull = r.diskFull;
        return;
    }
    job.written = true;
}

void finishFile(State &s, FileJob &job)
{
    if (!job.error.isEmpty())
        MineLogUtil::log(job.error, QString(), true);
    const bool ok = job.written && job.complete;
    if (!ok)
        s.lastFailureDiskFull = job.diskFull;
    if (!job.written) {
        // The file still holds what it held before this job: its kept values are the older ones.
        for (auto &[key, value] : job.kept)
            s.fileKept[key] = std::move(value);
    }
    if (!ok)
        s.dirty = true; // the next write tries again with everything in memory
    for (const StoreWrite &w : job.pending)
        StoreWriteAccess::finish(w, ok);
    // Not while the program ends: nobody is there to read it.
    if (!ok && !job.pending.empty() && s.writeFailed && QCoreApplication::instance() && !QCoreApplication::closingDown())
        s.writeFailed();
}

bool flushNow(State &s);

// Whatever ends the program writes what is pending and waits for the write under way.
void hookExit(State &s)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || s.exitHooked)
        return;
    s.exitHooked = true;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { flushNow(st()); });
    qAddPostRoutine([] { flushNow(st()); });
}

void startFile(State &s);

// Ends the write under way once its thread is through (wait: also while it still writes).
void collectInFlight(State &s, bool wait)
{
    if (!s.inFlight || (!wait && !s.inFlight->done.load()))
        return;
    if (s.writer.joinable())
        s.writer.join();
    const std::shared_ptr<FileJob> job = std::move(s.inFlight);
    s.inFlight.reset();
    finishFile(s, *job);
}

void startFile(State &s)
{
    s.flushAfterInFlight = false;
    std::shared_ptr<FileJob> job = takeFile(s);
    s.inFlight = job;
    hookExit(s);
    if (s.writer.joinable())
        s.writer.join();
    s.writer = std::thread([job, app = QCoreApplication::instance()] {
        writeFile(*job);
        job->done.store(true);
        // Whoever ends the program joins this thread first, so the application is still there.
        QMetaObject::invokeMethod(
            app,
            [] {
                State &s = st();
                collectInFlight(s, false);
                if (s.flushAfterInFlight && !s.inFlight && s.ready && s.dirty)
                    startFile(s);
            },
            Qt::QueuedConnection);
    });
}

bool flushNow(State &s)
{
    s.flushScheduled = false;
    s.flushAfterInFlight = false;
    collectInFlight(s, true);
    if (!s.ready || !s.dirty)
        return true;
    std::shared_ptr<FileJob> job = takeFile(s);
    writeFile(*job);
    finishFile(s, *job);
    return job->written && job->complete;
}

// The delayed flush: written on the writer's thread unless the program is ending.
void flushLater(State &s)
{
    s.flushScheduled = false;
    if (!s.ready || !s.dirty)
        return;
    if (s.inFlight) {
        s.flushAfterInFlight = true;
        return;
    }
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        flushNow(s);
        return;
    }
    startFile(s);
}

void State::flushAtExit()
{
    collectInFlight(*this, true);
    if (ready && dirty)
        flushNow(*this);
}

void scheduleFlush(State &s)
{
    s.dirty = true;
    if (s.flushScheduled)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        flushNow(s);
        return;
    }
    s.flushScheduled = true;
    QTimer::singleShot(Storage::kFlushDelayMs, app, [] { flushLater(st()); });
}

// Notes the file's value of key before its first change since the file was last written.
void keepFileValue(State &s, const std::string &key)
{
    if (s.fileKept.count(key))
        return;
    auto it = s.values.find(key);
    s.fileKept[key] = it == s.values.end() ? std::nullopt : std::optional<Json>(it->second);
}

StoreWrite record(State &s, std::vector<std::string> keys)
{
    StoreWrite w = StoreWriteAccess::make();
    for (std::string &key : keys)
        StoreWriteAccess::addKey(w, std::move(key));
    s.pending.push_back(w);
    scheduleFlush(s);
    return w;
}

StoreWrite put(const QString &key, Json value)
{
    State &s = st();
    if (!s.ready)
        return StoreWrite();
    const std::string k = key.toStdString();
    keepFileValue(s, k);
    s.values[k] = std::move(value);
    return record(s, {k});
}

const Json *find(const QString &key)
{
    State &s = st();
    if (!s.ready)
        return nullptr;
    auto it = s.values.find(key.toStdString());
    return it == s.values.end() ? nullptr : &it->second;
}

// A replacement of the file is written under a temporary name beside it (the file's name and six
// letters or digits) and renamed over it; a writer killed in between leaves that name behind.
// Only called before this process writes the store, and no other program writes the folder (its
// lock is claimed before the store opens): any such file is a leftover.
void removeStaleTemps(const QString &folder)
{
    static const QRegularExpression tempName(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(kFileName)) +
                                             QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QString brokenName = QLatin1String(kFileName) + QLatin1String(kBrokenSuffix); // kept aside on purpose
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList({QLatin1String(kFileName) + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!tempName.match(entry.fileName()).hasMatch() || entry.fileName() == brokenName || entry.isSymLink() || !entry.isFile())
            continue;
#ifdef Q_OS_UNIX
        if (entry.ownerId() != ::getuid())
            continue; // another user's file is not this program's to remove
#endif
        if (QFile::remove(entry.absoluteFilePath()))
            MineLogUtil::log(QStringLiteral("Storage: removed a leftover temporary file ") + entry.fileName());
    }
}

void load(State &s)
{
    removeStaleTemps(Storage::folder());
    s.values.clear();
    s.sealedCache.clear();
    s.fileKept.clear();
    s.protect = std::make_unique<StoreProtect>(Storage::folder() + QLatin1Char('/') + QLatin1String(kKeyFileName));
    QFile f(Storage::filePath());
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        MineLogUtil::log(QStringLiteral("Storage: cannot read ") + Storage::filePath(), QString(), true);
        return;
    }
    std::optional<Json> file = parseJson(f.readAll());
    f.close();
    if (!file || !file->is_object() || !(*file)["values"].is_object()) {
        // Keep the unreadable file aside rather than overwrite it on the next write.
        const QString aside = Storage::filePath() + QLatin1String(kBrokenSuffix);
        QFile::remove(aside);
        QFile::rename(Storage::filePath(), aside);
        MineLogUtil::log(QStringLiteral("Storage: store file unreadable, kept as ") + aside, QString(), true);
        return;
    }
    bool legacyPlain = false;
    for (const auto &[key, stored] : (*file)["values"].items()) {
        if (std::optional<Json> v = memoryValue(s, key, stored, legacyPlain))
            s.values[key] = std::move(*v);
    }
    if (legacyPlain) {
        MineLogUtil::log(QStringLiteral("Storage: plain token values found, written back protected"), QString(), true);
        s.dirty = true;
    }
}

} // namespace

void Storage::init()
{
    State &s = st();
    if (s.ready)
        return;
    s.folder = folder();
    load(s);
    s.ready = true;
    hookExit(s);
    if (s.dirty)
        scheduleFlush(s);
}

bool Storage::isReady() { return st().ready; }

std::optional<QString> Storage::getString(const QString &key)
{
    const Json *v = find(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return utf8Text(v->get_ref<const std::string &>());
}

StoreWrite Storage::setString(const QString &key, const QString &value) { return put(key, Json(value.toStdString())); }

std::optional<int64_t> Storage::getInt(const QString &key)
{
    const Json *v = find(key);
    if (!v || !v->is_number_integer())
        return std::nullopt;
    return v->get<int64_t>();
}

StoreWrite Storage::setInt(const QString &key, int64_t value) { return put(key, Json(value)); }

std::optional<bool> Storage::getBool(const QString &key)
{
    const Json *v = find(key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

StoreWrite Storage::setBool(const QString &key, bool value) { return put(key, Json(value)); }

Json Storage::getMap(const QString &key)
{
    const QString text = getString(key).value_or(QString());
    if (text.isEmpty())
        return Json::object();
    std::optional<Json> map = parseJson(text);
    if (!map || !map->is_object()) {
        // Only setMap writes these keys; a foreign value must not bring the caller down.
        MineLogUtil::log(QStringLiteral("Storage: value of ") + key + QStringLiteral(" is not a JSON map, read as empty"), QString(), true);
        return Json::object();
    }
    return *map;
}

StoreWrite Storage::setMap(const QString &key, const Json &map) { return setString(key, jsonText(map)); }

StoreWrite Storage::remove(const QString &key)
{
    State &s = st();
    if (!s.ready)
        return StoreWrite();
    const std::string k = key.toStdString();
    keepFileValue(s, k);
    s.values.erase(k);
    s.sealedCache.erase(k);
    return record(s, {k});
}

StoreWrite Storage::removeAll()
{
    State &s = st();
    if (!s.ready)
        return StoreWrite();
    // Nothing held, nothing on its way, no file: the store is already empty on disk (a first
    // start on a new machine waits on no disk flush for it).
    if (s.values.empty() && !s.dirty && s.pending.empty() && !s.inFlight && !QFile::exists(filePath())) {
        StoreWrite done = StoreWriteAccess::make();
        StoreWriteAccess::finish(done, true);
        return done;
    }
    std::vector<std::string> keys;
    for (const auto &[key, value] : s.values) {
        keepFileValue(s, key);
        keys.push_back(key);
    }
    s.values.clear();
    s.sealedCache.clear();
    StoreWrite w = record(s, std::move(keys));
    flushNow(s);
    return w;
}

QString Storage::storeKeyBind(const QString &key, bool cid, bool uid)
{
    // Read at every call, so a change of login or merchant shows at once.
    const auto merchant = [] { return QString::number(Check::checkIntValue(getMap(QStringLiteral("baseCorpInfo"))["corp_id"])); };
    const auto user = [] { return QString::number(Check::checkIntValue(getMap(QStringLiteral("user"))["uid"])); };
    if (cid && uid)
        return merchant() + QLatin1Char('.') + user() + QLatin1Char('.') + key;
    if (cid)
        return merchant() + QLatin1Char('.') + key;
    if (uid)
        return user() + QLatin1Char('.') + key;
    return key;
}

bool Storage::isProtectedKey(const QString &key)
{
    return key == QLatin1String("user") || key == QLatin1String("baseCorpInfo") || key == QLatin1String("voiceToken");
}

void Storage::keepFileValueOnFailure(const StoreWrite &w, std::function<void()> shown)
{
    std::vector<std::string> keys = StoreWriteAccess::keys(w);
    w.then([keys = std::move(keys), shown = std::move(shown)](bool persisted) {
        if (persisted)
            return;
        State &s = st();
        for (const std::string &key : keys) {
            auto it = s.fileKept.find(key);
            if (it == s.fileKept.end())
                continue; // written since, or the store was read again
            if (it->second)
                s.values[key] = *it->second;
            else
                s.values.erase(key);
            s.sealedCache.erase(key);
            s.fileKept.erase(it);
        }
        if (shown)
            shown();
    });
}

void Storage::setWriteFailedHandler(std::function<void()> handler) { st().writeFailed = std::move(handler); }

bool Storage::lastFailureWasDiskFull() { return st().lastFailureDiskFull; }

bool Storage::flush() { return flushNow(st()); }

QString Storage::folder()
{
    const State &s = st();
    if (s.ready)
        return s.folder;
    if (!s.folderOverride.isEmpty())
        return s.folderOverride;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Storage::filePath() { return folder() + QLatin1Char('/') + QLatin1String(kFileName); }

void Storage::setFolderForTest(const QString &dir) { st().folderOverride = dir; }

void Storage::resetForTest()
{
    State &s = st();
    flushNow(s);
    s.ready = false;
    s.dirty = false;
    s.values.clear();
    s.sealedCache.clear();
    s.pending.clear();
    s.fileKept.clear();
    s.lastFailureDiskFull = false;
}

void installCommonStore()
{
    CommonStore &c = CommonStore::instance();
    c.getString = [](const QString &key) { return Storage::getString(key); };
    c.setString = [](const QString &key, const QString &value, std::function<void(bool)> done) {
        const StoreWrite w = Storage::setString(key, value);
        if (w.isNull()) {
            if (done)
                done(false);
            return;
        }
        if (done)
            w.then(std::move(done));
    };
    c.getBool = [](const QString &key) { return Storage::getBool(key); };
    c.getMap = [](const QString &key) { return Storage::getMap(key); };
    c.setMap = [](const QString &key, const Json &map) { Storage::setMap(key, map); };
    c.storeKeyBind = [](const QString &key, bool cid, bool uid) { return Storage::storeKeyBind(key, cid, uid); };
}
