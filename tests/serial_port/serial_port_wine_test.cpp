// The Win32 serial-port library under wine: scripts/test-windows links COM<n> of the wine prefix
// to a pty, starts this program and writes the frame's bytes into the pty once it says "ready".
//   serial_port_wine_test <n> <bytes as "1,2,255">
// Exits 0 when the port was listed and opened, the bytes read back in order, and closing worked.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
using IntOfInt = int(__stdcall *)(int);
using IntOfNone = int(__stdcall *)();
using Text = const char *(__stdcall *)();

int failures = 0;

// Through a function type without arguments, which any function pointer may be cast to.
template <typename F>
F resolve(HMODULE lib, const char *name)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(lib, name)));
}

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++failures;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const int number = std::atoi(argv[1]);
    const std::string expected = argv[2];
    HMODULE lib = LoadLibraryW(L"serial_port.dll");
    if (!lib) {
        std::printf("FAILED: serial_port.dll not loaded\n");
        return 1;
    }
    auto openPort = resolve<IntOfInt>(lib, "OpenPort");
    auto closePort = resolve<IntOfInt>(lib, "ClosePort");
    auto isOpened = resolve<IntOfNone>(lib, "IsOpened");
    auto getPorts = resolve<Text>(lib, "GetPorts");
    auto readPortData = resolve<Text>(lib, "ReadPortData");
    if (!openPort || !closePort || !isOpened || !getPorts || !readPortData) {
        std::printf("FAILED: a function is missing\n");
        return 1;
    }
    const std::string ports = getPorts();
    std::printf("ports: %s\n", ports.c_str());
    check(("," + ports + ",").find(",COM" + std::to_string(number) + ",") != std::string::npos, "the port is listed");
    check(readPortData() == nullptr, "nothing to read before a port is open");
    check(openPort(number + 40) == 0, "a port that is not there does not open");
    check(openPort(number) == 1, "the port opens");
    check(isOpened() == 1, "the port is open");
    check(openPort(number) == 0, "one port at a time");
    std::printf("ready\n");
    std::fflush(stdout);
    std::string got;
    for (int i = 0; i < 200 && got.size() < expected.size(); ++i) {
        const char *text = readPortData();
        if (!text)
            break;
        if (*text) {
            if (!got.empty())
                got += ',';
            got += text;
        }
        Sleep(50);
    }
    std::printf("read: %s\n", got.c_str());
    check(got == expected, "the bytes arrive in order, each once");
    check(closePort(0) == 1, "the port closes");
    check(isOpened() == 0 && readPortData() == nullptr, "a closed port reads nothing");
    check(closePort(0) == 0, "closing again does nothing");
    return failures == 0 ? 0 : 1;
}
