#pragma once
// A real HTTP server on loopback that answers like the cloud, from fixture files.
// POST /v1/<path> answers the envelope stored in <fixtures>/v1/<path>.json; every request is recorded.
// Built in (no fixture can know the port): the signed-upload address "/v1/object/get/signedupurl"
// answers an address under "/oss/" of this server, and a PUT there stores nothing and answers 200.
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace sandbox {

using Json = nlohmann::ordered_json;

struct FormPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::vector<FormPart> parts; // of a multipart form, in the order received
    std::string method;
    std::string path;
    std::string target; // the path with its query string, as sent
    std::multimap<std::string, std::string> headers; // names as the client sent them
    std::string body;
    std::chrono::steady_clock::time_point receivedAt; // when its head and body were read

    std::string header(const std::string &name) const; // case-insensitive, "" when absent
    bool hasHeader(const std::string &name) const;
    Json json() const; // the body as JSON, null when it is not JSON
};

// How a connection is closed without one byte of answer: a FIN (an orderly close) or an RST.
enum class Unanswered { none, closed, reset };

// How one path answers instead of its fixture.
struct Behaviour {
    int delayMs = 0;                 // answer late
    int httpStatus = 200;            // answer with this status
    std::optional<std::string> rawBody; // a body sent as it stands (a malformed one, say)
    std::optional<Json> envelope;    // an envelope in place of the fixture
    std::function<Json(const RecordedRequest &)> handler; // computes the envelope
    bool noAnswer = false;           // keep the connection open and never answer
    Unanswered closeBeforeWork = Unanswered::none; // the request is read, then the connection closes, not one byte back
    // A request that comes on a connection kept alive from an earlier one is closed unanswered and
    // not recorded: the server had closed that connection idle just as the request went out.
    bool closedWhenKeptAlive = false;
    int holdMs = 30000;              // how long a connection that never answers is held
    std::string contentType = "application/json; charset=utf-8";
    bool chunked = false;            // send rawBody without a length (chunked transfer)
    bool oneChunk = false;           // chunked: rawBody announced as one chunk, its framing written by hand
    bool closeDelimited = false;     // send rawBody through the server library's provider without a length
    std::optional<size_t> cutAfter;  // send only this many bytes of rawBody, then drop the connection
    std::vector<std::pair<std::string, std::string>> headers; // extra answer headers (Location, tokens ...)
};

// Holds back one request's answer until a test opens it: an early request answers after a later
// one, and the test waits on events, not on time.
class AnswerGate {
public:
    void open();
    bool isOpen() const;
    // Blocks the serving thread until the gate opens or stopping turns true.
    void wait(const std::atomic<bool> &stopping);

private:
    mutable std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

class SandboxCloud {
public:
    explicit SandboxCloud(std::string fixtureDir = defaultFixtureDir());
    ~SandboxCloud();
    SandboxCloud(const SandboxCloud &) = delete;
    SandboxCloud &operator=(const SandboxCloud &) = delete;

    static std::string defaultFixtureDir();

    // port 0 picks a free port. Gives false when the port cannot be bound, a taken port included
    // (the bind is exclusive); error() then says why.
    bool start(int port = 0, const std::string &host = "127.0.0.1");
    // The same cloud over TLS (https), with the certificate and key of these PEM files, speaking
    // the versions of TLS a current server speaks or only an old one.
    enum class TlsVersions { current, only10, only11 };
    bool startTls(const std::string &certFile, const std::string &keyFile, int port = 0,
                  const std::string &host = "127.0.0.1", TlsVersions versions = TlsVersions::current);
    // A certificate for the subject alternative names (e.g. "IP:127.0.0.1") and its key, written as
    // PEM files, valid from validFromDays to validToDays from now (negative: past). Issued by the
    // certificate and key of those files, or self-signed (and fit to issue others) without them.
    static bool writeCertificate(const std::string &certFile, const std::string &keyFile, const std::string &commonName,
                                 const std::string &altNames, int validFromDays, int validToDays,
                                 const std::string &issuerCertFile = {}, const std::string &issuerKeyFile = {});
    const std::string &error() const { return _error; }
    void stop();
    int port() const { return _port; }
    std::string baseUrl() const;

