/*
 * Checks the services that the viewer offers to parsers and displays: file access, memory,
 * temporary names, embedded objects and bitmaps. The fixture takes the window's own file
 * information, and most file tests pass its stream block as the holder. Setting a stream name
 * there makes the next open look inside a compound file; without one the file is read directly.
 * Test files are built in memory, so the expected positions and lengths follow from the builders.
 */
#include <sys/stat.h>

#include <cstring>

#include "base/file_system.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "compound/storage.h"
#include "viewer/ole.h"
#include "viewer_test.h"

namespace tamrel::viewer {
namespace {

class ServicesTest : public ViewerTest {
protected:
    ServicesTest() {
        storeTextCut(info.path, "C:\\LETTER.DOC");
        storeTextCut(info.name, "LETTER.DOC");
    }

    // A reference to the window's own block, not a copy, so what a test sets here is what the
    // services see. It comes before holder, which is built from it.
    VWRFILEINFO& info = *VWRFILEINFOGETNEW(window, kFileInfoSize);
    const StreamHolder holder = &info.streamBlock;
};

// Builds a package as an object holds it. The 9 is the length of C:\A.TXT with its terminator. The
// trailer stands behind the contents and must not be counted as part of them.
Bytes package(std::string_view label, std::string_view contents) {
    ByteWriter writer;
    writer.u16(2)
        .terminatedText(label)
        .terminatedText("C:\\SOURCE")
        .u32(0)
        .u32(9)
        .terminatedText("C:\\A.TXT");
    return writer.u32(contents.size()).text(contents).text("trailer").take();
}

TEST_F(ServicesTest, PlainFilesAndStreamsReadAlike) {
    Bytes contents(30000, 'x');
    contents[29990] = 'y';
    // The first pass reads a plain file, the second a stream of the same bytes in a compound file,
    // and the results have to match.
    for (const char* stream : {static_cast<const char*>(nullptr), "Text"}) {
        ASSERT_OK(writeFile(info.path, stream ? compound::build({{stream, contents}}) : contents));
        info.streamBlock->streamName = stream;
        ScopedFile file(holder, info.path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file.handle() == kStreamHandle, stream != nullptr);
        // Opening uses up the stream name, so the next open is not steered by it.
        EXPECT_EQ(info.streamBlock->streamName, nullptr);

        Bytes read(50000);
        EXPECT_EQ(file.read(read.data(), 50000), 30000U);
        // The read stopped at the end, 30000, so ten back is 29990, where the y stands.
        EXPECT_EQ(VWRFILESEEK(holder, file.handle(), -10, kSeekFromCurrent), 29990);
        // One byte before the start is refused. The position stays at 29990, so the read further
        // down gets the last 10 bytes.
        EXPECT_EQ(VWRFILESEEK(holder, file.handle(), -30001, kSeekFromEnd), -1);
        EXPECT_EQ(file.length(), 30000);
        EXPECT_EQ(VWRFILEREAD(holder, file.handle(), read.data(), 100), 10);
        EXPECT_EQ(read[0], 'y');

        DosTime time;
        EXPECT_EQ(VWRFILEGETDATETIME(holder, file.handle(), &time.date, &time.time), 0);
        // A stream reports the time of the file that contains it.
        EXPECT_EQ(time, must(fileInfo(info.path)).dosTime());
    }
    ASSERT_OK(writeFile(info.path, compound::build({{"Other", contents}})));
    info.streamBlock->streamName = "Text";
    // The compound file opens but lacks the stream. The open fails as a whole and must not leave
    // the storage behind.
    EXPECT_FALSE(ScopedFile(holder, info.path));
    EXPECT_EQ(info.streamBlock->storage, nullptr);
}

TEST_F(ServicesTest, OnlyASharingViolationIsReported) {
    OFSTRUCT result;
    EXPECT_FALSE(ScopedFile(holder, info.path, OF_READ, &result));
    EXPECT_TRUE(result.notFound());
    // The path leads to a device, which must not pass for an existing file.
    EXPECT_EQ(VWRFILEOPEN(holder, "Z:\\dev\\zero", nullptr, OF_EXIST), HFILE_ERROR);
    EXPECT_TRUE(ui.takeMessages().empty());

    // Denying all sharing makes the next open fail with a sharing violation, the one failure here
    // that brings up a message.
    const File other = must(File::open(info.path, {Access::kWrite, Deny::kAll, Creation::kCreateNew}));
    EXPECT_FALSE(ScopedFile(holder, info.path));
    EXPECT_TRUE(contains(ui.takeMessage().text, "Sharing violation on C:\\LETTER.DOC."));
}

TEST_F(ServicesTest, MemoryIsZeroedAsItGrows) {
    auto* block = static_cast<char*>(VWR_MEMALLOC(64));
    std::memset(block, 'x', 64);
    // Shrinking to 2 bytes and growing again must clear the 62 bytes regained, where the old x
    // characters may still lie.
    block = static_cast<char*>(VWR_MEMREALLOC(VWR_MEMREALLOC(block, 2), 64));
    EXPECT_EQ(std::string(block, 64), "xx" + std::string(62, '\0'));
    VWR_MEMFREE(block);
}

TEST_F(ServicesTest, NoExtensionSteersATemporaryFile) {
    // Names with a separator, a colon or a control character fall back to txt, as does the empty
    // one. The literal with \x7F is split in two because the escape would otherwise take in the
    // hex digits that follow.
    const std::pair<const char*, const char*> cases[] = {
        {".bmp", "bmp"},
        {".tar.gz", "gz"},
        {"./../../x", "txt"},
        {".\\x", "txt"},
        {".a:b", "txt"},
        {".a\nb", "txt"},
        {".\x7F"
         "2f",
         "txt"},
        {"", "txt"},
    };
    for (const auto& [extension, expected] : cases) {
        char path[kViewerPathSize];
        ASSERT_EQ(VWROLETEMPFILEFROMEXT(Atom(extension).get(), path), kOk);
        // The file must lie directly in the private directory, whatever the extension held.
        EXPECT_EQ(must(toHostPath(directoryOf(path))), Workstation::privateDirectory());
        EXPECT_EQ(extensionOf(path), expected);

        ASSERT_TRUE(ScopedFile(nullptr, path, OF_CREATE));
        // The first call made the file, and creating it a second time must fail instead of
        // emptying it.
        EXPECT_FALSE(ScopedFile(nullptr, path, OF_CREATE));
        struct stat status {};
        stat(must(toHostPath(path)).c_str(), &status);
        // Only the owner may read or write it.
        EXPECT_EQ(status.st_mode & 0777, 0600U);
    }
}

TEST_F(ServicesTest, AClassGivesAnObjectItsExtensionAndTitle) {
    ASSERT_OK(writeFile("C:\\WINDOWS\\REG.INI", "[Root]\nPBrush=Paintbrush Picture\n.pcx=pbrush\n"));
    // PBrush has an extension in both files, and the registered pcx wins over bmp. Sheet is found
    // only here, and Other in neither, which gives txt. Case does not matter, as pbrush and PBrush
    // match.
    ASSERT_OK(writeFile(kIniPath, "[Viewer-Default Extensions]\nPBrush=.bmp\nSheet=.xls\n"));
    char text[kObjectTitleSize];
    for (const auto& [className, extension] :
         {std::pair{"PBrush", "pcx"}, {"Sheet", "xls"}, {"Other", "txt"}}) {
        VWROLETEMPFILEFROMSERVER(Atom(className).get(), text, sizeof text);
        EXPECT_EQ(extensionOf(text), extension);
    }

    // A registered class gives its full name, and an unregistered one its own name with "Object".
    // A link source turns the title into a Paste Link, and the bitmap flag needs no class. The
    // last title is cut to leave room for the terminator.
    std::pair<VWROLEOBJECT, std::string> cases[] = {
        {{.className = "PBrush"}, "Paintbrush Picture in Letter.doc"},
        {{.className = "Sheet", .item = "R1C1"}, "Sheet Object in Letter.doc: R1C1"},
        {{.className = "Sheet", .linkSource = "C:\\A.XLS", .item = "R1"},
         "Paste Link in Letter.doc: C:\\A.XLS, R1"},
        {{.flags = VWROLEOBJECT::kBitmap}, "Bitmap in Letter.doc"},
        {{.className = std::string(2000, 'x')}, std::string(kObjectTitleSize - 1, 'x')},
    };
    for (auto& [object, title] : cases) {
        object.fileInfo = &info;
        VWROLESETTEXT(0, &object, text);
        EXPECT_EQ(text, title);
    }
}

TEST_F(ServicesTest, FindsTheContentsOfAPackage) {
    const Bytes whole = ByteWriter().zeros(100).bytes(package("notes.tar.gz", "contents")).take();
    ASSERT_OK(writeFile(info.path, whole));
    VWROLEOBJECT object{.fileInfo = &info, .className = "PACKAGE", .dataPosition = 100};
    // Copied before the check, which moves dataPosition in the object it is given.
    VWROLEOBJECT cut = object;
    ASSERT_EQ(VWROLEPACKAGECHK(&object), kOk);
    EXPECT_EQ(object.packageExtension, ".tar.gz");
    EXPECT_EQ(object.packagePath, "C:\\A.TXT");
    // The package starts at 100 and its header takes 46 bytes, so the contents are the 8 bytes
    // from 146.
    EXPECT_EQ(asText(whole).substr(object.dataPosition, object.packageLength), "contents");

    // The file now ends one byte before the contents, so the last length field is incomplete. The
    // check fails and must leave the position at 100.
    ASSERT_OK(writeFile(info.path, ByteView(whole).first(object.dataPosition - 1)));
    EXPECT_EQ(VWROLEPACKAGECHK(&cut), kCannotReadFile);
    EXPECT_EQ(cut.dataPosition, 100U);
}

TEST_F(ServicesTest, ReadsObjectsFromTheirStorages) {
    ASSERT_OK(
        writeFile(info.path, compound::build({{"Pool\\_1\\\x03META", {1, 2, 3, 4, 5}},
                                              {"Pool\\_1\\Book", {9}},
                                              {"Pool\\_2\\\x01Ole10Native",
                                               ByteWriter().u32(0).bytes(package("a.b", "xyz")).take()}})));
    // Opens the storage without choosing a stream, so that objects can be read from it by name.
    info.streamBlock->streamName = kStorageOnly;
    const ScopedFile file(holder, info.path);
    ASSERT_EQ(file.handle(), kStreamHandle);
    VWROLEOBJECT object{.fileInfo = &info, .className = "Package"};
    const auto read = [&](VWROLESTORAGE request) {
        // The pointer is to this call's own copy of the request, so it is cleared before the copy
        // goes out of scope.
        object.storage = &request;
        VWREXTENDEDSERVICES(0, kServiceReadObject, 0, &object);
        object.storage = nullptr;
        return request;
    };

    // Starts at byte 1 of 1, 2, 3, 4, 5. The first part takes two bytes; the second asks for three
    // but gets the two that are left.
    const VWROLESTORAGE parts = read({"Pool\\_1\\\x03META", 1, 2, 3});
    EXPECT_EQ(parts.partOne, (Bytes{2, 3}));
    EXPECT_EQ(parts.partTwo, (Bytes{4, 5}));
    EXPECT_EQ(parts.contentsStream, "Book");
    // A first part that reaches far past the end gives two empty parts and must not wrap round to
    // a small length.
    const VWROLESTORAGE beyond = read({"Pool\\_1\\\x03META", 4, 0xFFFFFFFF, 6});
    EXPECT_TRUE(beyond.partOne.empty() && beyond.partTwo.empty());
    // A storage that does not exist gives an empty name and no failure.
    EXPECT_EQ(read({"Pool\\_3\\"}).contentsStream, "");
    EXPECT_EQ(read({"Pool\\_2\\"}).contentsStream, "\x01Ole10Native");
    // The native stream holds a package, so its contents are measured as well: xyz has 3 bytes.
    EXPECT_EQ(object.packageLength, 3U);
}

TEST_F(ServicesTest, BuildsBitmapsAndRefusesUnsoundOnes) {
    ByteWriter writer;
    // The headers end at 54 but the bits start at 60, so a reader that ignores the offset would
    // get the wrong pixels.
    writer.text("BM").padTo(10).u32(60).u32(40).i32(2).i32(1).u16(1).u16(24).padTo(60);
    // Two pixels of 3 bytes make 6, padded to a row of 8. The order is blue, green, red, so 0, 0,
    // 255 is red.
    const Bytes sound = writer.bytes(Bytes{0, 0, 255, 255, 0, 0, 0, 0}).take();
    Bitmap bitmap;
    int width = 0;
    int height = 0;
    ASSERT_EQ(VWRCREATEBMP(sound.data(), sound.size(), &bitmap, &width, &height), kOk);
    EXPECT_EQ((Size{width, height}), (Size{2, 1}));
    EXPECT_EQ(bitmap.pixel({0, 0}), (Color{255, 0, 0}));

    // The bits' offset (twice), the header's size, width, height, planes and depth, and the compression.
    const std::pair<std::size_t, std::uint32_t> damages[] = {
        {10, 0xFFFFFFF0}, {10, 2}, {14, 64}, {18, 0x7FFFFFFF}, {22, 0x80000000}, {26, 0x00100001}, {30, 3}};
    // Each damage changes one 32-bit value of the sound file. At 26 that covers two fields:
    // 0x00100001 keeps 1 plane and makes the depth 16.
    for (const auto& [offset, value] : damages) {
        const Bytes damaged = ByteWriter().bytes(sound).writeAt(offset, value).take();
        EXPECT_EQ(VWRCREATEBMP(damaged.data(), damaged.size(), &bitmap, &width, &height), 47) << offset;
        // The variable held a sound bitmap before the loop, so a refused one must also empty it.
        EXPECT_FALSE(bitmap);
    }
}

}  // namespace
}  // namespace tamrel::viewer
