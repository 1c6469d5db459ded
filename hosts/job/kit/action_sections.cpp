#include "action_sections.h"

#include <limits>

#include "base/format.h"

namespace tamrel::job {
namespace {

/// Whether the section asks for a search.
bool readSearch(Section& section, SearchBlock& search) {
    constexpr std::string_view kPlaceNames[] = {"FirstDrive", "AllDrives", "Path", "BelowPath"};
    constexpr std::uint8_t kPlaces[] = {SearchBlock::kFirstLocalDrive, SearchBlock::kAllLocalDrives,
                                        SearchBlock::kPath,
                                        SearchBlock::kPath | SearchBlock::kPathSubdirectories};
    const Section::Entry* const name = section.find("Search");
    const Section::Entry* const place = section.find("SearchIn");
    const Section::Entry* const options = section.find("SearchOptions");
    if (!name) {
        if (place || options) section.fail("needs Search=");
        return false;
    }
    if (!isValidFileName(name->value)) section.fail(*name, "must be the name of a file, without a directory");
    section.storeText(name, search.application.fileName.chars);
    search.flags = static_cast<std::uint8_t>(kPlaces[section.choice(place, kPlaceNames).value_or(0)] |
                                             section.flags(options, {{"AllMatches", SearchBlock::kAllMatches},
                                                                     {"MustFind", SearchBlock::kMustFind}}));
    return true;
}

/// For an action that works either on what `key` names or on what a search finds; null for a search.
template <class Body>
const Section::Entry* readTarget(Section& section, std::string_view key, Body& body) {
    const Section::Entry* const named = section.find(key);
    if (!readSearch(section, body.search)) return section.require(key);
    if (named) section.fail(*named, "cannot be combined with Search");
    body.options |= Body::kSearch;
    return nullptr;
}

DescribedAction readCopy(Section& section) {
    CopyAction copy;
    std::vector<TDQ_FILE> files;
    for (const std::string_view key : {"From", "Tree"}) {
        for (const Section::Entry* entry : section.findAll(key)) {
            TDQ_FILE& file = files.emplace_back(TDQ_FILE{.SubDir = key == "Tree"});
            section.storePath(entry, file.FileName.chars);
            if (file.SubDir != 0 && !hasWildcards(file.FileName) &&
                !file.FileName.assign(joinPath(file.FileName, "*.*")))
                section.fail(*entry, "is too long");
        }
    }
    if (files.empty()) section.fail("needs From= or Tree=");

    copy.options = section.flags(section.find("Options"),
                                 {{"Replace", CopyAction::kReplace},
                                  {"ReplaceOlder", CopyAction::kReplace | CopyAction::kOnlyNewer},
                                  {"ReadOnlyToo", CopyAction::kReplaceReadOnly},
                                  {"KeepAttributes", CopyAction::kKeepAttributes},
                                  {"KeepTime", CopyAction::kKeepTime},
                                  {"Local", CopyAction::kLocal}});
    const bool searches = readSearch(section, copy.search);
    if (searches) copy.options |= CopyAction::kSearch;
    section.storePath(searches ? section.find("To") : section.require("To"), copy.destination.chars);
    if (const auto kilobytes =
            section.number(section.find("SpaceKB"), std::numeric_limits<std::uint32_t>::max())) {
        copy.options |= CopyAction::kCheckSpace;
        copy.kilobytesNeeded = *kilobytes;
    }
    return {TDQ_ACTION::from(copy), files};
}

DescribedAction readMessage(Section& section) {
    MessageAction message;
    section.storeText(section.require("Text"), message.text.chars);
    message.options = MessageAction::kShow |
                      section.flags(section.find("Options"), {{"Print", MessageAction::kShownByHost}});
    return {TDQ_ACTION::from(message)};
}

template <class Body>
DescribedAction readExecute(Section& section) {
    Body execute;
    execute.options =
        section.flags(section.find("Options"),
                      {{"MustStart", Body::kMustStart}, {"Wait", Body::kWait}, {"Local", Body::kNoMapping}});
    section.storeText(readTarget(section, "Command", execute), execute.commandLine.chars);
    return {TDQ_ACTION::from(execute)};
}

DescribedAction readDelete(Section& section) {
    DeleteAction deletion;
    deletion.options = section.flags(section.find("Options"), {{"ReadOnlyToo", DeleteAction::kReadOnlyToo},
                                                               {"Local", DeleteAction::kLocal}});
    section.storePath(readTarget(section, "File", deletion), deletion.path.chars);
    return {TDQ_ACTION::from(deletion)};
}

DescribedAction readInstall(Section& section) {
    PackageAction install;
    section.storeText(section.require("Package"), install.name.chars);
    return {TDQ_ACTION::from(install)};
}

/// Reads what all edits have. `own` are the operation's options, as text options or as INI options.
EditAction startEdit(Section& section, EditOperation operation, const std::vector<NamedFlag>& own = {}) {
    constexpr int kOwnShift = 24;  // Above the common options, so that one list can name both.
    const bool isText = operation < EditOperation::kAddSection;
    std::vector<NamedFlag> known{{"Local", EditAction::kLocal}};
    if (isText)
        known.insert(known.end(), {{"IgnoreCase", EditAction::kIgnoreCase},
                                   {"IgnoreSpace", EditAction::kIgnoreWhiteSpace}});
    for (const NamedFlag& flag : own) known.push_back({flag.name, flag.bits << kOwnShift});
    const std::uint32_t bits = section.flags(section.find("Options"), known);

    EditAction edit(isText ? ActionType::kTextEdit : ActionType::kIniEdit);
    edit.operation = operation;
    edit.options = bits & ((1u << kOwnShift) - 1);
    (isText ? edit.textOptions : edit.iniOptions) = static_cast<std::uint8_t>(bits >> kOwnShift);
    section.storePath(readTarget(section, "File", edit), edit.path.chars);
    if (!isText) section.storeText(section.require("Section"), edit.subject.chars);
    if (isText && operation != EditOperation::kInsertLine)
        section.storeText(section.require("Find"), edit.subject.chars);
    if (operation >= EditOperation::kReplaceEntry)
        section.storeText(section.require("Key"), edit.first.chars);
    return edit;
}

constexpr NamedFlag kMatchWholeLine{"MatchWholeLine", EditAction::kMatchWholeLine};

DescribedAction readInsertLine(Section& section) {
    constexpr std::string_view kEnds[] = {"Beginning", "End"};
    EditAction edit = startEdit(section, EditOperation::kInsertLine);
    section.storeText(section.require("Text"), edit.subject.chars);
    const Section::Entry* const at = section.find("At");
    const Section::Entry* const before = section.find("Before");
    const Section::Entry* const after = section.find("After");
    if (!!at + !!before + !!after > 1) section.fail("takes only one of At, Before and After");
    section.storeText(before, edit.first.chars);
    section.storeText(after, edit.second.chars);
    edit.textOptions = section.choice(at, kEnds) == 0 ? EditAction::kAtBeginning : EditAction::kAtEnd;
    if (before) edit.textOptions = EditAction::kBefore;
    if (after) edit.textOptions = EditAction::kAfter;
    return {TDQ_ACTION::from(edit)};
}

DescribedAction readDeleteLine(Section& section) {
    return {TDQ_ACTION::from(startEdit(section, EditOperation::kDeleteLine, {kMatchWholeLine}))};
}

/// For a key that has to be there but may be empty.
const Section::Entry* expect(Section& section, std::string_view key) {
    const Section::Entry* const entry = section.find(key);
    return entry ? entry : section.require(key);
}

DescribedAction readReplaceLine(Section& section) {
    EditAction edit = startEdit(section, EditOperation::kReplaceLine,
                                {kMatchWholeLine, {"ReplaceWholeLine", EditAction::kReplaceWholeLine}});
    section.storeText(expect(section, "Text"), edit.first.chars);
    return {TDQ_ACTION::from(edit)};
}

DescribedAction readAppendToLine(Section& section) {
    EditAction edit = startEdit(section, EditOperation::kAppendToLine, {kMatchWholeLine});
    section.storeText(section.require("Text"), edit.first.chars);
    return {TDQ_ACTION::from(edit)};
}

DescribedAction readAddSection(Section& section) {
    EditAction edit =
        startEdit(section, EditOperation::kAddSection, {{"Replace", EditAction::kRemoveSection}});
    std::vector<std::string> lines;
    for (const Section::Entry* entry : section.findAll("Line")) lines.push_back(entry->value);
    if (!edit.block.assign(join(lines, "\r\n")))
        section.fail(formatText("has more than %u characters in its lines", edit.block.kMaxLength));
    return {TDQ_ACTION::from(edit)};
}

DescribedAction readDeleteSection(Section& section) {
    EditAction edit = startEdit(section, EditOperation::kDeleteSection);
    edit.iniOptions = EditAction::kRemoveSection;
    return {TDQ_ACTION::from(edit)};
}

DescribedAction readAddEntry(Section& section) {
    constexpr std::string_view kNames[] = {"Replace", "Append", "AddAnother"};
    constexpr std::uint8_t kOptions[] = {EditAction::kReplaceValue, 0, EditAction::kAlwaysAdd};
    EditAction edit = startEdit(section, EditOperation::kAddEntry);
    edit.iniOptions = kOptions[section.choice(section.find("IfExists"), kNames).value_or(0)];
    section.storeText(expect(section, "Value"), edit.second.chars);
    return {TDQ_ACTION::from(edit)};
}

DescribedAction withValueToFind(Section& section, EditAction edit) {
    section.storeText(section.find("IfValue"), edit.second.chars);
    if (!edit.second.empty()) edit.iniOptions |= EditAction::kMatchValue;
    return {TDQ_ACTION::from(edit)};
}

DescribedAction readReplaceEntry(Section& section) {
    EditAction edit = startEdit(section, EditOperation::kReplaceEntry);
    section.storeText(expect(section, "Value"), edit.block.chars);
    return withValueToFind(section, edit);
}

DescribedAction readDeleteEntry(Section& section) {
    return withValueToFind(
        section, startEdit(section, EditOperation::kDeleteEntry, {{"KeepKey", EditAction::kKeepKey}}));
}

constexpr std::pair<std::string_view, DescribedAction (*)(Section&)> kReaders[] = {
    {"Copy", readCopy},
    {"Delete", readDelete},
    {"Message", readMessage},
    {"Execute", readExecute<ExecuteAction>},
    {"ExecuteEx", readExecute<ExecuteExAction>},
    {"InsertLine", readInsertLine},
    {"DeleteLine", readDeleteLine},
    {"ReplaceLine", readReplaceLine},
    {"AppendToLine", readAppendToLine},
    {"AddSection", readAddSection},
    {"DeleteSection", readDeleteSection},
    {"AddEntry", readAddEntry},
    {"ReplaceEntry", readReplaceEntry},
    {"DeleteEntry", readDeleteEntry},
    {"Install", readInstall},
};

/// An edit does not follow the job's flag for backups, but one of its own.
void askForBackup(TDQ_ACTION& action) {
    if (action.type != ActionType::kTextEdit && action.type != ActionType::kIniEdit) return;
    EditAction edit = action.as<EditAction>();
    edit.options |= EditAction::kBackup;
    action = TDQ_ACTION::from(edit);
}

}  // namespace

DescribedAction readAction(Section& section, bool withBackups) {
    std::vector<std::string> names;
    for (const auto& [name, read] : kReaders) {
        names.emplace_back(name);
        if (!equalIgnoringCase(name, section.name())) continue;
        DescribedAction action = read(section);
        if (withBackups) askForBackup(action.body);
        return action;
    }
    section.fail("is no action; choose from " + join(names, ", "));
    return {};
}

}  // namespace tamrel::job
