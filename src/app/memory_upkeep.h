#pragma once
// What the program does about the memory the C library holds for it: a bound on the allocator's
// per-thread pools, and freed memory handed back to the system once the user leaves the program
// idle.
#include <QObject>
#include <QTimer>

namespace MemoryUpkeep {
// At the start, before any thread: the pool threads, the network's and the log's share two heaps
// instead of one each, whose free parts stayed resident.
void boundAllocatorArenas();
} // namespace MemoryUpkeep

// Watches the application's input; once none came for a while (kIdleMs), gives back the buffers the main
// thread's JSON reader kept and the free pages of every heap. A page that was opened has built
// its widgets and read its answers by then; the next input starts the wait again.
class IdleMemoryTrim : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleMs = 1500;

    // Watches qApp's input from now on, for as long as the object lives.
    explicit IdleMemoryTrim(int idleMs = kIdleMs, QObject *parent = nullptr);
    // How many times the memory was given back, and how long until the next time (-1: not before
    // the next input).
    int trims() const { return _trims; }
    int msUntilTrim() const { return _idle.isActive() ? _idle.remainingTime() : -1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void trim();
    QTimer _idle;
    int _trims = 0;
};
