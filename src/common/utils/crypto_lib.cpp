/*
 * Fills the table of libcrypto functions and hands out one shared pointer to it. On Windows the
 * entries are the addresses of the linked functions; elsewhere the library is loaded and each name
 * is looked up in it. The caller gets a complete table or null, so one null test on get() covers
 * each function in the list.
 */
#include "common/utils/crypto_lib.h"

#include "common/utils/mine_log_util.h"

#include <QLibrary>

namespace {

#define ORVANE_CRYPTO_NAME(f) #f
// The one list that both branches expand. A function added to CryptoLib needs its name here too,
// spelled the same: a member left out would stay null while get() still returned the table.
#define ORVANE_CRYPTO_ALL(X)                                                                                                 \
    X(RAND_bytes) X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_ctrl) X(EVP_CIPHER_get_iv_length)             \
    X(EVP_EncryptInit_ex) X(EVP_EncryptUpdate) X(EVP_EncryptFinal_ex) X(EVP_DecryptInit_ex) X(EVP_DecryptUpdate)              \
    X(EVP_DecryptFinal_ex) X(EVP_aes_128_cbc) X(EVP_aes_192_cbc) X(EVP_aes_256_cbc) X(EVP_aes_256_gcm) X(d2i_PKCS7)          \
    X(PKCS7_free) X(PKCS7_get0_signers) X(OBJ_obj2nid) X(OPENSSL_sk_num) X(OPENSSL_sk_value) X(OPENSSL_sk_free)              \
    X(X509_get_subject_name) X(X509_NAME_get_index_by_NID) X(X509_NAME_get_entry) X(X509_NAME_ENTRY_get_data)                \
    X(ASN1_STRING_to_UTF8) X(CRYPTO_free)

const CryptoLib *loadCryptoLib()
{
    static CryptoLib lib;
#ifdef Q_OS_WIN
    // Linked on Windows, where the program ships its own copy beside it.
#define ORVANE_CRYPTO_LINKED(f) lib.f = &::f;
    ORVANE_CRYPTO_ALL(ORVANE_CRYPTO_LINKED)
    return &lib;
#else
    // Never unloaded: what it made (contexts, the stack of signers) may outlive any one caller.
    QLibrary so(QStringLiteral("crypto"), 3);
    so.setLoadHints(QLibrary::PreventUnloadHint);
    if (!so.load()) {
        MineLogUtil::log(QStringLiteral("libcrypto not loaded: ") + so.errorString(), QString(), true);
        return nullptr;
    }
    // The lookup goes on past a miss, so one log line names all that is lacking.
    QStringList missing;
#define ORVANE_CRYPTO_RESOLVE(f)                                                                                             \
    lib.f = reinterpret_cast<decltype(lib.f)>(so.resolve(ORVANE_CRYPTO_NAME(f)));                                            \
    if (!lib.f)                                                                                                              \
        missing << QStringLiteral(ORVANE_CRYPTO_NAME(f));
    ORVANE_CRYPTO_ALL(ORVANE_CRYPTO_RESOLVE)
    if (!missing.isEmpty()) {
        MineLogUtil::log(QStringLiteral("libcrypto lacks: ") + missing.join(QLatin1Char(' ')), QString(), true);
        return nullptr;
    }
    return &lib;
#endif
}

} // namespace

const CryptoLib *CryptoLib::get()
{
    // A failure is kept as well: null stays the answer for the rest of the run, with no second
    // attempt.
    static const CryptoLib *lib = loadCryptoLib();
    return lib;
}
