/*
 * Runs an HTTP or HTTPS server inside the calling process and answers POST, GET and PUT requests
 * from scripted behaviours, falling back to JSON sample files. A start first stops any earlier
 * run, then binds and hands the accept loop to a background thread; stopping ends the waits, shuts
 * the connections and joins that thread. Each request is recorded and matched with its path's
 * behaviour under one mutex, then answered from a copy without it, so slow answers do not block
 * the caller's setters and queries. The setters script delays, raw or cut bodies, redirects,
 * dropped connections and handlers, and the query methods read the recorded requests back. A
 * separate helper writes the certificate and key files that the HTTPS start loads.
 */
#include "sandbox_cloud.h"
#include "sandbox_faults.h"
#include "sandbox_paths.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace sandbox {

namespace {

// Compares without regard to case, as HTTP header names need. The sizes are compared first, so
// std::equal never reads past the end of b.
bool iequals(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which a byte above
               // 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int portOf(const sockaddr_storage &a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(a).sin6_port);
    // An address that is neither IPv4 nor IPv6, such as a Unix socket's, gives -1, which equals no
    // real port.
    return -1;
}

// The server library keeps the socket to itself; it is found by the request's two ports.
int connectionSocket(const httplib::Request &req)
{
    // Linux lists the process's open descriptors here, one entry per number. Where the folder
    // cannot be opened the search gives -1, and closeUnanswered then leaves the connection alone.
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int found = -1;
    while (const dirent *e = readdir(dir)) {
        // atoi reads "." and ".." as 0, so the test below skips them together with the three
        // standard streams.
        const int fd = std::atoi(e->d_name);
        if (fd <= 2)
            continue;
        sockaddr_storage local{}, peer{};
        // A plain file fails both calls and the listening socket has no peer, so only connected
        // sockets reach the port test.
        socklen_t ll = sizeof(local), pl = sizeof(peer);
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &ll) != 0
            || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &pl) != 0)
            continue;
        // Both ports are needed. Every accepted connection shares the server's port, and a client
        // in this same process has the pair swapped: with the server on 18765 and a client on
        // 50000, only the accepted socket has 18765 as its local port and 50000 as its peer's.
        if (portOf(local) == req.local_port && portOf(peer) == req.remote_port) {
            found = fd;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Ends the connection without one byte of answer. The socket stays open for the library, whose
// answer then goes nowhere: a shutdown sends the FIN, a disconnect (AF_UNSPEC) the RST.
void closeUnanswered(const httplib::Request &req, Unanswered how)
{
    const int fd = connectionSocket(req);
    if (fd < 0)
        return;
    // The callers rule out none beforehand, so whatever is not a reset gets the orderly shutdown.
    if (how == Unanswered::reset) {
        sockaddr unspec{};
        unspec.sa_family = AF_UNSPEC;
        (void)::connect(fd, &unspec, sizeof(unspec));
    } else {
        ::shutdown(fd, SHUT_RDWR);
    }
}

// bytes compressed as a gzip stream, or a zlib one (HTTP's "deflate").
std::string compressed(const std::string &bytes, bool gzip)
{
    z_stream z{};
    // The base window is 15 bits; adding 16 asks zlib for a gzip header and trailer in place of
    // its own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst-case size for this stream, so the single Z_FINISH call below
    // has room for the whole output; the string is then trimmed to the bytes really written.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

// Gives the first header whose name matches in any case. A missing header and one with no value
// both read as an empty text; hasHeader tells them apart.
std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[k, v] : headers)
        if (iequals(k, name))
            return v;
    return {};
}

bool RecordedRequest::hasHeader(const std::string &name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto &kv) { return iequals(kv.first, name); });
}

Json RecordedRequest::json() const
{
    // The last argument turns parse exceptions off: a body that does not parse comes back as a
    // discarded value, which is handed on as null. A handler can therefore read any body without
    // catching.
    Json j = Json::parse(body, nullptr, false);
    return j.is_discarded() ? Json() : j;
}

SandboxCloud::SandboxCloud(std::string fixtureDir) : _fixtureDir(std::move(fixtureDir)) {}

