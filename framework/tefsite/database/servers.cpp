// The servers to which a site's jobs may be sent.
#include "database/tables.h"

namespace tamrel {

using namespace tefsite;

namespace {

constexpr SiteStatus kNoServerName = 1;

std::string complemented(std::string_view text) {
    std::string bytes(text);
    Ftl_ScramblePassword(bytes);
    return bytes;
}

TdbStatus findServer(Tables& tables, std::string_view siteId, std::string_view server) {
    return findOfSite(tables.servers, kServerBySite, siteId,
                      [&](const SiteServer& row) { return row.SiteServer_Server == server; });
}

bool handOutLogin(const Tables& tables, SiteStatus moved, SiteServerLogin* login) {
    if (moved == kTdbOk && login) *login = SiteServerLogin::of(tables.servers.row());
    return moved == kTdbOk;
}

}  // namespace

SiteServerLogin SiteServerLogin::of(const SiteServer& stored) {
    return {stored.SiteServer_Site.str(), stored.SiteServer_Server.str(), stored.SiteServer_Username.str(),
            complemented(stored.SiteServer_Password)};
}

SiteStatus TCSITELIST::SAVESITESRV(std::string_view id, std::string_view server, std::string_view userName,
                                   std::string_view password) {
    SiteServer entry;
    const bool fits = entry.SiteServer_Site.assign(id) && entry.SiteServer_Server.assign(server) &&
                      entry.SiteServer_Username.assign(userName) &&
                      entry.SiteServer_Password.assign(complemented(password));
    // The byte 0xFF would be stored as the end of the password.
    if (!fits || entry.SiteServer_Password.view().size() != password.size()) return finish(kSiteWriteFailed);

    return change([&](Tables& tables) -> SiteStatus {
        const TdbStatus found = findServer(tables, id, server);
        entry.SiteServer_UID = tables.servers.row().SiteServer_UID;
        if (found == kTdbNotFound) TAMREL_TRY_CODE(tables.makeKey(id, entry.SiteServer_UID));
        return store(tables.servers, found, entry);
    });
}

SiteStatus TCSITELIST::DELETESITESRV(std::string_view id, std::string_view server) {
    if (server.empty()) return finish(kNoServerName);
    return change([&](Tables& tables) -> SiteStatus {
        return removeFound(tables.servers, findServer(tables, id, server));
    });
}

bool TCSITELIST::FINDFIRSTSITESRV(SiteServerLogin* login) {
    return tables_ && handOutLogin(*tables_, finish(tables_->servers.first(kServerByUid)), login);
}

bool TCSITELIST::FINDNEXTSITESRV(SiteServerLogin* login) {
    return tables_ && handOutLogin(*tables_, finish(tables_->servers.next()), login);
}

bool TCSITELIST::FINDFIRSTSITESRV(std::string_view id, SiteServer* server) {
    return tables_ && handOut(tables_->servers, finish(tables_->servers.find(kServerBySite, id)),
                              &SiteServer::SiteServer_Site, id, server);
}

bool TCSITELIST::FINDNEXTSITESRV(std::string_view id, SiteServer* server) {
    return tables_ && handOut(tables_->servers, finish(tables_->servers.next()), &SiteServer::SiteServer_Site,
                              id, server);
}

}  // namespace tamrel
