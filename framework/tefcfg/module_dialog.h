#pragma once

#include <utility>
#include <vector>

#include "modules.h"
#include "tefcfg/tefcfg.h"
#include "window/dialog.h"

namespace tamrel::tefcfg {

constexpr int kModuleCombo = 101;
constexpr int kCloseButton = 103;

/// A dialog with a choice of modules and a configuration block of its own.
class ModuleDialog : public Dialog {
protected:
    ModuleDialog(DialogTemplate layout, std::uint16_t startValue)
        : Dialog(std::move(layout)), block_(TEFCFGSTART(startValue)) {}

    void listModules(int selected) {
        for (const ConfigurableModule& module : modules_) list(kModuleCombo).add(module.displayName);
        if (!list(kModuleCombo).select(selected)) list(kModuleCombo).select(0);
    }

    /// Null when there are none.
    const ConfigurableModule* module() const {
        const int index = list(kModuleCombo).selection();
        return index == ListControl::kNone ? nullptr : &modules_[static_cast<std::size_t>(index)];
    }

    TEFCFG& block() { return *block_; }
    bool get(std::uint32_t flags) { return request(TEFCFGGETCONFIGURATION, flags); }
    bool set(std::uint32_t flags) { return request(TEFCFGSETCONFIGURATION, flags); }

    void onCancel() override { end(IDOK); }

private:
    bool request(int (*call)(TEFCFG*), std::uint32_t flags) {
        block_->flags = flags;
        return call(block_.get()) == kCfgOk;
    }

    ConfigurationBlock block_;
    std::vector<ConfigurableModule> modules_ = discoverModules();
};

}  // namespace tamrel::tefcfg
