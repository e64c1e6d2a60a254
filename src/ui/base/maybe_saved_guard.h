#pragma once
// A create that ended without an answer from the cloud (a time-out, a connection dropped after
// sending) may have been stored. The guard remembers that for its page: the clerk is told where
// to look, and the next post of the same thing is a deliberate second step, asked first.
//
// A guard with a store name keeps the open outcome in the local store (per shop and kind): it is
// written, and flushed to disk, before the post goes and removed only on a decisive answer, so a
// restart, a crash or a power cut in between leaves it open for the next run as well.
#include "api_center/net/back_code.h"

#include <QString>
#include <functional>
#include <utility>

class MaybeSavedGuard {
public:
    using Ask = std::function<void(const QString &title, const QString &message, std::function<void()> yes)>;

    // kind: what is created ("单据", "退货单"); where: the list to look in ("订单"); storeName: the
    // stored key's kind ("sale", "purchase"), empty for a guard that lives in memory only. The key
    // is the shop's: whoever signs in to it on this machine next is asked.
    MaybeSavedGuard(QString kind, QString where, QString storeName = {})
        : _kind(std::move(kind)), _where(std::move(where)), _storeName(std::move(storeName))
    {
    }
    ~MaybeSavedGuard();
    MaybeSavedGuard(const MaybeSavedGuard &) = delete;
    MaybeSavedGuard &operator=(const MaybeSavedGuard &) = delete;

    // A failure without a decisive answer (a time-out; a connection dropped after sending or a
    // gateway's 502/504 come as one): what was asked for may have been done.
    static bool mayHaveBeenDone(BackCode code) { return code == BackCode::timeout; }

    // What the guard is about when a page posts for several (the sold bill of a return, the
    // member of a recharge): each has its own outcome, in memory and in the store.
    void useSubject(const QString &subject);
    // Right before the create is sent: until its answer comes, a restart finds it open.
    void sending();
    // After a failed create. True when the outcome is open: then remembered, and `text` is what to
    // tell the clerk; false for a refusal, whose own message stays.
    bool failed(BackCode code);
    // Open without a failure: the cloud took it, but the page cannot finish it (no id to pay by).
    void markOpen();
    // After a create the cloud accepted, or when the page starts another one.
    void clear();
    // An open outcome, this run's or one an earlier run left (a post still under way is not open).
    bool isOpen() const;
    // Open from an earlier run of the program, not yet decided in this one.
    bool isLeftFromEarlierRun() const { return !_open && !_sending && !sentByThisRun() && isOpen(); }

    // Posts at once when nothing is open; else asks, and posts only on yes. Without a way to ask
    // nothing is posted.
    void post(const Ask &ask, const std::function<void()> &send) const;

    QString text() const; // the clerk's message after an open outcome
    QString question() const;
    static QString questionTitle() { return QStringLiteral("可能已保存"); }

    // The stored key of a kind (and subject) for the current shop.
    static QString storeKey(const QString &storeName, const QString &subject = {});

private:
    bool stored() const;
    // Another guard of this run (a closed sheet's controller still waiting) posted it: under way.
    bool sentByThisRun() const;
    void setSending(bool sending);
    void store(bool sending);
    void unstore();

    QString _kind;
    QString _where;
    QString _storeName;
    QString _subject;
    bool _open = false;
    bool _sending = false; // posted by this run, no answer yet
    QString _sendingKey;   // the stored key while _sending
};
