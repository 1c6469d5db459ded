// Typed access to the tables that tefdb/definition.h declares.
//
//     tdb::Database database(path);
//     tdb::Table books(database, kBooks);
//     const tdb::FileLock lock(database);
//     if (!lock) return lock.status();
//     if (const TdbStatus status = books.find(kBookById, id)) return status;
//     ++books.row().copies;
//     return books.update();
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/export.h"
#include "tefdb/definition.h"
#include "tefdb/key.h"
#include "tefdb/tefdb.h"

namespace tamrel::tdb {

struct HandleCloser {
    bool owns = true;

    void operator()(TEFDB* handle) const {
        if (owns) TDBDONE(handle);
    }
};
using Handle = std::unique_ptr<TEFDB, HandleCloser>;

/// A database file, open until this object goes.
class TAMREL_API Database {
public:
    /// Opens the file with the engine's open flags; see status().
    explicit Database(std::string_view path, std::uint32_t openFlags = 0);
    /// Works on a handle that the caller has open, and closes later.
    static Database over(TEFDB* handle) { return Database(Handle(handle, {.owns = false})); }

    /// Of the open, or of the create that add() made.
    TdbStatus status() const { return handle_->status; }
    explicit operator bool() const { return status() == kTdbOk; }
    /// The engine's code behind the last failure of this object's own calls, or 0.
    int engineError() const { return handle_->engineError; }

    using Tables = std::initializer_list<std::reference_wrapper<const TableLayout>>;
    using ValueLists = std::initializer_list<ValueList>;

    /// Adds the tables and then the value lists, up to the first failure, creating the file if it is missing;
    /// the last table is selected, as after each add(). Until that is done, others who open the new file get
    /// kTdbBeingCreated, and others who create it wait, and then take the file that was made where it holds
    /// all that they would have made. A missing file is built whole under another name first and then given
    /// its own, so that a creator that fails or dies leaves none that lacks some of its tables.
    [[nodiscard]] TdbStatus create(Tables tables, ValueLists valueLists = {});
    /// Creates the file if it is missing.
    [[nodiscard]] TdbStatus add(const TableLayout& table);
    [[nodiscard]] TdbStatus add(const ValueList& list);

    /// A number that the file has never given out; -1 on failure.
    std::int32_t uniqueId() { return TDBUNIQUEIDGET(handle()); }
    /// In raw mode the tables see records marked deleted and store stamps as given. Answers the mode before.
    bool setRawMode(bool on) { return TDBSETRAWMODE(handle(), on) != 0; }

    TEFDB* handle() const { return handle_.get(); }

private:
    explicit Database(Handle handle) : handle_(std::move(handle)) {}

    TdbStatus addAll(Tables tables, ValueLists valueLists);
    TdbStatus createWhole(const std::string& draft, Tables tables, ValueLists valueLists);
    TdbStatus selectLast(Tables tables);

    Handle handle_;
};

/// Holds a lock on a database for a scope. Locks nest.
template <TdbStatus (*Take)(TEFDB*), TdbStatus (*Release)(TEFDB*)>
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(TEFDB* handle) : handle_(handle), status_(Take(handle)) {}
    explicit ScopedLock(const Database& database) : ScopedLock(database.handle()) {}
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() {
        if (!held_) return;
        // The failure that ends the scope is the one that the caller will want to look at.
        const std::int32_t engineError = handle_->engineError;
        Release(handle_);
        if (engineError != 0) handle_->engineError = engineError;
    }

    explicit operator bool() const { return status_ == kTdbOk; }
    TdbStatus status() const { return status_; }

    /// Releases the lock now. Changes reach the disk when the outermost file lock is released, so a writer
    /// that must know whether they did ends with this.
    [[nodiscard]] TdbStatus release() { return std::exchange(held_, false) ? Release(handle_) : status_; }

private:
    TEFDB* handle_;
    TdbStatus status_;
    bool held_ = status_ == kTdbOk;
};

/// Keeps all other writers out.
using FileLock = ScopedLock<TDBFILELOCK, TDBFILEUNLOCK>;
/// Keeps the file from changing, and makes a long walk much faster.
using ReadLock = ScopedLock<TDBREADLOCK, TDBREADUNLOCK>;

/// What a Table does without knowing the type of its row.
///
/// Every move reads the record that it lands on into the row, and passes over records marked deleted. A find
/// fails with kTdbNotFound, a step beyond either end with kTdbNoMoreRecords. Each table keeps its own current
/// record, but an index has one cursor for the whole Database: during a walk, neither search its index nor
/// add or change a key of it.
class TAMREL_API Cursor {
public:
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    /// Of opening the table: kTdbNotFound when the file lacks it, kTdbInvalidFields when the file defines it
    /// with another number of fields. Every call on a table that is not open fails with this status.
    TdbStatus status() const { return status_; }
    explicit operator bool() const { return status_ == kTdbOk; }
    /// The engine's code behind the last failure, or 0.
    int engineError() const { return handle_ ? handle_->engineError : openError_; }

