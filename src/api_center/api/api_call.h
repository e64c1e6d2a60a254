#pragma once
// The one calling pattern of every endpoint class: the retail host plus the path, a JSON body
// posted through Http, and the answer handed to the caller's two callbacks.
//
// How a page asks the cloud (every controller does it this way):
//
//   SaleApi::querySaleList(context, this, request, onError, onSuccess);        // `this`: the controller
//
// - The first argument is the call's context (ApiContext): the controller, a page, or a token it
//   owns. The request runs to its end, but its callbacks run only while that owner lives: an
//   answer that comes after the controller closed calls nothing. Only a token the caller owns and
//   cancels stops the request itself. Code that belongs to no page (start-up, stores) passes
//   ApiContext::none().
// - A record read never throws out of a request: a callback whose answer does not read
//   (RecordReadError from a fromJson, a JSON type error) ends in the error callback with
//   `fail` and an empty text, and a log line; anything else it throws is logged only.
// - Saves that make a bill changing stock or money (sale, return, purchase, stocktake, stored
//   value) go through a SaveSlot member of the controller:
//     SaleApi::createSaleBill(context, {this, _saving}, onError, sale, onSaved);
//   a second tap while the first request is pending sends nothing (it would make a second bill);
//   the slot frees itself on every outcome (success, failure, read error, cancellation).
// - Lists use the ticket of their base (ListTicket): only the newest request's answer is applied.
#include "api_center/net/http.h"
#include "common/helper_center/call_context.h"

#include <QString>
#include <functional>
#include <memory>

using ApiErrorCallBack = std::function<void(BackCode code, const QString &msg)>;
using ApiSuccessCallBack = std::function<void(BackCode code, const QString &msg, const Json &result)>;

// One saving action in flight. Copies share one state, so a request may outlive the controller's
// member safely.
class SaveSlot {
public:
    SaveSlot();
    // Takes the slot; false while an earlier save is pending (the tap then does nothing).
    bool tryTake();
    void release();
    bool isPending() const;
    // Told true when the slot is taken and false when it frees (a button's busy look).
    void onPendingChanged(std::function<void(bool pending)> listener);

    // Internal: a request frees only the take it made.
    quint64 _takeSerial() const;
    void _releaseIf(quint64 serial) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

class ApiContext {
public:
    ApiContext(QObject *owner); // NOLINT: implicit, the call site passes `this`
    ApiContext(const CallContext &context); // NOLINT
    // A token the caller owns and cancels itself (a newer request supersedes the pending one).
    ApiContext(CancelTokenPtr token); // NOLINT
    ApiContext(QObject *owner, CancelTokenPtr token);
    // A saving request: sent only when the slot is free; the slot frees on every outcome.
    ApiContext(QObject *owner, const SaveSlot &slot);
    ApiContext(std::nullptr_t) = delete; // say ApiContext::none()
    // Belongs to no page.
    static ApiContext none() { return ApiContext(CallContext::none()); }

    bool isAlive() const;
    const CallContext &call() const { return _call; }
    const CancelTokenPtr &token() const { return _token; }
    const std::optional<SaveSlot> &slot() const { return _slot; }

private:
    CallContext _call;
    CancelTokenPtr _token;
    std::optional<SaveSlot> _slot;
};

class ApiCall {
public:
    // The current environment's retail base address followed by the path.
    static QString url(const QString &path);

    // Success calls successCallBack, then afterSuccess (refresh marks, usage events, stores);
    // any other code calls errorCallBack. A missing callback drops its outcome, which gives the
    // "optional failure" and "success only" shapes. A cancelled request, or one whose owner has
    // gone when the answer comes, calls neither callback; afterSuccess still runs on a success
    // that comes after the owner has gone, since the cloud did the change.
    static void post(const ApiContext &context, const QString &path, Json body, ApiErrorCallBack errorCallBack,
                     ApiSuccessCallBack successCallBack, std::function<void()> afterSuccess = nullptr);

    // For methods with a handler of their own. whenGone, if given, runs instead of handler when the
    // answer comes after the owner has gone (what must land whoever asked: stores, refresh marks).
    static void post(const ApiContext &context, const QString &path, Json body, ResponseCallback handler,
                     ResponseCallback whenGone = nullptr);

    // For methods that keep what the cloud answered (stores, refresh marks): stores runs on every
    // answer, whoever asked and whether the asker still lives (it looks at the code itself); then
    // handler, only while the asker lives.
    static void postStoring(const ApiContext &context, const QString &path, Json body, ResponseCallback stores,
                            ResponseCallback handler);
    // A handler handing the answer on as it came: errorCallBack for a failure, successCallBack with
    // the result on success (either may be missing).
    static ResponseCallback handedOn(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);

    // Standard routing of an answer to the two callbacks. A success callback whose answer does not
    // read (RecordReadError, a JSON type error) reaches errorCallBack as (fail, "");
    // another throw is only logged.
    static void route(const ResponseData &r, const ApiErrorCallBack &errorCallBack,
                      const ApiSuccessCallBack &successCallBack);

    // For endpoint methods that call Http themselves (uploads, downloads): the handler runs only
    // while the context lives, never lets an exception out, and frees the context's save slot.
    // Gives nullptr (and sends nothing) when its save slot is taken; *token is the token to hand
    // to Http (the caller's, or none).
    static ResponseCallback bind(const ApiContext &context, ResponseCallback handler, CancelTokenPtr *token,
                                 ResponseCallback whenGone = nullptr);
    // bind() of the standard routing to the two callbacks.
    static ResponseCallback routed(const ApiContext &context, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack, CancelTokenPtr *token = nullptr);

    // Whether the path only reads (its name says "query"): the network stack may send it again
    // after a connection closed unanswered. Every other post goes once.
    static bool isRead(const QString &path);

    // A copy of the object without its null-valued top-level entries.
    static Json withoutNulls(const Json &object);
};
