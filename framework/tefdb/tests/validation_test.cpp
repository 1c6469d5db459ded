/*
 * Checks what the validation calls return for damaged handles, fields, segments and indexes, and
 * what failures write to stderr. Options come from an INI file that a test writes through
 * configure(), and they take effect on later calls without reopening the tables. Damage is done in
 * place or on a copy, so the order of the steps within a test matters.
 */
#include <functional>

#include "base/file.h"
#include "base/module.h"
#include "base/path.h"
#include "base/site.h"
#include "library_test.h"

namespace tamrel::library {
namespace {

class ValidationTest : public LibraryTest {
protected:
    // Each call supplies the whole section, so an option that must stay on is given again.
    static void configure(const std::string& settings) {
        must(writeFile(joinPath(Site::programDirectory(), "TEFDB7.ini"), "[Defaults]\r\n" + settings));
    }

    // Calls must not be nested, since GoogleTest allows only one stderr capture at a time.
    static std::string traceOf(const std::function<void()>& action) {
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(ValidationTest, TracesAFailureWithItsCallerOnlyWhenAsked) {
    useFixtureModules();
    const auto mistake = [&] {
        EXPECT_TRUE(
            must(Module::load("booklook.tnl")).find<bool(TEFDB*)>("Book_UpdateNothing")(books.handle()));
    };
    EXPECT_EQ(traceOf(mistake), "");
    configure("DebugTrace=1");
    EXPECT_EQ(traceOf(mistake), "err  BOOKLOOK TEFDB7: 61(-16) -- no current \n");
    EXPECT_EQ(traceOf([&] { EXPECT_EQ(books.find(kBookById, "B9"), kTdbNotFound); }), "");
    // The handle's own error level wins over DebugTrace, which is still on.
    TDBSETERRORLEVEL(books.handle(), kTdbErrorLevelSilent);
    EXPECT_EQ(traceOf(mistake), "");
}

TEST_F(ValidationTest, FindsFaultsOfTheHandle) {
    configure("DebugTrace=1");
    TEFDB* handle = books.handle();
    EXPECT_TRUE(contains(traceOf([&] { EXPECT_EQ(TDBVALIDATETEFDB(handle), kTdbOk); }),
                         "warn TEFDB_TESTS TEFDB7 -- Unrecognized Datatype"));
    EXPECT_EQ(TDBVALIDATETEFDB(nullptr), kTdbInvalidHandle);
    // Even an exact copy is refused, so a handle is not judged by its contents alone.
    TEFDB changed = *handle;
    EXPECT_EQ(TDBVALIDATETEFDB(&changed), kTdbInvalidHandle);
    changed.dwStrucLen = 60;
    EXPECT_TRUE(contains(traceOf([&] { EXPECT_EQ(TDBVALIDATETEFDB(&changed), kTdbInvalidHandle); }),
                         "1(0) -- lpTefDB->dwStrucLen is not sizeof(TEFDB)"));
    // dwStrucLen is still wrong here, yet the status differs: a missing object is reported ahead
    // of a bad length.
    changed.lpclTefDB = nullptr;
    EXPECT_EQ(TDBVALIDATETEFDB(&changed), kTdbInvalidObject);
    handle->dwPrimIdx = 3;
    EXPECT_EQ(TDBVALIDATETEFDB(handle), kTdbInvalidObject);
}

TEST_F(ValidationTest, FindsFaultsOfFieldsIndexesAndSegments) {
    TEFDB* handle = books.handle();
    // Refers into the live schema of books, so a type written through it is what the next
    // validation sees.
    SCHMFLDINFO& shelf = *detailsOf(handle, 2).field;
    for (const auto& [type, expected] : {std::pair<int, TdbStatus>{kFieldChar, kTdbInvalidFields},
                                         {17, kTdbInvalidFields},
                                         {kFieldFloat, kTdbOk}}) {
        shelf.byDataType = static_cast<std::uint8_t>(type);
        EXPECT_EQ(SCHMVALIDATESCHM(handle, nullptr), expected) << type;
    }

    EXPECT_EQ(SCHMVALIDATESEG(handle, kReaderSegments, 2), kTdbOk);
    EXPECT_EQ(SCHMVALIDATESEG(handle, kReaderSegments, 0), kTdbInvalidIndexes);
    for (const SCHMSEGFLDS bad :
         {SCHMSEGFLDS{.wSize = 7}, {.dwField = 7}, {.byDataType = 9}, {.bSegAscending = 2}})
        EXPECT_EQ(SCHMVALIDATESEG(handle, &bad, 1), kTdbInvalidSegments);

    const SCHMIDX odd[] = {{.dwIndex = 1}, {.dwIndex = 2, .byKeyType = 3}};
    EXPECT_EQ(SCHMVERIFYIDXIDEXISTS(odd, 2, 2), 2U);
    EXPECT_EQ(SCHMVERIFYIDXIDEXISTS(odd, 2, 1), 0U);
    EXPECT_EQ(SCHMVALIDATEINDEX(handle), kTdbOk);
    ASSERT_EQ(SCHMADDSIDXENTRIES(database.handle(), odd, 2), kTdbOk);
    EXPECT_EQ(SCHMVALIDATEINDEX(handle), kTdbInvalidIndexes);
}

TEST_F(ValidationTest, AddingATableFailsOnFindingsOnlyWhenAsked) {
    configure("ValidateSchema=1");
    EXPECT_EQ(tdb::Database("C:\\A.DAT").add(kLoans), kTdbOk);
    // The same table was accepted above, so it is the second option that turns findings into a
    // failure; kBooks, added under both, still passes.
    configure("ValidateSchema=1\r\nFailOnValidateSchemaError=1");
    EXPECT_EQ(tdb::Database("C:\\B.DAT").add(kLoans), kTdbInvalidFields)
        << "two of its fields are narrower than their types";
    EXPECT_EQ(tdb::Database("C:\\C.DAT").add(kBooks), kTdbOk);
}

}  // namespace
}  // namespace tamrel::library