    void setBehaviour(const std::string &path, Behaviour behaviour);
    void setEnvelope(const std::string &path, Json envelope);
    void setData(const std::string &path, Json data); // {"code":"00000","msg":"成功","data":data}
    void setHandler(const std::string &path, std::function<Json(const RecordedRequest &)> handler);
    void setDelay(const std::string &path, int ms);
    void setHttpStatus(const std::string &path, int status, std::string body = "");
    void setMalformed(const std::string &path, std::string body = "<html>oops</html>");
    void setNoAnswer(const std::string &path);
    // Serves a file body (GET downloads); chunked: without a content length.
    void setFile(const std::string &path, std::string bytes, bool chunked = false);
    // Serves a file compressed (Content-Encoding gzip or deflate) whatever the request asked, its
    // length that of the compressed bytes; dropFromEnd leaves off the stream's last bytes (its end)
    // while the length still matches what is sent.
    enum class Coding { gzip, deflate };
    void setEncodedFile(const std::string &path, const std::string &bytes, Coding coding, size_t dropFromEnd = 0);
    // Answers with a redirect (302 by default) to location, another host's address say.
    void setRedirect(const std::string &path, const std::string &location, int status = 302);
    // How a cut file is framed: a length of the whole; whole chunks without the closing one; one
    // chunk announced for the whole, cut inside it; neither length nor chunks (the library's provider).
    enum class CutFraming { length, chunks, inChunk, none };
    // Serves the first cutAfter bytes of a file and then drops the connection.
    void setCutFile(const std::string &path, std::string bytes, size_t cutAfter, CutFraming framing);
    // How every path answers that has no behaviour of its own (a fault for the whole cloud).
    void setDefaultBehaviour(Behaviour behaviour);
    void clearDefaultBehaviour();
    void clearBehaviours(); // the default one too
    // Every answer of every path, whatever its behaviour, leaves ms after its request arrived (the
    // work is done at once): a slow cloud that does answer. 0: answers leave as soon as they are made.
    void setAnswerHold(int ms);
    // The next request to path is recorded and then answered only once the gate opens (or the
    // cloud stops); the requests after it answer as usual. Gates of one path serve in turn.
    std::shared_ptr<AnswerGate> holdNextAnswer(const std::string &path);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string &path) const;
    std::optional<RecordedRequest> lastRequest(const std::string &path = "") const;
    size_t requestCount(const std::string &path = "") const;
    // Some path answers late or never (a delay or no answer is set): its caller waits on purpose.
    bool holdsAnswers() const;
    void clearRequests();

    // Waits (blocking this thread) until at least n requests reached path; false on time-out.
    bool waitForRequests(const std::string &path, size_t n, std::chrono::milliseconds timeout) const;

    static Json ok(Json data = nullptr, const std::string &msg = "成功");

private:
    bool listen(std::unique_ptr<httplib::Server> server, int port, const std::string &host);
    std::optional<Json> fixtureFor(const std::string &path) const;
    std::optional<Json> builtInEnvelope(const RecordedRequest &request) const;

    std::string _fixtureDir;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    bool _tls = false;
    std::string _error;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::map<std::string, Behaviour> _behaviours;
    std::optional<Behaviour> _defaultBehaviour;
    std::atomic<int> _answerHoldMs{0};
    std::map<std::string, std::vector<std::shared_ptr<AnswerGate>>> _gates; // by path, the next first
    std::vector<std::shared_ptr<AnswerGate>> _everyGate;                    // taken or not
    std::vector<RecordedRequest> _requests;
    std::set<int> _clientPorts; // of the connections that have carried a request
};

} // namespace sandbox
