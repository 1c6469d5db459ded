#pragma once

// What every test file includes.

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "base/status.h"
#include "testing/test_site.h"

namespace tamrel {

inline void PrintTo(Error error, std::ostream* out) {
    *out << describe(error);
}

inline ::testing::AssertionResult succeeded(const Status& status) {
    return status.ok() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << status.message();
}

/// EXPECT_TRUE(contains(run.errors, "not found"))
inline ::testing::AssertionResult contains(std::string_view text, std::string_view wanted) {
    if (text.find(wanted) != std::string_view::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text << "\" lacks \"" << wanted << '"';
}

/// The fixture of tests that touch files: each gets a site and a workstation of its own.
class SiteTest : public ::testing::Test {
protected:
    TestSite site;
};

}  // namespace tamrel

/// For a Status or a Result.
#define EXPECT_OK(outcome) EXPECT_TRUE(::tamrel::succeeded(::tamrel::statusOf(outcome)))
#define ASSERT_OK(outcome) ASSERT_TRUE(::tamrel::succeeded(::tamrel::statusOf(outcome)))
