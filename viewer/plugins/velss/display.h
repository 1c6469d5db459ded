#pragma once

#include "mouse.h"

namespace tamrel::velss {

/// Answers the messages of one viewer window, from its first successful load to the unload.
class Display {
public:
    explicit Display(SSTABLE& table);

    /// False after a reload has failed, and after the unload.
    bool isReady() const { return grid_.table.sourceHandle != nullptr; }
    /// After each load.
    void start();
    void stop();

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::optional<LRESULT> onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onCommand(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onRowsMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onFontMessage(UINT message, LPARAM lParam);
    std::optional<LRESULT> answerQuestion(UINT message, LPARAM lParam) const;

    void paint();
    void announce();
    void setCellFont(const Font& font);
    LRESULT askAndFind();
    LRESULT find(UINT kind);
    void reload();
    void sort(std::uint32_t value);
    LRESULT deleteRows(const SSROWRUN& run);

    Grid grid_;
    SSTABLE& table_ = grid_.table;
    SSDISP& display_ = grid_.display;
    Mouse mouse_{grid_};
    bool hasOwnHeadingFont_ = false;
};

}  // namespace tamrel::velss
