// Times a routine against its peer in interleaved rounds: each round runs a batch of calls of
// the one and a batch of the other, in alternating order, and the verdict is the median of the
// per-round ratios, so a load that comes and goes on the machine moves both sides alike. Every
// figure, the peer's included, is measured in the same run; the results go into one table.
//
// Usage in a benchmark program's main():
//   zentrel::bench::PairedRounds rounds(argc, argv);   // --rounds=N --round_ms=X --filter=TEXT
//   rounds.Compare("FillRowCell 2000", routine, "16-bit store loop", peer, 2.0);
//   rounds.CompareBoth("FillColCell 25", routine, "16-bit store loop", known_peer, run_time_peer,
//                      {1.3, 1.5, 5.0});
//   rounds.Limit("FillRowCell 2000 synchronised", "ns/call", ns, 1e6);
//   return rounds.Print();
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zentrel::bench {

// CPU time of this thread: another process's load does not count against either side.
inline double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// CPU nanoseconds per call of `work` over `calls` calls.
template <typename Work>
double NsPerCall(Work& work, uint64_t calls) {
  const double start = ThreadCpuNs();
  for (uint64_t i = 0; i < calls; ++i) {
    work();
    benchmark::ClobberMemory();
  }
  return (ThreadCpuNs() - start) / static_cast<double>(calls);
}

// The largest ratios a routine should reach beside its two peers, and the most nanoseconds a call
// should take over the run-time peer.
struct BothGoals {
  double known_ratio;
  double run_time_ratio;
  double over_ns;
};

class PairedRounds {
 public:
  PairedRounds(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const char* arg = argv[i];
      if (std::strncmp(arg, "--rounds=", 9) == 0) rounds_ = std::max(1, std::atoi(arg + 9));
      if (std::strncmp(arg, "--round_ms=", 11) == 0) round_ns_ = std::atof(arg + 11) * 1e6;
      if (std::strncmp(arg, "--filter=", 9) == 0) filter_ = arg + 9;
    }
  }

  bool Wanted(const std::string& name) const {
    return filter_.empty() || name.find(filter_) != std::string::npos;
  }

  // `routine` beside `peer`, in interleaved rounds; `goal` is the largest ratio it should reach.
  template <typename Routine, typename Peer>
  void Compare(const std::string& name, Routine routine, const std::string& peer_name, Peer peer,
               double goal) {
    if (!Wanted(name)) return;
    const uint64_t calls = CallsPerRound(routine, peer);
    std::vector<double> ratios, routine_ns, peer_ns;
    for (int round = 0; round < rounds_; ++round) {
      double a, b;
      if (round % 2 == 0) {
        a = NsPerCall(routine, calls);
        b = NsPerCall(peer, calls);
      } else {
        b = NsPerCall(peer, calls);
        a = NsPerCall(routine, calls);
      }
      routine_ns.push_back(a);
      peer_ns.push_back(b);
      ratios.push_back(a / b);
    }
    Paired(name, Median(routine_ns), "ns", peer_name, Median(peer_ns), Median(ratios), goal);
  }

  // `routine` beside two peers in the same interleaved rounds, each round in a turned order:
  // `known`, plain code whose sizes the compiler sees, and `run_time`, plain code that takes its
  // sizes as arguments from another translation unit. Reports the median ratio to each, and the
  // median of the nanoseconds a call takes over the run-time peer, which is what the routine
  // costs for being a call of a library.
  template <typename Routine, typename Known, typename RunTime>
  void CompareBoth(const std::string& name, Routine routine, const std::string& peer_name,
                   Known known, RunTime run_time, BothGoals goals) {
    if (!Wanted(name)) return;
    const uint64_t calls =
        std::max(CallsPerRound(routine, known), CallsPerRound(routine, run_time));
    std::vector<double> ns[3], known_ratios, run_time_ratios, over;
    for (int round = 0; round < rounds_; ++round) {
      double round_ns[3];
      for (int turn = 0; turn < 3; ++turn) {
        const int which = (round + turn) % 3;
        round_ns[which] = which == 0   ? NsPerCall(routine, calls)
                          : which == 1 ? NsPerCall(known, calls)
                                       : NsPerCall(run_time, calls);
      }
      for (int which = 0; which < 3; ++which) ns[which].push_back(round_ns[which]);
      known_ratios.push_back(round_ns[0] / round_ns[1]);
      run_time_ratios.push_back(round_ns[0] / round_ns[2]);
      over.push_back(round_ns[0] - round_ns[2]);
    }
    both_.push_back({name, peer_name, Median(ns[0]), Median(ns[1]), Median(known_ratios),
                     Median(ns[2]), Median(run_time_ratios), Median(over), goals});
  }

  int rounds() const { return rounds_; }
  // A figure beside its peer, measured by the caller in interleaved rounds of its own: the
  // median values and the median of the per-round ratios.
  void Paired(const std::string& name, double value, const char* unit, const std::string& peer_name,
              double peer_value, double ratio, double goal) {
    if (!Wanted(name)) return;
    rows_.push_back({name, value, unit, peer_name, peer_value, ratio, goal, true});
  }

  // A measured figure against a fixed limit it must not pass (a CPU budget, a count of 0).
  void Limit(const std::string& name, const char* unit, double value, double limit) {
    if (!Wanted(name)) return;
    rows_.push_back({name, value, unit, "limit", limit, 0, 0, false});
  }

  // CPU nanoseconds per call of `work`, the median of the rounds.
  template <typename Work>
  double CpuPerCall(Work work) {
    const uint64_t calls = CallsPerRound(work, work) * 2;
    std::vector<double> ns;
    for (int round = 0; round < std::min(rounds_, 5); ++round) ns.push_back(NsPerCall(work, calls));
    return Median(ns);
  }

  // The tables; 0 always: benchmarks report, they do not fail a build.
  int Print() const {
    if (!both_.empty()) PrintBoth();
    if (rows_.empty()) return 0;
    std::printf("\n%-40s %12s %-28s %12s %7s %6s\n", "figure", "value", "peer or limit", "peer",
                "ratio", "goal");
    for (const Row& r : rows_) {
      if (r.paired) {
        std::printf("%-40s %10.1f%-2s %-28s %10.1f%-2s %7.2f %6.2f %s\n", r.name.c_str(), r.value,
                    r.unit, r.peer.c_str(), r.peer_value, r.unit, r.ratio, r.goal,
                    r.ratio <= r.goal ? "ok" : "OVER");
      } else {
        std::printf("%-40s %10.1f%-2s %-28s %10.1f%-2s %7s %6s %s\n", r.name.c_str(), r.value,
                    r.unit, r.peer.c_str(), r.peer_value, r.unit, "", "",
                    r.value <= r.peer_value ? "ok" : "OVER");
      }
    }
    return 0;
  }

 private:
  struct Row {
    std::string name;
    double value;
    const char* unit;
    std::string peer;
    double peer_value;
    double ratio;
    double goal;
    bool paired;
  };

  struct BothRow {
    std::string name;
    std::string peer;
    double value;
    double known;
    double known_ratio;
    double run_time;
    double run_time_ratio;
    double over;
    BothGoals goals;
  };

  static const char* Verdict(bool ok) { return ok ? "ok" : "OVER"; }

  void PrintBoth() const {
    std::printf("\n%-34s %9s | %-22s | %-22s | %-17s | %s\n", "figure", "ns/call",
                "size known: ns ratio", "size at run time", "ns over run time", "peer");
    for (const BothRow& r : both_) {
      std::printf(
          "%-34s %9.1f | %8.1f %5.2f/%-4.2f %-4s| %8.1f %5.2f/%-4.2f %-4s| %6.1f/%-4.1f %-4s | "
          "%s\n",
          r.name.c_str(), r.value, r.known, r.known_ratio, r.goals.known_ratio,
          Verdict(r.known_ratio <= r.goals.known_ratio), r.run_time, r.run_time_ratio,
          r.goals.run_time_ratio, Verdict(r.run_time_ratio <= r.goals.run_time_ratio), r.over,
          r.goals.over_ns, Verdict(r.over <= r.goals.over_ns), r.peer.c_str());
    }
  }

  // Calls enough for one batch of the slower side to last about a round.
  template <typename A, typename B>
  uint64_t CallsPerRound(A& a, B& b) {
    uint64_t calls = 1;
    for (;;) {
      const double slower = std::max(NsPerCall(a, calls), NsPerCall(b, calls)) * calls;
      if (slower >= round_ns_ / 4 || calls >= (uint64_t{1} << 30)) break;
      calls *= 2;
    }
    return calls * 4;
  }

  int rounds_ = 21;
  double round_ns_ = 2e6;
  std::string filter_;
  std::vector<Row> rows_;
  std::vector<BothRow> both_;
};

}  // namespace zentrel::bench
