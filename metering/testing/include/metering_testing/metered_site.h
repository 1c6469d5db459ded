/*
 * Sets up a licence database, a usage log and a configuration in a site's folder, and lets tests
 * fill and read them through the administration library. The constructor starts the library and
 * makes the two databases, and the destructor puts the default settings back and ends it. In
 * between, licences are added first, and configure() then saves the settings with a cache of what
 * is in the database. Each call opens the files for itself, so what other processes have written
 * is seen the next time something is read.
 */
#pragma once

#include <cassert>
#include <functional>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/site.h"
#include "testing/test_site.h"
#include "vells/vells.h"
#include "vellsm/vellsm.h"

namespace tamrel {

/// Gives the current site an empty licence database and usage log. It keeps neither open, so that child
/// processes can stand for other workstations.
class MeteredSite {
public:
    // The site must have been entered before this is made, because both its ID and the default
    // folder are taken from it.
    explicit MeteredSite(std::string directory = Site::dataDirectory()) : directory_(std::move(directory)) {
        LSSITEIDSET(Site::id().c_str());
        check(LSMINIT(nullptr));
        check(LSMCREATE(databasePath().c_str()));
        check(LSMCREATE(logPath().c_str()));
    }
    /// As an agent that stops leaves it: what configure() gave the library is gone with the site.
    ~MeteredSite() {
        // The library's settings belong to the whole process, so without this a later test would
        // start with those of the last one.
        METER_CONFIG config;
        LSCONFIGGETDEFAULT(&config);
        LSCONFIGSET(&config);
        LSMDONE(nullptr);
    }
    MeteredSite(const MeteredSite&) = delete;

    std::string databasePath() const { return joinPath(directory_, kLicenseDatabaseFile); }
    std::string logPath() const { return joinPath(directory_, kUsageLogFile); }
    std::string configPath() const { return joinPath(directory_, kMeterConfigFile); }
    // In a call such as LSMLICENSEADD(open(), ...) the temporary lasts until the call is done, and
    // the files are let go right after it.
    LsmFiles open() const { return LsmFiles(databasePath()); }

    /// "Editor" 1.0 meters "editor.exe", with a hold time of 10 minutes.
    static LICENSE_REC describe(std::string_view product, std::int16_t limit, std::uint16_t flags,
                                LicensePolicy policy = LicensePolicy::kConcurrent) {
        LICENSE_REC license{{.policy = policy, .limit = limit, .flags = flags, .holdMinutes = 10}};
        license.publisher.assignCut("Acme");
        license.product.assignCut(product);
        license.version.assignCut("1.0");
        // The file name follows the product, so two products that differ in letter case alone
        // would meter the same program.
        license.fileName.assignCut(toLower(product) + ".exe");
        return license;
    }
    /// A concurrent licence is open to everyone.
    LICENSE_REC add(LICENSE_REC license) const {
        // The library completes the record, for instance with the address that stored() reads by.
        // Callers should therefore keep the returned record and not the one they passed in.
        check(LSMLICENSEADD(open(), &license));
        if (license.policy == LicensePolicy::kConcurrent) authorize(license, kNetObjectGroup, "EVERYONE");
        return license;
    }
    LICENSE_REC add(std::string_view product, std::int16_t limit, std::uint16_t flags,
                    LicensePolicy policy = LicensePolicy::kConcurrent) const {
        return add(describe(product, limit, flags, policy));
    }
    void authorize(const LICENSE_REC& license, NetObjectType type, std::string_view name) const {
        AUTH_REC entry{{.objectType = type}};
        (type == kNetObjectServer ? entry.serverName : entry.objectName).assignCut(name);
        // An address is stored as text and in its parsed form. Text that is no address makes
        // value() throw.
        if (type == kNetObjectAddress) entry.node = Net_AddressFromText(name).value();
        check(LSMAUTHADD(open(), &license, &entry));
    }
    SUITE_REC addToSuite(const LICENSE_REC& suite, const LICENSE_REC& component) const {
        SUITE_REC row{{.componentId = component.id}};
        check(LSMSUITEADD(open(), &suite, &row));
        return row;
    }
    void modify(const LICENSE_REC& license, const std::function<void(LICENSE_REC&)>& change) const {
        // Starts from the record as it is now and not from the caller's copy, so counts that have
        // changed since, such as the seats in use, are not overwritten with old values.
        LICENSE_REC changed = stored(license);
        change(changed);
        check(LSMLICENSEMODIFY(open(), &changed));
    }

    /// Changes this process's working configuration, and saves it with a fresh cache.
    void configure(const std::function<void(METER_CONFIG&)>& change = [](METER_CONFIG&) {}) const {
        METER_CONFIG config = defaultMeterConfig(directory_);
        change(config);
        ItemList cache;
        // The cache is a picture of the database at this moment. A licence that is added later is
        // missing from it until configure() is called again.
        check(LSMCACHECREATEBLOB(open(), &cache));
        // The process takes the settings over only if they were saved, so the file and the working
        // configuration do not drift apart. A failed save is turned into a status that check()
        // rejects.
        check(LSCONFIGSAVE(configPath().c_str(), &config, &cache) ? LSCONFIGSET(&config) : kLsSystemFailure);
    }

    LsGrant request(const std::string& program) const {
        return Ls_RequestByFileName(databasePath(), program, program);
    }

    LICENSE_REC stored(const LICENSE_REC& license) const {
        // Read afresh on each call through the record's address, so a copy kept since add() still
        // leads to the current counts.
        LICENSE_REC read;
        check(LSMLICENSEREAD(open(), license.address, &read));
        return read;
    }
    int inUse(const LICENSE_REC& license) const { return stored(license).inUse; }
    std::vector<CONTEXT_REC> contexts(const LICENSE_REC& license) const {
        return list<CONTEXT_REC>(license, LSMCONTEXTFINDFIRST, LSMCONTEXTFINDNEXT);
    }
    std::vector<AUTH_REC> authorizations(const LICENSE_REC& license) const {
        return list<AUTH_REC>(license, LSMAUTHFINDFIRST, LSMAUTHFINDNEXT);
    }
    std::vector<SUITE_REC> components(const LICENSE_REC& suite) const {
        return list<SUITE_REC>(suite, LSMSUITEFINDFIRST, LSMSUITEFINDNEXT);
    }
    std::vector<LOG_REC> log() const {
        const LsmFiles files = open();
        std::vector<LOG_REC> entries;
        LOG_REC entry;
        // Any status but success ends the walk, so an empty log gives an empty list.
        for (LsStatus status = LSMLOGENTRYFINDFIRST(files, nullptr, false, &entry, nullptr);
             status == kLsSuccess; status = LSMLOGENTRYFINDNEXT(files, nullptr, false, &entry))
            entries.push_back(entry);
        return entries;
    }

private:
    // Without assertions the argument is still evaluated, so the library calls made inside
    // check(...) are not lost. The attribute keeps such a build from warning about the unused
    // parameter.
    static void check([[maybe_unused]] LsStatus status) { assert(status == kLsSuccess); }

    template <class Record, class Step>
    std::vector<Record> list(const LICENSE_REC& license, Step first, Step next) const {
        const LsmFiles files = open();
        std::vector<Record> records;
        // The first step is used while no record has been stored, and the next step after that. A
        // licence with two contexts takes three calls: one first and two next, the last of which
        // finds nothing.
        for (Record record; (records.empty() ? first : next)(files, &license, &record) == kLsSuccess;)
            records.push_back(record);
        return records;
    }

    std::string directory_;
};

}  // namespace tamrel
