/*
 * Checks the stocktake bill calls: what they send, how quantities are cut, and when a change is
 * announced. samplePdd builds one bill that both tests use. The first test compares paths and
 * bodies, then creates the bill once more and reads the received body back as numbers. The second
 * runs create and void, first with success and then with a refusal, and follows the order of
 * events through the marks list, which the fixture shares with the test's own callback.
 */
#include "api_center/api/pdd_api.h"
#include "api_center/model/bill/pdd_edit_dispatcher.h"
#include "endpoint_rows.h"

using namespace apitest;

namespace {

Pdd samplePdd()
{
    Pdd pdd;
    // The header's quantity totals stay unset here; they are worked out from the lines when the
    // bill is sent.
    pdd.base.house_id = 1;
    pdd.base.operator_id = 10001;
    pdd.base.bill_date = QStringLiteral("2026-12-15");
    // The decimals make cutting and rounding differ: at one decimal 116.257 is cut to 116.2 but
    // would round to 116.3, and 35.99 gives 35.9 rather than 36.0.
    PddItem water{.id = 3001, .actual_qty = 116.257, .current_qty = 118.0, .diff_qty = -1.743, .product_id = 3001};
    water.batches_items.append(PddBatchItem{.actual_qty = 16.257, .current_qty = 18.0, .diff_qty = -1.743});
    PddItem biscuit{.id = 3002, .actual_qty = 35.99, .current_qty = 36.0, .diff_qty = -0.01, .product_id = 3002};
    pdd.items = {water, biscuit};
    return pdd;
}

} // namespace

class PddApiTest : public EndpointTest {};

TEST_F(PddApiTest, PathsAndBodies)
{
    // Must be set before the calls, because createPddBill takes no digits argument. It has to
    // agree with the 1 given to calcPddBaseQty in the create row.
    qtyDigits = 1;
    const Pdd pdd = samplePdd();
    PddTransRequest list;
    list.start_date = QStringLiteral("2026-12-01");
    list.end_date = QStringLiteral("2026-12-15");
    expectRows({
        {"create sends the bill cut to the quantity decimals",
         [&](Outcome &o) { PddApi::createPddBill(ApiContext::none(), pdd, o.onError(), o.onSuccess()); }, "/v1/bill/inventory/create",
         PddEditDispatcher::calcPddBaseQty(pdd, 1).toJson().dump()},
        {"void", [](Outcome &o) { PddApi::invalidPddBill(ApiContext::none(), 550001, o.onError(), o.onSuccess()); },
         "/v1/bill/inventory/invalid", R"({"id":550001})"},
        {"list", [&](Outcome &o) { PddApi::queryPddList(ApiContext::none(), list, o.onError(), o.onSuccess()); },
         "/v1/bill/inventory/query/list", list.toJson().dump()},
        {"detail", [](Outcome &o) { PddApi::queryPddDetail(ApiContext::none(), 550001, o.onError(), o.onSuccess()); },
         "/v1/bill/inventory/query/detail", R"({"id":550001,"need_all_attachment":1})"},
        {"detail has no id guard", [](Outcome &o) { PddApi::queryPddDetail(ApiContext::none(), 0, o.onError(), o.onSuccess()); },
         "/v1/bill/inventory/query/detail", R"({"id":0,"need_all_attachment":1})"},
    });
    // What the cloud received, read back: cut lines and batches, header from the cut lines.
    Outcome o;
    // The create row compares with the dispatcher's own result, so this second call checks the
    // figures against written numbers.
    PddApi::createPddBill(ApiContext::none(), pdd, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(o.successes[0]["id"], 550001);
    const Json sent = lastBody("/v1/bill/inventory/create");
    ASSERT_TRUE(sent.is_object());
    const Json &base = sent["base"];
    EXPECT_DOUBLE_EQ(base["actual_qty"].get<double>(), 152.1); // 116.2 + 35.9
    EXPECT_DOUBLE_EQ(base["current_qty"].get<double>(), 154.0);
    // The header difference is not actual minus current: 152.1 - 154.0 would be -1.9, while the
    // sum of the cut differences is -1.7.
    EXPECT_DOUBLE_EQ(base["diff_qty"].get<double>(), -1.7); // the cut line differences, -1.7 and -0.0
    // -0.01 cut to one decimal may come out as -0.0, which compares equal to 0.0.
    EXPECT_DOUBLE_EQ(sent["items"][1]["diff_qty"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(sent["items"][0]["batches_items"][0]["actual_qty"].get<double>(), 16.2);
}

TEST_F(PddApiTest, ChangesMarkTheStockReportAfterTheCallbackAndNothingOnFailure)
{
    const Pdd pdd = samplePdd();
    struct Change {
        const char *name;
        std::string path;
        std::function<void(ApiErrorCallBack, ApiSuccessCallBack)> call;
    };
    const std::vector<Change> changes = {
        {"create", "/v1/bill/inventory/create", [&](auto e, auto s) { PddApi::createPddBill(ApiContext::none(), pdd, e, s); }},
        {"void", "/v1/bill/inventory/invalid", [](auto e, auto s) { PddApi::invalidPddBill(ApiContext::none(), 550001, e, s); }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        marks.clear();
        Outcome ok;
        // The callback writes into marks itself, so its place relative to the API's own mark can
        // be read from one list.
        c.call(ok.onError(), [&](BackCode code, const QString &m, const Json &r) {
            marks << QStringLiteral("callback");
            ok.onSuccess()(code, m, r);
        });
        wait(ok);
        ASSERT_EQ(ok.successes.size(), 1u);
        // The order matters: the caller has handled its answer before the stock report is told to
        // refresh.
        EXPECT_EQ(marks, (QStringList{"callback", "stocktakes"}));

        // Removes the two entries of the successful run, or the check for an empty list below
        // would fail.
        marks.clear();
        refuse(c.path);
        Outcome bad;
        c.call(bad.onError(), bad.onSuccess());
        wait(bad);
        ASSERT_EQ(bad.errors.size(), 1u);
        EXPECT_TRUE(marks.isEmpty());
        // Ends the refusal so that it does not reach beyond this row.
        cloud.clearBehaviours();
    }
}
