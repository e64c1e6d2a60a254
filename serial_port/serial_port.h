#pragma once
// The five functions of the serial-port library. The library keeps at most one open port; the
// texts it returns stay valid until the next call of the same function and are never freed by
// the caller.
#ifdef _WIN32
#define SERIAL_PORT_EXPORT extern "C" __declspec(dllexport)
#define SERIAL_PORT_CALL __stdcall
#else
#define SERIAL_PORT_EXPORT extern "C" __attribute__((visibility("default")))
#define SERIAL_PORT_CALL
#endif

// 1 when the port with that number (3 for COM3) was opened.
SERIAL_PORT_EXPORT int SERIAL_PORT_CALL OpenPort(int number);
// 1 when the open port was closed; the argument is not used.
SERIAL_PORT_EXPORT int SERIAL_PORT_CALL ClosePort(int unused);
// 1 while a port is open.
SERIAL_PORT_EXPORT int SERIAL_PORT_CALL IsOpened();
// The ports present, as names "COM<n>" joined by ",".
SERIAL_PORT_EXPORT const char *SERIAL_PORT_CALL GetPorts();
// The bytes received since the last call, each as a decimal number, joined by ","; null when no
// port is open.
SERIAL_PORT_EXPORT const char *SERIAL_PORT_CALL ReadPortData();
