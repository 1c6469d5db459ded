#pragma once

#include "base/file_system.h"
#include "base/text.h"
#include "print/tpt.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel::print {

using Lines = std::vector<std::string>;

// A workstation whose default printer logs its pages.
class PrintTest : public SiteTest {
protected:
    static constexpr const char* kLogPath = "C:\\OUT.TXT";

    PrintTest() {
        must(writeFile(
            "C:\\WINDOWS\\WIN.INI",
            "[windows]\ndevice=Log,PAGELOG,C:\\OUT.TXT\n[PrinterPorts]\nLaser=PDF,C:\\LASER.PDF,15,45\n"
            "Log=PAGELOG,C:\\OUT.TXT,15,45,C:\\OTHER.TXT,15,45\n"));
    }

    // The texts of each page, without their places.
    static std::vector<Lines> pages(const char* path = kLogPath) {
        std::vector<Lines> result;
        for (const std::string& line : splitWords(must(readTextFile(path)), "\n")) {
            if (line.starts_with("page "))
                result.emplace_back();
            else if (!result.empty())
                result.back().push_back(line.substr(line.find(' ') + 1));
        }
        return result;
    }

    UiDriver ui;
    const HWND owner = CreateWindow({.text = "Owner", .style = WS_VISIBLE});
};

}  // namespace tamrel::print
