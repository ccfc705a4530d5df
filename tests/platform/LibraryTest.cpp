// Module file names and libraries loaded by name.
#include "platform/os/Library.h"
#include "platform/os/Module.h"
#include "platform/os/Paths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>

namespace zb {
namespace {

// An address inside the test executable itself, so ModuleFileName can be asked which module holds
// it.
int LocalFunction() { return 1; }

TEST(Module, FileNamesOfTheExecutableAndThePlatformLibrary) {
    // ModuleFileName maps a code address to the file of the module containing it; an address in
    // this executable must give the executable's own path, which ThisModuleFileName returns as
    // well.
    std::string exe = ModuleFileName(reinterpret_cast<const void*>(&LocalFunction));
    EXPECT_EQ(ExtractFileName(exe), "test_platform");
    EXPECT_TRUE(FileExists(exe));
    EXPECT_EQ(ThisModuleFileName(), exe);

    // LoadLibrary's own code lies in the shared platform library, so the same lookup must name
    // that library, with an absolute path.
    std::string platform = ModuleFileName(reinterpret_cast<const void*>(&LoadLibrary));
    EXPECT_EQ(ExtractFileName(platform), "libzbplatform.so");
    EXPECT_EQ(platform.front(), '/');
    EXPECT_TRUE(FileExists(platform));

    // A null address belongs to no module and yields an empty string rather than an error.
    EXPECT_EQ(ModuleFileName(nullptr), "");
}

TEST(Module, LibraryModulesByExtension) {
    EXPECT_TRUE(IsLibraryModule("/opt/VTAJ52C.so"));
    EXPECT_TRUE(IsLibraryModule("VTAJ52C.SO"));
    EXPECT_TRUE(IsLibraryModule("c:/x/VTAJ52C.Dll"));
    EXPECT_FALSE(IsLibraryModule("/usr/bin/zbhost"));
    // The extension is compared without regard to case, and only the last one counts: libx.so.1
    // ends in ".1", and a bare "so" has no extension at all.
    EXPECT_FALSE(IsLibraryModule("libx.so.1"));
    EXPECT_FALSE(IsLibraryModule("so"));
}

TEST(Library, NativeNamesKeepTheBaseName) {
    // A .dll extension in any case becomes .so, a name without extension gets .so appended, and a
    // name already ending in .so stays as given, path included.
    EXPECT_EQ(NativeLibraryName("Zblanguage.dll"), "Zblanguage.so");
    EXPECT_EQ(NativeLibraryName("VTAJ52S.DLL"), "VTAJ52S.so");
    EXPECT_EQ(NativeLibraryName("ZeRudU5"), "ZeRudU5.so");
    EXPECT_EQ(NativeLibraryName("/opt/x/Lib.so"), "/opt/x/Lib.so");
}

TEST(Library, LoadsByWindowsNameAndCallsEntries) {
    // The Windows-style name is mapped to zbtestlib.so before loading; on failure LastLibraryError
    // explains why.
    TLibrary lib("zbtestlib.dll");
    ASSERT_TRUE(lib.Loaded()) << LastLibraryError();
    auto* answer = lib.Proc<int()>("ZbTestAnswer");
    auto* twice = lib.Proc<int(int)>("ZbTestTwice");
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(twice(21), 42);

    // The untyped Proc returns null for an unknown entry and records a reason that names it.
    EXPECT_EQ(lib.Proc("NoSuchEntry"), nullptr);
    EXPECT_NE(LastLibraryError().find("NoSuchEntry"), std::string::npos);

    // Moving leaves the source unloaded; Release then hands out the raw handle, so the caller must
    // free it, and FreeLibrary reports true for a handle it frees.
    TLibrary moved(std::move(lib));
    EXPECT_FALSE(lib.Loaded());
    EXPECT_TRUE(moved.Loaded());
    HMODULE raw = moved.Release();
    EXPECT_TRUE(FreeLibrary(raw));
}

TEST(Library, MissingLibrariesFailWithAReason) {
    EXPECT_EQ(LoadLibrary("NoSuchLibrary.dll"), nullptr);
    // The reason names the native .so name that was tried, not the name passed in.
    EXPECT_NE(LastLibraryError().find("NoSuchLibrary.so"), std::string::npos);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary("/nowhere/zbtestlib.dll"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "ZbTestAnswer"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
    TLibrary none("NoSuchLibrary.dll");
    EXPECT_FALSE(none);
}

TEST(Library, RegisteredFoldersAreSearched) {
    test::TempDir dir;
    std::filesystem::copy_file(test::BuildBinDir() / "zbtestlib.so", dir.Path() / "ZbCopied.so");
    // Before its folder is registered, the copy is not found by its bare name.
    EXPECT_EQ(LoadLibrary("ZbCopied.dll"), nullptr);

    // Registering one folder with and without a trailing slash keeps a single entry, stored with
    // the slash.
    AddLibrarySearchFolder(dir.Path().string());
    AddLibrarySearchFolder(dir.Path().string() + "/");
    auto folders = LibrarySearchFolders();
    EXPECT_EQ(std::count(folders.begin(), folders.end(), dir.Path().string() + "/"), 1);

    TLibrary lib("ZbCopied.dll");
    ASSERT_TRUE(lib.Loaded()) << LastLibraryError();
    EXPECT_EQ(lib.Proc<int()>("ZbTestAnswer")(), 42);
}

TEST(Library, AFileThatIsNoLibraryIsReportedAsSuch) {
    test::TempDir dir;
    dir.Write("Broken.so", "not an ELF file");
    AddLibrarySearchFolder(dir.Path().string());
    EXPECT_EQ(LoadLibrary("Broken.dll"), nullptr);
    // A file that is found but rejected by the loader yields a reason naming its folder, telling
    // it apart from a missing library.
    EXPECT_NE(LastLibraryError().find(dir.Path().string()), std::string::npos) << LastLibraryError();
}

}  // namespace
}  // namespace zb
