// SPDX-License-Identifier: GPL-3.0-or-later
// A console reporter that, after the usual table, prints every median as a
// multiple of one baseline benchmark measured in the same run: absolute times on
// a shared machine say little, ratios to a neighbour say more.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // baseline: the function name of the benchmark the others are divided by;
    // description: what one baseline run is, for the heading.
    RatioReporter(std::string baseline, std::string description)
        : m_baseline(std::move(baseline)), m_description(std::move(description)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            m_medians[name] = {run.GetAdjustedRealTime(), run.time_unit};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = m_medians.find(m_baseline);
        if (base == m_medians.end()) return;
        std::printf("\nMedian times as multiples of %s (%.3f %s):\n", m_description.c_str(), base->second.first,
                    benchmark::GetTimeUnitString(base->second.second));
        for (const auto& [name, median] : m_medians)
            std::printf("  %-32s %8.3f x\n", name.c_str(), median.first / base->second.first);
    }

  private:
    std::string m_baseline;
    std::string m_description;
    std::map<std::string, std::pair<double, benchmark::TimeUnit>> m_medians;
};
