#include "api_center/api/api_call.h"

#include "api_center/model/record_fields.h"
#include "common/utils/mine_log_util.h"

#include <QStringList>
#include <algorithm>
#include <exception>
#include <vector>


// --- SaveSlot ---

struct SaveSlot::State {
    bool pending = false;
    quint64 serial = 0;
    std::vector<std::function<void(bool)>> listeners;
    void set(bool on)
    {
        pending = on;
        const auto copy = listeners;
        for (const auto &l : copy)
            l(on);
    }
};

SaveSlot::SaveSlot() : _state(std::make_shared<State>()) {}

bool SaveSlot::tryTake()
{
    if (_state->pending) {
        MineLogUtil::log(QStringLiteral("保存进行中，这次点击不再发送"));
        return false;
    }
    ++_state->serial;
    _state->set(true);
    return true;
}

void SaveSlot::release()
{
    if (_state->pending)
        _state->set(false);
}

bool SaveSlot::isPending() const { return _state->pending; }

void SaveSlot::onPendingChanged(std::function<void(bool)> listener)
{
    if (listener)
        _state->listeners.push_back(std::move(listener));
}

quint64 SaveSlot::_takeSerial() const { return _state->serial; }

void SaveSlot::_releaseIf(quint64 serial) const
{
    if (_state->pending && _state->serial == serial)
        _state->set(false);
}

// --- ApiContext ---

ApiContext::ApiContext(QObject *owner) : _call(owner) {}
ApiContext::ApiContext(const CallContext &context) : _call(context) {}
ApiContext::ApiContext(CancelTokenPtr token) : _call(CallContext::none()), _token(std::move(token)) {}
ApiContext::ApiContext(QObject *owner, CancelTokenPtr token) : _call(owner), _token(std::move(token)) {}
ApiContext::ApiContext(QObject *owner, const SaveSlot &slot) : _call(owner), _slot(slot) {}

bool ApiContext::isAlive() const { return _call.isAlive() && !(_token && _token->isCancelled()); }

// --- ApiCall ---

namespace {

QString what(const std::exception &e) { return QString::fromUtf8(e.what()); }

// Frees the save slot when the request ends however it ends, also when the client drops a
// cancelled call without calling back.
struct SlotHold {
    std::optional<SaveSlot> slot;
    quint64 serial = 0;
    void free()
    {
        if (slot)
            slot->_releaseIf(serial);
        slot.reset();
    }
    ~SlotHold() { free(); }
};

} // namespace

QString ApiCall::url(const QString &path)
{
    const auto &domain = HttpContext::current().domain;
    return (domain ? domain() : QString()) + path;
}

void ApiCall::route(const ResponseData &r, const ApiErrorCallBack &errorCallBack,
                    const ApiSuccessCallBack &successCallBack)
{
    if (r.code != BackCode::success) {
        if (errorCallBack)
            errorCallBack(r.code, r.msg);
        return;
    }
    if (!successCallBack)
        return;
    // An answer that does not read (a record, or a JSON value of another type) throws while it is
    // read, before the page acted on it: the page hears of it as a failure without a text, so
    // that its loading ends. Any other throw may come after it acted (a toast, a page opened): it is logged, and
    // the page is told nothing a second time.
    try {
        successCallBack(r.code, r.msg, r.result);
        return;
    } catch (const RecordReadError &e) {
        MineLogUtil::log(QStringLiteral("记录读取失败: ") + what(e));
    } catch (const Json::exception &e) {
        MineLogUtil::log(QStringLiteral("记录读取失败: ") + what(e));
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("处理应答失败: ") + what(e));
        return;
    } catch (...) {
        MineLogUtil::log(QStringLiteral("处理应答失败: unknown exception"));
        return;
    }
    if (errorCallBack)
        errorCallBack(BackCode::fail, QString());
}

namespace {

void runGuarded(const ResponseCallback &f, const ResponseData &r)
{
    try {
        if (f)
            f(r);
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("处理应答失败: ") + what(e));
    } catch (...) {
        MineLogUtil::log(QStringLiteral("处理应答失败: unknown exception"));
    }
}

} // namespace

ResponseCallback ApiCall::bind(const ApiContext &context, ResponseCallback handler, CancelTokenPtr *token,
                               ResponseCallback whenGone)
{
    auto hold = std::make_shared<SlotHold>();
    if (context.slot()) {
        SaveSlot slot = *context.slot();
        if (!slot.tryTake())
            return nullptr;
        hold->slot = slot;
        hold->serial = slot._takeSerial();
    }
    // The request runs to its end whoever asked: only a token the caller holds stops it.
    if (token)
        *token = context.token();
    return [context, handler = std::move(handler), whenGone = std::move(whenGone), hold](const ResponseData &r) {
        hold->free();
        const CloudNumbers fromCloud; // what the handler reads of the answer is bounded
        if (context.isAlive()) {
            runGuarded(handler, r);
            return;
        }
        // A page that has gone is not called into: its callbacks would touch a destroyed object.
        MineLogUtil::log(QStringLiteral("应答到达时页面已关闭，不再回调"));
        runGuarded(whenGone, r);
    };
}

ResponseCallback ApiCall::routed(const ApiContext &context, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack, CancelTokenPtr *token)
{
    return bind(
        context,
        [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
            route(r, errorCallBack, successCallBack);
        },
        token);
}

void ApiCall::post(const ApiContext &context, const QString &path, Json body, ApiErrorCallBack errorCallBack,
                   ApiSuccessCallBack successCallBack, std::function<void()> afterSuccess)
{
    ResponseCallback whenGone;
    if (afterSuccess)
        whenGone = [afterSuccess](const ResponseData &r) {
            if (r.code == BackCode::success)
                afterSuccess();
        };
    post(
        context, path, std::move(body),
        [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack),
         afterSuccess = std::move(afterSuccess)](const ResponseData &r) {
            route(r, errorCallBack, successCallBack);
            if (r.code == BackCode::success && afterSuccess)
                afterSuccess();
        },
        std::move(whenGone));
}

void ApiCall::post(const ApiContext &context, const QString &path, Json body, ResponseCallback handler,
                   ResponseCallback whenGone)
{
    CancelTokenPtr token;
    ResponseCallback bound = bind(context, std::move(handler), &token, std::move(whenGone));
    if (!bound)
        return;
    if (!body.is_object())
        body = Json::object();
    Http().request(url(path), std::move(bound),
                   {.cancelToken = std::move(token), .data = std::move(body), .read = isRead(path)});
}

void ApiCall::postStoring(const ApiContext &context, const QString &path, Json body, ResponseCallback stores,
                          ResponseCallback handler)
{
    post(
        context, path, std::move(body),
        [stores, handler = std::move(handler)](const ResponseData &r) {
            stores(r);
            if (handler)
                handler(r);
        },
        stores);
}

ResponseCallback ApiCall::handedOn(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    return [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
        if (r.code != BackCode::success) {
            if (errorCallBack)
                errorCallBack(r.code, r.msg);
            return;
        }
        if (successCallBack)
            successCallBack(r.code, r.msg, r.result);
    };
}

bool ApiCall::isRead(const QString &path)
{
    // Reads name themselves: "/v1/bill/sale/query/list", "/v1/pay/tradequery". Whatever else is
    // posted may change the cloud's data and is never sent twice.
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(segments.begin(), segments.end(),
                       [](const QString &s) { return s.contains(QLatin1String("query")); });
}

Json ApiCall::withoutNulls(const Json &object)
{
    Json out = Json::object();
    if (!object.is_object())
        return out;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().is_null())
            out[it.key()] = it.value();
    return out;
}
