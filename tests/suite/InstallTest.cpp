// The installed suite: everything the plug-in and the programs load by name
// must land beside the plug-in, or an installed system fails where the build
// tree works.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempSuiteHome.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

TEST(SuiteInstall, LibrariesLoadedByNameLieBesideThePlugIn) {
    // The cmake the test runs under is on the PATH of the test.
    const fs::path cmake = test::FindOnPath("cmake");
    if (cmake.empty()) GTEST_SKIP() << "no cmake on the PATH";
    test::TempDir dir;
    const fs::path prefix = dir.Path() / "prefix";
    test::ProgramRun installed = test::RunProgram(
        {cmake.string(), "--install", test::BuildBinDir().parent_path().string(), "--prefix", prefix.string()});
    ASSERT_TRUE(installed.Succeeded()) << installed.err;
    ASSERT_TRUE(fs::is_regular_file(prefix / "lib" / "VTAJ52C.so"));
    // Glyphs, translation, download, web service; the server object, the host
    // object and the job library.
    for (const char* name : {"ZeRudU5.so", "Zblanguage.so", "ZBDownLoad.so", "CallWebService.so", "ReportCounterS.so",
                             "PilvoWorkCenter.so", "VTAJ52S.so"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "lib" / name)) << name;
    for (const char* name : {"vtaj52-host", "vtaj52-appserver", "vtaj52-suite-home"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / name)) << name;
}

}  // namespace
}  // namespace zb
