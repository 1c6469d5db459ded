#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "creation_marker.h"
#include "dbengine/database.h"
#include "diagnostics.h"
#include "index_set.h"

namespace tamrel::tefdb {

/// The engine is given the largest record buffer from the start, so that none has to grow under an open
/// table.
constexpr std::uint16_t kRecordBufferSize = 0xFFFF;

/// The database file that a handle and its table handles share.
class Connection {
public:
    Connection(std::string path, std::uint32_t openFlags) : path_(std::move(path)), openFlags_(openFlags) {}

    const std::string& path() const { return path_; }
    std::uint32_t openFlags() const { return openFlags_; }
    PSP* psp() { return borrowed_ ? borrowed_ : database_.psp(); }
    bool isOpen() { return psp()->isOpen(); }
    bool isRaw();

    /// Both do nothing when the file is open.
    TdbStatus open(Diagnostics& diagnostics);
    TdbStatus openOrCreate(const IndexSet& indexes, Diagnostics& diagnostics);
    /// For good: table handles that are left fail from now on.
    void close();
    /// Works on a handle of the caller's from now on.
    void borrow(PSP* psp);

    void setCriticalSection(bool on);
    /// In a critical section, keeps others from creating the file until it ends, as a creation does:
    /// kTdbBeingCreated if another is creating it.
    TdbStatus reserve(Diagnostics& diagnostics);

    /// As of the last table selected on any of the handles.
    std::shared_ptr<const IndexSet> indexes = std::make_shared<IndexSet>();

private:
    TdbStatus create(const IndexSet& indexes, Diagnostics& diagnostics);
    std::uint16_t engineFlags() const;

    std::string path_;
    std::uint32_t openFlags_;
    DbSession session_;
    Database database_;
    PSP* borrowed_ = nullptr;
    CreationMarker marker_;
    bool inCriticalSection_ = false;
    bool closed_ = false;
};

}  // namespace tamrel::tefdb
