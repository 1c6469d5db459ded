#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <mutex>

#include "base/network.h"

namespace tamrel {
namespace {

// Debian gives people these numbers; the others belong to services.
constexpr uid_t kFirstPersonalId = 1000;
constexpr uid_t kLastPersonalId = 59999;

// The host's account calls answer in static storage.
std::mutex hostAccountsMutex;

NameSet hostUsers() {
    const std::lock_guard lock(hostAccountsMutex);
    NameSet users;
    ::setpwent();
    while (const passwd* user = ::getpwent())
        if (user->pw_uid == ::getuid() ||
            (user->pw_uid >= kFirstPersonalId && user->pw_uid <= kLastPersonalId))
            users.insert(utf8ToAnsi(user->pw_name));
    ::endpwent();
    return users;
}

NameSet hostGroups() {
    const std::lock_guard lock(hostAccountsMutex);
    NameSet groups;
    ::setgrent();
    while (const group* entry = ::getgrent()) groups.insert(utf8ToAnsi(entry->gr_name));
    ::endgrent();
    return groups;
}

// Asked by name, because a directory service may not list its accounts.
NameSet hostGroupsOf(std::string_view name) {
    const std::lock_guard lock(hostAccountsMutex);
    const passwd* user = ::getpwnam(ansiToUtf8(name).c_str());
    if (user == nullptr) user = ::getpwnam(ansiToUtf8(toLower(name)).c_str());
    if (user == nullptr) return {};

    const std::string login = user->pw_name;
    const gid_t ownGroup = user->pw_gid;
    std::vector<gid_t> ids(1);
    int count = 1;
    while (::getgrouplist(login.c_str(), ownGroup, ids.data(), &count) < 0) ids.resize(count);
    ids.resize(count);

    NameSet groups;
    for (const gid_t id : ids)
        if (const group* entry = ::getgrgid(id)) groups.insert(utf8ToAnsi(entry->gr_name));
    return groups;
}

}  // namespace

Accounts Accounts::ofHost() {
    Accounts accounts;
    accounts.ofHost_ = true;
    return accounts;
}

void Accounts::addUser(std::string_view user) {
    ofHost_ = false;
    users_.emplace(user);
}

void Accounts::addGroup(std::string_view group, const std::vector<std::string>& members) {
    ofHost_ = false;
    members_[std::string(group)].insert(members.begin(), members.end());
    users_.insert(members.begin(), members.end());
}

NameSet Accounts::users() const {
    return ofHost_ ? hostUsers() : users_;
}

NameSet Accounts::groups() const {
    if (ofHost_) return hostGroups();
    NameSet groups;
    for (const auto& [group, members] : members_) groups.insert(group);
    return groups;
}

NameSet Accounts::groupsOf(std::string_view user) const {
    if (ofHost_) return hostGroupsOf(user);
    NameSet groups;
    for (const auto& [group, members] : members_)
        if (members.contains(user)) groups.insert(group);
    return groups;
}

}  // namespace tamrel
