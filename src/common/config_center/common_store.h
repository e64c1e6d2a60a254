#pragma once
// The few values the lowest layer keeps in the local store (the environment, the device code,
// the times of rate-limited loads). The store stands above common: the start-up (and the tests'
// main) has it fill this table first thing (installCommonStore, storage/store_setup.h), so
// nothing here includes it. Without a store (a program part that installs none) reads find
// nothing and writes report failure.
#include "common/utils/json_types.h"

#include <QString>
#include <functional>
#include <optional>

struct CommonStore {
    std::function<std::optional<QString>(const QString &key)> getString;
    // done(persisted) runs once the value has reached the disk, or failed to.
    std::function<void(const QString &key, const QString &value, std::function<void(bool)> done)> setString;
    std::function<std::optional<bool>(const QString &key)> getBool;
    std::function<Json(const QString &key)> getMap;
    std::function<void(const QString &key, const Json &map)> setMap;
    std::function<QString(const QString &key, bool cid, bool uid)> storeKeyBind;

    static CommonStore &instance();

    static std::optional<QString> readString(const QString &key);
    static void writeString(const QString &key, const QString &value, std::function<void(bool)> done = {});
    static std::optional<bool> readBool(const QString &key);
    static Json readMap(const QString &key);
    static void writeMap(const QString &key, const Json &map);
    static QString keyBind(const QString &key, bool cid, bool uid);
};
