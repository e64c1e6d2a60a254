// The sandbox cloud as a program, for the demo: sandbox_cloud [--port N] [--fixtures DIR]
#include "sandbox_cloud.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char **argv)
{
    int port = 18765;
    std::string fixtures = sandbox::SandboxCloud::defaultFixtureDir();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--fixtures") && i + 1 < argc)
            fixtures = argv[++i];
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    sandbox::SandboxCloud cloud(fixtures);
    if (!cloud.start(port)) {
        std::fprintf(stderr, "sandbox cloud: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("sandbox cloud listening on %s (fixtures %s)\n", cloud.baseUrl().c_str(), fixtures.c_str());
    std::fflush(stdout);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cloud.stop();
    return 0;
}