// The server's handler captures this object, so its thread must be joined before the members go.
// Destroying a std::thread that is still joinable would also end the program.
SandboxCloud::~SandboxCloud() { stop(); }

std::string SandboxCloud::defaultFixtureDir()
{
    if (const char *env = std::getenv("SANDBOX_FIXTURES"))
        return env;
    return sandbox_paths::fixtureDir();
}

// Wraps data in the success envelope, which setData and the built-in answer share.
Json SandboxCloud::ok(Json data, const std::string &msg)
{
    Json j;
    j["code"] = "00000";
    j["msg"] = msg;
    j["data"] = std::move(data);
    return j;
}

// The port is the one listen bound. After a start with port 0 it is the number the system picked,
// so the URL has to be read after the start has succeeded.
std::string SandboxCloud::baseUrl() const
{
    return (_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_port);
}

// Appends ".json" to the request path below the fixture folder: "/v1/a" reads "/v1/a.json" there.
// The file is read anew for each request, so an edited sample shows without a restart. A missing
// file and one that does not parse both give nullopt, which the handler turns into a 404.
std::optional<Json> SandboxCloud::fixtureFor(const std::string &path) const
{
    // Any ".." is refused, even inside a name, so a request path cannot climb out of the fixture
    // folder.
    if (path.find("..") != std::string::npos)
        return std::nullopt;
    std::ifstream in(_fixtureDir + path + ".json");
    if (!in)
        return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    // A sample names the sandbox itself as "{sandbox}" (its port differs from run to run).
    std::string text = ss.str();
    static const std::string self = "{sandbox}";
    for (size_t at = text.find(self); at != std::string::npos; at = text.find(self, at))
        text.replace(at, self.size(), baseUrl());
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

namespace {

constexpr const char *kSignedUpUrlPath = "/v1/object/get/signedupurl";
constexpr const char *kObjectStore = "/oss/";
constexpr const char *kDownloads = "/download/";

} // namespace

// Answers the signing path with a URL below the object store's prefix, where the handler accepts a
// PUT. A body with type 1, file_key "a/b.png" and suffix "png" gives a URL ending in
// "/oss/1/a_b_png.png" before its query. For other paths nullopt sends the handler on to the
// fixture.
std::optional<Json> SandboxCloud::builtInEnvelope(const RecordedRequest &request) const
{
    if (request.path != kSignedUpUrlPath)
        return std::nullopt;
    // The object's key as the storage would make it: by type, then the client's key or a serial.
    const Json body = request.json();
    // Reads a field as text: a string as it is, a number as JSON prints it (2 gives "2"). A
    // missing key, another type or a body that is no object gives the default.
    const auto text = [&body](const char *key, const std::string &def) {
        auto it = body.is_object() ? body.find(key) : body.end();
        if (it == body.end())
            return def;
        if (it->is_string())
            return it->get<std::string>();
        return it->is_number() ? it->dump() : def;
    };
    std::string name = text("file_key", "");
    if (name.empty()) {
        std::lock_guard<std::mutex> lock(_mutex);
        // The request being answered is already in the list, so the first one after an empty list
        // gets "obj1". clearRequests starts the count again.
        name = "obj" + std::to_string(_requests.size());
    }
    // What the client sent never names a folder of the store.
    const auto safe = [](const std::string &piece) {
        std::string out;
        for (char c : piece)
            out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
        return out;
    };
    Json data;
    data["signed_up_url"] = baseUrl() + kObjectStore + safe(text("type", "0")) + "/" + safe(name) + "."
        + safe(text("suffix", "bin")) + "?Signature=sandbox&Expires=3600";
    return ok(std::move(data));
}

bool SandboxCloud::start(int port, const std::string &host)
{
    // A running server has to be stopped first: listen assigns a new thread to _thread, and
    // assigning over a joinable one would end the program.
    stop();
    _tls = false;
    return listen(std::make_unique<httplib::Server>(), port, host);
}

bool SandboxCloud::startTls(const std::string &certFile, const std::string &keyFile, int port, const std::string &host,
                            TlsVersions versions)
{
    stop();
    // Set before listening because baseUrl picks its scheme by it, and fixtures are filled with
    // that URL while requests are served.
    _tls = true;
    auto server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    // The earlier server is already stopped at this point, so a bad certificate leaves nothing
    // running and the reason in _error.
    if (!server->is_valid()) {
        _error = "cannot load the certificate " + certFile + " or its key " + keyFile;
        return false;
    }
    if (versions != TlsVersions::current) {
        // An old server: one version below 1.2, at the security level that still allows it.
        SSL_CTX *ctx = server->ssl_context();
        const int version = versions == TlsVersions::only10 ? TLS1_VERSION : TLS1_1_VERSION;
        SSL_CTX_set_security_level(ctx, 0);
        // The same version as lower and upper limit pins the server to it: with only10, a client
        // that insists on TLS 1.2 cannot complete the handshake. The cipher list names level 0
        // too, so the old suites stay on offer.
        if (!SSL_CTX_set_min_proto_version(ctx, version) || !SSL_CTX_set_max_proto_version(ctx, version)
            || !SSL_CTX_set_cipher_list(ctx, "DEFAULT:@SECLEVEL=0")) {
            _error = "cannot limit the server to an old TLS version";
            return false;
        }
    }
    return listen(std::move(server), port, host);
}

// Prepares the server, binds it and starts its thread; it returns once the accept loop runs.
// Behaviours and recorded requests are kept across a restart. On failure no server is left and
// _error says why.
bool SandboxCloud::listen(std::unique_ptr<httplib::Server> server, int port, const std::string &host)
{
    _error.clear();
    // stop leaves this flag true; without the reset each delay and gate of the new run would end
    // at once.
    _stopping = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A client port remembered from the last run would make a new connection look like a
        // kept-alive one.
        _clientPorts.clear();
    }
    _server = std::move(server);
    // A connection occupies its worker while its answer is delayed or gated, so several workers
    // are needed for other requests to get through meanwhile. The library takes ownership of the
    // pool.
    _server->new_task_queue = [] { return new httplib::ThreadPool(16); };
    // A high limit, so that the library does not close a busy connection because of its request
    // count.
    _server->set_keep_alive_max_count(100000);
    _server->set_tcp_nodelay(true); // else small answers wait for delayed acknowledgements
    // The library's default also sets SO_REUSEPORT, with which a second server binds a taken port
    // silently and the two split the requests. Address reuse alone only skips TIME_WAIT.
    _server->set_socket_options([](auto sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    // Runs on the worker threads, for several requests at once. The order of the branches is their
    // priority: gate, dropped connection, no answer, delay, raw body, the two fixed prefixes, then
    // handler, envelope, built-in answer and fixture.
    auto handle = [this](const httplib::Request &req, httplib::Response &res) {
        const auto arrived = std::chrono::steady_clock::now();
        // Whatever road the answer takes below, it leaves no sooner than the hold says.
        struct Hold {
            std::chrono::steady_clock::time_point due;
            const std::atomic<bool> &stopping;
            ~Hold()
            {
                // This runs on every return. The time counts from arrival, so with a hold of 300
                // ms and 120 ms of work it waits 180 more. Short sleeps let a stop cut it off.
                while (!stopping && std::chrono::steady_clock::now() < due)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } hold{arrived + std::chrono::milliseconds(_answerHoldMs.load()), _stopping};
        RecordedRequest rec;
        rec.receivedAt = arrived;
        rec.method = req.method;
        rec.path = req.path;
        rec.target = req.target;
        rec.body = req.body;
        for (const auto &[k, v] : req.headers)
            rec.headers.emplace(k, v);
        for (const auto &[k, f] : req.files)
            rec.parts.push_back(FormPart{f.name, f.filename, f.content_type, f.content});
        Behaviour b;
        bool keptAlive = false;
        std::shared_ptr<AnswerGate> gate;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Each gate holds one request: the oldest gate is taken and removed, so the next
            // request to the path gets the next gate or none.
            if (auto g = _gates.find(req.path); g != _gates.end() && !g->second.empty()) {
                gate = g->second.front();
                g->second.erase(g->second.begin());
            }
            auto it = _behaviours.find(req.path);
            // A path's own entry replaces the default behaviour as a whole; the two are not
            // merged. A path given only a delay therefore takes nothing else from the default.
            if (it != _behaviours.end())
                b = it->second;
            else if (_defaultBehaviour)
                b = *_defaultBehaviour;
            // A client port stands for its connection: the first request from port 50000 is
            // inserted, and the second finds it there and counts as kept alive.
            keptAlive = !_clientPorts.insert(req.remote_port).second;
            // A request about to be dropped for being kept alive is not recorded, so the client's
            // retry on a new connection leaves a count of one, not two.
            if (!(b.closedWhenKeptAlive && keptAlive))
                _requests.push_back(rec);
        }
        // Waits after the lock is released and the request recorded, so a caller can see it arrive
        // with waitForRequests and then open the gate.
        if (gate)
            gate->wait(_stopping);
        if (b.closedWhenKeptAlive && keptAlive) {
            closeUnanswered(req, Unanswered::closed);
            return;
        }
        // This request was recorded above, but no handler runs for it.
        if (b.closeBeforeWork != Unanswered::none) {
            closeUnanswered(req, b.closeBeforeWork);
            return;
        }
        if (b.noAnswer) {
            // Hold the connection until the client gives up or the server stops.
            for (int waited = 0; waited < b.holdMs && !_stopping; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = 504;
            return;
        }
        for (int waited = 0; waited < b.delayMs && !_stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, b.delayMs - waited)));
        res.status = b.httpStatus;
        for (const auto &[name, value] : b.headers)
            res.set_header(name, value);
        if (b.rawBody && b.chunked && b.oneChunk) {
            // The framing is written here, so that a cut can fall inside the chunk.
            std::ostringstream size;
            // A chunk's size is written in hex. A 26-byte body has the lead "1a" and a line end, 4
            // bytes, and the closing part adds 7, so the wire is 37 bytes. With cutAfter 10 the
            // sending stops at byte 14, after 10 of the 26 bytes announced.
            size << std::hex << b.rawBody->size();
            const std::string lead = size.str() + "\r\n";
            // The library calls the provider after this handler has returned, when b is gone; the
            // shared pointer keeps the bytes alive until the sending ends.
            auto wire = std::make_shared<std::string>(lead + *b.rawBody + "\r\n0\r\n\r\n");
            // cutAfter counts body bytes, not framing. Even when it covers the whole body the end
            // still falls before the closing part, so the final chunk is missing.
            const size_t end = b.cutAfter ? lead.size() + std::min(*b.cutAfter, b.rawBody->size()) : wire->size();
            const bool cut = end < wire->size();
            res.set_header("Transfer-Encoding", "chunked");
            res.set_content_provider(b.contentType, [wire, end, cut](size_t offset, httplib::DataSink &sink) {
                if (offset < end) {
                    sink.write(wire->data() + offset, std::min<size_t>(16 * 1024, end - offset));
                    return true;
                }
                if (cut)
                    return false;
                sink.done();
                return true;
            });
            return;
        }
        if (b.rawBody && b.cutAfter && !b.chunked && !b.closeDelimited) {
            // The whole length is announced; only the first bytes follow.
            auto bytes = std::make_shared<std::string>(*b.rawBody);
            // For a body of 1000 bytes and cutAfter 300, Content-Length says 1000 and the
            // connection ends after 300. A cutAfter at or beyond the size sends the body whole.
            const size_t end = std::min(bytes->size(), *b.cutAfter);
            res.set_content_provider(bytes->size(), b.contentType,
                                     [bytes, end](size_t offset, size_t length, httplib::DataSink &sink) {
                                         if (offset >= end)
                                             return false;
                                         sink.write(bytes->data() + offset, std::min({length, end - offset, size_t(16 * 1024)}));
                                         return true;
                                     });
            return;
        }
        if (b.rawBody && (b.chunked || b.closeDelimited)) {
            auto bytes = std::make_shared<std::string>(*b.rawBody);
            const size_t end = std::min(bytes->size(), b.cutAfter.value_or(bytes->size()));
            const bool cut = end < bytes->size();
            // One provider serves both framings. With chunks, a cut shows by the missing final
            // chunk; with closeDelimited neither a length nor chunks mark the end, so the framing
            // does not tell the client that the body is short.
            auto provider = [bytes, end, cut](size_t offset, httplib::DataSink &sink) {
                if (offset < end) {
                    const size_t n = std::min<size_t>(16 * 1024, end - offset);
                    sink.write(bytes->data() + offset, n);
                    return true;
                }
                if (cut)
                    return false; // drops the connection where it is
                sink.done();
                return true;
            };
            if (b.closeDelimited)
                res.set_content_provider(b.contentType, provider);
            else
                res.set_chunked_content_provider(b.contentType, provider);
            return;
        }
        if (b.rawBody) {
            res.set_content(*b.rawBody, b.contentType.c_str());
            return;
        }
        if (req.method == "GET" && req.path.rfind(kDownloads, 0) == 0 && !b.handler && !b.envelope) {
            // The samples' upgrade points here: the sandbox holds no installer to give.
            res.status = 404;
            res.set_content(Json{{"code", "A0404"}, {"msg", "演示环境无升级包"}, {"data", nullptr}}.dump(),
                            "application/json; charset=utf-8");
            return;
        }
        if (req.method == "PUT" && req.path.rfind(kObjectStore, 0) == 0 && !b.handler && !b.envelope) {
            res.set_content("", "text/plain"); // the object storage answers a PUT with an empty 200
            return;
        }
        std::optional<Json> env;
        if (b.handler) {
            // Called without the mutex, so a handler may itself use the cloud's setters and
            // queries.
            env = b.handler(rec);
            if (env && env->is_null())
                env = fixtureFor(req.path); // the handler passes: its path answers from the sample
        } else if (b.envelope)
            env = b.envelope;
        else if (!(env = builtInEnvelope(rec)))
            env = fixtureFor(req.path);
        // A handler may return a marker value in place of an envelope. These three tests catch the
        // markers before they could be sent as JSON. Unlike closeBeforeWork, the connection here
        // ends after the handler has done its work.
        if (env && faults::closedHow(*env) != Unanswered::none) {
            closeUnanswered(req, faults::closedHow(*env));
            return;
        }
        if (env && faults::isRawAnswer(*env)) {
            // The work is done; its answer is a whole 200 whose body is no envelope.
            res.set_content((*env)["body"].get<std::string>(), (*env)["content_type"].get<std::string>().c_str());
            return;
        }
        if (env && faults::isDroppedAnswer(*env)) {
            // The work is done; the answer's head goes out and its body never follows.
            res.set_content_provider(size_t(64), "application/json; charset=utf-8",
                                     [](size_t, size_t, httplib::DataSink &) { return false; });
            return;
        }
        if (!env) {
            res.status = 404;
            Json nf;
            nf["code"] = "A0404";
            nf["msg"] = "沙箱没有这个路径的样例: " + req.path;
            nf["data"] = nullptr;
            res.set_content(nf.dump(), "application/json; charset=utf-8");
            return;
        }
        // dump would throw on text that is not valid UTF-8; the replace option writes a
        // replacement character instead, so the client still gets an answer.
        res.set_content(env->dump(-1, ' ', false, Json::error_handler_t::replace), b.contentType.c_str());
    };
    // The patterns match every path, so the handler itself does the routing. A method without a
    // route here, such as DELETE, does not reach it and is not recorded.
    _server->Post(R"(/.*)", handle);
    _server->Get(R"(/.*)", handle);
    _server->Put(R"(/.*)", handle);

    // Cleared so that the message below cannot report an error left by some earlier call.
    errno = 0;
    if (port == 0)
        _port = _server->bind_to_any_port(host);
    else
        _port = _server->bind_to_port(host, port) ? port : -1;
    // Both binding calls end in -1 on failure. The server is dropped and no thread has started, so
    // a later stop has nothing to do.
    if (_port <= 0) {
        _error = errno == EADDRINUSE ? "port " + std::to_string(port) + " is already in use"
                                     : "cannot bind " + host + ":" + std::to_string(port)
                                           + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        _server.reset();
        _port = 0;
        return false;
    }
    // The port is bound before the thread starts, so a taken port is reported by the start call
    // itself. Waiting until the loop runs means that a stop right after the start finds a running
    // server to stop.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// The library ends a kept-alive connection only when its idle wait (5 s) runs out, and its stop
// waits for each one: a test's sandbox would stop seconds after the client's last answer. Shutting
// the server's side of each open connection down ends those waits at once.
static void shutDownAcceptedConnections(int serverPort)
{
#ifdef __linux__
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return;
    while (dirent *e = readdir(fds)) {
        char *end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        // Skips names that are not whole numbers, such as "." and "..", and the descriptor of this
        // listing itself.
        if (end == e->d_name || *end || fd == dirfd(fds))
            continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof(local), peerLen = sizeof(peer);
        if (getsockname(int(fd), reinterpret_cast<sockaddr *>(&local), &localLen) != 0
            || getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0)
            continue;
        int localPort = 0;
        if (local.ss_family == AF_INET)
            localPort = ntohs(reinterpret_cast<sockaddr_in *>(&local)->sin_port);
        else if (local.ss_family == AF_INET6)
            localPort = ntohs(reinterpret_cast<sockaddr_in6 *>(&local)->sin6_port);
        // The server's side of a connection has the server's port as its own; a client's socket
        // in this process has it as its peer's.
        if (localPort == serverPort)
            shutdown(int(fd), SHUT_RDWR);
    }
    closedir(fds);
#else
    (void)serverPort;
#endif
}

// A gate opens once and stays open, so a wait that begins later returns at once. Setting the flag
// under the lock keeps a waiter from missing the change between its test and its sleep.
void AnswerGate::open()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
    }
    _opened.notify_all();
}

