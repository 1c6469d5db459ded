// Viewing, saving and deleting the files whose contents the agents have captured.

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/message.h"
#include "tautil/progress.h"
#include "tconapi/services.h"
#include "viewer/viewer.h"
#include "window/atoms.h"

namespace tamrel::tinv {
namespace {

using invdb::TrackedFile;

constexpr const char* kViewTitle = "View Tracked File";
constexpr const char* kSaveTitle = "Save Tracked File";

/// An agent wrote the path, so only a harmless last component of it may name a file here.
std::string safeNameOf(std::string_view oemPath) {
    // Both kinds of slash and the drive colon end a component. With none of them find_last_of
    // gives npos, and adding 1 wraps to 0, so the whole text is used. "C:\X/../../WINDOWS/.."
    // leaves "..", which is not valid and becomes TRACKED.TMP.
    const std::string name = oemToAnsi(oemPath.substr(oemPath.find_last_of("\\/:") + 1));
    return isValidFileName(name) ? name : "TRACKED.TMP";
}

/// Whether all of it was written.
bool writeContents(HWND owner, invdb::Store& store, const TrackedFile& file, File& into,
                   ProgressOptions options) {
    options.total = file.size;
    options.appearsLate = true;
    ProgressBox progress(owner, std::move(options));
    // The position is taken before the piece is written, so the box shows what is already in the
    // file. When update returns false the piece is not written.
    const std::uint32_t written = store.readContents(file, [&](ByteView piece) {
        return progress.update(static_cast<std::int64_t>(into.position())) && into.write(piece).ok();
    });
    // Measured against the size in the record, so contents that end early in the database count as
    // incomplete, just like a cancelled or failed write.
    return written == file.size;
}

/// A new directory of the workstation's that goes, with all that it holds, with this object.
class ScratchDirectory {
public:
    ScratchDirectory() = default;
    // Two objects with the same path would both remove the directory.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        // The path is empty until the directory has been created, so a failed createFile leaves
        // nothing to remove. A destructor has nobody to report an error to.
        if (!path_.empty()) removeTree(path_).ignore();
    }

    Result<File> createFile(std::string_view name) {
        // The file serves to find a free name. It has to be closed and deleted before a directory
        // can take that name. Call this once per object, as path_ remembers a single directory.
        TAMREL_ASSIGN(File placeholder, File::createUnique(Workstation::tempDirectory(), "VWR"));
        placeholder.close();
        TAMREL_TRY(deleteFile(placeholder.path()));
        TAMREL_TRY(createDirectory(placeholder.path()));  // Fails if somebody else has taken the name.
        path_ = placeholder.path();
        return File::open(joinPath(path_, name),
                          {.access = Access::kWrite, .creation = Creation::kCreateNew, .ownerOnly = true});
    }

private:
    std::string path_;
};

DialogTemplate viewerLayout() {
    using namespace ui;
    return {"Tracked File Viewer",
            Column{Value{kTrackedPath}, Panel{kTrackedFrame}.width(90).lines(22),
                   Buttons{Button{kTrackedViewAs, "&View As..."}, Ok{IDCANCEL, "Close"}, Help{}}}};
}

class TrackedFileViewer final : public Dialog {
public:
    TrackedFileViewer(std::string caption, std::string copy)
        : Dialog(viewerLayout()), caption_(std::move(caption)), copy_(std::move(copy)) {}

private:
    void onInit() override {
        setText(kTrackedPath, caption_);
        const HWND frame = item(kTrackedFrame);
        const Rect area = GetClientRect(frame);
        VWRCREATE(frame, &viewer_, kTrackedViewer, 0, 0, area.width(), area.height());
        // A viewer that could not be created leaves 0 here. The dialog still opens, with View As
        // disabled, so onClick needs no check of its own.
        enable(kTrackedViewAs, viewer_ != 0);
        if (!viewer_) return;
        // Keeps the viewer as large as the frame. The handles are captured by value, and nullopt
        // lets the frame handle the message itself as well.
        SubclassWindow(frame, [frame, viewer = viewer_](const MSG& message) -> std::optional<LRESULT> {
            if (message.message == WM_SIZE) MoveWindow(viewer, GetClientRect(frame));
            return std::nullopt;
        });
        // The contents are as the agent read them, in the OEM character set. The request lives on
        // the stack, which is enough because SendMessage returns after it has been handled.
        const VWRREQUEST request{.flags = kViewOemText | kViewDraft | kViewNoCaret | kViewNoPopupMenu,
                                 .name = GlobalAddAtom(copy_)};
        SendMessage(viewer_, VWM_VIEWFILE, 0, toParam(&request));
    }

