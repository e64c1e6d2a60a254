// Runs under wine (or Windows): the installer's code-signature test on files that
// scripts/test-windows signs with a throw-away certificate just before (signing/ beside this
// program). The certificate is put among the current user's trusted roots first, as a
// publisher's real one is among the system's.
#include "authenticode_win.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Puts two certificates into the current user's root store, then has authenticode::verifyFile
// judge a series of files against a publisher name and compares each verdict with the expected
// one. CHECK counts a failed condition here and lets the run go on, so one run reports every
// mismatch, and main turns the count into the exit status. The roots must go in before the first
// verdict, since a signature is judged against them.
int failures = 0;

#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            ++failures;                                                                                                \
            std::printf("FAILED %s:%d: %s\n", __FILE__, __LINE__, #cond);                                              \
        }                                                                                                              \
    } while (0)

std::vector<unsigned char> readAll(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool trustRoot(const char *derPath)
{
    const std::vector<unsigned char> der = readAll(derPath);
    // A file that cannot be opened reads as empty too, so a missing certificate ends here.
    if (der.empty())
        return false;
    HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!root)
        return false;
    // Replacing an existing entry lets a repeated run with the same certificate succeed.
    const BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), DWORD(der.size()),
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
    return added == TRUE;
}

void expect(const wchar_t *file, const wchar_t *publisher, bool ok, const char *what)
{
    const authenticode::WinCheck c = authenticode::verifyFile(file, publisher);
    std::printf("%-36s ok=%d signer=%ls reason=%s\n", what, c.ok ? 1 : 0, c.signer.c_str(), c.reason.c_str());
    CHECK(c.ok == ok);
    // The reason must be empty exactly when the file is accepted, so a refusal without an
    // explanation fails too.
    CHECK(c.reason.empty() == ok);
}

} // namespace

int main()
{
    CHECK(trustRoot("signing\\ours.der"));
    // The other signer's root is trusted as well, so that theirs.exe has to be refused for its
    // publisher and not for an unknown root.
    CHECK(trustRoot("signing\\theirs.der"));
    const wchar_t *publisher = L"VelmoraAI Test Publisher";
    expect(L"signing\\ours.exe", publisher, true, "signed by the publisher");
    expect(L"signing\\plain.exe", publisher, false, "unsigned");
    expect(L"signing\\theirs.exe", publisher, false, "signed by another");
    expect(L"signing\\tampered.exe", publisher, false, "changed after signing");
    expect(L"signing\\ours.exe", L"Someone Else Again", false, "another publisher configured");
    expect(L"signing\\missing.exe", publisher, false, "missing file");
    std::printf(failures ? "authenticode: %d failure(s)\n" : "authenticode: all passed\n", failures);
    return failures ? 1 : 0;
}
