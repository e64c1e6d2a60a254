/*
 * Forwards each static call to the matching function in the shared table. Every entry is tested
 * first, because calling an empty std::function throws, so a partly filled table works too.
 */
#include "common/config_center/common_store.h"

CommonStore &CommonStore::instance()
{
    static CommonStore store;
    return store;
}

std::optional<QString> CommonStore::readString(const QString &key)
{
    const CommonStore &s = instance();
    return s.getString ? s.getString(key) : std::nullopt;
}

void CommonStore::writeString(const QString &key, const QString &value, std::function<void(bool)> done)
{
    const CommonStore &s = instance();
    if (s.setString) {
        s.setString(key, value, std::move(done));
        return;
    }
    // With no setter the callback still runs, at once, so a waiting caller is not left hanging.
    if (done)
        done(false);
}

std::optional<bool> CommonStore::readBool(const QString &key)
{
    const CommonStore &s = instance();
    return s.getBool ? s.getBool(key) : std::nullopt;
}

Json CommonStore::readMap(const QString &key)
{
    const CommonStore &s = instance();
    return s.getMap ? s.getMap(key) : Json::object();
}

void CommonStore::writeMap(const QString &key, const Json &map)
{
    const CommonStore &s = instance();
    if (s.setMap)
        s.setMap(key, map);
}

QString CommonStore::keyBind(const QString &key, bool cid, bool uid)
{
    const CommonStore &s = instance();
    // Without a binder the key stays as it is, and cid and uid have no effect.
    return s.storeKeyBind ? s.storeKeyBind(key, cid, uid) : key;
}
