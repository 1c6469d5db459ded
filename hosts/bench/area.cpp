#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/format.h"
#include "bench/bench.h"

namespace tamrel::bench {
namespace {

/// Kept for the end, so that the figures stand together.
std::string notes;
int misses = 0;

std::string describe(Target target) {
    switch (target.kind) {
    case Target::Kind::kAtLeast: return formatText(">= %g", target.value);
    case Target::Kind::kAtMost: return formatText("<= %g", target.value);
    case Target::Kind::kNone: break;
    }
    return "(shown only)";
}

}  // namespace

Medium medium() {
    const char* const chosen = std::getenv("TAMREL_BENCH_MEDIUM");
    return chosen && std::strcmp(chosen, "disk") == 0 ? Medium::kDisk : Medium::kMemory;
}

double timeOf(const std::function<void()>& work) {
    const std::int64_t start = realMicroseconds();
    work();
    return static_cast<double>(realMicroseconds() - start) / 1e6;
}

double median(std::vector<double> values) {
    assert(!values.empty());
    std::ranges::sort(values);
    return (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

Medians compare(int rounds, const std::function<double()>& numerator,
                const std::function<double()>& denominator) {
    std::vector<double> numerators;
    std::vector<double> denominators;
    for (int round = 0; round < rounds; ++round) {
        numerators.push_back(numerator());
        denominators.push_back(denominator());
    }
    return {median(numerators), median(denominators)};
}

void report(std::string_view name, Medians medians, Target target, std::string_view note) {
    const double figure = medians.numerator / medians.denominator;
    const bool met = target.isMetBy(figure);
    if (!met) ++misses;
    const char* const where = onDisk() ? "disk" : "memory";
    const std::string line = formatText("%-24s %-6s %7.2f  %s", name, where, figure, describe(target));
    printLine(met ? line : line + "  missed");
    notes += formatText("  %s (%s): %.3f ms over %.3f ms. %s\n", name, where, medians.numerator * 1000,
                        medians.denominator * 1000, note);
}

}  // namespace tamrel::bench

int main() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    {
        const tamrel::TestSite site;
        tamrel::runBenchmarks(site);
    }
    tamrel::printText(tamrel::bench::notes);
    return tamrel::bench::misses == 0 ? 0 : 1;
}
