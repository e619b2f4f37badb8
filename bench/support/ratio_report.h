// Prints benchmark figures beside their peers or limits as ratios from the same run: the median
// of five repetitions of each.
//
// Usage in a benchmark program's main():
//   zentrel::bench::RatioReport report;
//   report.Compare("BM_Fill/direct", "BM_Fill/plain", 1.5);   // routine vs peer, goal ratio
//   report.Limit("BM_Fill/sync", 1e6, "ns of CPU");           // routine vs an absolute limit
//   return report.Run(argc, argv);
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zentrel::bench {

class RatioReport {
 public:
  // Prints name/peer CPU time; `goal` is the largest ratio the routine should reach.
  void Compare(std::string name, std::string peer, double goal) {
    comparisons_.push_back({std::move(name), std::move(peer), goal});
  }
  // Prints the CPU time per iteration of `name` against an absolute limit in nanoseconds.
  void Limit(std::string name, double limit_ns) { limits_.push_back({std::move(name), limit_ns}); }
  // Prints a user counter of `name` against an absolute limit (bytes written, say).
  void CounterLimit(std::string name, std::string counter, double limit) {
    counter_limits_.push_back({std::move(name), std::move(counter), limit});
  }

  // Runs every benchmark five times and compares the medians, so one noisy repetition does not
  // decide a ratio; flags given on the command line come later and win.
  int Run(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates_only[] = "--benchmark_report_aggregates_only=true";
    static char min_time[] = "--benchmark_min_time=0.2";
    args.insert(args.begin() + 1, {repetitions, aggregates_only, min_time});
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    std::printf("\n%-48s %14s %14s %8s %6s\n", "figure", "value", "peer/limit", "ratio", "goal");
    for (const auto& c : comparisons_) {
      Print(c.name, Find(collector.cpu_ns, c.name), c.peer, Find(collector.cpu_ns, c.peer), c.goal,
            "ns");
    }
    for (const auto& l : limits_) {
      Print(l.name, Find(collector.cpu_ns, l.name), "limit", l.limit_ns, 1.0, "ns");
    }
    for (const auto& l : counter_limits_) {
      const std::string key = l.name + " " + l.counter;
      Print(key, Find(collector.counters, key), "limit", l.limit, 1.0, "");
    }
    return 0;
  }

 private:
  struct Comparison {
    std::string name, peer;
    double goal;
  };
  struct LimitEntry {
    std::string name;
    double limit_ns;
  };
  struct CounterLimitEntry {
    std::string name, counter;
    double limit;
  };

  class Collector : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const auto& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string name = run.run_name.str();
        cpu_ns[name] = run.GetAdjustedCPUTime();
        for (const auto& [key, counter] : run.counters) counters[name + " " + key] = counter.value;
      }
    }
    std::map<std::string, double> cpu_ns;
    std::map<std::string, double> counters;
  };

  static double Find(const std::map<std::string, double>& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? -1.0 : it->second;
  }

  static void Print(const std::string& name, double value, const std::string& peer,
                    double peer_value, double goal, const char* unit) {
    if (value < 0 || peer_value < 0) {
      std::printf("%-48s %14s\n", name.c_str(), "(not run)");
      return;
    }
    const double ratio = peer_value > 0 ? value / peer_value : 0.0;
    std::printf("%-48s %12.1f%-2s %12.1f%-2s %8.2f %6.2f %s  (vs %s)\n", name.c_str(), value, unit,
                peer_value, unit, ratio, goal, ratio <= goal ? "ok" : "OVER", peer.c_str());
  }

  std::vector<Comparison> comparisons_;
  std::vector<LimitEntry> limits_;
  std::vector<CounterLimitEntry> counter_limits_;
};

}  // namespace zentrel::bench
