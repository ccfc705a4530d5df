// The client shell's --gui: without a display it says so in one line; with
// one (Qt's offscreen platform here, a virtual display for a person) it shows
// the job and plays the clicks it was given before the person's turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TempSuiteHome.h"
#include "support/TestSupport.h"

namespace zb {
namespace {

std::string Shell() { return std::string(std::getenv("ZB_BUILD_BIN")) + "/vtaj52-host"; }

TEST(HostGui, WithoutADisplayItSaysSoInOneLine) {
    test::TempSuiteHome home;
    if (!home.Ready()) GTEST_SKIP() << home.Error();
    test::EnvGuard noDisplay("DISPLAY", std::nullopt);
    test::EnvGuard noWayland("WAYLAND_DISPLAY", std::nullopt);
    test::EnvGuard noPlatform("QT_QPA_PLATFORM", std::nullopt);
    const test::ProgramRun run = test::RunProgram({Shell(), "--gui"});
    EXPECT_FALSE(run.Succeeded());
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
}

TEST(HostGui, ShowsTheJobAndPlaysTheClicksFirst) {
    test::TempSuiteHome home;
    if (!home.Ready()) GTEST_SKIP() << home.Error();
    test::EnvGuard offscreen("QT_QPA_PLATFORM", std::string("offscreen"));
    const test::ProgramRun run = test::RunProgram({Shell(), "--gui", "--print-form", "--click", "frmVTAJ52:btnCancel"});
    EXPECT_TRUE(run.Succeeded()) << run.err;
    EXPECT_NE(run.out.find("cancelled"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("btnOk TBitBtn \"后台处理\""), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zb
