// Runs the benchmarks headless, in a scratch folder, and prints each ratio beside its target.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "ratios.h"

namespace zyr {
namespace {

// Objects at namespace scope in other files add to the list before main() starts, in an order that
// is not fixed. Made on the first call, the list exists for whichever comes first.
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> list;
    return list;
}

std::string verdict(const Ratio& ratio, double value) {
    if (ratio.goal == Goal::None) return "";
    const bool at_least = ratio.goal == Goal::AtLeast;
    // Compares the exact value, not the two decimals that are printed: 3.004 against at most 3
    // shows as 3.00 and is MISSED.
    const bool met = at_least ? value >= ratio.target : value <= ratio.target;
    return fmt::format("target {} {}: {}", at_least ? "at least" : "at most", ratio.target, met ? "met" : "MISSED");
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Leaves out the means and the like that are made from repetitions, and runs that
            // failed and so have no time.
            if (run.run_type != Run::RT_Iteration || run.real_accumulated_time <= 0) continue;
            // Of several repetitions, the fastest is the one that other work on the machine disturbed least.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            // The first run of a name enters its time, and later ones find that entry and can only
            // lower it.
            double& best = seconds_.try_emplace(name_of(run), seconds).first->second;
            best = std::min(best, seconds);
        }
    }

    void print_ratios() const {
        fmt::print("\n");
        for (const Ratio& ratio : ratios()) {
            // A filter on the command line may have left out either benchmark.
            if (!seconds_.contains(ratio.time_of) || !seconds_.contains(ratio.over)) continue;
            const double value = seconds_.at(ratio.time_of) / seconds_.at(ratio.over);
            fmt::print("{:<72} {:8.2f}  {}\n", ratio.title, value, verdict(ratio, value));
        }
    }

private:
    // "function" or "function/argument", without the notes on how it was timed.
    static std::string name_of(const Run& run) {
        return run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
    }

    std::map<std::string, double> seconds_;
};

}  // namespace

ReportedRatio::ReportedRatio(Ratio ratio) {
    ratios().push_back(std::move(ratio));
}

ReportedRatio::ReportedRatio(std::initializer_list<Ratio> table) {
    ratios().insert(ratios().end(), table.begin(), table.end());
}

}  // namespace zyr

int main(int argc, char** argv) {
    // SDL reads these when it starts, so they must be set before a benchmark starts it.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);

    std::string scratch = std::filesystem::temp_directory_path() / "zyrkante-bench-XXXXXX";
    // mkdtemp() replaces the XXXXXX in place, so the string must be writable.
    if (mkdtemp(scratch.data()) == nullptr) return EXIT_FAILURE;
    std::filesystem::current_path(scratch);

    zyr::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    std::filesystem::remove_all(scratch);
}
