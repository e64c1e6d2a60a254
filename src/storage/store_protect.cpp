/*
 * Seals and opens byte strings, with the implementation chosen at compile time. On Windows both
 * directions go to the system's data protection. Elsewhere protect and unprotect first get the key
 * through ensureKey, which keeps it in _key after the first success, and then run AES-256-GCM.
 * Either way a failure comes back as nullopt, and a value opens only with the label it was sealed
 * with.
 */
#include "storage/store_protect.h"

#include "common/utils/mine_log_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "crypt32")
#endif
#else
#include "common/utils/crypto_lib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// The GCM branch stores nonce, encrypted bytes and tag in that order, so a sealed value is 12 + 16
// = 28 bytes longer than its plain text. Changing a length makes values already stored unreadable.
constexpr int kKeyLen = 32;
constexpr int kNonceLen = 12;
constexpr int kTagLen = 16;
} // namespace

StoreProtect::StoreProtect(QString keyFile) : _keyFile(std::move(keyFile)) {}

#ifdef Q_OS_WIN

// The system manages the key here, so there is nothing to load or create.
bool StoreProtect::ensureKey(bool) { return true; }

std::optional<QByteArray> StoreProtect::protect(const QByteArray &plain, const QByteArray &label)
{
    // The API takes non-const pointers but only reads its inputs, which is why the casts are
    // sound.
    DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE *>(const_cast<char *>(plain.data()))};
    DATA_BLOB entropy{DWORD(label.size()), reinterpret_cast<BYTE *>(const_cast<char *>(label.data()))};
    DATA_BLOB out{};
    // The label goes in as extra entropy. With UI forbidden the call fails instead of showing a
    // prompt.
    if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    // The system allocated out.pbData, so the bytes are copied before LocalFree releases them.
    QByteArray sealed(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

std::optional<QByteArray> StoreProtect::unprotect(const QByteArray &sealed, const QByteArray &label)
{
    DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE *>(const_cast<char *>(sealed.data()))};
    DATA_BLOB entropy{DWORD(label.size()), reinterpret_cast<BYTE *>(const_cast<char *>(label.data()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray plain(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
    LocalFree(out.pbData);
    return plain;
}

#else

// Looks for the key in memory, then in the file, and makes a new one only when create is true.
// unprotect passes false, since a fresh random key could not open anything sealed earlier.
bool StoreProtect::ensureKey(bool create)
{
    if (_key.size() == kKeyLen)
        return true;
    const QByteArray path = QFile::encodeName(_keyFile);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        // A key that others can read protects nothing; close it again before use.
        if ((st.st_mode & 077) != 0) {
            ::chmod(path.constData(), 0600);
            MineLogUtil::log(QStringLiteral("store key file was readable by others, mode reset to 0600"), QString(), true);
        }
        QFile f(_keyFile);
        if (f.open(QIODevice::ReadOnly)) {
            // Asks for one byte more than a key has: a longer file then gives 33 bytes and is
            // refused, instead of passing as its first 32.
            const QByteArray key = f.read(kKeyLen + 1);
            if (key.size() == kKeyLen) {
                _key = key;
                return true;
            }
        }
        MineLogUtil::log(QStringLiteral("store key file unreadable"), QString(), true);
    }
    if (!create)
        return false;

    const CryptoLib *c = CryptoLib::get();
    QByteArray key(kKeyLen, '\0');
    if (!c || c->RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyLen) != 1)
        return false;
    QDir().mkpath(QFileInfo(_keyFile).absolutePath());
    // Created 0600 from the start and renamed into place, so the key is never briefly open
    // to others nor half written.
    const QByteArray tmp = path + ".tmp";
    // The temporary file lies in the same folder, so the rename replaces the key file in one step.
    // The mode given to open applies only to a file it creates; the fchmod covers one left over
    // from an earlier run.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    // The data is synced before the rename, so the final name does not come to point at bytes that
    // have not reached the disk.
    const bool ok = ::write(fd, key.constData(), size_t(kKeyLen)) == kKeyLen && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.constData(), path.constData()) != 0) {
        ::unlink(tmp.constData());
        return false;
    }
    // Kept only after the rename worked, so nothing is sealed with a key that the next start could
    // not read back.
    _key = key;
    return true;
}

std::optional<QByteArray> StoreProtect::protect(const QByteArray &plain, const QByteArray &label)
{
    if (!ensureKey(true))
        return std::nullopt;
    const CryptoLib *c = CryptoLib::get(); // loaded by ensureKey already
    // One buffer holds the whole result. For 10 plain bytes it is 38 long: nonce at 0 to 11,
    // encrypted bytes at 12 to 21, tag at 22 to 37.
    QByteArray out(kNonceLen + plain.size() + kTagLen, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    auto *body = nonce + kNonceLen;
    // Each call draws a new nonce, because GCM loses its protection when a nonce is repeated under
    // the same key.
    if (!c || c->RAND_bytes(nonce, kNonceLen) != 1)
        return std::nullopt;

    EVP_CIPHER_CTX *ctx = c->EVP_CIPHER_CTX_new();
    if (!ctx)
        return std::nullopt;
    int len = 0;
    int total = 0;
    // The order matters: cipher, nonce length, then key and nonce. The update with a null output
    // feeds the label in as authenticated data, which is checked on opening but not stored in the
    // result.
    bool ok = c->EVP_EncryptInit_ex(ctx, c->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && c->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1
        && c->EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(_key.constData()), nonce) == 1
        && c->EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(label.constData()), int(label.size())) == 1
        && c->EVP_EncryptUpdate(ctx, body, &len, reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1;
    total = len;
    ok = ok && c->EVP_EncryptFinal_ex(ctx, body + total, &len) == 1;
    total += len;
    // The tag exists only once the final step has run; it goes right behind the encrypted bytes.
    ok = ok && c->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagLen, body + total) == 1;
    c->EVP_CIPHER_CTX_free(ctx);
    // GCM adds no padding, so the encrypted length must equal the plain length.
    if (!ok || total != plain.size())
        return std::nullopt;
    return out;
}

std::optional<QByteArray> StoreProtect::unprotect(const QByteArray &sealed, const QByteArray &label)
{
    // The length test keeps bodyLen from going negative; exactly 28 bytes is allowed and stands
    // for an empty plain text.
    if (sealed.size() < kNonceLen + kTagLen || !ensureKey(false))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const auto *body = nonce + kNonceLen;
    const int bodyLen = int(sealed.size()) - kNonceLen - kTagLen;
    QByteArray tag = sealed.right(kTagLen);
    QByteArray plain(bodyLen, '\0');

    const CryptoLib *c = CryptoLib::get();
    EVP_CIPHER_CTX *ctx = c ? c->EVP_CIPHER_CTX_new() : nullptr;
    if (!ctx)
        return std::nullopt;
    int len = 0;
    int total = 0;
    bool ok = c->EVP_DecryptInit_ex(ctx, c->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && c->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1
        && c->EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(_key.constData()), nonce) == 1
        && c->EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(label.constData()), int(label.size())) == 1
        && c->EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &len, body, bodyLen) == 1;
    total = len;
    // The expected tag has to be set before the final step, which compares it.
    ok = ok && c->EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1;
    // The tag check: a changed value, a wrong key or a value moved from another key fails here.
    ok = ok && c->EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &len) == 1;
    c->EVP_CIPHER_CTX_free(ctx);
    // The update has already written decrypted bytes into plain, but they are unverified until the
    // final step succeeds, so a failure drops them.
    if (!ok)
        return std::nullopt;
    return plain;
}

#endif
