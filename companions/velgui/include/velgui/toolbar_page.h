// The page of a "Customize" sheet that arranges a program's toolbar and status bar.
#pragma once

#include <cstdint>
#include <optional>

#include "velgui/property_sheet.h"

namespace tamrel {

// The numbers are those that settings store.
enum class ToolbarStyle : std::uint16_t { kText = 1, kIcon = 2, kTextAndIcon = 3 };
enum class ToolbarPosition : std::uint16_t { kTop = 1, kBottom = 2, kLeft = 3, kRight = 4 };

struct ToolbarOptions {
    bool toolbarShown = true;
    ToolbarStyle style = ToolbarStyle::kTextAndIcon;  // kept while there is no toolbar
    ToolbarPosition position = ToolbarPosition::kTop;
    bool statusBarShown = true;

    friend bool operator==(const ToolbarOptions&, const ToolbarOptions&) = default;
};

class TAMREL_API ToolbarPage : public PropertyPage {
public:
    enum Id {
        kTop = 101,
        kBottom,
        kLeft,
        kRight,
        kTextOnly,
        kIconOnly,
        kTextAndIcon,
        kNoToolbar,
        kStatusBar
    };

    // A style or position that has no name is shown as the default.
    explicit ToolbarPage(const ToolbarOptions& options);

    // Nothing unless the user has seen and confirmed the page.
    const std::optional<ToolbarOptions>& confirmed() const { return confirmed_; }

private:
    void onInit() override;
    void onChange(int id) override;
    bool onApply() override;
    void enablePositions();

    ToolbarOptions initial_;
    std::optional<ToolbarOptions> confirmed_;
};

}  // namespace tamrel
