#pragma once

// An area of tamrel-bench defines runBenchmarks(). It runs inside a TestSite on a memory file system and
// ends within 45 seconds.

#include <functional>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "testing/test_site.h"

namespace tamrel {

void runBenchmarks(const TestSite& site);

namespace bench {

/// Stops the program unless the condition holds: a benchmark that fails measures nothing.
inline void require(bool condition, std::string_view what) {
    if (!condition) must(Status(Error::kGeneralFailure, formatText("The benchmark failed: %s", what)));
}

/// How long the work takes, in seconds.
double timeOf(const std::function<void()>& work);

double median(std::vector<double> values);

struct Medians {
    double numerator = 0;
    double denominator = 0;
};

/// Takes the two measurements by turns, so that a busy moment of the machine falls on both. Each function
/// prepares what it needs and answers the seconds that count.
Medians compare(int rounds, const std::function<double()>& numerator,
                const std::function<double()>& denominator);

/// Prints "AREA.CASE FIGURE", the ratio of the medians. The medians and the note follow the last figure.
void report(std::string_view name, Medians medians, std::string_view note);

}  // namespace bench
}  // namespace tamrel
