#pragma once
// libcrypto's functions the program calls (the store's sealed values, the AES texts some requests
// carry, the installer's signer), reached through this table. Elsewhere than on Windows libcrypto
// is loaded at the first call instead of being linked: linked, every start would map and relocate
// it before its first frame, though nothing is sealed or checked that early (Qt's TLS loads the
// same library later for the first request).
#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/rand.h>
#include <openssl/stack.h>
#include <openssl/x509.h>

struct CryptoLib {
    decltype(&::RAND_bytes) RAND_bytes = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free = nullptr;
    decltype(&::EVP_CIPHER_CTX_ctrl) EVP_CIPHER_CTX_ctrl = nullptr;
    decltype(&::EVP_CIPHER_get_iv_length) EVP_CIPHER_get_iv_length = nullptr;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex = nullptr;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate = nullptr;
    decltype(&::EVP_EncryptFinal_ex) EVP_EncryptFinal_ex = nullptr;
    decltype(&::EVP_DecryptInit_ex) EVP_DecryptInit_ex = nullptr;
    decltype(&::EVP_DecryptUpdate) EVP_DecryptUpdate = nullptr;
    decltype(&::EVP_DecryptFinal_ex) EVP_DecryptFinal_ex = nullptr;
    decltype(&::EVP_aes_128_cbc) EVP_aes_128_cbc = nullptr;
    decltype(&::EVP_aes_192_cbc) EVP_aes_192_cbc = nullptr;
    decltype(&::EVP_aes_256_cbc) EVP_aes_256_cbc = nullptr;
    decltype(&::EVP_aes_256_gcm) EVP_aes_256_gcm = nullptr;
    decltype(&::d2i_PKCS7) d2i_PKCS7 = nullptr;
    decltype(&::PKCS7_free) PKCS7_free = nullptr;
    decltype(&::PKCS7_get0_signers) PKCS7_get0_signers = nullptr;
    decltype(&::OBJ_obj2nid) OBJ_obj2nid = nullptr;
    decltype(&::OPENSSL_sk_num) OPENSSL_sk_num = nullptr;
    decltype(&::OPENSSL_sk_value) OPENSSL_sk_value = nullptr;
    decltype(&::OPENSSL_sk_free) OPENSSL_sk_free = nullptr;
    decltype(&::X509_get_subject_name) X509_get_subject_name = nullptr;
    decltype(&::X509_NAME_get_index_by_NID) X509_NAME_get_index_by_NID = nullptr;
    decltype(&::X509_NAME_get_entry) X509_NAME_get_entry = nullptr;
    decltype(&::X509_NAME_ENTRY_get_data) X509_NAME_ENTRY_get_data = nullptr;
    decltype(&::ASN1_STRING_to_UTF8) ASN1_STRING_to_UTF8 = nullptr;
    decltype(&::CRYPTO_free) CRYPTO_free = nullptr;

    // The table, loaded once (from any thread); null when libcrypto 3 or one of its functions is
    // missing, said once in the log.
    static const CryptoLib *get();
};
