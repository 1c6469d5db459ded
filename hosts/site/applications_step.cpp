/*
 * Makes the application database and fills it with sample publishers and applications. The samples
 * are constant tables; recordOf turns a row into a database record, and addSampleApplications adds
 * the records under one file lock. Publishers go in first, because an application's record carries
 * the id that its publisher was given. Failures noticed here are all reported as a write fault
 * about the database file.
 */
#include "base/path.h"
#include "base/site.h"
#include "steps.h"
#include "swinv/swinv.h"

namespace tamrel::site {
namespace {

using namespace appdb;
using enum AppMatchKind;

// Each value but the last is the index of a row in kPublishers, and later of that publisher's id,
// so both must keep the same order. kNobody comes last: it marks an application without a
// publisher, and it equals the number of publishers.
enum Maker { kAlderney, kBrightwater, kCorvid, kDunmore, kEskdale, kFennick, kGrisedale, kHalyard, kNobody };

struct SamplePublisher {
    const char *name, *street, *town, *telephone, *notes;
};

constexpr SamplePublisher kPublishers[] = {
    {"Alderney Office Systems", "12 Quay Street", "Portland, OR 97201", "(503) 555-0112",
     "Site licence for the office programs; renewed each March."},
    {"Brightwater Software", "400 Lakeshore Drive", "Madison, WI 53703", "(608) 555-0147", ""},
    {"Corvid Graphics", "7 Foundry Lane", "Austin, TX 78701", "(512) 555-0133", ""},
    {"Dunmore Data", "88 Mill Road", "Dayton, OH 45402", "(937) 555-0168", "Support contract 4471."},
    {"Eskdale Networks", "3 Signal Hill", "Provo, UT 84601", "(801) 555-0121", ""},
    {"Fennick Tools", "19 Chandler Row", "Nashua, NH 03060", "(603) 555-0159", ""},
    {"Grisedale Learning", "250 College Avenue", "Ithaca, NY 14850", "(607) 555-0174", ""},
    {"Halyard Financial", "1 Exchange Place", "Hartford, CT 06103", "(860) 555-0190", ""},
};
// Catches a publisher added to only one of the two lists. It compares the counts alone; a changed
// order would still compile and give applications the wrong publisher.
static_assert(std::size(kPublishers) == kNobody);

// The members with defaults may be left out of a row, but only from the end: a row that sets
// isMain to false has to spell out the kind and the value too, as in kNone, 0, false.
struct SampleApplication {
    const char *title, *fileName;
    Maker maker;
    std::string_view category;
    Platform platform;
    AppMatchKind kind = kNone;
    std::uint32_t value = 0;  ///< The version, the checksum or the size.
    bool isMain = true;
};

// Where a Windows title names its version, the value holds the major number in the high word and
// the minor one in the low word: 3.1 is 0x30001. Rows that end after the platform, such as Dunmore
// Server, are main files with nothing to match by.
constexpr SampleApplication kApplications[] = {
    {"Alderney Writer 2.0", "awriter.exe", kAlderney, "Word Processing", kWindows, kVersion, 0x20000},
    {"Alderney Writer 3.1", "awriter.exe", kAlderney, "Word Processing", kWindows, kVersion, 0x30001},
    {"Alderney Writer Spelling", "aspell.dll", kAlderney, "Word Processing", kWindows, kNone, 0, false},
    {"Alderney Writer for Macintosh", "Alderney Writer", kAlderney, "Word Processing", kMacintosh, kVersion,
     0x03120000},
    {"Alderney Sheets 4.0", "asheets.exe", kAlderney, "Spreadsheet", kWindows, kVersion, 0x40000},
    {"Alderney Sheets for DOS", "as.exe", kAlderney, "Spreadsheet", kDos, kSizeRange, 412'336},
    {"Alderney Planner", "aplan.exe", kAlderney, "Project/Time Management", kWindows, kVersion, 0x10005},
    {"Alderney Setup", "asetup.exe", kAlderney, "Utility", kWindows, kNone, 0, false},
    {"Brightwater Desk", "bwdesk.exe", kBrightwater, "Integrated Software", kWindows, kVersion, 0x20001},
    {"Brightwater Mail", "bwmail.exe", kBrightwater, "Communications", kWindows, kVersion, 0x30002},
    {"Brightwater Mail Notifier", "bwnotify.exe", kBrightwater, "Communications", kWindows, kNone, 0, false},
    {"Brightwater Terminal", "bwterm.exe", kBrightwater, "Communications", kDos, kChecksum, 0x5A1C},
    {"Corvid Sketch 5.0", "csketch.exe", kCorvid, "Graphics", kWindows, kVersion, 0x50000},
    {"Corvid Slides", "cslides.exe", kCorvid, "Graphics", kWindows, kVersion, 0x20003},
    {"Corvid Drafting", "cdraft.exe", kCorvid, "Graphics", kWindowsNt, kChecksum, 0x0031F7A2},
    {"Corvid Plotter Driver", "cplot.drv", kCorvid, "Graphics", kWindows, kNone, 0, false},
    {"Dunmore Base IV", "dunbase.exe", kDunmore, "Database", kDos, kSizeRange, 688'128},
    {"Dunmore Reports", "dunrep.exe", kDunmore, "Database", kWindows, kVersion, 0x10002},
    {"Dunmore Server", "dunsrv.exe", kDunmore, "Database", kOs2},
    {"Eskdale Client", "eskcli.exe", kEskdale, "Network", kDos, kChecksum, 0x77E0},
    {"Eskdale Packet Driver", "eskpkt.com", kEskdale, "Network", kDos, kNone, 0, false},
    {"Eskdale Remote Desk", "eskrem.exe", kEskdale, "Network", kWindows, kVersion, 0x20000},
    {"Fennick Backup", "fbackup.exe", kFennick, "Utility", kDos, kSizeRange, 203'776},
    {"Fennick C Compiler", "fcc.exe", kFennick, "Programming", kDos, kChecksum, 0x1B44},
    {"Fennick Linker", "flink.exe", kFennick, "Programming", kDos, kNone, 0, false},
    {"Fennick Menu", "fmenu.com", kFennick, "Operating System/Shell", kDos},
    {"Grisedale Typing Tutor", "gtype.exe", kGrisedale, "Education", kDos},
    {"Grisedale Patience", "patience.exe", kGrisedale, "Entertainment", kWindows, kVersion, 0x10000},
    {"Halyard Ledger", "hledger.exe", kHalyard, "Accounting", kWindows, kVersion, 0x60001},
    {"Halyard Payroll", "hpay.exe", kHalyard, "Accounting", kDos, kSizeRange, 351'232},
    {"Order Entry", "orders.exe", kNobody, "Custom", kDos},
    {"(Unknown 'CONVERT.EXE')", "convert.exe", kNobody, "(Unknown)", kDos, kChecksum, 0x0C3D, false},
};

SWINV_PUBREC recordOf(const SamplePublisher& sample) {
    SWINV_PUBREC publisher;
    publisher.name.assignCut(sample.name);
    publisher.address[0].assignCut(sample.street);
    publisher.address[1].assignCut(sample.town);
    publisher.telephone[0].assignCut(sample.telephone);
    publisher.notes.assignCut(sample.notes);
    return publisher;
}

// The publisher's id is passed in, as it is known only once the publishers are in the database; 0
// stands for none.
SWINV_APPREC recordOf(const SampleApplication& sample, std::uint32_t publisherId) {
    SWINV_APPREC application;
    application.title.assignCut(sample.title);
    application.fileName.assignCut(sample.fileName);
    application.publisherId = publisherId;
    // Stored as the index in kCategoryNames, so the sample must spell the category exactly as that
    // table does. A name that is not found would give the index just past the last one.
    application.category =
        static_cast<std::uint8_t>(std::ranges::find(kCategoryNames, sample.category) - kCategoryNames);
    application.platform = sample.platform;
    application.flags = sample.isMain ? SWINV_APPREC::kMainFile : 0;
    application.matchKind = sample.kind;
    // The kind decides which field takes the value, and with kNone the value goes nowhere. A size
    // is stored as both ends of the range, so that 412'336 matches files of that size alone.
    if (sample.kind == kVersion) application.version = sample.value;
    if (sample.kind == kChecksum) application.checksum = sample.value;
    if (sample.kind == kSizeRange) application.smallestSize = application.largestSize = sample.value;
    // Comes after the fields are filled, since the keys are derived from what the record holds by
    // then.
    deriveKeys(application);
    return application;
}

Status writeFailure() {
    return Status::about(kFileName, Error::kWriteFault);
}

}  // namespace

Status createApplicationDatabase() {
    // Opening the database is the whole of the creation: the temporary object is only asked
    // whether it opened.
    return createIfMissing(joinPath(Site::dataDirectory(), kFileName),
                           [] { return SwinvOpen() ? Status() : writeFailure(); });
}

Status addSampleApplications() {
    SwinvOpen database;
    // Declared after the database, so that on an early return the lock is destroyed first, while
    // the database object still exists.
    FileLock lock(database.psp());
    if (!lock) return writeFailure();

    std::vector<std::uint32_t> publisherIds;
    for (const SamplePublisher& sample : kPublishers) {
        const SWINV_PUBREC publisher = recordOf(sample);
        // The id is stored and tested in one step; 0 means that the publisher was not added. The
        // ids end up in the order of kPublishers, so that publisherIds[kCorvid] is the id of the
        // third row.
        if (publisherIds.emplace_back(SWINVGETPUBID(database.psp(), &publisher, nullptr)) == 0)
            return writeFailure();
    }
    for (const SampleApplication& sample : kApplications) {
        // kNobody must not be used as an index: it is 8, and the ids end at 7.
        const SWINV_APPREC application =
            recordOf(sample, sample.maker == kNobody ? 0 : publisherIds[sample.maker]);
        if (SWINVGETAPPID(database.psp(), &application, nullptr) == 0) return writeFailure();
    }
    // Released by hand, because a failure to release counts as a failed write, which a destructor
    // could not report.
    return lock.release() ? Status() : writeFailure();
}

}  // namespace tamrel::site
