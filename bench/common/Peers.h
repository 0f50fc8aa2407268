#pragma once
// Side-by-side cases: the project's code and a peer doing the same work on the same data, timed in
// alternation within one process so both see the same machine. Only their ratio is meant to travel
// between machines; the absolute times are printed for context.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ash::bench {

struct PeerOptions {
    bool quick = false;  // a smoke run: one short repetition, for checking that the case works
    int repetitions = 7;
    double batchSeconds = 0.03;  // target length of one timed batch
    std::string filter;          // run only cases whose name contains this
};

// What a case reports: one row of the table.
struct PeerRow {
    std::string name;      // the case
    std::string project;   // the project's figure, with its unit
    std::string peer;      // the peer's name and figure
    double ratio = 0;      // project cost / peer cost (lower is better)
    double goal = 0;       // the ratio must be at most this; <= 0: no goal, the row is for context
    std::string note;      // anything a reader needs to trust the row (agreement, counts)
    bool valid = true;     // false when a precondition (agreement, setup) failed
    bool skipped = false;  // the machine cannot run the case (no GL context): says so, fails nothing
};

// Per-operation median times of the project and the peer and the median of their per-repetition
// ratios.
struct PeerTiming {
    double projectNs = 0, peerNs = 0, ratio = 0;
};

// Runs `project(n)` and `peer(n)` (each performs n operations) in alternation, `repetitions` times,
// swapping which goes first every repetition; n is chosen so one batch takes about batchSeconds.
// Single-threaded work is timed on the thread's own processor clock, so time the scheduler gives to
// other programs is not counted; work that other threads do for us (software GL) is timed on the wall
// clock.
enum class Clock { Thread, Wall };
PeerTiming Interleave(const PeerOptions& o, const std::function<void(size_t)>& project,
                      const std::function<void(size_t)>& peer, Clock clock = Clock::Thread,
                      size_t maxBatch = size_t(1) << 30);

// Prints the row in the form the table script collects (and a readable line for people).
void Report(const PeerRow& row);

std::string FormatNs(double ns);  // "656 ns", "1.52 ms", ...

using PeerCase = void (*)(const PeerOptions&);
int RegisterPeerCase(const char* name, PeerCase fn);

}  // namespace ash::bench

#define ASH_PEER_CASE(fn)                                                                         \
    static void fn(const ::ash::bench::PeerOptions&);                                             \
    [[maybe_unused]] static const int fn##_registered = ::ash::bench::RegisterPeerCase(#fn, &fn); \
    static void fn(const ::ash::bench::PeerOptions& options)