    [[nodiscard]] TdbStatus find(std::uint32_t index, const Key& key);
    [[nodiscard]] TdbStatus findAtOrAfter(std::uint32_t index, const Key& key);
    [[nodiscard]] TdbStatus findAfter(std::uint32_t index, const Key& key);
    [[nodiscard]] TdbStatus findAtOrBefore(std::uint32_t index, const Key& key);
    [[nodiscard]] TdbStatus findBefore(std::uint32_t index, const Key& key);
    [[nodiscard]] TdbStatus first(std::uint32_t index);
    [[nodiscard]] TdbStatus last(std::uint32_t index);
    /// Both step along the index of the last find, first() or last(), also after a remove().
    [[nodiscard]] TdbStatus next();
    [[nodiscard]] TdbStatus previous();

    /// The address of the current record, or -1. It stays valid as long as the record exists.
    std::int32_t position() const { return position_; }
    /// Reads the record at an address; kTdbRecordDeleted when it is marked so. No index cursor moves.
    [[nodiscard]] TdbStatus readAt(std::int32_t position);

    /// Stores the row as a new record and makes it current. In a table with a replication stamp, a record
    /// with the same unique key is overwritten instead.
    [[nodiscard]] TdbStatus add();
    /// Stores the row over the current record.
    [[nodiscard]] TdbStatus update();
    /// Removes the current record. One whose stamp is not kTdbStampPresent has been replicated, and is only
    /// marked deleted.
    [[nodiscard]] TdbStatus remove();

    /// Counts the records, those marked deleted included.
    std::uint32_t count() { return TDBTBLRECORDCOUNT(handle()); }
    /// For the exports that this class does not wrap; null when the table is not open.
    TEFDB* handle() const { return handle_.get(); }

protected:
    enum class Match { All, Equal, Prefix };

    Cursor(Database& database, const TableLayout& layout, void* row);
    ~Cursor() = default;

    TdbStatus walk(std::uint32_t index, Match match, std::string_view key,
                   const std::function<bool()>& visit);

private:
    TdbStatus search(std::uint32_t index, const Key& key, std::uint16_t mode);
    TdbStatus step(std::uint32_t index, std::uint16_t direction);
    template <class Move>
    TdbStatus moveAndRead(std::uint32_t index, Move move);
    TdbStatus finishRead(TdbStatus status);
    TdbStatus write(TdbStatus (*operation)(TEFDB*));
    bool keyMatches(std::uint32_t index, Match match, std::string_view key) const;

    const TableLayout& layout_;
    void* row_;
    std::vector<SCHMFLDINFO> fields_;
    Handle handle_;
    TdbStatus status_ = kTdbOk;
    int openError_ = 0;
    std::uint32_t index_;
    std::int32_t position_ = -1;
};

namespace detail {

/// A base class, so that the row exists before the cursor is bound to it.
template <class Row>
struct RowHolder {
    Row heldRow{};
};

}  // namespace detail

/// An open table with a row of its own, through which its records pass. Once its Database is closed every
/// call fails. To open tables later than their owner is made, keep them with the Database in a std::optional
/// struct.
template <class Row>
class Table : private detail::RowHolder<Row>, public Cursor {
public:
    Table(Database& database, const TableDefinition<Row>& definition)
        : Cursor(database, definition, &this->heldRow) {}

    Row& row() { return this->heldRow; }
    const Row& row() const { return this->heldRow; }

    using Cursor::add;
    using Cursor::update;
    [[nodiscard]] TdbStatus add(const Row& newRow) {
        row() = newRow;
        return add();
    }
    [[nodiscard]] TdbStatus update(const Row& newRow) {
        row() = newRow;
        return update();
    }

    /// Calls visit(row()) for each record in the index's order, until it answers false, if it answers
    /// anything. It may update() or remove() the record. Running out of records is kTdbOk.
    template <class Visit>
    [[nodiscard]] TdbStatus forEach(std::uint32_t index, Visit visit) {
        return walk(index, Match::All, {}, visitor(visit));
    }
    /// The same for the records of a text index whose key is the text.
    template <class Visit>
    [[nodiscard]] TdbStatus forEachEqual(std::uint32_t index, std::string_view key, Visit visit) {
        return walk(index, Match::Equal, key, visitor(visit));
    }
    /// The same for those whose key begins with the text.
    template <class Visit>
    [[nodiscard]] TdbStatus forEachWithPrefix(std::uint32_t index, std::string_view prefix, Visit visit) {
        return walk(index, Match::Prefix, prefix, visitor(visit));
    }

private:
    template <class Visit>
    std::function<bool()> visitor(Visit& visit) {
        return [this, &visit] {
            if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Row&>>) {
                visit(row());
                return true;
            } else {
                static_assert(std::is_same_v<std::invoke_result_t<Visit&, Row&>, bool>);
                return visit(row());
            }
        };
    }
};

}  // namespace tamrel::tdb
