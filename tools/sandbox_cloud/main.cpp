// The sandbox cloud as a program: sandbox_cloud [--port N] [--fixtures DIR] [--demo [DIR]] [--hold MS] [--late PATH MS]... [--garbled PATH KIND]...
// --demo answers from the demo shop (DIR: its data folder) and the fixtures for everything else.
// --late PATH MS: the demo does PATH's work at once and answers MS later (a client can be stopped
// while it waits); each request to such a path prints "received PATH" as it arrives, to count them.
// --hold MS: every answer leaves MS after its request arrived (a slow cloud that still answers).
// --garbled PATH KIND: the demo does PATH's work, then answers a whole 200 whose body does not read
// (KIND: plain_text, html, empty, cut_short).
#include "demo_data.h"
#include "sandbox_cloud.h"
#include "sandbox_faults.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

const char kUsage[] =
    "usage: sandbox_cloud [--port N] [--fixtures DIR] [--demo [DIR]] [--hold MS] [--late PATH MS]... [--garbled PATH KIND]...\n"
    "  --port N        listen on 127.0.0.1:N (default 18765)\n"
    "  --fixtures DIR  answer from the fixture files in DIR\n"
    "  --demo [DIR]    answer from the demo shop (DIR: its data folder), the fixtures for everything else\n"
    "  --hold MS       every answer leaves MS after its request arrived\n"
    "  --late PATH MS  do PATH's work at once and answer MS later; prints \"received PATH\" per request\n"
    "  --garbled PATH KIND  do PATH's work, then answer 200 with a body that does not read\n"
    "                  (KIND: plain_text, html, empty, cut_short)\n"
    "  --help          print this and exit\n";
} // namespace

int main(int argc, char **argv)
{
    int port = 18765;
    std::string fixtures = sandbox::SandboxCloud::defaultFixtureDir();
    bool demo = false;
    std::string demoDir = sandbox::DemoData::defaultDemoDir();
    std::vector<std::pair<std::string, int>> late;
    std::vector<std::pair<std::string, sandbox::faults::Garbled>> garbled;
    int holdMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--fixtures") && i + 1 < argc)
            fixtures = argv[++i];
        else if (!std::strcmp(argv[i], "--hold") && i + 1 < argc)
            holdMs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--late") && i + 2 < argc) {
            late.emplace_back(argv[i + 1], std::atoi(argv[i + 2]));
            i += 2;
        } else if (!std::strcmp(argv[i], "--garbled") && i + 2 < argc) {
            const auto how = sandbox::faults::garbledFromName(argv[i + 2]);
            if (!how) {
                std::fprintf(stderr, "sandbox cloud: --garbled KIND is one of plain_text, html, empty, cut_short\n");
                return 2;
            }
            garbled.emplace_back(argv[i + 1], *how);
            i += 2;
        } else if (!std::strcmp(argv[i], "--demo")) {
            demo = true;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                demoDir = argv[++i];
        }
    }
    sandbox::DemoData demoData; // outlives the cloud below, whose handlers call it
    if (demo && !demoData.load(demoDir)) {
        std::fprintf(stderr, "sandbox cloud: demo data not loaded: %s\n", demoData.error().c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    sandbox::SandboxCloud cloud(fixtures);
    if (demo)
        demoData.install(cloud);
    for (const auto &[path, ms] : late) {
        // The work first, then the wait: a client stopped meanwhile leaves the bill stored.
        cloud.setHandler(path, [&demoData, path = path, ms = ms](const sandbox::RecordedRequest &r) {
            std::printf("received %s\n", path.c_str());
            std::fflush(stdout);
            sandbox::Json answer = demoData.answer(path, r.json());
            for (int waited = 0; waited < ms && !g_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return answer;
        });
    }
    for (const auto &[path, how] : garbled)
        cloud.setHandler(path, sandbox::faults::garbledAfterWork(
                                   [&demoData, path = path](const sandbox::RecordedRequest &r) {
                                       std::printf("received %s\n", path.c_str());
                                       std::fflush(stdout);
                                       return demoData.answer(path, r.json());
                                   },
                                   how));
    cloud.setAnswerHold(holdMs);
    if (!cloud.start(port)) {
        std::fprintf(stderr,
                     "sandbox cloud: cannot listen on port %d: %s.\n"
                     "Another sandbox_cloud (a scripts/run still going?) may hold it: stop that one, or pick "
                     "another port with --port N (scripts/run: SANDBOX_PORT=N).\n",
                     port, cloud.error().c_str());
        return 1;
    }
    std::printf("sandbox cloud listening on %s (fixtures %s%s%s)\n", cloud.baseUrl().c_str(), fixtures.c_str(),
                demo ? ", demo " : "", demo ? demoDir.c_str() : "");
    std::fflush(stdout);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cloud.stop();
    return 0;
}