bool AnswerGate::isOpen() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _open;
}

// Blocks a worker until the gate opens or the server stops. Nothing notifies _opened on a stop, so
// the wait is timed and tests the flag again each round.
void AnswerGate::wait(const std::atomic<bool> &stopping)
{
    std::unique_lock<std::mutex> lock(_mutex);
    // The stop is seen within a few milliseconds; an open gate at once.
    while (!_open && !stopping)
        _opened.wait_for(lock, std::chrono::milliseconds(10));
}

// Holds one coming request to path. Two calls hold the next two, each with its own gate, in the
// order of the calls.
std::shared_ptr<AnswerGate> SandboxCloud::holdNextAnswer(const std::string &path)
{
    auto gate = std::make_shared<AnswerGate>();
    std::lock_guard<std::mutex> lock(_mutex);
    _gates[path].push_back(gate);
    // The handler takes gates out of _gates; this second list lets holdsAnswers still find one
    // that a request is waiting at.
    _everyGate.push_back(gate);
    return gate;
}

// May be called again or without a start: with no server and no joinable thread it does nothing
// but set the flag.
void SandboxCloud::stop()
{
    // Set first, so that handlers in a delay, hold or gate return soon; otherwise the join below
    // would wait for them.
    _stopping = true;
    if (_server) {
        _server->stop();
        if (_port > 0)
            shutDownAcceptedConnections(_port);
    }
    if (_thread.joinable())
        _thread.join();
    _server.reset();
}

