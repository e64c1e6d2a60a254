/*
 * Plays the payer by answering the payment and query paths from two scripted lists of envelopes.
 * install() registers a handler for each path, and each handler steps its own index through its
 * own list, so payments and queries advance independently. One mutex guards the script and both
 * indices, because next() takes no lock itself.
 */
#include "scan_payer.h"

namespace sandbox {

namespace {

Json scanEnvelope(const std::string &code, const std::string &msg)
{
    Json j;
    j["code"] = code;
    j["msg"] = msg;
    j["data"] = nullptr;
    return j;
}

} // namespace

Json ScanPayer::paid(const std::string &msg) { return scanEnvelope("00000", msg); }
Json ScanPayer::pending(const std::string &msg) { return scanEnvelope("A0625", msg); }
Json ScanPayer::refused(const std::string &code, const std::string &msg) { return scanEnvelope(code, msg); }

ScanPayer::Script ScanPayer::paidAtOnce() { return {{paid()}, {paid()}}; }

ScanPayer::Script ScanPayer::paidOnQuery(int n)
{
    // The loop adds n-1 pending answers: n = 3 gives pending, pending, paid, while n of 1 or less
    // pays at the first query.
    Script s{{pending()}, {}};
    for (int i = 1; i < n; ++i)
        s.tradeQuery.push_back(pending());
    s.tradeQuery.push_back(paid());
    return s;
}

ScanPayer::Script ScanPayer::alwaysPending() { return {{pending()}, {pending()}}; }

ScanPayer::Script ScanPayer::refusedOnQuery(int n, const std::string &code, const std::string &msg)
{
    Script s{{pending()}, {}};
    for (int i = 1; i < n; ++i)
        s.tradeQuery.push_back(pending());
    s.tradeQuery.push_back(refused(code, msg));
    return s;
}

ScanPayer::Script ScanPayer::refusedAtPay(const std::string &code, const std::string &msg)
{
    return {{refused(code, msg)}, {refused(code, msg)}};
}

void ScanPayer::setScript(Script script)
{
    // Script and indices change under one lock, so no request reads the new script at an old
    // index.
    std::lock_guard<std::mutex> lock(_mutex);
    _script = std::move(script);
    _payIndex = 0;
    _queryIndex = 0;
}

Json ScanPayer::next(const std::vector<Json> &answers, size_t &index, const std::string &billCode)
{
    // Without this, size() - 1 below would wrap round on an empty list.
    if (answers.empty())
        return paid();
    Json out = answers[std::min(index, answers.size() - 1)];
    ++index;
    // The bill code is known only per request, so a success gets its data here; other codes keep
    // null.
    if (out.value("code", std::string()) == "00000")
        out["data"] = Json{{"bill_code", billCode}, {"pay_status", 1}};
    return out;
}

void ScanPayer::install(SandboxCloud &cloud, Script script)
{
    setScript(std::move(script));
    auto billCodeOf = [](const RecordedRequest &r) {
        const Json body = r.json();
        return body.is_object() && body.contains("bill_code") && body["bill_code"].is_string()
                   ? body["bill_code"].get<std::string>()
                   : std::string();
    };
    cloud.setHandler("/v1/pay/barcodepay", [this, billCodeOf](const RecordedRequest &r) {
        std::lock_guard<std::mutex> lock(_mutex);
        return next(_script.barcodePay, _payIndex, billCodeOf(r));
    });
    cloud.setHandler("/v1/pay/tradequery", [this, billCodeOf](const RecordedRequest &r) {
        std::lock_guard<std::mutex> lock(_mutex);
        return next(_script.tradeQuery, _queryIndex, billCodeOf(r));
    });
}

} // namespace sandbox
