// The serial-port library over the Win32 communications functions, for a Windows build without
// Qt's serial-port module: the same five functions, the same 9600 8N1 line.
#include "serial_port.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {
HANDLE openHandle = INVALID_HANDLE_VALUE;

void closeCurrent()
{
    if (openHandle != INVALID_HANDLE_VALUE)
        CloseHandle(openHandle);
    openHandle = INVALID_HANDLE_VALUE;
}

// "COM<n>" (any case) as n, else 0.
int comNumber(const wchar_t *name)
{
    if (_wcsnicmp(name, L"COM", 3) != 0 || !name[3])
        return 0;
    for (const wchar_t *c = name + 3; *c; ++c)
        if (*c < L'0' || *c > L'9')
            return 0;
    return _wtoi(name + 3);
}

// The port numbers the system names: HARDWARE\DEVICEMAP\SERIALCOMM holds one "COM<n>" a port,
// and the DOS device names COM1 to COM255 name those linked by hand as well.
std::vector<int> listPorts()
{
    std::vector<int> out;
    auto add = [&out](int n) {
        if (n > 0 && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    };
    wchar_t target[512];
    for (int n = 1; n <= 255; ++n) {
        const std::wstring name = L"COM" + std::to_wstring(n);
        if (QueryDosDeviceW(name.c_str(), target, 512)) {
            add(n);
            continue;
        }
        // A device without a DOS name (wine's hand-made links): present when it opens or is in use.
        HANDLE h = CreateFileW((L"\\\\.\\" + name).c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            add(n);
        } else if (GetLastError() == ERROR_ACCESS_DENIED) {
            add(n);
        }
    }
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            wchar_t name[256], value[64];
            DWORD nameLen = 256, valueLen = sizeof(value), type = 0;
            const LONG r = RegEnumValueW(key, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE *>(value), &valueLen);
            if (r == ERROR_NO_MORE_ITEMS)
                break;
            if (r != ERROR_SUCCESS || type != REG_SZ)
                continue;
            value[std::min<size_t>(valueLen / sizeof(wchar_t), 63)] = 0;
            add(comNumber(value));
        }
        RegCloseKey(key);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A port whose device went away (unplugged) counts as closed.
bool stillThere()
{
    if (openHandle == INVALID_HANDLE_VALUE)
        return false;
    DWORD errors = 0;
    COMSTAT stat;
    if (!ClearCommError(openHandle, &errors, &stat)) {
        closeCurrent();
        return false;
    }
    return true;
}
} // namespace

SERIAL_PORT_EXPORT int SERIAL_PORT_CALL OpenPort(int number)
{
    if (stillThere() || number <= 0)
        return 0; // one port at a time
    const std::wstring path = L"\\\\.\\COM" + std::to_wstring(number);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    // The counter scales this program serves talk 9600 8N1 without flow control.
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD; // a read returns at once with what the driver holds
    if (!GetCommState(h, &dcb)) {
        CloseHandle(h);
        return 0;
    }
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
    dcb.fOutX = dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(h, &dcb) || !SetCommTimeouts(h, &timeouts)) {
        CloseHandle(h);
        return 0;
    }
    openHandle = h;
    return 1;
}

SERIAL_PORT_EXPORT int SERIAL_PORT_CALL ClosePort(int)
{
    if (openHandle == INVALID_HANDLE_VALUE)
        return 0;
    closeCurrent();
    return 1;
}

SERIAL_PORT_EXPORT int SERIAL_PORT_CALL IsOpened() { return stillThere() ? 1 : 0; }

SERIAL_PORT_EXPORT const char *SERIAL_PORT_CALL GetPorts()
{
    static std::string text;
    text.clear();
    for (int n : listPorts()) {
        if (!text.empty())
            text.push_back(',');
        text += "COM" + std::to_string(n);
    }
    return text.c_str();
}

SERIAL_PORT_EXPORT const char *SERIAL_PORT_CALL ReadPortData()
{
    static std::string text;
    if (!stillThere())
        return nullptr;
    text.clear();
    unsigned char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(openHandle, buffer, sizeof(buffer), &got, nullptr)) {
            closeCurrent(); // a read error closes the port for the next call
            break;
        }
        for (DWORD i = 0; i < got; ++i) {
            if (!text.empty())
                text.push_back(',');
            text += std::to_string(buffer[i]);
        }
        if (got < sizeof(buffer))
            break;
    }
    return text.c_str();
}