// Replaces whatever was scripted for the path. A request already being answered keeps the copy it
// took.
void SandboxCloud::setBehaviour(const std::string &path, Behaviour behaviour)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _behaviours[path] = std::move(behaviour);
}

// Starts from a fresh behaviour, so a delay set earlier for the path is lost; call setDelay after
// this, not before.
void SandboxCloud::setEnvelope(const std::string &path, Json envelope)
{
    Behaviour b;
    b.envelope = std::move(envelope);
    setBehaviour(path, std::move(b));
}

void SandboxCloud::setData(const std::string &path, Json data) { setEnvelope(path, ok(std::move(data))); }

// The handler runs on worker threads, perhaps for several requests at once, so it must guard the
// state it shares. Returning null passes the request to the path's fixture.
void SandboxCloud::setHandler(const std::string &path, std::function<Json(const RecordedRequest &)> handler)
{
    Behaviour b;
    b.handler = std::move(handler);
    setBehaviour(path, std::move(b));
}

// Changes only the delay and keeps the rest of the path's behaviour. A path without an entry gets
// one here, and from then on the default behaviour no longer applies to it.
void SandboxCloud::setDelay(const std::string &path, int ms)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _behaviours[path].delayMs = ms;
}

void SandboxCloud::setHttpStatus(const std::string &path, int status, std::string body)
{
    std::lock_guard<std::mutex> lock(_mutex);
    Behaviour &b = _behaviours[path];
    b.httpStatus = status;
    // A raw body is answered before handlers and envelopes are looked at, so while it is set the
    // path's handler does not run.
    b.rawBody = std::move(body);
    b.contentType = "text/plain";
}

