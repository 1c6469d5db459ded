#include "job_kit/description.h"

#include <limits>

#include "action_sections.h"
#include "base/format.h"
#include "velnet/network.h"

namespace tamrel::job {
namespace {

constexpr std::size_t kMaxActions = std::numeric_limits<std::uint16_t>::max();

/// "2030-01-31", "2030-01-31 09:00" or "2030-01-31 09:00:30".
std::optional<Timestamp> parseMoment(std::string_view text) {
    constexpr int kLastYear = kYearByteBase + std::numeric_limits<std::uint8_t>::max();
    std::vector<int> parts;
    for (const std::string& word : splitWords(text, "-: ")) {
        const std::optional<std::int64_t> number = parseInteger(word);
        if (!number || *number > kLastYear) return std::nullopt;
        parts.push_back(static_cast<int>(*number));
    }
    if (parts.size() != 3 && parts.size() != 5 && parts.size() != 6) return std::nullopt;
    parts.resize(6);
    const DateTime moment{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    if (moment.year <= kYearByteBase || !moment.isValid()) return std::nullopt;
    return Timestamp::from(moment);
}

void readSchedule(Section& section, TDQ_JOB& job) {
    // A job is due only once its start has passed.
    std::optional<Timestamp> start = Timestamp::from(Clock::localNow().plusSeconds(-1));
    if (const Section::Entry* const entry = section.find("Start");
        entry && !(start = parseMoment(entry->value)))
        section.fail(*entry, "must be a date such as 2030-01-31, or 2030-01-31 09:00");
    job.StartDate = start.value_or(Timestamp()).date();
    job.StartTime = start.value_or(Timestamp()).time();
    job.Frequency =
        static_cast<Frequency>(section.choice(section.find("Frequency"), kFrequencyNames).value_or(0));
    const std::optional<std::size_t> priority = section.choice(section.find("Priority"), kPriorityNames);
    job.Priority = priority ? static_cast<JobPriority>(*priority + 1) : JobPriority::kNormal;
}

void readRetries(Section& section, std::string_view key, JobFlag flag, TDQ_JOB& job, std::uint8_t& limit) {
    const Section::Entry* const entry = section.find(key);
    if (!entry) return;
    job.Status |= flag;
    limit = equalIgnoringCase(entry->value, "Unlimited")
                ? kJobUnlimitedRetries
                : static_cast<std::uint8_t>(section.number(entry, kJobUnlimitedRetries - 1).value_or(0));
}

void readSpaceCheck(Section& section, TDQ_JOB& job) {
    const Section::Entry* const drive = section.find("SpaceDrive");
    const std::optional<char> letter = drive ? driveOf(drive->value + ":") : 'C';
    if (!letter) section.fail(*drive, "must be a drive letter");
    const auto kilobytes = section.number(drive ? section.require("SpaceKB") : section.find("SpaceKB"),
                                          std::numeric_limits<std::uint32_t>::max());
    if (!kilobytes || !letter) return;
    job.Status |= kJobCheckSpace;
    job.SpaceAvail = *kilobytes;
    job.Drive = static_cast<std::uint8_t>(*letter - 'A' + 1);
}

TDQ_JOB readJob(Section& section, bool withBackups) {
    TDQ_JOB job;
    section.storeText(section.require("Title"), job.Job_Title.chars);
    job.Status =
        section.flags(section.find("Options"), {{"UndoOnError", kJobUndoOnError},
                                                {"MayRefuse", kJobMayRefuse},
                                                {"Force", kJobForce},
                                                {"PerUser", kJobHeaderPerUser},
                                                {"DeleteUndoneRecords", kJobDeleteUndoneRecords},
                                                {"RestartWindows", kJobResetAfter | kJobRestartWindows},
                                                {"Reboot", kJobResetAfter | kJobReboot},
                                                {"Hold", kJobHeld}});
    if (withBackups) job.Status |= kJobKeepBackups;
    readSchedule(section, job);
    readRetries(section, "RetriesOnError", kJobRetryOnError, job, job.NumRetryOnError);
    readRetries(section, "RetriesIfRefused", kJobRetryIfRefused, job, job.NumRetryIfRefused);
    readSpaceCheck(section, job);
    return job;
}

std::optional<TDQ_RECIP> makeRecipient(NetObjectType type, std::string_view name) {
    // Workstations look for the names in upper case, but on the one network that keeps it.
    const std::optional<TSO_OBJECT> object =
        Net_MakeObject(type, Net_GetNetworkType() == kNetworkVines ? std::string(name) : toUpper(name));
    if (!object || object->server.view().size() > TDQ_RECIP::kMaxServerLength) return std::nullopt;
    TDQ_RECIP recipient{.Object = *object};
    return recipient.Recipient.assign(Net_ObjectToText(*object)) ? std::optional(recipient) : std::nullopt;
}

std::vector<TDQ_RECIP> readRecipients(Section& section) {
    constexpr std::pair<std::string_view, NetObjectType> kKeys[] = {{"Users", kNetObjectUser},
                                                                    {"Groups", kNetObjectGroup},
                                                                    {"Stations", kNetObjectAddress},
                                                                    {"Servers", kNetObjectServer}};
    std::vector<TDQ_RECIP> recipients;
    for (const auto& [key, type] : kKeys) {
        for (const Section::Entry* entry : section.findAll(key)) {
            for (const std::string& name : itemsOf(entry->value)) {
                if (const std::optional<TDQ_RECIP> recipient = makeRecipient(type, name))
                    recipients.push_back(*recipient);
                else if (type == kNetObjectAddress)
                    section.fail(*entry, formatText("needs addresses such as this station's, %s",
                                                    Net_AddressToText(Net_GetNodeAddress())));
                else
                    section.fail(*entry, "has a name that is too long");
            }
        }
    }
    if (recipients.empty()) section.fail("needs Users=, Groups=, Stations= or Servers=");
    return recipients;
}

TDQ_PACKAGE readPackage(Section& section) {
    TDQ_PACKAGE package;
    section.storeText(section.require("Name"), package.Name.chars);
    section.storeText(section.find("Comments"), package.Comments.chars);
    return package;
}

}  // namespace

Result<Description> parseDescription(std::string_view text) {
    constexpr std::string_view kNoOrYes[] = {"No", "Yes"};
    TAMREL_ASSIGN(std::vector<Section> sections, Section::parse(text));
    const auto beginsWith = [&](std::string_view name) {
        return !sections.empty() && equalIgnoringCase(sections.front().name(), name);
    };
    if (!beginsWith("Job") && !beginsWith("Package"))
        return Status(Error::kInvalidData, "A description begins with [Job] or [Package]");

    Description description;
    Section& head = sections.front();
    const bool withBackups = head.choice(head.find("Backups"), kNoOrYes) != 0;
    if (beginsWith("Job")) {
        description.head = readJob(head, withBackups);
        description.recipients = readRecipients(head);
    } else {
        description.head = readPackage(head);
    }
    if (sections.size() == 1) head.fail("is followed by no action");
    if (sections.size() > kMaxActions) head.fail("has too many actions");
    TAMREL_TRY(head.finish());

    for (Section& section : std::span(sections).subspan(1)) {
        description.actions.push_back(readAction(section, withBackups));
        TAMREL_TRY(section.finish());
    }
    return description;
}

}  // namespace tamrel::job
