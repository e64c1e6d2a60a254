/*
 * Checks AES-128-CBC with Base64 output, and MD5, against fixed results. The key is the caller's
 * text brought to 16 characters, while the vector is read from AppSettings, which one test
 * overrides.
 */
#include "common/utils/i_encrypt.h"

#include "common/config_center/app_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(IEncrypt, AesOfKnownPairs)
{
    // Checked against `openssl enc -aes-128-cbc -K <key hex> -iv <"7a3f52d8-c4a9-e0" hex> -base64`.
    const struct {
        // The texts are encrypted as UTF-8: "Pass你好word" is 4 + 6 + 4 = 14 bytes, which still fits
        // one padded 16-byte block, so the result has 24 Base64 characters like the others.
        const char *text;
        const char *key;
        const char *expected;
    } cases[] = {
        {"abc123", "13800000000", "/3z+82nLXLc22WQJHzdpxA=="},      // an 11-digit phone padded with "11111"
        {"abc123", "1380000000011111", "/3z+82nLXLc22WQJHzdpxA=="}, // the same key written out
        {"Pass你好word", "12345678901234567890", "rAlEJ3NX5nei2BJzL7E8Fg=="}, // cut to its first 16
    };
    for (const auto &c : cases)
        EXPECT_EQ(IEncrypt::encryptAesEncode(QString::fromUtf8(c.text), QString::fromUtf8(c.key)),
                  QLatin1String(c.expected))
            << c.text << " / " << c.key;
}

TEST(IEncrypt, VectorComesFromTheSettings)
{
    const QString shipped = IEncrypt::encryptAesEncode(QStringLiteral("abc123"), QStringLiteral("13800000000"));
    AppSettings::overrideForTest(Json{{"aes_iv", "0123456789abcdef"}});
    const QString other = IEncrypt::encryptAesEncode(QStringLiteral("abc123"), QStringLiteral("13800000000"));
    // Five bytes cannot fill the 16-byte AES block, so the result is an empty text, which callers
    // have to treat as failure.
    AppSettings::overrideForTest(Json{{"aes_iv", "short"}});
    const QString badVector = IEncrypt::encryptAesEncode(QStringLiteral("abc123"), QStringLiteral("13800000000"));
    // Ends the override; otherwise later tests would encrypt with the short vector.
    AppSettings::overrideForTest(std::nullopt);

    EXPECT_FALSE(other.isEmpty());
    EXPECT_NE(other, shipped);
    EXPECT_EQ(badVector, QString());
    // 16 Chinese characters are 48 bytes: no AES key size.
    EXPECT_EQ(IEncrypt::encryptAesEncode(QStringLiteral("abc"), QString(16, QChar(0x5BC6))), QString());
}

TEST(IEncrypt, Md5)
{
    EXPECT_EQ(IEncrypt::md5Encryption(QStringLiteral("abc123")), "e99a18c428cb38d5f260853678922e03");
    // An empty text still has a digest of 32 digits, not an empty result.
    EXPECT_EQ(IEncrypt::md5Encryption(QString()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(IEncrypt::md5Encryption(QStringLiteral("收银台")), "5cbddd0ea2a7f824b40be22c4945b20e");
}

} // namespace
