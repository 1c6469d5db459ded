#pragma once

// An area of tamrel-bench defines runBenchmarks(). It runs inside a TestSite and ends within 45 seconds.
// tamrel-bench runs each area twice: once with its files on a memory file system and once on a disk, since
// users keep their data on disks and the two cost different things (syncs above all).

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

/// Where this run's files lie, as tamrel-bench chose.
enum class Medium { kMemory, kDisk };
Medium medium();
inline bool onDisk() {
    return medium() == Medium::kDisk;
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

/// What a figure, the ratio of the medians, must reach.
struct Target {
    enum class Kind { kAtLeast, kAtMost, kNone };
    Kind kind = Kind::kNone;
    double value = 0;

    bool isMetBy(double figure) const {
        return kind == Kind::kNone || (kind == Kind::kAtLeast ? figure >= value : figure <= value);
    }
};
constexpr Target atLeast(double value) {
    return {Target::Kind::kAtLeast, value};
}
constexpr Target atMost(double value) {
    return {Target::Kind::kAtMost, value};
}
/// For a figure that is shown beside others and promises nothing itself.
constexpr Target noTarget() {
    return {};
}

/// Prints "AREA.CASE MEDIUM FIGURE TARGET", and "missed" after a figure that misses its target, which makes
/// the area end with 1. The medians and the note follow the last figure.
void report(std::string_view name, Medians medians, Target target, std::string_view note);

}  // namespace bench
}  // namespace tamrel
