#pragma once

// The table display's dialogs. Each answers nothing when it is cancelled.

#include <optional>

#include "grid.h"

namespace tamrel::velss {

enum DialogControl {
    kColumnSpin = 101,
    kColumnCombo = 102,
    kRowSpin = 103,
    kFindEdit = 106,
    kEntireRadio = 107,
    kPartialRadio = 108,  ///< These three are in the order of TableScope.
    kColumnRadio = 109,
    kRowRadio = 110,
    kMatchCaseCheck = 111,
    kRowEdit = 112,
    kTopBarCheck = 210,
    kRowNumbersCheck = 215,
    kGridlinesCheck = 225,
    kMarkIndexesCheck = 230,
    kSpreadsheetCheck = 235,
    kDefaultsButton = 240,
};

constexpr int kLongestSearchText = 255;

struct Search {
    std::string text;
    bool matchesCase = false;
    TableScope scope = TableScope::kDocument;
    CellAddress start;
};

std::optional<CellAddress> askForCell(const Grid& grid);
std::optional<Search> askForSearch(const Grid& grid);
/// Answers all the view flags.
std::optional<std::uint32_t> askForOptions(const Grid& grid);

}  // namespace tamrel::velss
