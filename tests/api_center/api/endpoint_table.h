#pragma once
// Endpoint tables: each row calls one method and names the path and the exact body it must post.
#include "api_fixture.h"

#include <string>
#include <vector>

namespace apitest {

struct EndpointRow {
    std::string label;
    std::function<void(Outcome &)> call;
    std::string path;
    std::string body; // the exact JSON text the sandbox received
};

class EndpointFixture : public ApiFixture {
protected:
    // Every row posts once to its path, with its body, and the sandbox's plain answer is a success.
    void runTable(const std::vector<EndpointRow> &rows)
    {
        for (const EndpointRow &row : rows) {
            SCOPED_TRACE(row.label);
            cloud.clearRequests();
            Outcome o;
            row.call(o);
            wait(o);
            EXPECT_EQ(o.successes.size(), 1u) << (o.errors.empty() ? std::string() : o.errors[0].second.toStdString());
            EXPECT_EQ(cloud.requestCount(), 1u);
            const auto req = cloud.lastRequest(row.path);
            ASSERT_TRUE(req) << "nothing posted to " << row.path;
            EXPECT_EQ(req->method, "POST");
            EXPECT_EQ(req->json().dump(), row.body);
        }
    }

    // An answer of the cloud that refuses the request.
    void refuse(const std::string &path, const std::string &msg = "服务繁忙")
    {
        cloud.setEnvelope(path, Json{{"code", "A0500"}, {"msg", msg}, {"data", nullptr}});
    }
};

} // namespace apitest
