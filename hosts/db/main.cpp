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

Status failure(std::string_view path, DbStatus status) {
    return {Error::kGeneralFailure, formatText("%s: %s (%d)", path, explain(status), status)};
}

Status openForReading(Database& database, const std::string& path) {
    TAMREL_TRY(fileInfo(path));
    return BOPEN(database, path.c_str(), kDbReadOnly, nullptr) == kDbOk ? Status()
                                                                        : failure(path, database.status());
}

Result<std::int32_t> countRecords(const std::string& path) {
    Database database;
    TAMREL_TRY(openForReading(database, path));
    return database.count();
}

Status check(const std::string& path) {
    Database database;
    TAMREL_TRY(openForReading(database, path));
    if (const auto indexes = tdb::EngineIndexes::storedIn(database)) DBADDNDX(database, indexes->list());

    std::int32_t nodes = 0;
    const DbStatus status = _BCHECK(database, [&](std::int32_t, PSP*) { ++nodes; });
    const DBFINDING finding = database.psp()->finding;
    if (finding.keysUncompared)
        printLine("The keys of a segmented index could not be compared: its definition is not at hand.");
    if (finding.code != kDbOk) {
        const std::string place = finding.node < 0 ? "" : formatText(" at node %d", finding.node);
        return {Error::kInvalidData,
                formatText("%s is damaged%s: %s (%d). \"tamrel db rebuild\" saves what is left.", path, place,
                           explain(finding.code), finding.code)};
    }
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
        if (std::exchange(phase_, phase) != phase)
            printText(formatText("%s...\n", activity));
        else if (phase != kDbRebuildStart && Clock::ticks() - lastLine_ >= kIntervalMilliseconds)
            printText(formatText("%s: %d\n", activity, count));
        else
            return;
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
    std::optional<tdb::EngineIndexes> indexes;
    const DbStatus status = DBREBUILDEX(session.get(), path.c_str(), 0, 0, Progress(), [&](PSP* salvaged) {
        indexes = tdb::EngineIndexes::storedIn(salvaged);
        return indexes ? indexes->list() : nullptr;
    });
    if (status != kDbOk && status != kDbKeysRemoved)
        return {Error::kGeneralFailure, failure(path, status).message() + ". It was not changed."};

    if (status == kDbKeysRemoved) printLine("Damaged records, or keys without a record, were dropped.");
    TAMREL_ASSIGN(const std::int32_t records, countRecords(path));
    printLine(formatText("%s is rebuilt. Records: %d.", path, records));
    return {};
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
    for (CLI::App* command : {check, rebuild}) command->add_option("FILE", file, "The database")->required();
    return runHost(app, argc, argv, [&]() -> Status {
        TAMREL_ASSIGN(const std::string path, pathFromArgument(file));
        return check->parsed() ? db::check(path) : db::rebuild(path);
    });
}
