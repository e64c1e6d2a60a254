// The sandbox cloud as a program: sandbox_cloud [--port N] [--fixtures DIR] [--demo [DIR]]
// --demo answers from the demo shop (DIR: its data folder) and the fixtures for everything else.
#include "demo_data.h"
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
    bool demo = false;
    std::string demoDir = sandbox::DemoData::defaultDemoDir();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--fixtures") && i + 1 < argc)
            fixtures = argv[++i];
        else if (!std::strcmp(argv[i], "--demo")) {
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
