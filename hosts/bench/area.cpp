#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "base/format.h"
#include "bench/bench.h"

namespace tamrel::bench {
namespace {

/// Kept for the end, so that the figures stand together.
std::string notes;

}  // namespace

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

void report(std::string_view name, Medians medians, std::string_view note) {
    printLine(formatText("%s %.2f", name, medians.numerator / medians.denominator));
    notes += formatText("  %s: %.3f ms over %.3f ms. %s\n", name.substr(name.find('.') + 1),
                        medians.numerator * 1000, medians.denominator * 1000, note);
}

}  // namespace tamrel::bench

int main() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const tamrel::TestSite site;
    tamrel::runBenchmarks(site);
    tamrel::printText(tamrel::bench::notes);
    return 0;
}
