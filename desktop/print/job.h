#pragma once

#include <string>

#include "print/tpt.h"
#include "window/dialog.h"
#include "window/printer.h"

namespace tamrel::print {

constexpr int kStatusDocument = 100;
constexpr int kStatusDevice = 101;
constexpr int kStatusPort = 102;
constexpr int kStatusProgress = 104;

constexpr std::string_view kUntitled = "Untitled";

// What heads the pages and the status dialog. Either name may be null.
std::string jobTitle(const char* application, const char* document);

// A running job, as its status dialog. The owner is disabled for as long as it has one.
class Job : private Dialog {
public:
    struct Order {
        HWND owner = 0;
        Printer* printer = nullptr;  // outlives the job
        std::string title;
        std::string document;
        TptAbortedProc onAborted = nullptr;
    };

    // These keep the program's table of jobs, in which a job is known by its printer.
    static std::uint16_t start(Order order);
    static Job* find(HDC printer);
    static void finish(HDC printer);

    explicit Job(Order order);

    HWND statusDialog() const { return handle(); }
    bool isAborted() const { return aborted_; }

private:
    void onInit() override;
    void onOk() override { onCancel(); }
    void onCancel() override;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const Order order_;
    bool aborted_ = false;
};

}  // namespace tamrel::print
