// The site list's life and its file.
#include "tefsite/site_list.h"

#include <map>
#include <new>

#include "base/file_system.h"
#include "base/path.h"
#include "database/tables.h"

namespace tamrel {
namespace {

/// A link is never given out twice, so a record that outlives its list leads nowhere.
struct LivingLists {
    std::uint32_t lastLink = 0;
    std::map<std::uint32_t, TCSITELIST*> byLink;
};

LivingLists& livingLists() {
    static LivingLists lists;
    return lists;
}

}  // namespace

TCSITELIST::TCSITELIST() : link_(++livingLists().lastLink) {
    livingLists().byLink.emplace(link_, this);
}

TCSITELIST::~TCSITELIST() {
    livingLists().byLink.erase(link_);
}

TCSITELIST* TCSITELIST::of(const SITE_STRUCT& site) {
    const auto found = livingLists().byLink.find(site.Site_ContainerLnk);
    return found == livingLists().byLink.end() ? nullptr : found->second;
}

std::string TCSITELIST::databasePath() const {
    return joinPath(dataDirectory_, kSiteDatabaseName);
}

SiteStatus TCSITELIST::OPEN(std::string_view dataDirectory, std::string_view currentSiteId) {
    const std::string id(currentSiteId.substr(0, kSiteIdLength));
    const SiteStatus status = OPEN(dataDirectory);
    currentSiteId_ = id;
    return status;
}

SiteStatus TCSITELIST::OPEN(std::string_view dataDirectory) {
    if (!tables_) dataDirectory_ = dataDirectory;
    return OPEN();
}

SiteStatus TCSITELIST::OPEN() {
    if (!tables_) {
        if (dataDirectory_.empty() || !directoryExists(dataDirectory_)) return finish(kSiteBadDirectory);
        TAMREL_TRY_CODE(finish(openTables()));
        GETSITEMGR(currentSiteId_);  // There need not be one yet.
    }
    ++openCount_;
    return finish(kSiteOk);
}

SiteStatus TCSITELIST::CREATE(std::string_view dataDirectory) {
    if (!tables_) dataDirectory_ = dataDirectory;
    return CREATE();
}

SiteStatus TCSITELIST::CREATE() {
    if (!tables_) {
        if (dataDirectory_.empty()) return finish(kSiteBadDirectory);
        if (tefsite::Tables::create(databasePath()) != kTdbOk || openTables() != kSiteOk)
            return finish(kSiteCannotCreate);
    }
    ++openCount_;
    return finish(kSiteOk);
}

SiteStatus TCSITELIST::openTables() {
    auto tables = std::make_unique<tefsite::Tables>(databasePath());
    TAMREL_TRY_CODE(tables->status());
    tables_ = std::move(tables);
    return kSiteOk;
}

SiteStatus TCSITELIST::CLOSE() {
    if (!tables_) return finish(kSiteFailed);
    if (--openCount_ == 0) tables_.reset();
    return finish(kSiteOk);
}

bool TCSITELIST::SETRAWMODE(bool on) {
    return tables_ && tables_->database.setRawMode(on);
}

SiteStatus TCSITELIST::FILELOCKSITEDB() {
    return finish(tables_ ? TDBFILELOCK(tables_->database.handle()) : kSiteOk);
}

SiteStatus TCSITELIST::FILEUNLOCKSITEDB() {
    return finish(tables_ ? TDBFILEUNLOCK(tables_->database.handle()) : kSiteOk);
}

SiteStatus TCSITELIST::underLock(const std::function<SiteStatus()>& changes) {
    if (!tables_) return finish(kSiteCannotOpen);
    if (FILELOCKSITEDB() != kSiteOk) return finish(kSiteWriteFailed);
    const SiteStatus changed = changes();
    const SiteStatus written = tefsite::asWriteStatus(FILEUNLOCKSITEDB());
    return finish(changed != kSiteOk ? changed : written);
}

SiteStatus TCSITELIST::change(const std::function<SiteStatus(tefsite::Tables&)>& changes) {
    return underLock([&] { return changes(*tables_); });
}

TCSITELIST* TEFSITE_TCSITELIST_NEW() {
    return new (std::nothrow) TCSITELIST;
}

int TEFSITE_TCSITELIST_DELETE(TCSITELIST* list) {
    delete list;
    return 0;
}

}  // namespace tamrel
