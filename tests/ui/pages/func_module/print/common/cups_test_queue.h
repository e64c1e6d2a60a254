#pragma once
// A private CUPS scheduler for the whole test process, with raw queues whose backend copies
// every job to a file. libcups keeps its server per thread for the life of the process, so one
// scheduler serves every test; each test makes its own queues.
#include <QByteArray>
#include <QList>
#include <QString>

class CupsTestServer {
public:
    // Starts the scheduler on first use; false (with why()) when it cannot run here.
    static bool ensure();
    static QString why();
    // A new enabled raw queue named name; its jobs land in their own folder.
    static bool addQueue(const QString &name);
    static bool stopQueue(const QString &name);
    static bool startQueue(const QString &name);
    // The jobs the queue has received so far, in job order.
    static QList<QByteArray> jobs(const QString &name);
    static bool waitJobs(const QString &name, int count, int timeoutMs = 10000);
};
