// What all kinds share: the end message, and that the old file survives whatever goes wrong.

#include "base/faults.h"
#include "base/format.h"
#include "converter_test.h"
#include "dbengine/cursor.h"
#include "dbengine/maintenance.h"
#include "testing/child_process.h"
#include "window/atoms.h"

namespace tamrel::taconv {
namespace {

struct Sample {
    const char* name;
    void (*write)(const std::string&, const More&);
    // Reaches the console as the lParam of the end message.
    int module;
    int faultStride;  ///< The writes that all kinds share are tried one by one with the smallest.
};
// A stride of 7 tries the writes 1, 8, 15 and so on, while 1 leaves none out.
constexpr Sample kSamples[] = {{"jobs.dst", writeJobQueue, 210, 7},
                               {"TADMIN.LIC", writeLicenses, 220, 5},
                               {"LICENSE.LOG", writeUsageLog, 220, 5},
                               {"TADMIN.INV", writeInventory, 200, 3},
                               {"APPLICAT.DAT", writeApplications, 200, 1}};

// Poses as the console: it owns a window of the console's class and notes each end message as the
// path, a space and the module number. A test must take out what it expects to hear, because the
// destructor wants the list empty.
class ProgramTest : public ConverterTest {
protected:
    ProgramTest() {
        RegisterClass({.name = "TamrelNetworkConsole"});
        console = CreateWindow({.className = "TamrelNetworkConsole"});
        SubclassWindow(console, [this](const MSG& message) -> std::optional<LRESULT> {
            if (message.message == RegisterWindowMessage("taconv_ended"))
                heard.push_back(Atom::adopt(message.wParam).text() + " " + std::to_string(message.lParam));
            return std::nullopt;
        });
    }
    ~ProgramTest() override {
        // Messages still under way are delivered first, so that an unexpected one is not missed.
        ui.settle();
        EXPECT_THAT(heard, IsEmpty());
        DestroyWindow(console);
    }

