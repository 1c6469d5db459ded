#include "manager.h"

#include <algorithm>
#include <utility>

#include "base/path.h"
#include "base/site.h"
#include "velutil/report.h"
#include "window/window.h"

namespace tamrel::tefcfg {
namespace {

constexpr std::uint16_t kCannotRead = kReportWarning | 5;
constexpr std::uint16_t kCannotUpdate = kReportWarning | 6;
constexpr const char* kCannotUpdateText = "Error updating the Tef Configuration database.";

constexpr std::uint32_t kSearchFlags = kCfgFindTarget | kCfgFindAlternateKey;

}  // namespace

Manager::Manager() {
    block_.manager = this;
    agent_.emplace(BKGNDREQUEST{.callback = TCBKGNDCB, .record = &request_});
}

int Manager::submit(const Request& request) {
    request_ = request;
    request_.block = &block_;
    if (IsWindow(block_.agentWindow))
        agent_->run();
    else
        runSubmitted();
    if (request.code == Request::kDone) return 1;

    // The boxes wait until no lock is held.
    const int result = request_.result;
    reportMissingTargets();
    if (request.code == Request::kSet && result != kCfgOk)
        Util_ReportError(GetFocus(), kCannotUpdate, kCannotUpdateText);
    return result;
}

void Manager::runSubmitted() {
    const Request request = request_;  // An enumeration's callback may submit others.
    if (request.code == Request::kDone) {
        delete this;
        return;
    }
    const bool succeeded = block_.flags == 0 || (request.code == Request::kGet   ? get()
                                                 : request.code == Request::kSet ? set()
                                                                                 : enumerate(request));
    request_.result = succeeded ? kCfgOk : kCfgFailed;
}

bool Manager::get() {
    // A search that fails must not look like a match.
    if (block_.flags & kSearchFlags) block_.searchResult = kCfgNoMatch;
    if (!open()) return false;
    const tdb::ReadLock lock(store_->database());
    return lock && (block_.flags & kSearchFlags ? search() : position() && read());
}

bool Manager::search() {
    if (!search_ || !(block_.flags & (kCfgNext | kCfgPrevious))) search_.emplace(applicationName(), block_);
    const std::optional<std::int32_t> result = search_->advance(*store_, block_.flags);
    if (!result || (*result >= 0 && !read())) return false;

    block_.searchResult = *result;
    if (block_.found()) return true;
    block_.appName = search_->application();
    if (!(block_.flags & kCfgFindTarget)) block_.alternateKey = search_->alternateKey();
    return true;
}

bool Manager::position() {
    tdb::Table<PrimaryRow>& table = store_->configurations();
    const CfgIndex index = keyIndex();
    const std::string wanted = key();
    if (block_.flags & kCfgFirst)
        return (wanted.empty() ? table.first(index) : table.findAtOrAfter(index, wanted)) == kTdbOk;
    if (block_.flags & kCfgNext) return table.find(index, wanted) == kTdbOk && table.next() == kTdbOk;
    if (block_.flags & kCfgPrevious) return table.find(index, wanted) == kTdbOk && table.previous() == kTdbOk;
    if (!(block_.flags & kCfgLast)) return table.find(index, wanted) == kTdbOk;
    if (wanted.empty()) return table.last(index) == kTdbOk;

    const std::optional<std::vector<PrimaryRow>> rows = store_->list(index, wanted, wanted);
    return rows && !rows->empty() && table.find(kByName, rows->back().name) == kTdbOk;
}

bool Manager::set() {
    if (block_.flags & kCfgDoNothing) return true;
    if (!open()) return false;
    tdb::FileLock lock(store_->database());
    return lock && write() && lock.release() == kTdbOk;
}

bool Manager::write() {
    const std::uint32_t flags = block_.flags;
    if (flags & (kCfgUpdate | kCfgDelete) && store_->configurations().find(keyIndex(), key()) != kTdbOk)
        return false;
    if (flags & kCfgDelete) {
        read();  // A damaged configuration can be deleted all the same.
        return store_->remove();
    }
    if (!(flags & (kCfgAdd | kCfgSaveCopy))) return !(flags & kCfgUpdate) || store_->update(block_);

    if (flags & kCfgAdd) {
        block_.appBin.assign(1, 0);
        block_.appBinInfo.assign(1, {});
        block_.targets.clear();
    }
    if (!store_->add(block_, flags & kCfgAdd ? block_.appName : withoutId(block_.appName, block_.id)))
        return false;
    storedName_ = block_.appName;
    return true;
}

bool Manager::enumerate(const Request& request) {
    if (!request.callback || !open()) return false;
    const CfgIndex index = keyIndex();
    const std::string prefix = index == kByName ? applicationName() : key();
    const bool backward = block_.flags & (kCfgPrevious | kCfgLast);
    std::optional<std::vector<PrimaryRow>> rows;
    if (const tdb::ReadLock lock(store_->database()); lock)
        rows = store_->list(index, backward ? prefix : key(), prefix);
    if (!rows) return false;

    if (backward) {
        // kCfgPrevious goes back from the first at or after the key.
        const auto start = std::ranges::find_if(*rows, [&](const PrimaryRow& row) {
            return (index == kByName ? row.name : row.idText).view() >= key();
        });
        if (!(block_.flags & kCfgLast) && start != rows->end()) rows->erase(start + 1, rows->end());
        std::ranges::reverse(*rows);
    }
    for (const PrimaryRow& row : *rows) {
        {
            const tdb::ReadLock lock(store_->database());
            const TdbStatus status = lock ? store_->configurations().find(kByName, row.name) : lock.status();
            if (status == kTdbNotFound) continue;
            if (status != kTdbOk || !read()) return false;
        }
        if (!request.callback(request.word, &block_, request.value)) break;
    }
    return true;
}

bool Manager::read() {
    if (!store_->read(block_)) return false;
    storedName_ = block_.appName;
    targetsAreMissing_ |= block_.targets.empty() && store_->configurations().row().targetCount != 0u;
    return true;
}

bool Manager::open() {
    if (block_.databasePath.empty())
        block_.databasePath = joinPath(Site::programDirectory(), kCfgDatabaseName);
    if (!store_) store_ = Store::open(block_.databasePath);
    return store_ != nullptr;
}

void Manager::reportMissingTargets() {
    if (std::exchange(targetsAreMissing_, false)) Util_ReportError(GetFocus(), kCannotRead, kCannotReadText);
}

CfgIndex Manager::keyIndex() const {
    return (block_.flags & (kCfgById | kCfgByName | kSearchFlags)) == kCfgById ? kByIdText : kByName;
}

std::string Manager::key() const {
    return keyIndex() == kByName ? block_.appName : idText(block_.id);
}

/// Only a name that the manager put there has an id to cut off: a caller's "VELTDB7" merely looks so.
std::string Manager::applicationName() const {
    return block_.appName == storedName_ ? withoutId(block_.appName, block_.id) : block_.appName;
}

}  // namespace tamrel::tefcfg
