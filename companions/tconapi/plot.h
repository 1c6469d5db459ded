#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/drawing.h"

namespace tamrel::tconapi {

/// What a chart shows. Places along the horizontal axis run from 0 to `length`.
struct Plot {
    struct Step {
        std::int64_t from = 0;
        std::int64_t to = 0;
        int value = 0;
        std::optional<int> limit;
    };
    struct Mark {
        std::int64_t place = 0;
        std::string text;
    };

    std::string heading;
    std::string subheading;
    std::string valueLabel;
    std::string limitLabel;
    std::string notice = "Nothing was recorded.";  ///< Stands in place of the steps when there are none.
    bool hasBars = false;                          ///< The steps stand apart, each under its figure.
    std::int64_t length = 1;
    std::vector<Step> steps;
    std::vector<Mark> marks;  ///< Evenly spaced; as many are written as there is room for.
};

void drawPlot(Canvas& canvas, const Plot& plot);

}  // namespace tamrel::tconapi
