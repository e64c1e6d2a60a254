/*
 * Asks Windows whether a file's Authenticode signature holds and then whether the expected
 * publisher made it. verifyFile opens a trust state with WinVerifyTrust, signerName reads the
 * signer's certificate out of that state, and a second WinVerifyTrust call closes it. The name has
 * to be copied out before the close, because the certificate belongs to the state. Outside Windows
 * the file compiles to nothing.
 */
#include "authenticode_win.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: the trust headers need its types.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>
#include <cstring>

namespace authenticode {

namespace {

std::string hexCode(long code)
{
    char text[16];
    // "0x", eight digits and the terminator take 11 of the 16 characters. The cast shows a
    // negative status as its usual code, such as 0x800B0109.
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// The common names of the first signer's certificate subject, read as the certificate's fields
// (a "/" or "CN=" inside a value belongs to that value): the one name, "" unless there is exactly
// one. commonNames counts them.
std::wstring signerName(HANDLE stateData, int *commonNames)
{
    *commonNames = 0;
    CRYPT_PROVIDER_DATA *prov = WTHelperProvDataFromStateData(stateData);
    if (!prov)
        return {};
    CRYPT_PROVIDER_SGNR *sgnr = WTHelperGetProvSignerFromChain(prov, 0, FALSE, 0);
    if (!sgnr || !sgnr->pasCertChain || sgnr->csCertChain == 0 || !sgnr->pasCertChain[0].pCert)
        return {};
    // Entry 0 of the chain is the signer's own certificate; the issuers follow it.
    PCCERT_CONTEXT cert = sgnr->pasCertChain[0].pCert;
    CERT_NAME_INFO *info = nullptr;
    DWORD size = 0;
    // With the alloc flag Windows allocates info itself, so it has to go back through LocalFree
    // once the names are copied.
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, X509_NAME, cert->pCertInfo->Subject.pbData,
                             cert->pCertInfo->Subject.cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr, &info, &size) ||
        !info)
        return {};
    std::wstring name;
    for (DWORD r = 0; r < info->cRDN; ++r) {
        for (DWORD i = 0; i < info->rgRDN[r].cRDNAttr; ++i) {
            CERT_RDN_ATTR &attr = info->rgRDN[r].rgRDNAttr[i];
            if (!attr.pszObjId || std::strcmp(attr.pszObjId, szOID_COMMON_NAME) != 0)
                continue;
            ++*commonNames;
            // The first call only asks for the length, which counts the terminator.
            const DWORD n = CertRDNValueToStrW(attr.dwValueType, &attr.Value, nullptr, 0);
            std::wstring value(n, L'\0');
            if (n > 0)
                CertRDNValueToStrW(attr.dwValueType, &attr.Value, value.data(), n);
            // Drops that terminator: "Shop" is reported as 5 characters and kept as 4. A trailing
            // NUL would make the exact comparison with the publisher fail.
            value.resize(n > 0 ? n - 1 : 0);
            name = value;
        }
    }
    LocalFree(info);
    return *commonNames == 1 ? name : std::wstring();
}

} // namespace

WinCheck verifyFile(const std::wstring &path, const std::wstring &publisher)
{
    WinCheck out;
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // An invalid handle as the window, together with WTD_UI_NONE, keeps Windows from showing any
    // dialog.
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS) {
        int commonNames = 0;
        out.signer = signerName(data.hWVTStateData, &commonNames);
        // Zero also covers a signer that could not be reached or a subject that could not be
        // decoded.
        if (commonNames == 0)
            out.reason = "no signer certificate with a common name";
        else if (commonNames > 1)
            out.reason = "the signer's certificate names several common names";
        else if (out.signer != publisher)
            out.reason = "signed by another publisher";
        else
            out.ok = true;
    } else {
        out.reason = status == TRUST_E_NOSIGNATURE ? "not signed" : "WinVerifyTrust " + hexCode(status);
    }
    // Runs after a failed check too, since the verify call may have allocated state either way.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return out;
}

} // namespace authenticode

#endif // _WIN32
