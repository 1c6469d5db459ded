// The metering files of a new site, and sample licences with a week of use.

#include <algorithm>
#include <cstdlib>

#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "base/site.h"
#include "steps.h"
#include "tautil/dates.h"
#include "vellsl/record_cursor.h"
#include "vellsm/vellsm.h"
#include "velnet/network.h"

namespace tamrel::site {
namespace {

constexpr std::uint16_t kChecked = kLicenseEnforced | kLicenseLogged;
constexpr std::string_view kProgramDirectory = "S:\\shares\\apps";
constexpr std::string_view kUsers[] = {"ALICE", "BOB", "CAROL", "DAVE"};
constexpr int kDaysOfUse = 7;
constexpr int kBusiestHour = 11;
constexpr std::uint8_t kLastHour = 23;

struct Sample {
    std::string_view product;
    std::string_view version;
    std::string_view program;  ///< Empty for the suite.
    LicensePolicy policy;
    std::int16_t limit;
    std::uint16_t flags;
    int dailyUsers;
    bool isComponent = false;
};

constexpr Sample kSamples[] = {
    {"Office", "4.2", "", LicensePolicy::kSuite, 2, kChecked, 0},
    {"Editor", "1.0", "editor", LicensePolicy::kConcurrent, 1, kChecked | kLicenseReservable, 1},
    {"Spreadsheet", "5.0", "sheet", LicensePolicy::kConcurrent, 3, kChecked, 3, true},
    {"Slides", "2.1", "slides", LicensePolicy::kConcurrent, 1, kChecked | kLicenseSuiteFirst, 0, true},
    {"Ledger", "3.1", "ledger", LicensePolicy::kPerUser, 3, kChecked | kLicenseAutobuild, 2},
    {"Drafting", "12", "draft", LicensePolicy::kPerMachine, 2, kChecked | kLicenseAutobuild, 0},
    {"Mail", "3.2", "mail", LicensePolicy::kSite, kNoLicenseLimit, kLicenseLogged, 4},
};

std::string dataFile(std::string_view name) {
    return joinPath(Site::dataDirectory(), name);
}

Status check(bool succeeded, std::string_view file = kLicenseDatabaseFile) {
    return succeeded ? Status() : Status::about(dataFile(file), Error::kWriteFault);
}

/// With a cache of the licences that there are.
Status saveConfiguration(const ItemList& cache) {
    METER_CONFIG config = defaultMeterConfig(Site::dataDirectory());
    return check(LSCONFIGSAVE(dataFile(kMeterConfigFile).c_str(), &config, &cache), kMeterConfigFile);
}

/// Something to start with `tamrel run`.
Status writeProgram(const Sample& sample) {
    const std::string path = joinPath(kProgramDirectory, sample.program);
    TAMREL_TRY(writeFile(
        path, formatText("#!/bin/sh\necho \"%s %s runs for ${1:-30} seconds.\"\nexec sleep \"${1:-30}\"\n",
                         sample.product, sample.version)));
    return setExecutable(path);
}

Status authorize(LSMHANDLE files, const LICENSE_REC& license, NetObjectType type, std::string_view name) {
    AUTH_REC entry{{.objectType = type}};
    entry.objectName.assignCut(name);
    entry.serverName.assignCut(Site::serverName());
    return check(LSMAUTHADD(files, &license, &entry) == kLsSuccess);
}

Result<LICENSE_REC> addLicense(LSMHANDLE files, const Sample& sample) {
    LICENSE_REC license{{.policy = sample.policy,
                         .limit = sample.limit,
                         .flags = sample.flags,
                         .holdMinutes = 10,
                         .updateInterval = -1}};
    license.publisher.assignCut("Sample Software");
    license.product.assignCut(sample.product);
    license.version.assignCut(sample.version);
    license.fileName.assignCut(sample.program);
    TAMREL_TRY(check(LSMLICENSEADD(files, &license) == kLsSuccess));
    if (!sample.program.empty()) TAMREL_TRY(writeProgram(sample));

    if (sample.policy == LicensePolicy::kConcurrent || sample.policy == LicensePolicy::kSite)
        TAMREL_TRY(authorize(files, license, kNetObjectGroup, Net_GetEveryoneGroup()));
    if (sample.policy == LicensePolicy::kPerUser)
        for (const std::string_view user : std::span(kUsers).first(sample.dailyUsers))
            TAMREL_TRY(authorize(files, license, kNetObjectUser, user));
    return license;
}

NetAddress nodeOf(int user) {
    return {1, {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(user + 1)}};
}

/// What log records and summaries both say about their licence.
template <class Row>
Row rowAbout(const LICENSE_REC& license) {
    Row row{.publisher = license.publisher,
            .product = license.product,
            .version = license.version,
            .limit = license.limit,
            .policy = license.policy};
    row.siteId.assignCut(Site::id());
    return row;
}

/// The users come one after the other in the morning, and leave in the same order in the afternoon.
bool logDay(PSP* log, const LICENSE_REC& license, int users, CalendarDate day) {
    bool written = true;
    for (const LogEvent event : {LogEvent::kRequest, LogEvent::kRelease}) {
        for (int user = 0; user < users; ++user) {
            const auto minute = static_cast<std::uint8_t>(15 * user + day.day % 15);
            const Timestamp start = Timestamp::join(day, {9, minute, 0});
            const bool isRequest = event == LogEvent::kRequest;
            LogRow row = rowAbout<LogRow>(license);
            row.event = event;
            row.when = isRequest ? start : TaUtil_DateTimeStepForward(start, TimeUnit::kHour, 4 + user);
            row.duration = TaUtil_DateTimeDuration(start, row.when);
            row.userName.assignCut(kUsers[user]);
            row.node = nodeOf(user);
            row.licenseAddress = license.address;
            row.inUse = static_cast<std::uint16_t>(isRequest ? user + 1 : users - user - 1);
            row.comment.assignCut(meteredName(joinPath(kProgramDirectory, license.fileName), true));
            written &= vellsl::appendLogRecord(log, row);
        }
    }
    return written;
}

bool summarize(PSP* log, const LICENSE_REC& license, int users, Timestamp start, SummaryInterval interval) {
    LogSummaryRow row = rowAbout<LogSummaryRow>(license);
    row.interval = interval;
    row.peakInUse = static_cast<std::uint16_t>(users);
    row.startDate = row.endDate = TDBDATE::from(start.date());
    row.startTime = start.time();
    row.endTime = {interval == SummaryInterval::kHourly ? start.hour : kLastHour, 59, 59};
    row.start = start;
    row.end = Timestamp::join(start.date(), row.endTime);
    return vellsl::assignNewId(log, row.id) && vellsl::RecordCursor(log, kLogSummaryTable).add(row);
}

/// Every hour that has begun, as a chart of summaries starts out with today's hours. The use rises from one
/// user at night to all of them around noon.
bool summarizeToday(PSP* log, const LICENSE_REC& license, int users) {
    const Timestamp now = Timestamp::now();
    bool written = true;
    for (std::uint8_t hour = 0; hour <= now.hour; ++hour)
        written &= summarize(log, license, std::max(1, users - std::abs(hour - kBusiestHour) / 2),
                             Timestamp::join(now.date(), {hour, 0, 0}), SummaryInterval::kHourly);
    return written;
}

Status addPastUse(PSP* log, std::span<const LICENSE_REC> licenses) {
    FileLock lock(log);
    bool written = static_cast<bool>(lock);
    for (int daysAgo = kDaysOfUse; daysAgo > 0; --daysAgo) {
        const CalendarDate day =
            TaUtil_DateTimeStepForward(Timestamp::now(), TimeUnit::kDay, -daysAgo).date();
        for (std::size_t number = 0; number < licenses.size(); ++number) {
            const int users = kSamples[number].dailyUsers - daysAgo % 2;
            if (users > 0)
                written &= logDay(log, licenses[number], users, day) &&
                           summarize(log, licenses[number], users, Timestamp::join(day, {}),
                                     SummaryInterval::kDaily);
        }
    }
    for (std::size_t number = 0; number < licenses.size(); ++number)
        if (const int users = kSamples[number].dailyUsers; users > 0)
            written &= summarizeToday(log, licenses[number], users);
    return check(written && lock.release(), kUsageLogFile);
}

/// Their connection ends with this program, so the first dead-workstation sweep releases them.
Status addCurrentUsers(LICENSE_REC license) {
    const LsStart start(dataFile(kLicenseDatabaseFile).c_str());
    for (int user = 0; user < 2; ++user) {
        CONTEXT_REC* context = nullptr;
        TAMREL_TRY(check(LSALLOCCONTEXT(&license, 0, &context) == kLsSuccess));
        context->userName.assignCut(kUsers[user]);
        context->node = nodeOf(user);
        TAMREL_TRY(check(LSALLOCLICENSE(context, 1, nullptr) == kLsSuccess &&
                         LSSAVECONTEXT(context, nullptr) == kLsSuccess));
    }
    return {};
}

}  // namespace

Status createMeteringFiles() {
    TAMREL_ASSIGN(const std::string templates, toDosPath(installationRoot() / "share"));
    for (const std::string_view file : {kUsageLogTemplateFile, kUsageLogFile})
        TAMREL_TRY(createIfMissing(dataFile(file), [&] {
            return copyFile(joinPath(templates, kUsageLogTemplateFile), dataFile(file), {.asNewFile = true});
        }));
    LSSITEIDSET(Site::id().c_str());
    const std::string licenses = dataFile(kLicenseDatabaseFile);
    TAMREL_TRY(createIfMissing(licenses, [&] { return check(LSMCREATE(licenses.c_str()) == kLsSuccess); }));
    return createIfMissing(dataFile(kMeterConfigFile), [] { return saveConfiguration({}); });
}

Status addSampleLicenses() {
    TAMREL_TRY(createDirectories(kProgramDirectory));
    LSMINIT(nullptr);
    const ScopeExit closeFiles([] { LSMDONE(nullptr); });
    LSMHANDLE files = 0;
    PSP* log = nullptr;
    TAMREL_TRY(
        check(LSMGETDBBYFILENAME(0, Site::dataDirectory().c_str(), &files, nullptr, &log) == kLsSuccess));

    std::vector<LICENSE_REC> licenses;
    for (const Sample& sample : kSamples) {
        TAMREL_ASSIGN(licenses.emplace_back(), addLicense(files, sample));
        SUITE_REC row{{.componentId = licenses.back().id}};
        if (sample.isComponent) TAMREL_TRY(check(LSMSUITEADD(files, &licenses.front(), &row) == kLsSuccess));
    }
    TAMREL_TRY(addPastUse(log, licenses));
    TAMREL_TRY(addCurrentUsers(licenses.back()));

    ItemList cache;
    TAMREL_TRY(check(LSMCACHECREATEBLOB(files, &cache) == kLsSuccess));
    return saveConfiguration(cache);
}

}  // namespace tamrel::site
