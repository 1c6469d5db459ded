/*
 * Gives the converter's tests a shared fixture that places files in the site's data directory and
 * drives the windows a conversion shows. Tests of a refused conversion go through one helper,
 * which checks that the old file keeps its bytes and that no temporary file is left behind.
 */
#pragma once

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/path.h"
#include "base/site.h"
#include "program.h"
#include "taconv_testing/samples.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "window_testing/driver.h"

namespace tamrel::taconv {

using namespace release150;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConverterTest : public SiteTest {
protected:
    static std::string data(std::string_view name) { return joinPath(Site::dataDirectory(), name); }

    static std::vector<std::string> leftovers() {
        std::vector<std::string> names;
        for (const char* pattern : {"TD*.*", "~*.*"})
            for (const FileInfo& file : must(listDirectory(Site::dataDirectory(), pattern)))
                names.push_back(file.name);
        return names;
    }

    /// Expects a failure that leaves no trace, and gives the texts of its boxes.
    std::string refusalOf(const std::string& path) {
        // Read before the run, as nothing else is left to compare the file with afterwards.
        const Bytes before = must(readFile(path));
        EXPECT_FALSE(convertDatabase({path}));
        EXPECT_TRUE(must(readFile(path)) == before);
        EXPECT_THAT(leftovers(), IsEmpty());
        std::string texts;
        for (const ShownMessage& message : ui.takeMessages())
            texts += message.caption + ": " + message.text + "\n";
        return texts;
    }

    // Declared before the driver, so that it is set up first and destroyed last.
    const TestClock clock;
    UiDriver ui;
};

}  // namespace tamrel::taconv
