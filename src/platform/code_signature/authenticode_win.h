#pragma once
// The Windows code-signature test of a file, without Qt: WinVerifyTrust on its Authenticode
// signature, then the signer's certificate's one common name against the expected publisher. Built
// into the program on Windows and into the Windows test program of scripts/test-windows.
#include <string>

namespace authenticode {

struct WinCheck {
    bool ok = false;
    std::wstring signer; // the signer's common name ("" unless its certificate names exactly one)
    std::string reason;  // why it failed, for the log
};

// path: the file; publisher: the signer's name it must carry, compared exactly.
WinCheck verifyFile(const std::wstring &path, const std::wstring &publisher);

} // namespace authenticode
