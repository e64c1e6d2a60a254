#pragma once
// A create that ended without an answer from the cloud (a time-out, a connection dropped after
// sending) may have been stored. The guard remembers that for its page: the clerk is told where
// to look, and the next post of the same thing is a deliberate second step, asked first.
#include "api_center/net/back_code.h"

#include <QString>
#include <functional>
#include <utility>

class MaybeSavedGuard {
public:
    using Ask = std::function<void(const QString &title, const QString &message, std::function<void()> yes)>;

    // kind: what is created ("单据", "退货单"); where: the list to look in ("订单").
    MaybeSavedGuard(QString kind, QString where) : _kind(std::move(kind)), _where(std::move(where)) {}

    // A failure without a decisive answer (a time-out; a connection dropped after sending or a
    // gateway's 502/504 come as one): what was asked for may have been done.
    static bool mayHaveBeenDone(BackCode code) { return code == BackCode::timeout; }

    // After a failed create. True when the outcome is open: then remembered, and `text` is what to
    // tell the clerk; false for a refusal, whose own message stays.
    bool failed(BackCode code);
    // After a create the cloud accepted, or when the page starts another one.
    void clear() { _open = false; }
    bool isOpen() const { return _open; }

    // Posts at once when nothing is open; else asks, and posts only on yes. Without a way to ask
    // nothing is posted.
    void post(const Ask &ask, const std::function<void()> &send) const;

    QString text() const; // the clerk's message after an open outcome
    QString question() const;
    static QString questionTitle() { return QStringLiteral("可能已保存"); }

private:
    QString _kind;
    QString _where;
    bool _open = false;
};
