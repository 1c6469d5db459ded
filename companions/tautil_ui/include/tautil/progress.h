// The progress box (TaUtil_ProgressCreate, TaUtil_ProgressUpdate and TaUtil_ProgressDestroy).
//
//     ProgressBox progress(owner, {"LAN Inventory", "Printing Applications...", count});
//     for (...) {
//         if (!progress.update(++done)) break;
//     }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

struct ProgressOptions {
    std::string caption{};
    std::string text{};
    std::int64_t total = 0;  // 0: not known
    bool cancellable = true;
    // For work that is usually over at once: the box appears only when half a second has passed.
    bool appearsLate = false;
};

// Shows while it lives, and the program's other windows take no input meanwhile.
class TAMREL_API ProgressBox {
public:
    enum Id { kText = 100, kDetail, kBar };

    ProgressBox(HWND owner, ProgressOptions options);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // False once the user has cancelled. Call it for every record: it handles the program's messages only
    // when the bar moves or a twentieth of a second has passed.
    bool update(std::int64_t position);
    // Also sets the line under the text, such as "12 records merged".
    bool update(std::int64_t position, std::string_view detail);
    bool cancelled() const;

private:
    class Box;
    std::unique_ptr<Box> box_;
};

}  // namespace tamrel