    HWND console = 0;
    std::vector<std::string> heard;
};

TEST_F(ProgramTest, TheConsoleHearsOfEachKindUnlessToldOtherwise) {
    writeUsageLog(data("QUIET.LOG"));
    // If this run told the console after all, its message would turn up in the first round below
    // and fail the exact match.
    EXPECT_EQ(runProgram("taconv", {must(toHostPath(data("QUIET.LOG"))).native, "NOMSG"}).exitStatus, 0);
    for (const Sample& sample : kSamples) {
        const std::string path = data(sample.name);
        sample.write(path, {});
        // In small letters the word does not silence the converter, so the message is still
        // expected.
        const ProgramRun run = runProgram("taconv", {path, "nomsg"});
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        ui.waitUntil([&] { return !heard.empty(); });
        // Empties the list for the next round and demands exactly one message.
        EXPECT_THAT(std::exchange(heard, {}), ElementsAre(path + " " + std::to_string(sample.module)));
    }
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(ProgramTest, CancellingLeavesEachKindAsItWas) {
    // The conversion keeps this thread busy until it ends, so the click must come from a timer
    // that is set beforehand and handled while the conversion runs.
    SubclassWindow(console, [this](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_TIMER) return std::nullopt;
        // Stopped at once, so that Cancel is clicked only once for each file.
        KillTimer(console, 1);
        ui.window("Database Conversion").screenshot("conversion_progress");
        ui.window("Database Conversion").click(IDCANCEL);
        return 0;
    });
    for (const Sample& sample : kSamples) {
        sample.write(data(sample.name), {});
        SetTimer(console, 1, std::chrono::milliseconds(500));
        EXPECT_TRUE(contains(refusalOf(data(sample.name)), "The file conversion was cancelled."));
    }
}

TEST_F(ProgramTest, AFileThatIsNoSoundOldOneOfItsKindIsLeftAlone) {
    const std::string path = data("x.log");
    writeLicenses(data("OTHER"));
    writeUsageLog(data("SOUND"));
    writeUsageLog(data("NEW.LOG"));
    // The console is not told, or the destructor would find a message in the list.
    ASSERT_TRUE(convertDatabase({.path = data("NEW.LOG"), .tellsConsole = false}));
    const Bytes sound = must(readFile(data("SOUND")));
    Bytes damaged = sound;
    std::fill_n(damaged.begin() + 1024, 40, 0xEE);

    // In turn: an empty file, plain text, a file of another kind, one already converted, one cut
    // short, and one with 40 bytes overwritten.
    for (const Bytes& contents :
         {Bytes(), Bytes(9000, 'x'), must(readFile(data("OTHER"))), must(readFile(data("NEW.LOG"))),
          toBytes(ByteView(sound).first(1500)), damaged}) {
        must(writeFile(path, contents));
        EXPECT_TRUE(contains(refusalOf(path), "Can Not Convert: Unable to convert database."))
            << contents.size();
    }

    // The contents are sound from here on, so the refusals come from the state of the file alone.
    must(writeFile(path, sound));
    {
        // Held open for this block only, so that the read-only case below fails for its own
        // reason.
        const File inUse = must(File::open(path));
        EXPECT_TRUE(contains(refusalOf(path), "Unable to open database."));
    }
    must(setReadOnly(path, true));
    EXPECT_TRUE(contains(refusalOf(path), "Unable to delete old database."));
}

TEST_F(ProgramTest, ADamagedKeyDoesNotLoseTheRecordsThatHangOnIt) {
    const auto spoil = [](const std::string& path, const std::string& keyAndWhatFollows, std::size_t place) {
        std::string contents = must(readTextFile(path));
        const std::size_t start = contents.find(keyAndWhatFollows);
        EXPECT_NE(start, contents.npos) << path;
        contents.at(start + place) = 'X';
        must(writeFile(path, contents));
        return path;
    };
    using namespace std::string_literals;
    writeLicenses(data("A.LIC"));
    // The literals need their suffix, as a plain string would end at the first zero byte. Place 7
    // is the last digit of the key, so 00000001 becomes 0000000X.
    EXPECT_TRUE(contains(refusalOf(spoil(data("A.LIC"), "00000001\0\1\0Acme"s, 7)), "Error enumerating"));
    writeJobQueue(data("A.DST"));
    // The character ) has the code 41, the low byte of the job's id. As X it reads 88, and what
    // belongs to job 41 has lost its job.
    EXPECT_TRUE(contains(refusalOf(spoil(data("A.DST"), ")\0\0\0\3\0\x08"s, 0)), "Error enumerating"));
    writeInventory(data("A.INV"));
    // An inventory asks the user where the other kinds simply fail, so the dialog has to be
    // cancelled.
    ui.expectDialog("Database Conversion Error", [](WindowDriver box) { box.click(IDCANCEL); });
    EXPECT_TRUE(
        contains(refusalOf(spoil(data("A.INV"), workstationKey(2) + "\0\1\0\x10"s, 19)), "cancelled"));
}

TEST_F(ProgramTest, WithoutAKnownExtensionOrASiteIdThereIsNoBox) {
    writeUsageLog(data("A.TXT"));
    EXPECT_EQ(refusalOf(data("A.TXT")), "");
    writeUsageLog(data("A.LOG"));
    must(writeFile(Site::consoleSettingsPath(), "[Console]\r\nSiteID=AB\r\n"));
    EXPECT_EQ(refusalOf(data("A.LOG")), "");
    // Without a box, the reason is found in the program's error output.
    EXPECT_TRUE(contains(runProgram("taconv", {data("A.LOG")}).errors, "SiteID"));
}

TEST_F(ProgramTest, EachStageReportsAFailedWriteInItsOwnWords) {
    const std::string path = data("APPLICAT.DAT");
    writeApplications(path);
    const Options options{.path = path, .tellsConsole = false};
    std::string texts;
    // Fails the first write, then the second and so on, collecting the texts until the last stage,
    // the renaming, has failed too.
    for (int nth = 1; !contains(texts, "Unable to rename"); ++nth) {
        injectFault(Fault::kFailOnce, nth);
        const bool converted = convertDatabase(options);
        const bool struck = clearFault();
        // A write after the new database is whole may fail without harm, and the file is converted then.
        if (converted && struck) {
            ui.takeMessages();
            must(deleteFile(path));
            writeApplications(path);
            continue;
        }
        // Also ends the loop if it runs past the last write: the conversion then succeeds with no
        // fault struck, and the renaming text would never come.
        ASSERT_FALSE(converted) << texts;
        for (const ShownMessage& message : ui.takeMessages()) texts += message.text + "\n";
    }
    // The two texts follow each other directly, so no other message comes between these two
    // stages.
    EXPECT_TRUE(contains(texts, "Unable to create new database.\nError enumerating database records.\n"))
        << texts;
    EXPECT_TRUE(texts.ends_with("Your converted database or log is named " + data("TD0.NEW") + ".\n"))
        << texts;
    // The database is kept for the user, with the pre-image file that the engine keeps beside it.
    EXPECT_THAT(leftovers(), ElementsAre("TD0.NEW", "TD0.NEW.pre"));
}

/// Through the real program, which dies or fails at its nth write as TAMREL_FAULT says: a process of its
/// own, as a forked copy of a process that has shown windows cannot be.
class FaultTest : public SiteTest, public ::testing::WithParamInterface<Sample> {
protected:
    /// The converter's exit status.
    int convertWith(const char* fault, int nth) {
        // Each run starts from the old file, whatever the one before left behind.
        must(writeFile(path, old));
        const int status =
            runProgram("taconv", {path, "NOMSG", "IGNOREERR"}, {formatText("TAMREL_FAULT=%s:%d", fault, nth)})
                .exitStatus;
        const bool isOld = must(readFile(path)) == old;
        // An untouched file must go with a failing status. A replaced one must hold as many
        // records as after an undisturbed run.
        EXPECT_TRUE(isOld ? status != 0 : recordCount() == wholeCount)
            << fault << " at write " << nth << ", status " << status;
        // Once the file is replaced, the converter may succeed or be killed, but it may not report
        // a failure.
        EXPECT_TRUE(isOld || status == 0 || status == kKilled) << fault << " at write " << nth;
        return status;
    }

