// Tests that drive the client shell as a person types it: a fresh suite home,
// vtaj52-host run with arguments, and what the application server stored.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "support/TempSuiteHome.h"

namespace zb::test {

// The program failed with exactly one line on stderr, and that line says `says`.
bool FailedWithOneLine(const ProgramRun& run, const std::string& says);

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
    }
    // vtaj52-host with these arguments, against the home.
    ProgramRun Host(std::vector<std::string> args) const;
    // The first column of a query on the suite database, row by row.
    std::vector<std::string> Column(const std::string& sql) const;
    // The parameter arrays of the stored jobs, in the order they were stored.
    std::vector<Variant> StoredParams() const;

    TempSuiteHome home_;
};

}  // namespace zb::test
