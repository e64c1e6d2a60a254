#pragma once
#include <QString>

// The password encryption of the login, registration and password-retrieval requests, and MD5.
class IEncrypt {
public:
    // AES-CBC with PKCS7 padding; the key text is cut or padded with "1" to 16 characters and the
    // initialisation vector shared with the cloud is the setting "aes_iv". Gives the Base64 text,
    // or "" when the key or the vector cannot be used.
    static QString encryptAesEncode(const QString &text, const QString &keyText);
    // 32 lower-case hexadecimal digits.
    static QString md5Encryption(const QString &text);
};
