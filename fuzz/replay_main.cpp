// The plain driver of a fuzz target where libFuzzer is not used (the gcc build, CI): replays every
// file of the given folders, then, with -max_total_time=N or -runs=N, feeds mutations of them
// for N seconds or N inputs. Same flags and exit status as libFuzzer for what it supports:
//   fuzz_x [-max_total_time=S] [-runs=N] [-seed=N] [-artifact_prefix=P] <folder|file>...
// A crashing input is written to <prefix>crash-<pid> before the process dies.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Weak, so that a target without an initializer still links; the address is then null and main
// skips the call.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

// Points at the input being run and is null between runs. A crash outside run therefore writes no
// file.
const Bytes *g_current = nullptr;
// A fixed array filled by main before the handlers are installed, so the handler has no text to
// build and no memory to allocate.
char g_crashPath[4096] = "crash";

// The heap may be broken when this runs, so it keeps to plain system calls and avoids streams,
// printf and allocation.
void onFatal(int sig)
{
    if (g_current) {
        const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // An empty input still leaves an empty file, which replays as an input of zero bytes.
            if (!g_current->empty())
                (void)!::write(fd, g_current->data(), g_current->size());
            ::close(fd);
        }
        const char msg[] = "\nreplay: the input that failed was written to ";
        (void)!::write(2, msg, sizeof msg - 1);
        (void)!::write(2, g_crashPath, std::strlen(g_crashPath));
        (void)!::write(2, "\n", 1);
    }
    // The default action is restored before the signal is raised again, so the process ends with
    // that signal's status instead of coming back here.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void run(const Bytes &input)
{
    g_current = &input;
    // A copy of exactly the input's size, so a read past its end is a read past an allocation.
    auto *copy = static_cast<uint8_t *>(std::malloc(input.empty() ? 1 : input.size()));
    // An empty vector may have a null data pointer, so nothing is copied from it. Its copy still
    // has one byte allocated, because malloc(0) may return null.
    if (!input.empty())
        std::memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    std::free(copy);
    g_current = nullptr;
}

