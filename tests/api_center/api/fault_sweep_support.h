#pragma once
// What the fault sweep's table needs: an outcome that outlives late callbacks, the kinds of
// callbacks a method has, and the plain arguments some methods need (a file, a captcha state).
#include "api_center/api/api_call.h"
#include "api_center/model/user/user.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace faultsweep {

using ApiTextCallBack = std::function<void(BackCode code, const QString &msg, const QString &text)>;

// The callbacks one call got. Shared, so an answer that comes after the check is still safe.
struct SweepOutcome : std::enable_shared_from_this<SweepOutcome> {
    std::vector<std::pair<BackCode, QString>> errors;
    int successes = 0;
    int filledResults = 0; // successes that carried data

    int calls() const { return int(errors.size()) + successes; }
    ApiErrorCallBack onError()
    {
        return [self = shared_from_this()](BackCode c, const QString &m) { self->errors.emplace_back(c, m); };
    }
    ApiSuccessCallBack onSuccess()
    {
        return [self = shared_from_this()](BackCode, const QString &, const Json &r) {
            ++self->successes;
            if (!r.empty())
                ++self->filledResults;
        };
    }
    // A download's success is its closing progress report: all of the total, or of an unknown one
    // (the reports before it always have less than a known total).
    ProgressCallback onDownloaded()
    {
        return [self = shared_from_this()](qint64 done, qint64 total) {
            if (total < 0 || done >= total)
                ++self->successes;
        };
    }
    ApiTextCallBack onText()
    {
        return [self = shared_from_this()](BackCode, const QString &, const QString &) { ++self->successes; };
    }
};

// Which callbacks a method takes: both, only one of them, or none (it reports nothing).
// completion: one callback on every outcome, a failure giving an empty result (the area tables).
enum class Answers { both, errorOnly, successOnly, completion, none };

struct SweepRow {
    const char *name;
    Answers answers;
    std::function<void(SweepOutcome &)> call;
    bool fileDownload = false; // any body with status 200 is the file: a success, not a fault
    // A failure may carry the cloud's own text as it came, empty included (a cloud print task
    // whose status answer holds no "msg").
    bool cloudTextAsItCame = false;
};

// A small picture for the methods that send a file.
inline QString sweepFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("sweep.png"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(512, 'p'));
        return p;
    }();
    return path;
}

inline NCLogin &sweepNc()
{
    static NCLogin nc;
    return nc;
}

// Where a download goes: the cloud of the current fault, a file of the sweep's own folder.
inline QString &sweepBase()
{
    static QString base;
    return base;
}
inline QString sweepDownloadUrl() { return sweepBase() + QStringLiteral("/files/sweep.bin"); }
inline QString sweepDownloadPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("sweep.bin"));
}

} // namespace faultsweep
