#pragma once
#include "common/utils/json_types.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The completion of one store write. A null completion (isNull) is what a write before
// Storage::init gives: nothing was written. Callers normally ignore it.
class StoreWrite {
public:
    StoreWrite() = default;
    bool isNull() const { return !_state; }
    bool isDone() const { return _state && _state->done; }
    // Whether the write reached the disk; false until done.
    bool persisted() const { return _state && _state->done && _state->ok; }
    // Runs at once when already done.
    void then(std::function<void(bool persisted)> cb) const;

private:
    friend struct StoreWriteAccess;
    struct State {
        bool done = false;
        bool ok = false;
        std::vector<std::function<void(bool)>> waiting;
        std::vector<std::string> keys; // what the write changed (every key for removeAll)
    };
    explicit StoreWrite(std::shared_ptr<State> s) : _state(std::move(s)) {}
    void finish(bool ok) const;
    std::shared_ptr<State> _state;
};

// The local key-value store: values live in memory (a write is readable at once) and are written
// through to one JSON file in the application's data folder, atomically replaced on every flush.
// Writes that come close together are flushed together a few milliseconds later; removeAll and
// the end of the program flush at once.
class Storage {
public:
    static void init();
    static bool isReady();

    static std::optional<QString> getString(const QString &key);
    static StoreWrite setString(const QString &key, const QString &value);
    static std::optional<int64_t> getInt(const QString &key);
    static StoreWrite setInt(const QString &key, int64_t value);
    static std::optional<bool> getBool(const QString &key);
    static StoreWrite setBool(const QString &key, bool value);
    // Never nothing: a missing, empty or unreadable text gives an empty map.
    static Json getMap(const QString &key);
    static StoreWrite setMap(const QString &key, const Json &map);
    static StoreWrite remove(const QString &key);
    static StoreWrite removeAll();

    // A value the clerk set on a page: when its write fails, the store takes back the value its
    // file kept for the keys of that write (what the next start reads) and `shown` runs, so the
    // page shows what is kept. A write that reaches the file changes nothing here.
    static void keepFileValueOnFailure(const StoreWrite &w, std::function<void()> shown = {});
    // Runs once for each flush that could not write the file (full disk, no permission): the one
    // place that tells the clerk. Unset: the failure is only logged.
    static void setWriteFailedHandler(std::function<void()> handler);
    // Whether the last write that failed found the disk full (rather than, say, no permission).
    static bool lastFailureWasDiskFull();

    // The key under which `key` is stored for the current merchant (cid) and/or user (uid).
    static QString storeKeyBind(const QString &key, bool cid = false, bool uid = false);

    // Keys whose values hold tokens: sealed at rest.
    static bool isProtectedKey(const QString &key);

    static constexpr int kFlushDelayMs = 5;
    // Writes what is pending now; gives whether the file was written (true when nothing pended).
    static bool flush();
    static QString folder();
    static QString filePath();

    // Tests point the store at a private folder; an empty text restores the data folder.
    static void setFolderForTest(const QString &dir);
    // Flushes, then forgets the handle (back to not ready), so the next init reads the file again.
    static void resetForTest();
};