// A file that cannot be opened reads as an empty input, without a message.
Bytes readFile(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mutations in the spirit of libFuzzer's: bit flips, byte changes, insertions, erasures,
// copies within the input, boundary values, and splices with another input.
void mutate(Bytes &b, const std::vector<Bytes> &corpus, std::mt19937_64 &rng)
{
    // Gives an index from 0 to n - 1, and 0 for n = 0, where the modulo would divide by zero.
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    static const uint8_t interesting[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff, '{', '}', '[', ']', '"', ':', ',',
                                          '-', '.', 'e', '0', '9', '\\', 't', 'n', 0xe4};
    // One to four changes are made one after another on the same buffer, so a later one may alter
    // what an earlier one put in.
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 8) {
        case 0:
            if (!b.empty())
                b[pick(b.size())] ^= uint8_t(1u << (rng() % 8));
            break;
        case 1:
            if (!b.empty())
                b[pick(b.size())] = uint8_t(rng());
            break;
        case 2:
            // The position may equal the size, which appends. This also lets an empty input grow.
            b.insert(b.begin() + std::ptrdiff_t(pick(b.size() + 1)), uint8_t(rng()));
            break;
        case 3:
            if (!b.empty()) {
                const size_t at = pick(b.size());
                // The length is limited by what is left: with 10 bytes and at = 7, n is 1 to 3, so
                // the end never passes 10.
                const size_t n = 1 + pick(std::min<size_t>(8, b.size() - at));
                b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
            }
            break;
        case 4:
            if (!b.empty()) {
                const size_t from = pick(b.size());
                const size_t n = 1 + pick(std::min<size_t>(16, b.size() - from));
                // The piece is copied out first, because a vector must not be given a range of
                // itself to insert.
                const Bytes piece(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
                b.insert(b.begin() + std::ptrdiff_t(pick(b.size() + 1)), piece.begin(), piece.end());
            }
            break;
        case 5:
            if (!b.empty())
                b[pick(b.size())] = interesting[pick(sizeof interesting)];
            break;
        case 6:
            if (!corpus.empty()) {
                const Bytes &other = corpus[pick(corpus.size())];
                if (!other.empty()) {
                    const size_t from = pick(other.size());
                    const size_t n = 1 + pick(other.size() - from);
                    // Keeps a random beginning of b, possibly none or all of it, and adds a run of
                    // the other input behind it.
                    b.resize(pick(b.size() + 1));
                    b.insert(b.end(), other.begin() + std::ptrdiff_t(from), other.begin() + std::ptrdiff_t(from + n));
                }
            }
            break;
        case 7:
            if (b.size() > 1)
                b.resize(pick(b.size()));
            break;
        }
    }
    // Limits mutated inputs to 65536 bytes. Corpus files are replayed at their full size.
    if (b.size() > 64 * 1024)
        b.resize(64 * 1024);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs before the flags are read, because the initializer gets pointers to argc and argv and
    // may change them.
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 0;
    // -1 means that no limit was given, while 0 asks for no mutations at all.
    long long runs = -1;
    uint64_t seed = 1;
    std::string prefix;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The offsets are the lengths of the flag texts, 16 for this one. The bare "-" test has to
        // stay behind the known flags, or it would swallow them.
        if (a.rfind("-max_total_time=", 0) == 0)
            seconds = std::atof(a.c_str() + 16);
        else if (a.rfind("-runs=", 0) == 0)
            runs = std::atoll(a.c_str() + 6);
        else if (a.rfind("-seed=", 0) == 0)
            seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        else if (a.rfind("-artifact_prefix=", 0) == 0)
            prefix = a.substr(17);
        else if (a.rfind("-", 0) == 0)
            std::fprintf(stderr, "replay: flag %s ignored\n", a.c_str());
        else if (std::filesystem::is_directory(a)) {
            std::vector<std::filesystem::path> files;
            for (const auto &e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file())
                    files.push_back(e.path());
            // A directory is listed in no fixed order. Sorting keeps the corpus order, and so the
            // picks made from a given seed, repeatable.
            std::sort(files.begin(), files.end());
            for (const auto &f : files)
                corpus.push_back(readFile(f));
        } else if (std::filesystem::is_regular_file(a)) {
            corpus.push_back(readFile(a));
        } else {
            std::fprintf(stderr, "replay: no such input %s\n", a.c_str());
            return 2;
        }
    }
    // The prefix is joined as it stands, so a folder needs its closing slash: "out/" gives
    // out/crash-1234.
    std::snprintf(g_crashPath, sizeof g_crashPath, "%scrash-%d", prefix.c_str(), int(::getpid()));
    // SIGABRT is in the list because the targets report a broken rule with abort, and an uncaught
    // exception ends there too.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(sig, onFatal);

    // The clock starts before the corpus is replayed: with a limit of 60 s, a replay of 20 s
    // leaves 40 s for mutations.
    const auto start = std::chrono::steady_clock::now();
    long long done = 0;
    for (const Bytes &input : corpus) {
        run(input);
        ++done;
    }
    std::fprintf(stderr, "replay: %lld corpus inputs ran\n", done);
    std::mt19937_64 rng(seed);
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long long mutated = 0;
    const bool timed = seconds > 0;
    // With both limits set, the first one reached stops the loop; with neither, no mutation runs.
    // Time is looked at between inputs, so a slow input is not cut short.
    while ((timed && elapsed() < seconds && (runs < 0 || mutated < runs)) || (!timed && runs > 0 && mutated < runs)) {
        // Mutates a copy, so each round starts from an unchanged corpus entry, or from nothing
        // when there is no corpus.
        Bytes b = corpus.empty() ? Bytes{} : corpus[size_t(rng() % corpus.size())];
        mutate(b, corpus, rng);
        run(b);
        ++mutated;
    }
    std::fprintf(stderr, "replay: %lld mutated inputs ran in %.1f s, no crash\n", mutated, elapsed());
    return 0;
}
