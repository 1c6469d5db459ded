// tamrel db: checks and rebuilds the suite's databases.

#include "base/clock.h"
#include "base/drives.h"
#include "base/file_system.h"
#include "base/format.h"
#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "dbengine/maintenance.h"
#include "explanations.h"
#include "host/host.h"
#include "tefdb/engine_record.h"

namespace tamrel::db {
namespace {

// The number follows the phrase because several codes share one phrase, and unlisted codes get the
// general one.
Status failure(std::string_view path, DbStatus status) {
    return {Error::kGeneralFailure, formatText("%s: %s (%d)", path, explain(status), status)};
}

// The look at the file comes first, so that a missing file is reported as not found instead of
// with a phrase of the engine. The caller owns the database and finds it open on success.
Status openForReading(Database& database, const std::string& path) {
    TAMREL_TRY(fileInfo(path));
    return BOPEN(database, path.c_str(), kDbReadOnly, nullptr) == kDbOk ? Status()
                                                                        : failure(path, database.status());
}

// The database is local to the call, so that rebuild() can use this as a trial open and then work
// on a file that it does not hold open itself.
Result<std::int32_t> countRecords(const std::string& path) {
    Database database;
    TAMREL_TRY(openForReading(database, path));
    return database.count();
}

/// One line for each table whose stored definition the suite cannot load.
std::vector<std::string> definitionFaults(const tdb::StoredTables& tables) {
    std::vector<std::string> lines;
    for (const tdb::StoredTables::Failure& failure : tables.failures())
        lines.push_back(failure.number == 0
                            ? formatText("The list of tables cannot be read (%d).", failure.status)
                            : formatText("The definition of table %u (%s) cannot be loaded: %s (%d).",
                                         failure.number, failure.name, explainDefinition(failure.status),
                                         failure.status));
    return lines;
}

/// The lines as one failure, or success if there are none.
Status failureOf(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    std::string message;
    // The line break goes before every line but the first, so "a" and "b" give "a\nb" with nothing
    // trailing.
    for (const std::string& line : lines) message += (message.empty() ? "" : "\n") + line;
    return {Error::kInvalidData, message};
}

constexpr std::string_view kNoDefinitionRemedy =
    "\"tamrel db rebuild\" cannot make a table's definition anew; restore the file from a copy.";

// Gathers all faults before it reports, so one run shows both damage in the trees and definitions
// that do not load. Only a file without either gets the line that calls it sound.
Status check(const std::string& path) {
    Database database;
    TAMREL_TRY(openForReading(database, path));
    // The check can compare the keys of a segmented index only if it knows the segments, so the
    // definitions stored in the file are added before it starts. A file without them is still
    // checked, with the note below.
    if (const auto indexes = tdb::EngineIndexes::storedIn(database)) DBADDNDX(database, indexes->list());
    const tdb::StoredTables tables = tdb::StoredTables::of(database);

    std::int32_t nodes = 0;
    // The first callback only counts nodes for the closing line; the second tells the engine how a
    // stored record is laid out according to its table, so that records can be compared with their
    // keys.
    const DbStatus status = BCHECKEX(
        database, [&](std::int32_t, PSP*) { ++nodes; },
        [&](std::span<const std::uint8_t> stored) { return tables.describe(stored); });
    const DBFINDING finding = database.psp()->finding;
    // This is a note and not a fault: the exit status stays 0 if nothing else is found.
    if (finding.keysUncompared)
        printLine("The keys of a segmented index could not be compared: its definition is not at hand.");
    // Through damaged trees the definitions cannot be read, whatever their state.
    const bool treesSound = finding.code > kDbCheckHeaderUnreadable || finding.code < kDbCheckKeyOrder;
    // An empty list can mean that the definitions load or that they were not examined, so
    // treesSound is tested again before the remedy for definitions is added.
    std::vector<std::string> faults = treesSound ? definitionFaults(tables) : std::vector<std::string>();
    if (finding.code != kDbOk) {
        // Only the parts that the finding names are added. Record 5 in index 29 without a node
        // gives " in record 5 of index 29"; the index alone gives " in index 29".
        std::string place = finding.node < 0 ? "" : formatText(" at node %d", finding.node);
        if (finding.record != kDbNoRecord) place += formatText(" in record %d", finding.record);
        if (finding.index != 0)
            place +=
                formatText(finding.record != kDbNoRecord ? " of index %d" : " in index %d", finding.index);
        // The damage goes to the front, ahead of the definition faults already in the list.
        faults.insert(faults.begin(),
                      formatText("%s is damaged%s: %s (%d). \"tamrel db rebuild\" %s.", path, place,
                                 explain(finding.code), finding.code, remedy(finding.code)));
    }
    if (treesSound && !tables.failures().empty()) faults.emplace_back(kNoDefinitionRemedy);
    if (!faults.empty()) return failureOf(faults);
    // Reached when the check failed without leaving a finding, so the status is the only
    // explanation there is.
    if (status != kDbOk) return failure(path, status);
    printLine(formatText("%s is sound. Nodes: %d. Records: %d.", path, nodes, database.count()));
    return {};
}

/// Prints a line when a phase begins, and one a second while it lasts.
class Progress {
public:
    void operator()(DbRebuildPhase phase, std::int32_t count) {
        constexpr std::int64_t kIntervalMilliseconds = 1000;
        const std::string_view activity =
            phase == kDbRebuildNodes ? "Reading nodes" : "Checking records and keys";
        // The exchange stores the new phase and compares the old one with it, so a change of phase
        // prints its heading at once, whatever the interval.
        if (std::exchange(phase_, phase) != phase)
            printText(formatText("%s...\n", activity));
        else if (phase != kDbRebuildStart && Clock::ticks() - lastLine_ >= kIntervalMilliseconds)
            printText(formatText("%s: %d\n", activity, count));
        else
            return;
        // Only a printed line gets here, so the interval runs from the last line. After a heading
        // at 0 ms, calls at 400 and 900 ms stay silent and one at 1000 ms prints the count.
        lastLine_ = Clock::ticks();
    }

private:
    DbRebuildPhase phase_ = kDbRebuildStart;
    std::int64_t lastLine_ = 0;
};

Status rebuild(const std::string& path) {
    // An open tells better than the rebuild does what is wrong with a file that is no database.
    TAMREL_TRY(countRecords(path));
    const DbSession session;
    // Both are filled by a callback during the rebuild and used by the engine afterwards, so they
    // must outlive the call.
    std::optional<tdb::EngineIndexes> indexes;
    std::optional<tdb::StoredTables> tables;
    DBREBUILDREPORT report;
    const DbStatus status = DBREBUILDEX(
        session.get(), path.c_str(), 0, 0, Progress(),
        [&](PSP* salvaged) {
            // The definitions are taken from the salvaged file that the engine hands over, before
            // it asks for the layout of records. Without stored indexes the list is null, and a
            // file with a segmented index is then refused unchanged.
            indexes = tdb::EngineIndexes::storedIn(salvaged);
            tables = tdb::StoredTables::of(salvaged);
            return indexes ? indexes->list() : nullptr;
        },
        [&](std::span<const std::uint8_t> stored) { return tables ? tables->describe(stored) : nullptr; },
        &report);
    // kDbKeysRemoved also means that the rebuilt file is in place, only that something was left
    // out of it.
    if (status != kDbOk && status != kDbKeysRemoved)
        return {Error::kGeneralFailure, failure(path, status).message() + ". It was not changed."};

    if (report.droppedRecords > 0)
        printLine(formatText("Damaged records dropped: %d.", report.droppedRecords));
    if (report.droppedKeys > 0)
        printLine(formatText("Keys dropped that named no record, or that their record does not give: %d.",
                             report.droppedKeys));
    if (report.madeKeys > 0) printLine(formatText("Keys made anew from their records: %d.", report.madeKeys));
    // Something was removed that neither counter includes, so the user is told in general terms.
    if (status == kDbKeysRemoved && report.droppedRecords == 0 && report.droppedKeys == 0)
        printLine("Entries that were not whole were dropped.");
    // The count comes from the new file itself, which shows as well that it opens.
    TAMREL_ASSIGN(const std::int32_t records, countRecords(path));
    printLine(formatText("%s is rebuilt. Records: %d.", path, records));

    if (records != report.counted)
        printLine(formatText("The file counted %d records; %d are kept.", report.counted, records));
    std::vector<std::string> faults;
    // The rebuild is finished by now, but lost nodes and definitions that do not load still make
    // the command fail, after the line that reports the new file.
    if (report.lostNodes > 0)
        faults.push_back(formatText(
            "The file lacks %d of the nodes that it had in use: what they held is lost.", report.lostNodes));
    Database rebuilt;
    TAMREL_TRY(openForReading(rebuilt, path));
    const tdb::StoredTables after = tdb::StoredTables::of(rebuilt);
    for (std::string& line : definitionFaults(after)) faults.push_back(std::move(line));
    if (!after.failures().empty()) faults.emplace_back(kNoDefinitionRemedy);
    return failureOf(faults);
}

}  // namespace
}  // namespace tamrel::db

int main(int argc, char** argv) {
    using namespace tamrel;
    std::string file;
    CLI::App app("Check or rebuild one of the suite's databases.", "tamrel db");
    app.require_subcommand(1);
    CLI::App* const check =
        app.add_subcommand("check", "Check the structure of a database, which may be in use");
    CLI::App* const rebuild = app.add_subcommand(
        "rebuild", "Build a database anew from what is sound in it; nobody may have it open");
    // Both commands can fill the same variable because exactly one of them is accepted.
    for (CLI::App* command : {check, rebuild}) command->add_option("FILE", file, "The database")->required();
    return runHost(app, argc, argv, [&]() -> Status {
        TAMREL_ASSIGN(const std::string path, pathFromArgument(file));
        // The qualified names are needed: in this scope the plain ones are the pointers to the
        // subcommands.
        return check->parsed() ? db::check(path) : db::rebuild(path);
    });
}
