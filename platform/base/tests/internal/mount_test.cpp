/*
 * Feeds mountRefusal mount tables written out as text and checks which mounts it turns down, so no
 * real mount is needed. The tables are made of lines from mountLine, and makedev gives the device
 * to look for in them. The answer is either no value, for a mount that is taken, or a text that
 * names what is wrong with it. The first test judges one line at a time, the second how a line is
 * picked where a table has several.
 */
#include <sys/sysmacros.h>

#include <string>

#include "file_server.h"
#include "testing/test.h"

namespace tamrel::base {
namespace {

// One line of the mount table for the device 0:99, with the file system's own options after the dash.
std::string mountLine(const std::string& type, const std::string& options) {
    // The part before the dash is fixed, so a verdict can come only from the type and the options
    // after it. The line break at the end lets calls be joined into one table.
    return "40 30 0:99 / /mnt/site rw,relatime shared:1 - " + type + " //server/admin " + options + "\n";
}

TEST(MountTest, RefusesTheMountsThatKeepLocksOnOneMachineOrShowStaleData) {
    struct Case {
        const char* type;
        const char* options;
        const char* refusal;  ///< A part of the reason, or null where the mount is taken.
    };
    // The last two rows differ because local_lock=flock keeps only flock locks on the client,
    // while local_lock=posix keeps fcntl locks there, where other machines never see them.
    const Case cases[] = {
        {"ext4", "rw", nullptr},
        {"cifs", "rw,vers=3.1.1,cache=strict,nolease", nullptr},
        {"smb3", "rw,vers=3.0,cache=none,nolease", nullptr},
        {"cifs", "rw,vers=1.0,cache=strict,nolease", "SMB 1"},
        {"cifs", "rw,vers=3.1.1,cache=strict,nobrl,nolease", "nobrl"},
        {"cifs", "rw,vers=3.1.1,cache=loose,nolease", "cache=loose"},
        {"cifs", "rw,vers=3.1.1,cache=ro,nolease", "cache=ro"},
        {"cifs", "rw,vers=3.1.1,cache=singleclient,nolease", "cache=singleclient"},
        {"nfs", "rw,vers=3,hard,local_lock=none", nullptr},
        {"nfs4", "rw,vers=4.2,hard,local_lock=none", nullptr},
        {"nfs", "rw,vers=3,nolock,local_lock=all", "nolock"},
        {"nfs", "rw,vers=3,local_lock=posix", "local_lock"},
        {"nfs", "rw,vers=3,local_lock=flock", nullptr},
    };
    for (const Case& each : cases) {
        const std::optional<std::string> refusal =
            mountRefusal(makedev(0, 99), mountLine(each.type, each.options));
        SCOPED_TRACE(std::string(each.type) + " " + each.options);
        if (!each.refusal) {
            EXPECT_EQ(refusal, std::nullopt);
        } else {
            // This must stop the test on failure, as the next line reads the value.
            ASSERT_TRUE(refusal.has_value());
            EXPECT_NE(refusal->find(each.refusal), std::string::npos) << *refusal;
        }
    }
}

TEST(MountTest, JudgesTheLastMountOnTheDeviceAndNoOther) {
    // Device 0:99 is listed twice, and the later line, which is acceptable, overrides the SMB 1
    // line before it. The reversed pair further down is refused.
    const std::string table = "29 1 8:1 / / rw - ext4 /dev/sda1 rw\n" +
                              mountLine("cifs", "rw,vers=1.0,nolease") +
                              mountLine("cifs", "rw,vers=3.1.1,cache=strict,nolease");
    EXPECT_EQ(mountRefusal(makedev(0, 99), table), std::nullopt);
    EXPECT_EQ(mountRefusal(makedev(8, 1), table), std::nullopt);
    EXPECT_TRUE(mountRefusal(makedev(0, 99), mountLine("cifs", "rw,vers=3.1.1,nolease") +
                                                 mountLine("cifs", "rw,vers=1.0,nolease"))
                    .has_value());
}

}  // namespace
}  // namespace tamrel::base
