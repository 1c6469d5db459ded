#include "base/file_system.h"
#include "base/path.h"
#include "controls.h"
#include "disks/loading.h"
#include "texts.h"
#include "window/icon.h"
#include "window/placement.h"

namespace tamrel::wansetup {
namespace {

constexpr int kPaceTimer = 1;

DialogTemplate copyLayout() {
    using namespace ui;
    // clang-format off
    return {"Copying Files", Column{
        Form{{"Copying:", Value{kCopiedFileName}.width(32)}},
        Buttons{Cancel{}}},
        Icon::Copy};
    // clang-format on
}

/// Copies one file whenever no input waits. With an empty disk it waits for Cancel.
class CopyDialog : public Dialog {
public:
    CopyDialog(const std::string& source, const std::string& target, DiskList& list)
        : Dialog(copyLayout()), source_(source), target_(target), list_(list) {}

private:
    void onInit() override {
        placeHighOnScreen(*this);
        entries_ = listDirectory(source_).valueOr({});
        if (entries_.empty()) setText(kCopiedFileName, "The disk holds no files.");
        goOn();
    }

    void goOn() {
        if (next_ < entries_.size()) SetTimer(handle(), kPaceTimer, {});
    }

    void onTimer(int) override {
        KillTimer(handle(), kPaceTimer);
        const FileInfo& entry = entries_[next_++];
        if (entry.isRegular && !copy(entry.name)) return end(IDCANCEL);
        if (next_ == entries_.size()) return end(IDOK);
        goOn();
    }

    bool copy(const std::string& name) {
        setText(kCopiedFileName, name);
        UpdateWindow(handle());
        const Status status = copyFile(joinPath(source_, name), joinPath(target_, name));
        if (status.ok())
            list_.markCopied(name);
        else
            showLoadError(kCannotCopyFile, status);
        return status.ok();
    }

    void onOk() override {}

    void onCancel() override {
        KillTimer(handle(), kPaceTimer);
        const int answer =
            MessageBox(handle(), kStrings[kExitQuestion], kStrings[kExitCaption], MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) return end(IDCANCEL);
        goOn();
    }

    const std::string& source_;
    const std::string& target_;
    DiskList& list_;
    std::vector<FileInfo> entries_;
    std::size_t next_ = 0;
};

}  // namespace

bool copyDisk(HWND owner, const std::string& source, const std::string& target, DiskList& list) {
    return CopyDialog(source, target, list).run(owner) == IDOK;
}

}  // namespace tamrel::wansetup
