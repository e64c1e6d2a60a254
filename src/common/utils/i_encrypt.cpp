/*
 * Produces Base64 AES-CBC ciphertext through the function table that CryptoLib hands out, and MD5
 * digests through Qt. Encryption settles key and vector first, checks their byte lengths, then
 * runs init, update and final on one context. A failure on that path is logged and gives an empty
 * text, so a caller has to test for that before using the result.
 */
#include "common/utils/i_encrypt.h"

#include "common/config_center/app_settings.h"
#include "common/utils/crypto_lib.h"
#include "common/utils/mine_log_util.h"

#include <QCryptographicHash>

#include <memory>

namespace {

constexpr qsizetype kKeyLength = 16;

// Counts bytes after the UTF-8 conversion: 16 ASCII characters select AES-128, 16 two-byte
// characters make 32 bytes and select AES-256, and 16 Chinese ones make 48 bytes and give null.
const EVP_CIPHER *cipherForKey(const CryptoLib &c, qsizetype bytes)
{
    switch (bytes) {
    case 16: return c.EVP_aes_128_cbc();
    case 24: return c.EVP_aes_192_cbc();
    case 32: return c.EVP_aes_256_cbc();
    default: return nullptr;
    }
}

} // namespace

QString IEncrypt::encryptAesEncode(const QString &text, const QString &keyText)
{
    // "abc" becomes "abc" followed by thirteen "1"s; characters after the sixteenth have no
    // influence on the key.
    QString keyChars = keyText.left(kKeyLength);
    if (keyChars.size() < kKeyLength)
        keyChars += QString(kKeyLength - keyChars.size(), QLatin1Char('1'));
    const QByteArray key = keyChars.toUtf8();
    const QByteArray iv = AppSettings::text("aes_iv").toUtf8();
    // A key of non-ASCII characters has more than 16 bytes; only the AES key sizes are usable.
    const CryptoLib *c = CryptoLib::get();
    if (!c) {
        MineLogUtil::log(QStringLiteral("AES加密失败"), QString(), true);
        return QString();
    }
    const EVP_CIPHER *cipher = cipherForKey(*c, key.size());
    // Asking the AES-128 cipher is enough, since a CBC vector is one 16-byte block whatever the
    // key size.
    if (!cipher || iv.size() != c->EVP_CIPHER_get_iv_length(c->EVP_aes_128_cbc())) {
        MineLogUtil::log(QStringLiteral("AES加密失败：密钥或向量长度不可用"), QString(), true);
        return QString();
    }

    const QByteArray plain = text.toUtf8();
    // The deleter comes from the same table, so the context is released on both the failing and
    // the successful return.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(c->EVP_CIPHER_CTX_free)> ctx(c->EVP_CIPHER_CTX_new(), c->EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so a 16-byte text grows to 32; the extra room covers that.
    QByteArray out(plain.size() + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    int written = 0, tail = 0;
    const bool ok = ctx
        && c->EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) == 1
        && c->EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                             reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1
        && c->EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail) == 1;
    if (!ok) {
        MineLogUtil::log(QStringLiteral("AES加密失败"), QString(), true);
        return QString();
    }
    // Drops the uninitialised rest of the buffer, which would otherwise end up in the Base64 text.
    out.truncate(written + tail);
    return QString::fromLatin1(out.toBase64());
}

QString IEncrypt::md5Encryption(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
