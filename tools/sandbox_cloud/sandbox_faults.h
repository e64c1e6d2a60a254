#pragma once
// Faults of a path whose handler does its work (a bill stored, say) and whose answer then goes
// wrong: a success without a key of its data, an answer later than the client waits, a whole 200
// answer whose body is no envelope (plain text, a gateway's page, nothing, the JSON cut short), or
// none at all (the connection closes after the work: after the answer's head, or before its first
// byte).
// Wrap the path's own handler:
//
//     cloud.setHandler(path, sandbox::faults::droppedAfterWork(
//         [&demo, path](const sandbox::RecordedRequest &r) { return demo.answer(path, r.json()); }));
#include "sandbox_cloud.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace sandbox::faults {

using Handler = std::function<Json(const RecordedRequest &)>;

// The envelope a handler returns to have the server close the connection unanswered.
inline Json droppedAnswer() { return Json{{"sandbox_fault", "drop"}}; }
inline bool isDroppedAnswer(const Json &env)
{
    return env.is_object() && env.contains("sandbox_fault") && env["sandbox_fault"] == "drop";
}

// The envelope that has the server close the connection without one byte of answer.
inline Json closedAnswer(Unanswered how)
{
    return Json{{"sandbox_fault", how == Unanswered::reset ? "reset" : "close"}};
}
inline Unanswered closedHow(const Json &env)
{
    if (!env.is_object() || !env.contains("sandbox_fault"))
        return Unanswered::none;
    if (env["sandbox_fault"] == "close")
        return Unanswered::closed;
    return env["sandbox_fault"] == "reset" ? Unanswered::reset : Unanswered::none;
}

// A 200 answer, whole on the wire (its length as sent), whose body is no envelope.
enum class Garbled { plainText, html, empty, cutShort };
inline const char *garbledName(Garbled how)
{
    switch (how) {
    case Garbled::plainText: return "plain_text";
    case Garbled::html: return "html";
    case Garbled::empty: return "empty";
    case Garbled::cutShort: return "cut_short";
    }
    return "";
}
inline std::optional<Garbled> garbledFromName(const std::string &name)
{
    for (Garbled g : {Garbled::plainText, Garbled::html, Garbled::empty, Garbled::cutShort})
        if (name == garbledName(g))
            return g;
    return std::nullopt;
}

// The envelope a handler returns to have the server send body as the whole answer, with status
// 200 and that content type.
inline Json rawAnswer(std::string body, std::string contentType)
{
    return Json{{"sandbox_fault", "raw"}, {"body", std::move(body)}, {"content_type", std::move(contentType)}};
}
inline bool isRawAnswer(const Json &env)
{
    return env.is_object() && env.contains("sandbox_fault") && env["sandbox_fault"] == "raw";
}

// What the work answered, spoilt as how says; cut short keeps the first half of its JSON.
inline Json garbledAnswer(const Json &env, Garbled how)
{
    switch (how) {
    case Garbled::plainText: return rawAnswer("OK", "text/plain; charset=utf-8");
    case Garbled::html:
        return rawAnswer("<html><head><title>502</title></head><body><h1>网关错误</h1></body></html>", "text/html; charset=utf-8");
    case Garbled::empty: return rawAnswer("", "application/json; charset=utf-8");
    case Garbled::cutShort: {
        const std::string whole = env.dump(-1, ' ', false, Json::error_handler_t::replace);
        return rawAnswer(whole.substr(0, whole.size() / 2), "application/json; charset=utf-8");
    }
    }
    return env;
}

// The work is done, then the answer is a whole 200 whose body does not read.
inline Handler garbledAfterWork(Handler work, Garbled how)
{
    return [work = std::move(work), how](const RecordedRequest &r) { return garbledAnswer(work(r), how); };
}

inline Handler withoutDataKey(Handler work, std::string key)
{
    return [work = std::move(work), key = std::move(key)](const RecordedRequest &r) {
        Json env = work(r);
        if (env.is_object() && env.contains("data") && env["data"].is_object())
            env["data"].erase(key);
        return env;
    };
}

// The answer leaves ms after the work: later than a client that waits less.
inline Handler lateAfterWork(Handler work, int ms)
{
    return [work = std::move(work), ms](const RecordedRequest &r) {
        Json env = work(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return env;
    };
}

inline Handler droppedAfterWork(Handler work)
{
    return [work = std::move(work)](const RecordedRequest &r) {
        (void)work(r);
        return droppedAnswer();
    };
}

// The work is done, then the connection closes before the answer's first byte.
inline Handler closedAfterWork(Handler work, Unanswered how = Unanswered::closed)
{
    return [work = std::move(work), how](const RecordedRequest &r) {
        (void)work(r);
        return closedAnswer(how);
    };
}

} // namespace sandbox::faults
