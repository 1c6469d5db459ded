/*
 * Runs the benchmark's table on the engine through one session, one database and one row buffer.
 * The keys are set in row_ before an add or a find, and a read puts the record back into it.
 */
#include "dbengine/database.h"
#include "store.h"

namespace tamrel::bench {
namespace {

class EngineStore : public Store {
public:
    EngineStore(const std::string& path, Durability durability) {
        constexpr DatabaseKind kKind{dbTag("BNCH"), 1, 512};
        session_.setSecurityLevel(durability == Durability::kPowerCut ? 4 : 1);
        // A new file is created only when the open fails, so several writers can share one file.
        require(database_.open(session_, path, 0, kKind) || database_.create(session_, path, 0, kKind, ""),
                "open");
    }

    void lock() override { require(DBFILELOCK(database_), "lock"); }
    void unlock() override { require(DBFILEUNLOCK(database_), "unlock"); }

    void add(int number) override {
        row_.setKeys(number);
        require(database_.add(fields_), "add");
    }

    void findAndRead(int number) override {
        row_.setKeys(number);
        // One lock spans the find and the read, so that no other process changes the record in
        // between.
        const ReadLock lock(database_);
        require(database_.find(kById, &row_.id) && database_.read(fields_), "find");
    }

    int scan() override {
        const ReadLock lock(database_);
        int rows = 0;
        for (DbSkip step = kDbFirst; database_.skip(kById, step); step = kDbNext)
            rows += database_.read(fields_);
        return rows;
    }

private:
    enum { kById = 1, kByGroup };

    DbSession session_;
    Database database_;
    Row row_;
    // The fields point into row_ of this very object, so it must stay where it was made;
    // openEngine keeps it on the heap.
    DATALIST fields_[4] = {
        {kDbFieldString, kDbKeyString, kDbUnique, sizeof row_.id, kById, &row_.id},
        {kDbFieldString, kDbKeyString, kDbDuplicates, sizeof row_.group, kByGroup, &row_.group},
        {kDbFieldBinary, kDbKeyNone, kDbNotIndexed, sizeof row_.payload, 0, row_.payload},
        {}};
};

}  // namespace

std::unique_ptr<Store> openEngine(const std::string& path, Durability durability) {
    return std::make_unique<EngineStore>(path, durability);
}

}  // namespace tamrel::bench