void SandboxCloud::setMalformed(const std::string &path, std::string body)
{
    std::lock_guard<std::mutex> lock(_mutex);
    Behaviour &b = _behaviours[path];
    b.rawBody = std::move(body);
    b.contentType = "text/html";
}

void SandboxCloud::setNoAnswer(const std::string &path)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _behaviours[path].noAnswer = true;
}

void SandboxCloud::setFile(const std::string &path, std::string bytes, bool chunked)
{
    Behaviour b;
    b.rawBody = std::move(bytes);
    b.chunked = chunked;
    b.contentType = "application/octet-stream";
    setBehaviour(path, std::move(b));
}

void SandboxCloud::setEncodedFile(const std::string &path, const std::string &bytes, Coding coding, size_t dropFromEnd)
{
    std::string wire = compressed(bytes, coding == Coding::gzip);
    // The length sent is that of the shortened stream, so the transfer looks complete and only
    // decoding shows the loss. Dropping 8 bytes of a gzip stream removes just its checksum and
    // length trailer. The min keeps the subtraction from wrapping and leaves nothing when more is
    // dropped than there is.
    wire.resize(wire.size() - std::min(dropFromEnd, wire.size()));
    Behaviour b;
    b.rawBody = std::move(wire);
    b.contentType = "application/octet-stream";
    b.headers.emplace_back("Content-Encoding", coding == Coding::gzip ? "gzip" : "deflate");
    setBehaviour(path, std::move(b));
}

