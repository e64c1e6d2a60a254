#pragma once
// Table checks for endpoint classes: each row makes one call against the sandbox's fixtures and
// names the path and the exact body the cloud must have received.
#include "api_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace apitest {

struct EndpointRow {
    std::string name;
    std::function<void(Outcome &)> call;
    std::string path;
    std::string body; // the exact dump(), key order included
};

class EndpointTest : public ApiFixture {
protected:
    // Every row must reach its path once with its body, and get the fixture's success.
    void expectRows(const std::vector<EndpointRow> &rows)
    {
        for (const EndpointRow &row : rows) {
            SCOPED_TRACE(row.name);
            cloud.clearRequests();
            auto o = std::make_unique<Outcome>();
            row.call(*o);
            wait(*o);
            EXPECT_EQ(o->successes.size(), 1u) << (o->errors.empty() ? "" : toStd(o->errors[0].second));
            ASSERT_EQ(cloud.requestCount(), 1u);
            const auto r = cloud.lastRequest();
            EXPECT_EQ(r->path, row.path);
            EXPECT_EQ(r->method, "POST");
            EXPECT_EQ(r->json().dump(), row.body);
            outcomes.push_back(std::move(o)); // late callbacks, if any, stay safe
        }
    }

    // For calls that may answer nobody: waits until the request reached path, then lets its
    // answer arrive and be handled.
    void settle(const std::string &path, size_t n = 1)
    {
        testkit::waitUntil([&] { return cloud.requestCount(path) >= n; });
        testkit::spin(150);
    }

    // The path answers with a server failure.
    void failPath(const std::string &path, const std::string &code = "A0400", const std::string &msg = "参数错误")
    {
        cloud.setEnvelope(path, Json{{"code", code}, {"msg", msg}, {"data", nullptr}});
    }
    void refuse(const std::string &path, const std::string &msg = "单据已作废") { failPath(path, "A0400", msg); }

    std::vector<std::unique_ptr<Outcome>> outcomes;
};

} // namespace apitest
