// Users, groups and membership.

#include <algorithm>
#include <functional>

#include "base/text.h"
#include "domain_context.h"
#include "lm2prov/lm2prov.h"
#include "netprov/provider_support.h"
#include "os2/lan_manager.h"
#include "queries.h"

namespace tamrel::netprov {
namespace {

using namespace lm2prov;
using os2::lanman::kAccountEntrySize;
using os2::lanman::kNameLevel;

// No server has this group.
constexpr std::string_view kEveryone = "(EVERYONE)";

struct QualifiedName {
    explicit QualifiedName(std::string_view text) {
        const std::size_t separator = text.find('\\');
        if (separator != text.npos) domain = text.substr(0, separator);
        name = text.substr(domain ? separator + 1 : 0);
    }

    std::optional<std::string> domain;
    std::string name;
};

bool serverListsMember(const std::string& server, const std::string& group, std::string_view user) {
    const auto members = askNames(
        kAccountEntrySize, std::bind_front(LM2_NETGROUPGETUSERS, server.c_str(), group.c_str(), kNameLevel));
    return std::ranges::any_of(*members,
                               [&](const std::string& name) { return equalIgnoringCase(name, user); });
}

// Only the controller of a user's own domain is asked: any other server would answer for a namesake.
Status checkDomainMembership(const QualifiedName& group, QualifiedName user) {
    if (!user.domain) user.domain = DomainContext::instance().logonDomain();
    if (!user.domain) return kFailed;
    if (group.domain && group.domain != user.domain) return kNotMember;
    if (group.name == kEveryone) return kOk;
    const auto controller = askController(*user.domain);
    return controller && serverListsMember(*controller, group.name, user.name) ? kOk : kNotMember;
}

// Hands the names of one enumeration to its caller until the caller has had enough.
class NameReporter {
public:
    NameReporter(const DomainContext::Scope& scope, NameRecord common, Callback<NameRecord> callback)
        : scope_(scope), record_(common), callback_(callback) {
        record_.server = scope.server.c_str();
    }

    bool wantsMore() const { return wantsMore_; }

    void add(std::string_view name) {
        if (!wantsMore_) return;
        const std::string qualified = scope_.prefix + std::string(name);
        record_.name = qualified.c_str();
        wantsMore_ = report(callback_, record_);
    }

    template <typename Enumerate>
    Status addAll(Enumerate enumerate) {
        const auto names =
            askNames(kAccountEntrySize, std::bind_front(enumerate, record_.server, kNameLevel));
        for (const std::string& name : *names) add(name);
        return names.code;
    }

private:
    const DomainContext::Scope& scope_;
    NameRecord record_;
    Callback<NameRecord> callback_;
    bool wantsMore_ = true;
};

NameRecord groupRecord(std::uint32_t network, Value data) {
    return {.extra = reinterpret_cast<Value>(""), .data = data, .network = network};
}

struct MembershipFilter {
    const char* user;
    Value data;
    Callback<NameRecord> callback;
};

}  // namespace

Status LM2_GETCURRENTUSERNAME(std::uint32_t, const char*, char* buffer, std::uint16_t size) {
    const auto facts = askWorkstation();
    if (!facts) return kFailed;
    const std::string& domain = facts->homeDomain();
    const std::string& user = facts->userName;
    if (!DomainContext::instance().usesFullNames() || size < domain.size() + user.size() + 2)
        return copyOut(user, buffer, size);
    return copyOut(user.empty() ? domain : domain + '\\' + user, buffer, size);
}

Status LM2_GETEVERYONEGROUP(std::uint32_t, char* buffer, std::uint16_t size) {
    const DomainContext& context = DomainContext::instance();
    const std::string prefix = context.usesFullNames() ? context.primaryDomain() + '\\' : "";
    return copyOut(prefix + std::string(kEveryone), buffer, size);
}

Status LM2_ISMEMBEROFGROUP(std::uint32_t, const char* server, const char* group, const char* user) {
    if (group == nullptr || user == nullptr) return kNotMember;
    const DomainContext& context = DomainContext::instance();
    if (context.usesFullNames()) return checkDomainMembership(QualifiedName(group), QualifiedName(user));
    if (group == kEveryone) return kOk;
    const auto name = context.normalize(server);
    return name && serverListsMember(*name, group, user) ? kOk : kNotMember;
}

Status LM2_USERSENUM(std::uint32_t network, const char* server, Value data, Callback<NameRecord> callback) {
    const auto scope = DomainContext::instance().enterScopeOf(server);
    if (!scope) return kFailed;
    return NameReporter(*scope, {.data = data, .network = network}, callback).addAll(LM2_NETUSERENUM);
}

Status LM2_GROUPSENUM(std::uint32_t network, const char* server, Value data, Callback<NameRecord> callback) {
    const auto scope = DomainContext::instance().enterScopeOf(server);
    if (!scope) return kFailed;
    NameReporter reporter(*scope, groupRecord(network, data), callback);
    reporter.add(kEveryone);
    return reporter.addAll(LM2_NETGROUPENUM);
}

Status LM2_GROUPSIMINENUM(std::uint32_t network, const char* server, const char* user, Value data,
                          Callback<NameRecord> callback) {
    const auto scope = DomainContext::instance().enterScopeOf(server);
    if (!scope || user == nullptr) return kFailed;
    NameReporter reporter(*scope, groupRecord(network, data), callback);
    reporter.add(kEveryone);
    if (!reporter.wantsMore()) return kOk;

    const MembershipFilter filter{user, data, callback};
    return LM2_GROUPSENUM(network, scope->server.c_str(), reinterpret_cast<Value>(&filter),
                          LM2_GROUPSIMINCALLBACK);
}

std::uint32_t LM2_GROUPSIMINCALLBACK(NameRecord* record) {
    if (record == nullptr || record->data == 0) return 0;
    const auto& filter = *reinterpret_cast<const MembershipFilter*>(record->data);
    if (LM2_ISMEMBEROFGROUP(record->network, record->server, record->name, filter.user) != kOk) return 1;
    record->extra = reinterpret_cast<Value>(filter.user);
    record->data = filter.data;
    return report(filter.callback, *record);
}

}  // namespace tamrel::netprov