void SandboxCloud::setRedirect(const std::string &path, const std::string &location, int status)
{
    Behaviour b;
    b.httpStatus = status;
    // A raw body has to be present, whatever it holds: without one the handler would go on to the
    // fixture, and a path with no sample would turn the redirect into a 404.
    b.rawBody = "";
    b.contentType = "text/plain";
    b.headers.emplace_back("Location", location);
    setBehaviour(path, std::move(b));
}

void SandboxCloud::setCutFile(const std::string &path, std::string bytes, size_t cutAfter, CutFraming framing)
{
    Behaviour b;
    b.rawBody = std::move(bytes);
    // inChunk sets both chunk flags and so takes the hand-written framing; chunks lets the library
    // frame the pieces. A framing that sets none of the three flags announces the full length and
    // sends less.
    b.chunked = framing == CutFraming::chunks || framing == CutFraming::inChunk;
    b.oneChunk = framing == CutFraming::inChunk;
    b.closeDelimited = framing == CutFraming::none;
    b.cutAfter = cutAfter;
    b.contentType = "application/octet-stream";
    setBehaviour(path, std::move(b));
}

void SandboxCloud::setDefaultBehaviour(Behaviour behaviour)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _defaultBehaviour = std::move(behaviour);
}

void SandboxCloud::clearDefaultBehaviour()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _defaultBehaviour.reset();
}

