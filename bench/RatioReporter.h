// SPDX-License-Identifier: GPL-3.0-or-later
// The one console reporter of the benchmarks: after the usual table it prints
// every benchmark's time as a multiple of each baseline measured in the same
// run. Absolute times on a shared machine say little, ratios to a neighbour
// say more. The time of a benchmark is its median when it was repeated, else
// its single run; a run that failed or was skipped is left out.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Baseline {
        std::string name;        // the benchmark's name, with its arguments ("BM_Blur/20")
        std::string description; // what one run of it is, for the heading
    };

    explicit RatioReporter(std::vector<Baseline> baselines) : m_baselines(std::move(baselines)) {}
    RatioReporter(std::string baseline, std::string description)
        : RatioReporter(std::vector<Baseline>{{std::move(baseline), std::move(description)}}) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            m_times[name] = {run.GetAdjustedRealTime(), run.time_unit};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Baseline& baseline : m_baselines) {
            const auto base = m_times.find(baseline.name);
            if (base == m_times.end() || !(base->second.first > 0)) {
                std::printf("\nNo ratios to %s: it did not run.\n", baseline.description.c_str());
                continue;
            }
            std::printf("\nTimes as multiples of %s (%.3f %s):\n", baseline.description.c_str(),
                        base->second.first, benchmark::GetTimeUnitString(base->second.second));
            for (const auto& [name, time] : m_times)
                std::printf("  %-40s %8.3f x\n", name.c_str(),
                            inUnit(time, base->second.second) / base->second.first);
        }
    }

  private:
    // A time in another unit, so that ratios between benchmarks of different units hold.
    static double inUnit(const std::pair<double, benchmark::TimeUnit>& time, benchmark::TimeUnit unit) {
        return time.first * benchmark::GetTimeUnitMultiplier(unit) /
               benchmark::GetTimeUnitMultiplier(time.second);
    }

    std::vector<Baseline> m_baselines;
    std::map<std::string, std::pair<double, benchmark::TimeUnit>> m_times;
};
