#include "authenticode_win.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: the trust headers need its types.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>

namespace authenticode {

namespace {

std::string hexCode(long code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// The simple display name of the first signer of a verified file.
std::wstring signerName(HANDLE stateData)
{
    CRYPT_PROVIDER_DATA *prov = WTHelperProvDataFromStateData(stateData);
    if (!prov)
        return {};
    CRYPT_PROVIDER_SGNR *sgnr = WTHelperGetProvSignerFromChain(prov, 0, FALSE, 0);
    if (!sgnr || !sgnr->pasCertChain || sgnr->csCertChain == 0 || !sgnr->pasCertChain[0].pCert)
        return {};
    PCCERT_CONTEXT cert = sgnr->pasCertChain[0].pCert;
    const DWORD n = CertGetNameStringW(cert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (n <= 1)
        return {};
    std::wstring name(n, L'\0');
    CertGetNameStringW(cert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), n);
    name.resize(n - 1);
    return name;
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
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS) {
        out.signer = signerName(data.hWVTStateData);
        if (out.signer.empty())
            out.reason = "no signer certificate";
        else if (out.signer != publisher)
            out.reason = "signed by another publisher";
        else
            out.ok = true;
    } else {
        out.reason = status == TRUST_E_NOSIGNATURE ? "not signed" : "WinVerifyTrust " + hexCode(status);
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return out;
}

} // namespace authenticode

#endif // _WIN32
