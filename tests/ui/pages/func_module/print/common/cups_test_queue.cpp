/*
 * Runs a private print scheduler in a folder under /tmp and reads back what its queues received. A
 * static initialiser sets the socket path in the environment, and ensure() later writes the
 * configuration for that same path, starts the scheduler under a watchdog shell and keeps the
 * outcome in one shared state. addQueue needs a successful ensure() first; it ties a queue to a
 * folder through its device URI, the backend script drops each job there, and jobs() reads the
 * files. At normal exit the state's destructor stops the watchdog and removes the folder.
 */
#include "cups_test_queue.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <map>
#include <unistd.h>

namespace {

const char *const kCupsBackend = R"(#!/bin/sh
# Copies each job to <folder>/job-<id>.bin; the folder is the device URI's path.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" > "$dir/.job-$1"; else cat > "$dir/.job-$1"; fi
mv "$dir/.job-$1" "$dir/job-$1.bin"
exit 0
)";

struct CupsState {
    // Set before the first step of ensure(), so a failure is remembered just like a success.
    bool tried = false;
    bool ok = false;
    QString why;
    QString root;
    // The watchdog shell's process, not the scheduler's; on SIGTERM its trap stops the scheduler.
    qint64 pid = 0;

    // The check for a positive pid matters: kill with 0 would signal this process's own group.
    ~CupsState()
    {
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
        if (!root.isEmpty())
            QDir(root).removeRecursively();
    }
};

CupsState &cupsState()
{
    static CupsState s;
    return s;
}

// Empty perms leave the file with its default mode.
bool cupsWrite(const QString &path, const QByteArray &text, QFile::Permissions perms = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text);
    f.close();
    return perms ? f.setPermissions(perms) : true;
}

// False when the tool cannot start, runs longer than ten seconds, crashes or exits non-zero. In
// the first two cases out is left untouched. Error output comes first in out.
bool cupsTool(const QString &tool, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(10000))
        return false;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString cupsJobsDir(const QString &queue) { return cupsState().root + QStringLiteral("/out/") + queue; }

// The process id keeps test programs running side by side apart. The environment setting and
// ensure() both build on this path and must agree.
QString cupsRoot() { return QStringLiteral("/tmp/orvane-cups-%1").arg(::getpid()); }

// libcups reads its server once per thread: point every thread of this process at the private
// scheduler before anything asks CUPS (it starts later, when a test first needs it).
const bool kCupsServerSet = [] {
    qputenv("CUPS_SERVER", (cupsRoot() + QStringLiteral("/cups.sock")).toLocal8Bit());
    return true;
}();

} // namespace

QString CupsTestServer::why() { return cupsState().why; }

