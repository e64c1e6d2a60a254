// Reads a fuzzed store file (store.json with its sealed token values) as the program reads it at
// start, then reads every kind of value and the stored records back. The key file is fixed, so
// the sealed seeds open and mutated ones must be refused, never crash the reader.
//
// ORVANE_FUZZ_STORE_SEED=<folder>: writes a store holding sealed values there (seed making).
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/user.h"
#include "fuzz_support.h"
#include "storage/storage.h"
#include "storage/user_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString storeFolder;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void makeSeed(const QString &out)
{
    Storage::init();
    Storage::setMap(QStringLiteral("user"), Json{{"uid", 10001}, {"access_token", "seed-user-token"}, {"qm_token", "q"}});
    Storage::setMap(QStringLiteral("baseCorpInfo"), Json{{"corp_id", 501}, {"access_token", "seed-corp-token"}});
    Storage::setString(QStringLiteral("voiceToken"), QStringLiteral("seed-voice"));
    Storage::setString(QStringLiteral("501.10001.cartDraft"), QStringLiteral("{\"items\":[]}"));
    Storage::setInt(QStringLiteral("priceDigit"), 2);
    Storage::setBool(QStringLiteral("firstRun"), false);
    Storage::flush();
    QDir().mkpath(out);
    QFile::remove(out + QStringLiteral("/sealed.json"));
    QFile::copy(Storage::filePath(), out + QStringLiteral("/sealed.json"));
    Storage::resetForTest();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietLogs();
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
    storeFolder = base + QStringLiteral("/orvane-fuzz-store-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(storeFolder);
    writeBytes(storeFolder + QStringLiteral("/store.key"), QByteArray("fuzz-store-key-0123456789abcdef!"));
    QFile::setPermissions(storeFolder + QStringLiteral("/store.key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Storage::setFolderForTest(storeFolder);
    if (const char *seed = std::getenv("ORVANE_FUZZ_STORE_SEED")) {
        makeSeed(QString::fromLocal8Bit(seed));
        std::exit(0);
    }
    std::atexit([] { QDir(storeFolder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeBytes(Storage::filePath(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    Storage::init();
    for (const char *key : {"user", "baseCorpInfo", "voiceToken", "priceDigit", "firstRun", "501.10001.cartDraft"}) {
        const QString k = QString::fromLatin1(key);
        (void)Storage::getString(k);
        (void)Storage::getInt(k);
        (void)Storage::getBool(k);
        (void)Storage::getMap(k);
    }
    (void)UserStorage::getUser<BaseUser>();
    (void)UserStorage::getBaseCorp<BaseCorporation>();
    (void)Storage::storeKeyBind(QStringLiteral("cartDraft"), true, true);
    Storage::resetForTest();
    QFile::remove(Storage::filePath() + QStringLiteral(".broken"));
    return 0;
}
