#pragma once
// What is process-wide: the hooks and stores each layer keeps, and faults of the program's own
// code (a controller registered without its own meta-object, a container key put twice).
//
// A hook or store registers how it goes back to its defaults the first time it is used; tests
// call resetAll() after every case, so no case sees what another left behind.
#include <QString>
#include <functional>

class ProcessState {
public:
    using FaultHandler = std::function<void(const QString &what)>;

    // Logs the fault, then calls the handler; without one a development build stops (qFatal),
    // a shipped build goes on.
    static void fault(const QString &what);
    static void setFaultHandler(FaultHandler handler);

    // Registered once per name (a second registration under the same name is ignored).
    static void addReset(const char *name, std::function<void()> reset);
    static void resetAll();
};