bool CupsTestServer::ensure()
{
    CupsState &s = cupsState();
    if (s.tried)
        return s.ok;
    s.tried = true;
    // With folders given, findExecutable searches those and not PATH, which often lacks the sbin
    // folders for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/usr/bin"}).isEmpty()) {
        s.why = QStringLiteral("cupsd or lpadmin is not installed (scripts/install-deps installs cups-daemon and cups-client)");
        return false;
    }
    // A short path: the socket's name must fit a Unix socket address.
    s.root = cupsRoot();
    // A process id can come round again, so a folder of an earlier run may still be here.
    QDir(s.root).removeRecursively();
    for (const char *d : {"bin/backend", "spool", "cache", "state", "log", "out"})
        QDir().mkpath(s.root + QLatin1Char('/') + QLatin1String(d));
    // ServerBin points at our own bin folder, so the installed helper programs are linked in. The
    // backend folder is not linked: capture is the sole backend there.
    for (const char *d : {"daemon", "filter", "notifier", "cgi-bin", "monitor", "driver"}) {
        const QString real = QStringLiteral("/usr/lib/cups/") + QLatin1String(d);
        if (QFileInfo::exists(real))
            QFile::link(real, s.root + QStringLiteral("/bin/") + QLatin1String(d));
    }
    // No rights for group and others: CUPS runs such a backend as root when the scheduler itself
    // is root.
    cupsWrite(s.root + QStringLiteral("/bin/backend/capture"), kCupsBackend,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool root = ::geteuid() == 0;
    const passwd *pw = ::getpwuid(::geteuid());
    const QString user = root ? QStringLiteral("lp") : QString::fromLocal8Bit(pw ? pw->pw_name : "nobody");
    const QString socket = s.root + QStringLiteral("/cups.sock");
    // Listens on the socket alone, with no network port, and asks for no authentication, so
    // lpadmin can create queues without a password.
    const QByteArray conf = QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                .arg(socket)
                                .toUtf8();
    QString files = QStringLiteral("ServerRoot %1\nServerBin %1/bin\nDataDir /usr/share/cups\nRequestRoot %1/spool\n"
                                   "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                                   "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nSandboxing relaxed\n")
                        .arg(s.root);
    if (root) {
        files += QStringLiteral("User %1\nGroup lp\n").arg(user);
    } else if (const group *g = ::getgrgid(::getgid())) {
        // Not root: the scheduler runs as this user and may not switch to another.
        files += QStringLiteral("User %1\nGroup %2\n").arg(user, QString::fromLocal8Bit(g->gr_name));
    }
    cupsWrite(s.root + QStringLiteral("/cupsd.conf"), conf);
    cupsWrite(s.root + QStringLiteral("/cups-files.conf"), files.toUtf8());
    if (root) // the scheduler's own user writes the spool and the job files
        for (const char *d : {"spool", "cache", "state", "log", "out"})
            cupsTool(QStringLiteral("chown"), {QStringLiteral("lp"), s.root + QLatin1Char('/') + QLatin1String(d)});

    // A small watchdog shell owns the scheduler: it stops it when told to, or when this test
    // process is gone without saying so (a crash must not leave a scheduler behind).
    const QString watchdog = QStringLiteral(
        "\"$2\" -f -c \"$3\" -s \"$4\" & c=$!; trap 'kill $c 2>/dev/null; exit 0' TERM INT; "
        "while kill -0 \"$1\" 2>/dev/null && kill -0 $c 2>/dev/null; do sleep 0.5; done; kill $c 2>/dev/null");
    // After -c and the script, "sh" becomes $0, so $1 is this process, $2 the scheduler and $3 and
    // $4 its two configuration files. The loop looks every half second, and -f keeps the scheduler
    // in the foreground so that $! is its real process.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), watchdog, QStringLiteral("sh"), QString::number(::getpid()), cupsd,
                                  s.root + QStringLiteral("/cupsd.conf"), s.root + QStringLiteral("/cups-files.conf")},
                                 s.root, &s.pid)) {
        // Reached when the shell cannot start; a scheduler that fails shows up below as a missing
        // socket.
        s.why = QStringLiteral("cupsd did not start");
        return false;
    }
    if (!testkit::waitUntil([&] { return QFileInfo::exists(socket); }, 5000)) {
        QFile log(s.root + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        s.why = QStringLiteral("cupsd did not open its socket: ") + QString::fromLocal8Bit(log.readAll().right(400));
        return false;
    }
    s.ok = true;
    return true;
}

// Works for a name used before as well: lpadmin then changes the existing queue, and emptying its
// folder removes the jobs of earlier tests.
bool CupsTestServer::addQueue(const QString &name)
{
    const QString dir = cupsJobsDir(name);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    if (::geteuid() == 0)
        cupsTool(QStringLiteral("chown"), {QStringLiteral("lp"), dir});
    QString out;
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before -p it
    // would ask for encryption.
    const bool ok = cupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                         QStringLiteral("capture:") + dir},
                             &out);
    if (!ok)
        ADD_FAILURE() << "lpadmin: " << out.toStdString();
    return ok;
}

// A stopped queue still accepts jobs and holds them until startQueue.
bool CupsTestServer::stopQueue(const QString &name) { return cupsTool(QStringLiteral("cupsdisable"), {name}); }
bool CupsTestServer::startQueue(const QString &name) { return cupsTool(QStringLiteral("cupsenable"), {name}); }

// Sorts by the number in the file name, as text order would put job-10 before job-9. For
// "job-12.bin", 10 characters long, mid(4, 2) gives "12".
QList<QByteArray> CupsTestServer::jobs(const QString &name)
{
    std::map<int, QByteArray> byId;
    const QDir dir(cupsJobsDir(name));
    for (const QString &f : dir.entryList({QStringLiteral("job-*.bin")}, QDir::Files)) {
        QFile file(dir.filePath(f));
        if (file.open(QIODevice::ReadOnly))
            byId[f.mid(4, f.size() - 8).toInt()] = file.readAll();
    }
    QList<QByteArray> out;
    for (auto &[id, bytes] : byId)
        out << bytes;
    return out;
}

// Satisfied by count or more jobs, so a caller that needs an exact number has to check jobs() as
// well.
bool CupsTestServer::waitJobs(const QString &name, int count, int timeoutMs)
{
    return testkit::waitUntil([&] { return jobs(name).size() >= count; }, timeoutMs);
}