    // Gives -1 for a database that does not open or fails its check, which never equals the whole
    // count, as that is above 0.
    int recordCount() const {
        Database file;
        return BOPEN(file, path.c_str(), kDbReadOnly, nullptr) == kDbOk && BCHECK(file) == kDbOk
                   ? file.count()
                   : -1;
    }

    const std::string path = joinPath("C:\\", GetParam().name);
    Bytes old;
    int wholeCount = 0;
};

TEST_P(FaultTest, TheFileIsTheOldOneOrCompleteWhereverTheConverterDiesOrTheDiskFills) {
    GetParam().write(path, {});
    old = must(readFile(path));
    // This run without a fault sets the number of records that the others are measured by.
    ASSERT_EQ(runProgram("taconv", {path, "NOMSG"}).exitStatus, 0);
    wholeCount = recordCount();
    ASSERT_GT(wholeCount, 0);
    // The kills count the writes; a failure is tried at each of them.
    int writes = 0;
    // Ends with the first run that survives, since its fault lies beyond the last write. The last
    // number that killed becomes the bound for the failures, whose exit status could not show
    // where to stop.
    for (int nth = 1; convertWith("kill", nth) == kKilled && !HasFailure(); nth += GetParam().faultStride)
        writes = nth;
    ASSERT_GT(writes, 0);
    for (int nth = 1; nth <= writes && !HasFailure(); nth += GetParam().faultStride) convertWith("fail", nth);
}

// The extension names each case, which works because the five samples all have different ones.
INSTANTIATE_TEST_SUITE_P(EachKind, FaultTest, ::testing::ValuesIn(kSamples),
                         [](const auto& each) { return extensionOf(each.param.name); });

}  // namespace
}  // namespace tamrel::taconv
