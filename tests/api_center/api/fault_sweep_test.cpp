// The fault sweep: every endpoint method called once under each fault the sandbox cloud can
// make. Every call must end in exactly one callback — the failure callback, with a text the page
// can show — store nothing, and never crash; late answers must not call back a second time.
#include "api_center/api/print_api.h"
#include "api_center/net/open_calls.h"
#include "common/utils/i_device.h"
#include "answers.h"
#include "api_fixture.h"
#include "fault_sweep_rows.h"
#include "storage/user_storage.h"
#include "sandbox_faults.h"
#include "ui/base/maybe_saved_guard.h"

#include <QFile>
#include <cctype>
#include <iostream>
#include <map>

using namespace apitest;
using namespace faultsweep;

namespace {

constexpr int kSweepTimeoutMs = 1000; // the client's shortest receive time-out (whole seconds)

struct SweepFault {
    const char *name;
    std::function<void(sandbox::Behaviour &)> make;
    bool mustFail = true; // false: a success envelope whose data has the wrong shape may read as success
    bool refused = false; // nothing listens at the address
    bool noTextOfTheCloud = false; // the cloud's refusal carries no text: the page is handed none
};

sandbox::Behaviour sweepBody(std::string body, int status = 200, const char *type = "application/json")
{
    sandbox::Behaviour b;
    b.httpStatus = status;
    b.rawBody = std::move(body);
    b.contentType = type;
    return b;
}

// The path's fixture is its work; the connection then closes before the answer's first byte.
sandbox::faults::Handler sweepClosedAfterWork(sandbox::Unanswered how)
{
    return sandbox::faults::closedAfterWork([](const sandbox::RecordedRequest &) { return Json(); }, how);
}

const std::vector<SweepFault> &sweepFaults()
{
    static const std::vector<SweepFault> faults = {
        {"time-out, no answer", [](auto &b) { b.noAnswer = true; b.holdMs = kSweepTimeoutMs + 500; }},
        {"closed before the work, FIN", [](auto &b) { b.closeBeforeWork = sandbox::Unanswered::closed; }},
        {"closed before the work, RST", [](auto &b) { b.closeBeforeWork = sandbox::Unanswered::reset; }},
        {"closed after the work, FIN", [](auto &b) { b.handler = sweepClosedAfterWork(sandbox::Unanswered::closed); }},
        {"closed after the work, RST", [](auto &b) { b.handler = sweepClosedAfterWork(sandbox::Unanswered::reset); }},
        {"late answer after the time-out", [](auto &b) { b.delayMs = kSweepTimeoutMs + 500; }},
        {"connection refused", [](auto &) {}, true, true},
        {"HTTP 500, empty", [](auto &b) { b = sweepBody("", 500); }},
        {"HTTP 500, HTML", [](auto &b) { b = sweepBody("<html><body>Internal Server Error</body></html>", 500, "text/html"); }},
        {"HTTP 500, success envelope", [](auto &b) { b = sweepBody(R"({"code":"00000","msg":"成功","data":{}})", 500); }},
        {"HTTP 502", [](auto &b) { b = sweepBody("<html>Bad Gateway</html>", 502, "text/html"); }},
        {"HTTP 404", [](auto &b) { b = sweepBody("", 404); }},
        {"HTTP 401, failure envelope", [](auto &b) { b = sweepBody(R"({"code":"A0401","msg":"未授权"})", 401); }},
        {"HTTP 204", [](auto &b) { b = sweepBody("", 204); }},
        {"HTTP 302 to another host", [](auto &b) {
             b = sweepBody("", 302, "text/plain");
             b.headers = {{"Location", "http://127.0.0.2:9/v1/elsewhere"}};
         }},
        {"HTTP 200, empty body", [](auto &b) { b = sweepBody(""); }, true, false, true},
        {"HTTP 200, HTML", [](auto &b) { b = sweepBody("<html>maintenance</html>", 200, "text/html"); }},
        {"HTTP 200, truncated JSON", [](auto &b) { b = sweepBody(R"({"code":"00000","msg":"成功","data":{"id":)"); }},
        {"HTTP 200, malformed and chunked", [](auto &b) { b = sweepBody(std::string(40000, '{')); b.chunked = true; }},
        {"HTTP 200, invalid UTF-8", [](auto &b) { b = sweepBody("{\"code\":\"A0400\",\"msg\":\"\xff\xfe\xc3\"}"); }},
        {"wrong JSON type: array", [](auto &b) { b = sweepBody(R"([{"code":"00000","data":{}}])"); }},
        {"wrong JSON type: text", [](auto &b) { b = sweepBody(R"("00000")"); }},
        {"wrong JSON type: number", [](auto &b) { b = sweepBody("0"); }},
        {"wrong JSON type: null", [](auto &b) { b = sweepBody("null"); }},
        {"failure code, msg null", [](auto &b) { b = sweepBody(R"({"code":"A0400","msg":null,"data":null})"); }, true, false, true},
        {"failure code, msg empty", [](auto &b) { b = sweepBody(R"({"code":"A0400","msg":"","data":{}})"); }, true, false, true},
        {"failure code, msg a map", [](auto &b) { b = sweepBody(R"({"code":"A0400","msg":{"text":"x"}})"); }},
        {"failure code as a number", [](auto &b) { b = sweepBody(R"({"code":500,"msg":""})"); }, true, false, true},
        {"no code", [](auto &b) { b = sweepBody(R"({"msg":"","data":{"id":1}})"); }, true, false, true},
        {"unknown code with its text", [](auto &b) { b = sweepBody(R"({"code":"B0100","msg":"系统繁忙"})"); }},
        {"success, data a list", [](auto &b) { b = sweepBody(R"({"code":"00000","msg":"成功","data":[1,"x",null,{}]})"); }, false},
        {"success, data a text", [](auto &b) { b = sweepBody(R"({"code":"00000","msg":"成功","data":"abc"})"); }, false},
        {"success, data of wrong types",
         [](auto &b) {
             b = sweepBody(R"({"code":"00000","msg":"成功","data":{"id":"x","list":"y","total":{},"page_num":[],)"
                           R"("is_default":"yes","items":[1,"a"],"access_token":7,"data":null}})");
         },
         false},
        {"success, data null", [](auto &b) { b = sweepBody(R"({"code":"00000","msg":"成功","data":null})"); }, false},
    };
    return faults;
}

QByteArray sweepStoreBytes()
{
    Storage::flush();
    QFile f(Storage::filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class FaultSweep : public ApiFixture {
protected:
    void SetUp() override
    {
        ApiFixture::SetUp();
        HttpClientOptions &o = Http().baseOptions();
        o.connectTimeoutMs = kSweepTimeoutMs;
        o.sendTimeoutMs = kSweepTimeoutMs;
        o.receiveTimeoutMs = kSweepTimeoutMs;
        o.uploadTimeoutMs = kSweepTimeoutMs;
        PrintApi::setPollDelayForTest(0.01);
        // The store file exists from the start with the machine's device code (made once, on first
        // use by a request body), so what a fault leaves behind is all that differs.
        (void)IDevice::getDeviceCode();
        // A clerk is signed in: the calls about "me" go out instead of ending at their guards.
        UserStorage::saveUserInfo(Json{{"uid", 10001}});
        Storage::flush();
    }
    void TearDown() override
    {
        PrintApi::setPollDelayForTest(-1);
        sweepBase().clear();
        ApiFixture::TearDown();
    }
};

// One case per fault, so that the sharded net area runs them side by side.
class FaultSweepEach : public FaultSweep, public ::testing::WithParamInterface<size_t> {};

TEST_P(FaultSweepEach, EveryEndpointAnswersOnceWithAMessage)
{
    const SweepFault &fault = sweepFaults().at(GetParam());
    const std::vector<SweepRow> rows = sweepRows();
    int calls = 0, missing = 0, doubled = 0, silent = 0, asSuccess = 0, noText = 0;
    const QString liveDomain = domain;
    SCOPED_TRACE(fault.name);
    sandbox::Behaviour b;
    fault.make(b);
    cloud.setDefaultBehaviour(b);
    domain = fault.refused ? QStringLiteral("http://127.0.0.1:1") : liveDomain;
    sweepBase() = domain;
    const QByteArray storeBefore = sweepStoreBytes();
    const QMap<QString, QString> filesBefore = sandboxFiles;
    const qsizetype toastsBefore = toasts.size();
    // A body with status 200 is a file like any other to a download.
    const bool fileServed = !fault.refused && !b.noAnswer && b.delayMs == 0 && b.httpStatus == 200
                            && b.closeBeforeWork == sandbox::Unanswered::none && !b.handler;

    std::vector<std::shared_ptr<SweepOutcome>> outcomes;
    for (const SweepRow &row : rows) {
        outcomes.push_back(std::make_shared<SweepOutcome>());
        row.call(*outcomes.back());
    }
    const auto answered = [&] {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].answers != Answers::successOnly && rows[i].answers != Answers::none && outcomes[i]->calls() == 0)
                return false;
        return true;
    };
    // The client sends six calls a host at a time and each one's time-out runs from when it is
    // sent, so a cloud that never answers in time ends the sweep a wave of six per time-out.
    const int waves = int((rows.size() + 5) / 6);
    testkit::waitUntil(answered, waves * (kSweepTimeoutMs + 250) + 4 * kSweepTimeoutMs + 6000);
    testkit::spin(kSweepTimeoutMs + 300); // past every late answer and every silent call's time-out

    for (size_t i = 0; i < rows.size(); ++i) {
        const SweepRow &row = rows[i];
        const SweepOutcome &o = *outcomes[i];
        ++calls;
        const bool answers = row.answers != Answers::successOnly && row.answers != Answers::none;
        const bool mustFail = fault.mustFail && !(row.fileDownload && fileServed);
        if (answers && o.calls() == 0) {
            ++missing;
            ADD_FAILURE() << row.name << ": no callback";
        }
        if (o.calls() > 1) {
            ++doubled;
            ADD_FAILURE() << row.name << ": " << o.calls() << " callbacks";
        }
        if (mustFail && (row.answers == Answers::completion ? o.filledResults > 0 : o.successes > 0)) {
            ++asSuccess;
            ADD_FAILURE() << row.name << ": the fault was reported as success";
        }
        if (mustFail && row.answers == Answers::errorOnly && o.errors.empty())
            ++silent;
        for (const auto &[code, msg] : o.errors) {
            if (msg.trimmed().isEmpty() && !row.cloudTextAsItCame && !fault.noTextOfTheCloud) {
                ++noText;
                ADD_FAILURE() << row.name << ": failure " << toStd(enumName(code)) << " without a message";
            }
        }
    }
    for (qsizetype i = toastsBefore; i < toasts.size(); ++i)
        EXPECT_FALSE(toasts[i].trimmed().isEmpty()) << "an empty toast";
    if (fault.mustFail) {
        const QByteArray storeAfter = sweepStoreBytes();
        EXPECT_EQ(storeAfter, storeBefore) << "a failure stored something: " << storeBefore.toStdString() << " -> " << storeAfter.toStdString();
        EXPECT_EQ(sandboxFiles, filesBefore) << "a failure wrote a file";
    }
    cloud.clearDefaultBehaviour();
    Http().manager()->clearConnectionCache();
    domain = liveDomain;
    std::cout << "fault sweep (" << fault.name << "): " << calls << " calls; missing " << missing << ", double "
              << doubled << ", reported as success " << asSuccess << ", failures without a message " << noText
              << ", silent " << silent << std::endl;
    EXPECT_EQ(silent, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSweepEach, ::testing::Range<size_t>(0, sweepFaults().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name;
                             for (const char c : std::string(sweepFaults().at(info.param).name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return std::to_string(info.param) + "_" + name;
                         });

// A connection closed without one byte of answer: the network stack would send the request again
// by itself. Each method alone, counted at the cloud: every post that may change the cloud's data
// arrives once, and the call ends in one failure that says the outcome is open.
class FaultSweepClosed : public FaultSweep, public ::testing::WithParamInterface<size_t> {};

TEST_P(FaultSweepClosed, EveryChangingPostReachesTheCloudOnce)
{
    const SweepFault &fault = sweepFaults().at(GetParam());
    SCOPED_TRACE(fault.name);
    sandbox::Behaviour b;
    fault.make(b);
    cloud.setDefaultBehaviour(b);
    sweepBase() = domain;
    int changing = 0, twice = 0, decided = 0;
    for (const SweepRow &row : sweepRows()) {
        SCOPED_TRACE(row.name);
        cloud.clearRequests();
        // A fresh connection each: the stack's re-sends are counted per connection, and a run of
        // failures would use them up on the first methods.
        Http().manager()->clearConnectionCache();
        auto o = std::make_shared<SweepOutcome>();
        row.call(*o);
        const bool answers = row.answers != Answers::successOnly && row.answers != Answers::none;
        EXPECT_TRUE(testkit::waitUntil([&] { return (!answers || o->calls() > 0) && HttpCalls::open() == 0; },
                                       4 * kSweepTimeoutMs + 2000));
        testkit::spin(30); // a re-send, were there one, reaches the cloud by now
        std::map<std::string, int> posts;
        for (const sandbox::RecordedRequest &r : cloud.requests())
            if (r.method == "POST" && !ApiCall::isRead(QString::fromStdString(r.path))
                && r.path != "/v1/object/get/signedupurl")
                ++posts[r.path];
        for (const auto &[path, n] : posts) {
            ++changing;
            if (n != 1) {
                ++twice;
                ADD_FAILURE() << path << " reached the cloud " << n << " times";
            }
        }
        EXPECT_LE(o->calls(), 1);
        if (row.answers == Answers::both || row.answers == Answers::errorOnly) {
            ASSERT_EQ(o->errors.size(), 1u);
            if (!posts.empty() && !MaybeSavedGuard::mayHaveBeenDone(o->errors[0].first)) {
                ++decided;
                ADD_FAILURE() << "a changing post without an answer failed as a refusal: "
                              << toStd(enumName(o->errors[0].first));
            }
        }
    }
    cloud.clearDefaultBehaviour();
    Http().manager()->clearConnectionCache();
    std::cout << "fault sweep, counted (" << fault.name << "): " << changing << " changing posts; sent twice " << twice
              << ", failed as a refusal " << decided << std::endl;
    EXPECT_GT(changing, 100);
}

INSTANTIATE_TEST_SUITE_P(Closed, FaultSweepClosed, ::testing::ValuesIn([] {
                             std::vector<size_t> closed;
                             for (size_t i = 0; i < sweepFaults().size(); ++i)
                                 if (std::string(sweepFaults()[i].name).starts_with("closed "))
                                     closed.push_back(i);
                             return closed;
                         }()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name;
                             for (const char c : std::string(sweepFaults().at(info.param).name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Calls whose caller takes only a success callback: a failure gives the caller no word, neither a
// callback nor a toast, and the success callback never runs.
TEST_F(FaultSweep, SuccessOnlyCallsStaySilentOnAFailure)
{
    const QString liveDomain = domain;
    const struct {
        const char *name;
        sandbox::Behaviour behaviour;
        bool refused;
    } faults[] = {
        {"HTTP 500, empty", sweepBody("", 500), false},
        {"failure code, msg empty", sweepBody(R"({"code":"A0400","msg":"","data":{}})"), false},
        {"failure code with its text", sweepBody(R"({"code":"B0100","msg":"系统繁忙"})"), false},
        {"connection refused", sandbox::Behaviour(), true},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.name);
        cloud.setDefaultBehaviour(fault.behaviour);
        domain = fault.refused ? QStringLiteral("http://127.0.0.1:1") : liveDomain;
        sweepBase() = domain;
        for (const SweepRow &row : sweepRows()) {
            if (row.answers != Answers::successOnly)
                continue;
            SCOPED_TRACE(row.name);
            const qsizetype before = toasts.size();
            auto outcome = std::make_shared<SweepOutcome>();
            row.call(*outcome);
            ASSERT_TRUE(testkit::waitAnswered(4 * kSweepTimeoutMs));
            EXPECT_EQ(toasts.size(), before);
            EXPECT_EQ(outcome->calls(), 0);
        }
        cloud.clearDefaultBehaviour();
        Http().manager()->clearConnectionCache();
    }
    domain = liveDomain;
}
