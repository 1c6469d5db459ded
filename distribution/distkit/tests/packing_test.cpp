#include "distkit/packing.h"

#include "job_fixture.h"
#include "teftfile/transfer_file.h"

namespace tamrel {
namespace {

constexpr std::uint16_t kPatternRecord = 7;

class PackingTest : public JobTest {
protected:
    void SetUp() override { startFile(); }
    void startFile() { ASSERT_EQ(file.create("C:\\TEMP\\FILES.TRF", "JOB"), kTFileOk); }

    void pack(const std::string& pattern) {
        ASSERT_EQ(TDQFILEENUM(queue, job.copy(pattern, copyTo("C:\\UNUSED")), DL_COPYFILESTOTFILECB, &request,
                              nullptr),
                  0);
    }

    std::vector<int> recordTypes() {
        std::vector<int> types;
        TFileRecordHeader record;
        Bytes data;
        for (file.rewind(); file.readWholeRecord(record, data) == kTFileOk;) types.push_back(record.type);
        return types;
    }

    DlStatus unpackFirstPattern() {
        file.rewind();
        EXPECT_EQ(file.skipRecord(), kTFileOk);
        return DL_COPYFILESFROMTFILE(&request);
    }

    TransferFile file;
    Texts feedback;
    DL_TFILEREQUEST request{.file = &file,
                            .recordType = kPatternRecord,
                            .packFiles = true,
                            .directory = "C:\\W\\IN",
                            .hostData = &feedback,
                            .feedback = [](DL_TFILEREQUEST* self, const char* text, LPARAM, LPARAM, LPARAM) {
                                static_cast<Texts*>(self->hostData)->push_back(text);
                            }};
};

TEST_F(PackingTest, ATreeTravelsAndIsRemovedAgain) {
    put("C:\\SRC\\A.TXT", "");
    put("C:\\SRC\\NO\\FILES\\B.BIN", std::string(40'000, 'b'));
    for (const char* path : {"C:\\SRC\\A.TXT", "C:\\SRC\\NO\\FILES\\B.BIN"})
        must(setModifiedTime(path, 900'000'001, 500));
    must(setReadOnly("C:\\SRC\\A.TXT", true));
    pack("C:\\SRC\\*.*");
    pack("C:\\SRC\\*.NOT");
    EXPECT_EQ(recordTypes(), (std::vector{7, 0xF001, 0xF002, 0xF004, 0xF005, 0xF003, 0xF001, 0xF001, 0xF002,
                                          0xF004, 0xF004, 0xF005, 0xF003, 0xF001, 7}));
    EXPECT_EQ(feedback, Texts{"No Files Found C:\\SRC\\*.NOT"});
    EXPECT_EQ(request.lastErrorType, LogType{});

    for (int time = 0; time < 2; ++time) EXPECT_EQ(unpackFirstPattern(), 0);
    EXPECT_EQ(treeOf("C:\\W\\IN", true), treeOf("C:\\SRC", true));
    TDQ_FILE next;
    TFileRecordHeader record;
    ASSERT_EQ(file.readRecord(record, writableBytesOf(next)), kTFileOk);
    EXPECT_EQ(next.FileName, "C:\\SRC\\*.NOT");

    must(setReadOnly("C:\\W\\IN\\A.TXT", false));
    makeLink("C:\\W\\IN\\LINK", "C:\\SRC");
    EXPECT_EQ(DL_DELETEFILESFROMDIR(&request), 0);
    EXPECT_EQ(treeOf("C:\\W"), Tree{});
    EXPECT_EQ(treeOf("C:\\SRC").size(), 4);
}

TEST_F(PackingTest, AFileThatWasCancelledHalfWayNeverArrives) {
    put("C:\\SRC\\A.TXT", std::string(100'000, 'a'));
    put("C:\\W\\IN\\A.TXT", "old");
    request.progress = [](DL_TFILEREQUEST* self) -> int { return self->file->position() < 30'000; };
    pack("C:\\SRC\\*.*");
    EXPECT_EQ(feedback, Texts{"File copy was canceled by the user: C:\\SRC\\A.TXT"});

    EXPECT_EQ(unpackFirstPattern(), 0) << "stopped by the host";
    request.progress = nullptr;
    EXPECT_EQ(unpackFirstPattern(), 271);
    EXPECT_EQ(treeOf("C:\\W\\IN"), (Tree{{"A.TXT", "old"}}));
}

TEST_F(PackingTest, NothingIsWrittenOutsideTheDirectory) {
    put("C:\\W\\X", "outside");
    makeLink("C:\\W\\IN\\UP", "C:\\W");
    makeLink("C:\\W\\IN\\FILE", "C:\\W\\X");
    const Tree before = treeOf("C:\\W", true);
    const auto expectRefused = [&](std::uint16_t type, std::string_view data) {
        startFile();
        ASSERT_EQ(file.writeRecord(type, attribute::kReadOnly, asBytes(data)), kTFileOk);
        if (type == kPackedCreate) {
            ASSERT_EQ(file.writeRecord(kPackedClose, 0, {}), kTFileOk);
        }
        file.rewind();
        EXPECT_EQ(DL_COPYFILESFROMTFILE(&request), 271) << data;
    };
    for (const std::uint16_t type : {kPackedAttributes, kPackedCreate}) {
        for (const std::string path :
             {"\\..\\X", "\\A/../../X", "C:\\W\\X", "\\\\FSABC\\ADMIN\\X", "\\UP\\X", "\\FILE", "\\"})
            expectRefused(type, path + '\0');
        expectRefused(type, "\\NO-END");
    }
    for (const std::uint16_t type : {kPackedData, kPackedTime, kPackedClose}) expectRefused(type, "12345678");
    EXPECT_EQ(treeOf("C:\\W", true), before);

    request.size = 40;
    EXPECT_EQ(DL_COPYFILESFROMTFILE(&request), 273);
    EXPECT_EQ(DL_DELETEFILESFROMDIR(&request), 273);
    EXPECT_EQ(DL_COPYFILESTOTFILECB(1, 0, "C:\\W\\X", 0, &request, nullptr), 0);
}

TEST_F(PackingTest, OnTheDiskAFileTakesItsPlaceWhenItIsClosed) {
    put("C:\\W\\A.TXT", "old");
    DL_CONTEXT context;
    const DlFileHandle handle = DL_FILECREATE(&context, "C:\\W\\A.TXT", attribute::kReadOnly);
    EXPECT_EQ(DL_FILEWRITE(&context, handle, "newer", 5), 5);
    EXPECT_EQ(DL_FILELENGTH(&context, handle), 5);
    const DL_FILETIME startOf1970 = 116'444'736'000'000'000;
    EXPECT_EQ(DL_FILESETTIME(&context, handle, 0, &startOf1970), 0);
    EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), "old");
    EXPECT_EQ(DL_FILECLOSE(&context, handle), 0);
    EXPECT_EQ(DL_FILECLOSE(&context, handle), -1);
    EXPECT_EQ(treeOf("C:\\W", true), (Tree{{"A.TXT", "newer|0.0 21 0"}}));
}

}  // namespace
}  // namespace tamrel
