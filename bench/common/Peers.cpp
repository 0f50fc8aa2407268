// The shared main of the benchmark programs: `--peers` runs the side-by-side cases, anything else
// goes to Google Benchmark.
#include "Peers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <time.h>

namespace ash::bench {

namespace {

struct Entry {
    const char* name;
    PeerCase fn;
};

// Held in a function-local static so that registrations running during static initialisation of
// other source files find the vector already built, whatever order those files start in.
std::vector<Entry>& Cases() {
    static std::vector<Entry> cases;
    return cases;
}

// Set by Report for a row that is invalid but not skipped, and turned into the exit code by main.
// A missed goal leaves it alone.
bool g_invalid = false;

// Works on its own copy because sorting reorders it. An even count averages the two middle values:
// {4, 1, 3, 2} sorts to {1, 2, 3, 4}, m is 2 and the result is 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The two clocks count from different starting points, so only the difference between two readings
// of the same clock means anything.
double Now(Clock clock) {
    if (clock == Clock::Thread) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Seconds(const std::function<void(size_t)>& f, size_t n, Clock clock) {
    const double t0 = Now(clock);
    f(n);
    return Now(clock) - t0;
}

// Tabs and line breaks would break the collected row.
std::string Clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

// The returned count gives ASH_PEER_CASE a value to initialise its static with, which is how the
// registration runs without an explicit call.
int RegisterPeerCase(const char* name, PeerCase fn) {
    Cases().push_back({name, fn});
    return static_cast<int>(Cases().size());
}

PeerTiming Interleave(const PeerOptions& o, const std::function<void(size_t)>& project,
                      const std::function<void(size_t)>& peer, Clock clock, size_t maxBatch) {
    // Warm both (caches, lazily built structures), then size the batch on the slower of the two.
    project(1);
    peer(1);
    size_t n = 1;
    const double target = o.quick ? 0.002 : o.batchSeconds;
    // Quadruples n until the slower side fills a quarter of the target, then scales linearly. With
    // a target of 0.03 s the threshold is 0.0075 s; if 1024 operations take 0.01 s, n becomes 1024
    // * 0.03 / 0.01 = 3072.
    while (n < maxBatch) {
        double s = std::max(Seconds(project, n, clock), Seconds(peer, n, clock));
        if (s >= target / 4) {
            // An operation longer than the target scales to less than one (1 * 0.03 / 0.1
            // truncates to 0), so the clamp keeps at least one per batch.
            n = std::clamp(static_cast<size_t>(static_cast<double>(n) * target / std::max(s, 1e-9)),
                           size_t(1), maxBatch);
            break;
        }
        n = std::min(maxBatch, n * 4);
    }
    const int reps = o.quick ? 1 : std::max(1, o.repetitions);
    std::vector<double> a, b, r;
    for (int i = 0; i < reps; ++i) {
        double pa, pb;
        if (i % 2 == 0) {
            pa = Seconds(project, n, clock);
            pb = Seconds(peer, n, clock);
        } else {
            pb = Seconds(peer, n, clock);
            pa = Seconds(project, n, clock);
        }
        a.push_back(pa * 1e9 / static_cast<double>(n));
        b.push_back(pb * 1e9 / static_cast<double>(n));
        // The ratio is taken within a repetition, so a slowdown that covers both batches largely
        // cancels. The median of these need not equal the ratio of the two median times.
        r.push_back(pa / std::max(pb, 1e-12));
    }
    return {Median(a), Median(b), Median(r)};
}

std::string FormatNs(double ns) {
    char buf[64];
    if (ns < 1e3)
        std::snprintf(buf, sizeof buf, "%.3g ns", ns);
    else if (ns < 1e6)
        std::snprintf(buf, sizeof buf, "%.3g us", ns / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.3g ms", ns / 1e6);
    return buf;
}

void Report(const PeerRow& row) {
    const bool pass = row.valid && row.ratio <= row.goal;
    // The order decides: skipped wins over invalid, and a row without a goal is "info" before pass
    // is looked at.
    const char* verdict = row.skipped     ? "skipped"
                          : !row.valid    ? "invalid"
                          : row.goal <= 0 ? "info"
                          : pass          ? "pass"
                                          : "fail";
    if (!row.valid && !row.skipped) g_invalid = true;
    char goal[32] = "no goal";
    if (row.goal > 0) std::snprintf(goal, sizeof goal, "goal <= %.2fx", row.goal);
    std::printf("%s: %s vs %s -> %.2fx (%s) %s%s%s\n", row.name.c_str(), row.project.c_str(),
                row.peer.c_str(), row.ratio, goal, verdict, row.note.empty() ? "" : " - ", row.note.c_str());
    // The table script reads these lines.
    std::printf("@@peer\t%s\t%s\t%s\t%.3f\t%.2f\t%s\t%s\n", Clean(row.name).c_str(),
                Clean(row.project).c_str(), Clean(row.peer).c_str(), row.ratio, row.goal, verdict,
                Clean(row.note).c_str());
    std::fflush(stdout);
}

}  // namespace ash::bench

int main(int argc, char** argv) {
    using namespace ash::bench;
    PeerOptions o;
    bool peers = false;
    // Slot 0 keeps the program name, which Google Benchmark expects there; real leftovers
    // therefore start at rest[1].
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--peers")
            peers = true;
        else if (a == "--quick")
            o.quick = true;
        else if (a.rfind("--reps=", 0) == 0)
            o.repetitions = std::atoi(argv[i] + 7);
        else if (a.rfind("--filter=", 0) == 0)
            o.filter = std::string(a.substr(9));
        else
            rest.push_back(argv[i]);
    }
    if (peers) {
        if (rest.size() > 1) {
            std::fprintf(stderr, "unknown argument with --peers: %s\n", rest[1]);
            return 2;
        }
        for (const auto& c : Cases())
            if (o.filter.empty() || std::strstr(c.name, o.filter.c_str())) c.fn(o);
        return g_invalid ? 1 : 0;  // a case whose peers disagree proves nothing
    }
    // Initialize removes the flags it knows and lowers n, so whatever still follows the program
    // name is reported as unrecognised.
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
