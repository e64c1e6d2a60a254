#pragma once
// A scripted payer for scan payment: the answers of "/v1/pay/barcodepay" and "/v1/pay/tradequery"
// in the order the client asks, for the roads a payment code can take (paid at once, pending
// and then paid on the n-th result query, pending for ever, refused).
//
//     sandbox::ScanPayer payer;                 // outlives the cloud, whose handlers call it
//     payer.install(cloud, sandbox::ScanPayer::paidOnQuery(3));
#include "sandbox_cloud.h"

#include <mutex>
#include <string>
#include <vector>

namespace sandbox {

class ScanPayer {
public:
    // The answers of each path, one per request; the last one repeats.
    struct Script {
        std::vector<Json> barcodePay;
        std::vector<Json> tradeQuery;
    };

    static Json paid(const std::string &msg = "支付成功");
    static Json pending(const std::string &msg = "等待用户输入密码");
    static Json refused(const std::string &code = "A0626", const std::string &msg = "余额不足");

    static Script paidAtOnce();
    // Pending at the payment and at the first n-1 queries, paid at the n-th.
    static Script paidOnQuery(int n);
    static Script alwaysPending();
    // Pending at the payment and at the first n-1 queries, refused at the n-th.
    static Script refusedOnQuery(int n, const std::string &code = "A0626", const std::string &msg = "用户取消支付");
    static Script refusedAtPay(const std::string &code = "A0626", const std::string &msg = "余额不足");

    void install(SandboxCloud &cloud, Script script);
    // Starts the script again (the next request gets the first answers).
    void setScript(Script script);

private:
    Json next(const std::vector<Json> &answers, size_t &index, const std::string &billCode);

    std::mutex _mutex;
    Script _script;
    size_t _payIndex = 0;
    size_t _queryIndex = 0;
};

} // namespace sandbox
