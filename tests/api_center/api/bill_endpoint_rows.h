#pragma once
// A table of endpoint calls checked against what the sandbox cloud received: each call must
// reach exactly its path once, with exactly the body given, and succeed on the fixture's answer.
#include "api_fixture.h"

#include <string>
#include <vector>

namespace apitest {

struct EndpointRow {
    std::string name;
    std::function<void(Outcome &)> call;
    std::string path;
    std::string body; // the exact dump() of the body
};

class EndpointTableFixture : public ApiFixture {
protected:
    void checkRows(const std::vector<EndpointRow> &rows)
    {
        for (const EndpointRow &row : rows) {
            SCOPED_TRACE(row.name);
            cloud.clearRequests();
            Outcome o;
            row.call(o);
            wait(o);
            ASSERT_EQ(o.successes.size(), 1u) << (o.errors.empty() ? "" : toStd(o.errors[0].second));
            EXPECT_EQ(cloud.requestCount(), 1u);
            EXPECT_EQ(cloud.requestsTo(row.path).size(), 1u);
            EXPECT_EQ(lastBody(row.path).dump(), row.body);
        }
    }

    // A server that refuses: the envelope's code and message.
    void refuse(const std::string &path, const char *msg = "单据已作废")
    {
        cloud.setEnvelope(path, Json{{"code", "A0400"}, {"msg", msg}, {"data", nullptr}});
    }
};

} // namespace apitest
