// The application database keeps its records, and gets fresh counts.

#include "apprec/application_database.h"
#include "conversion.h"

namespace tamrel::taconv {
namespace {

template <class Record, class Count>
bool copyAll(Conversion& conversion, Database& target, appdb::Index index, Count count) {
    // The walk goes on while the lambda answers true, so a failed read, a refused add or a
    // cancelled progress box each ends the copy with false.
    return conversion.old.forEach(index, {}, [&] {
        Record record;
        if (!conversion.old.read(appdb::describe(record, kDbKeyText).data())) return false;
        count(record);
        return target.add(appdb::describe(record).data()) && conversion.advance();
    });
}

}  // namespace

Outcome convertApplications(Conversion& conversion) {
    const DbSession session;
    Database target;
    if (!target.create(session, conversion.newPath, appdb::kOpenFlags, appdb::kKind, appdb::kBanner))
        return Outcome::kNotCreated;
    FileLock lock(target);
    conversion.openProgress();

    SWINV_INFOREC info;
    const auto countPublisher = [&](const SWINV_PUBREC&) { info.publishers += 1; };
    const auto countApplication = [&](const SWINV_APPREC& application) {
        info.applications += 1;
        // The bool adds 1 for a main application and 0 otherwise, so mainApplications cannot
        // exceed applications.
        info.mainApplications += appdb::isMain(application);
    };
    // The info record is added after both walks, because countPublisher and countApplication fill
    // its totals as the records pass. Evaluation stops at the first false, so a copy that ends
    // early stores no totals.
    return outcomeOf(
        lock && copyAll<SWINV_PUBREC>(conversion, target, appdb::kPublisherByName, countPublisher) &&
        copyAll<SWINV_APPREC>(conversion, target, appdb::kApplicationByTitle, countApplication) &&
        target.add(appdb::describe(info).data()) && conversion.old.passIdCounterTo(target) &&
        lock.release() && target.close());
}

}  // namespace tamrel::taconv
