/*
 * Asks the user for files or a directory through a QFileDialog and gives the answer as DOS paths.
 * The public calls differ in the Purpose they hand to choose(), which sets the dialog up, runs it
 * modally and translates the result. An automation driver, when set, answers before any widget is
 * made. An empty result stands for a cancelled dialog, a missing display and a path that cannot be
 * translated alike, so callers cannot tell these apart.
 */
#include "window/choosers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include "base/drives.h"
#include "base/path.h"
#include "base/text.h"
#include "src/application.h"
#include "src/automation.h"
#include "window/message_box.h"

namespace tamrel {
namespace {

enum class Purpose { Open, Save, Directory };

// Some of the desktops' choosers match case exactly, so each pattern is given in both cases.
QString nameFilter(const FileType& type) {
    QStringList patterns;
    for (const std::string& pattern : splitWords(type.patterns, " ;")) {
        // A single *.* widens the type to everything and drops the patterns beside it. The host
        // pattern is a bare *, which also matches names without a dot.
        if (pattern == "*.*") return toQString(type.description) + " (*)";
        patterns << toQString(toLower(pattern)) << toQString(toUpper(pattern));
    }
    // A type "Text" with "*.txt;*.md" becomes "Text (*.txt *.TXT *.md *.MD)", the form in which Qt
    // expects a name filter.
    return toQString(type.description) + " (" + patterns.join(' ') + ')';
}

// Qt's own dialog cuts sizes and dates short. The desktop's has no such list.
void fitColumns(const QFileDialog& dialog) {
    const auto* const list = dialog.findChild<QTreeView*>();
    if (list == nullptr) return;
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column takes whatever width the others leave.
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void setStart(QFileDialog& dialog, const FileChooser& chooser) {
    // A directory written in the file name wins over chooser.directory, and the current directory
    // serves when both are empty. If the winner has no host path, the dialog keeps Qt's own
    // starting place.
    const std::string beside = directoryOf(chooser.file);
    const std::string directory = beside.empty() ? chooser.directory : beside;
    if (const auto host = toHostPath(directory.empty() ? currentDirectory() : directory)) {
        dialog.setDirectory(QFile::decodeName(host->c_str()));
    }
    if (!chooser.file.empty()) dialog.selectFile(toQString(fileNameOf(chooser.file)));
}

void setPurpose(QFileDialog& dialog, const FileChooser& chooser, Purpose purpose) {
    if (purpose == Purpose::Directory) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (purpose == Purpose::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt's option is the negative of ours: setting it turns the question off.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !chooser.confirmOverwrite);
    } else if (chooser.multiple) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else if (chooser.mustExist) {
        // With neither flag the mode stays at Qt's default, which also accepts a name that does
        // not exist yet.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
}

// Only Qt's own chooser takes extra controls. Gives the check box, if there is one.
const QCheckBox* addExtras(QFileDialog& dialog, const FileChooser& chooser) {
    if (chooser.option.empty() && !chooser.onHelp) return nullptr;
    // This has to come before layout() is asked for, because a native dialog has no grid to add
    // to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) return nullptr;
    const int row = grid->rowCount();
    if (chooser.onHelp) {
        auto* help = new QPushButton("&Help");
        help->setAutoDefault(false);
        // The lambda holds a reference to the chooser. That holds good because the dialog is a
        // local of choose() and dies before the caller's chooser does.
        QObject::connect(help, &QPushButton::clicked, [&chooser] { chooser.onHelp(); });
        grid->addWidget(help, row, grid->columnCount() - 1);
    }
    if (chooser.option.empty()) return nullptr;
    auto* option = new QCheckBox(toQString(chooser.option));
    option->setChecked(chooser.optionChecked);
    grid->addWidget(option, row, 1);
    return option;
}

std::optional<FileChoice> choose(HWND owner, const FileChooser& chooser, Purpose purpose) {
    if (window::automation() != nullptr) return window::automation()->chooseFiles(chooser);
    if (!HasDisplay()) return {};

    QFileDialog dialog(window::ownerWidget(owner), toQString(chooser.title));
    const QCheckBox* option = addExtras(dialog, chooser);
    QStringList filters;
    for (const FileType& type : chooser.types) filters += nameFilter(type);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Type 0 needs no call, since Qt starts on the first filter.
    if (chooser.type > 0) dialog.selectNameFilter(filters.value(chooser.type));
    dialog.setDefaultSuffix(toQString(chooser.defaultExtension));
    setPurpose(dialog, chooser, purpose);
    setStart(dialog, chooser);
    fitColumns(dialog);
    if (runModal(dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};

    // A filter that is not in the list gives -1, which is reported as type 0.
    FileChoice choice{
        .type = static_cast<int>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0)),
        .optionChecked = option != nullptr && option->isChecked()};
    for (const QString& file : dialog.selectedFiles()) {
        // One path without a DOS form rejects the whole choice, including the files already
        // translated.
        const Result<std::string> path = toDosPath({QFile::encodeName(file).toStdString()});
        if (!path) {
            MessageBox(owner, path.status().message(), chooser.title, MB_ICONEXCLAMATION);
            return {};
        }
        choice.paths.push_back(*path);
    }
    return choice;
}

}  // namespace

std::optional<FileChoice> GetOpenFileName(HWND owner, const FileChooser& chooser) {
    return choose(owner, chooser, Purpose::Open);
}

std::optional<FileChoice> GetSaveFileName(HWND owner, const FileChooser& chooser) {
    return choose(owner, chooser, Purpose::Save);
}

std::optional<std::string> ChooseDirectory(HWND owner, std::string_view title, std::string_view start) {
    const auto choice =
        choose(owner, {.title = std::string(title), .directory = std::string(start)}, Purpose::Directory);
    return choice ? std::optional(choice->path()) : std::nullopt;
}

}  // namespace tamrel
