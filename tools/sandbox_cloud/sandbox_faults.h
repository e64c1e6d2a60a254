#pragma once
// Faults of a path whose handler does its work (a bill stored, say) and whose answer then goes
// wrong: a success without a key of its data, an answer later than the client waits, or none at
// all (the connection closes after the work: after the answer's head, or before its first byte).
// Wrap the path's own handler:
//
//     cloud.setHandler(path, sandbox::faults::droppedAfterWork(
//         [&demo, path](const sandbox::RecordedRequest &r) { return demo.answer(path, r.json()); }));
#include "sandbox_cloud.h"

#include <chrono>
#include <functional>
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