// The value is atomic, so no lock is needed. It is read as a request arrives, so a change does not
// touch requests already held; a negative time counts as 0.
void SandboxCloud::setAnswerHold(int ms) { _answerHoldMs = std::max(ms, 0); }

// Puts the paths back on built-in answers and fixtures. Gates, the answer hold and the recorded
// requests stay as they are.
void SandboxCloud::clearBehaviours()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _behaviours.clear();
    _defaultBehaviour.reset();
}

// Returns a copy, so the caller can walk it while the server goes on recording.
std::vector<RecordedRequest> SandboxCloud::requests() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::vector<RecordedRequest> SandboxCloud::requestsTo(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<RecordedRequest> out;
    for (const auto &r : _requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

// Searches from the newest request back; an empty path accepts whichever came last.
std::optional<RecordedRequest> SandboxCloud::lastRequest(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _requests.rbegin(); it != _requests.rend(); ++it)
        if (path.empty() || it->path == path)
            return *it;
    return std::nullopt;
}

size_t SandboxCloud::requestCount(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (path.empty())
        return _requests.size();
    return size_t(std::count_if(_requests.begin(), _requests.end(), [&](const auto &r) { return r.path == path; }));
}

// Tells whether a delay, hold, gate or missing answer is in force somewhere, whether or not a
// request is waiting on it now. A gate counts until it is opened.
bool SandboxCloud::holdsAnswers() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    const auto holds = [](const Behaviour &b) { return b.delayMs > 0 || b.noAnswer; };
    if (_answerHoldMs > 0)
        return true;
    for (const auto &g : _everyGate)
        if (!g->isOpen())
            return true;
    if (_defaultBehaviour && holds(*_defaultBehaviour))
        return true;
    return std::any_of(_behaviours.begin(), _behaviours.end(), [&](const auto &kv) { return holds(kv.second); });
}