    void onClick(int id) override {
        if (id == kTrackedViewAs) SendMessage(viewer_, VWM_SELECTVIEWER);
    }
    void onHelp() override { TCon_ShowHelp(kHelpFile, handle(), kTrackedViewerContext); }
    // Sent without a request this time, before view() removes the directory that holds the copy.
    void onDestroy() override { SendMessage(viewer_, VWM_VIEWFILE); }

    std::string caption_;
    std::string copy_;
    HWND viewer_ = 0;
};

Status view(HWND window, const TrackedFile& file) {
    // Declared first so that it is destroyed last, after the dialog has closed and the file is no
    // longer open.
    ScratchDirectory directory;
    TAMREL_ASSIGN(File copy, directory.createFile(safeNameOf(file.path)));
    {
        // The block ends the use of the database before the dialog runs, so it is not held while
        // the user reads. If it cannot be opened, the empty status counts as success and the
        // caller adds no message.
        const OpenInventory inventory(databaseOf(window));
        if (!inventory) return {};
        // What there is of a file that ends early is still worth a look.
        writeContents(window, *inventory, file, copy,
                      {kViewTitle, formatText("Loading %s", oemToAnsi(file.name))});
    }
    // The viewer opens the copy by its path, so it has to be complete and closed by then.
    copy.close();
    TrackedFileViewer(oemToAnsi(file.path), copy.path()).run(window);
    return {};
}

/// A file that is in the way stays unless the new one is kept.
Result<bool> save(HWND window, const TrackedFile& file, const std::string& path) {
    const OpenInventory inventory(databaseOf(window));
    if (!inventory) return false;
    TAMREL_ASSIGN(FileReplacement draft, FileReplacement::begin(path));
    // The question is asked only when the copy is incomplete. Leaving before the commit drops the
    // draft, and the file at the path stays as it was.
    if (!writeContents(window, *inventory, file, draft.file(),
                       {kSaveTitle, formatText("Saving file to %s", path)}) &&
        !TaUtil_AskYesNo(kCaption,
                         "An error occurred while saving the file.\nKeep the partially written file?"))
        return false;
    TAMREL_TRY(draft.commit());
    // DOS times go in steps of two seconds, so an odd second does not survive this conversion.
    const DateTime modified = DosTime::from(Timestamp::join(file.date, file.time).toDateTime()).toDateTime();
    // The time belongs to the file at its final path, so it follows the commit; read-only comes
    // last, as it could stand in the way of other changes. Without a valid date the file keeps the
    // time at which it was saved.
    if (file.date.isValid()) TAMREL_TRY(setModifiedTime(path, fromLocalTime(modified)));
    TAMREL_TRY(setReadOnly(path, file.attributes & attribute::kReadOnly));
    return true;
}

}  // namespace
}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

// Returns kInvOk whatever happens; a failure shows only as a message. A null file is passed over
// silently.
int INV_VIEWTRACKEDFILE(HWND window, const TrackedFile* file) {
    if (const Status status = file ? view(window, *file) : Status(); !status.ok())
        TaUtil_ShowMessage(kViewTitle, "%s", status.message());
    return kInvOk;
}

bool INV_SAVEASTRACKEDFILE(HWND window, const TrackedFile* file) {
    if (!file) return false;
    const std::optional<FileChoice> choice = GetSaveFileName(window, {.title = kSaveTitle,
                                                                      .types = {{"All Files (*.*)", "*.*"}},
                                                                      .directory = currentDirectory(),
                                                                      .file = safeNameOf(file->name)});
    // A cancelled choice is a plain false and not an error, so no message follows.
    const Result<bool> saved = choice ? save(window, *file, choice->path()) : false;
    if (!saved) TaUtil_ShowMessage(kSaveTitle, "%s", saved.status().message());
    return saved.valueOr(false);
}

bool INV_DELETETRACKEDFILE(HWND window, const TrackedFile* file) {
    if (!file || !TaUtil_AskYesNo(kCaption, "Delete this tracked file from the database?")) return false;
    const WaitCursor wait;
    const OpenInventory inventory(databaseOf(window));
    const bool removed = inventory && inventory->removeTrackedFile(*file);
    // Reported only when the database was open and the removal failed.
    if (inventory && !removed) reportUnsaved();
    return removed;
}

}  // namespace tamrel