void SandboxCloud::clearRequests()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
}

// Waits until at least n requests to path are on record, counting those from before the call.
// requestCount locks for itself, so this must not hold the mutex.
bool SandboxCloud::waitForRequests(const std::string &path, size_t n, std::chrono::milliseconds timeout) const
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (requestCount(path) >= n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look catches a request that came during the final sleep, and makes a timeout of
    // zero a plain check.
    return requestCount(path) >= n;
}

bool SandboxCloud::writeCertificate(const std::string &certFile, const std::string &keyFile, const std::string &commonName,
                                    const std::string &altNames, int validFromDays, int validToDays,
                                    const std::string &issuerCertFile, const std::string &issuerKeyFile)
{
    X509 *issuer = nullptr;
    EVP_PKEY *issuerKey = nullptr;
    if (!issuerCertFile.empty()) {
        FILE *c = std::fopen(issuerCertFile.c_str(), "rb");
        FILE *k = std::fopen(issuerKeyFile.c_str(), "rb");
        if (c)
            issuer = PEM_read_X509(c, nullptr, nullptr, nullptr);
        if (k)
            issuerKey = PEM_read_PrivateKey(k, nullptr, nullptr, nullptr);
        if (c)
            std::fclose(c);
        if (k)
            std::fclose(k);
    }
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    // An issuer that was asked for but could not be read fails here, instead of falling back to a
    // self-signed certificate.
    bool ok = key && cert && (issuerCertFile.empty() || (issuer && issuerKey));
    if (ok) {
        // The field counts from zero, so 2 means X.509 version 3, the one that allows the
        // extensions added below.
        X509_set_version(cert, 2);
        // The mask keeps the number from being negative and the added one keeps it from being
        // zero.
        ASN1_INTEGER_set(X509_get_serialNumber(cert), long(std::rand() & 0x7fffffff) + 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), long(validFromDays) * 86400);
        X509_gmtime_adj(X509_getm_notAfter(cert), long(validToDays) * 86400);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName.c_str()), -1,
                                   -1, 0);
        // The name is copied, so the common name must already be in it: a self-signed certificate
        // carries its own subject as issuer.
        X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
        X509_set_pubkey(cert, key);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
        const auto add = [&](int nid, const std::string &value) {
            X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &v3, nid, value.c_str());
            const bool added = e && X509_add_ext(cert, e, -1);
            // The certificate keeps its own copy of the extension, so this one is freed either
            // way; freeing null does nothing.
            X509_EXTENSION_free(e);
            return added;
        };
        // Only a self-signed certificate is marked as an authority, so that it can issue others.
        // The signature covers everything set above and therefore comes last.
        ok = add(NID_subject_alt_name, altNames) && (issuer || add(NID_basic_constraints, "critical,CA:TRUE"))
             && X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    }
    // The files are opened only once the certificate is complete, so a failure before this leaves
    // existing ones untouched.
    if (ok) {
        FILE *c = std::fopen(certFile.c_str(), "wb");
        FILE *k = std::fopen(keyFile.c_str(), "wb");
        ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (c)
            std::fclose(c);
        if (k)
            std::fclose(k);
    }
    // These calls accept null, so each failure above can share this one way out.
    X509_free(cert);
    EVP_PKEY_free(key);
    X509_free(issuer);
    EVP_PKEY_free(issuerKey);
    return ok;
}

} // namespace sandbox
