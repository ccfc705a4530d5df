// vtaj52-suite-home: makes a suite home (profiles, registry file, folders and
// a demo database) in a new folder.
#include <unistd.h>

#include <climits>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "SiteEdition.h"
#include "SuiteHome.h"

namespace {

// Usage swaps the word EDITIONS for the build's edition choice, so that word must stay in this
// text.
constexpr const char* kUsage =
    "usage: vtaj52-suite-home [--libs FOLDER] [--languages FOLDER] [--edition NAME] <folder>\n"
    "\n"
    "Makes a suite home in <folder>: the registry file registry.ini (point\n"
    "ZB_REGISTRY at it, or source env.sh), the client and server profiles, the\n"
    "language, package and log folders, server/suite.db, a SQLite database\n"
    "with the suite's tables and demo data for the company DEMO, and the download\n"
    "store store/ holding the job library VTAJ52S.so for clients to fetch.\n"
    "\n"
    "options:\n"
    "  --libs FOLDER  where the suite libraries (ReportCounterS.so, VTAJ52S.so) are; default:\n"
    "                 ../lib beside this program when it exists, else its own folder\n"
    "  --languages FOLDER\n"
    "                 the framework's language files (CHS/, CHT/, ENG/) for the client's language\n"
    "                 folder; default: ../MultiLanguage beside this program when it exists\n"
    "  --edition NAME the edition of the plug-in the site runs (EDITIONS); the client shell\n"
    "                 loads it unless told another. An edition without the new-file\n"
    "                 download finds the job library put into server/S_PKG/.\n"
    "  --help         this text\n";

// Resolves the running program through /proc/self/exe; for /opt/s/bin/vtaj52-suite-home with
// /opt/s/lib/ReportCounterS.so present it gives /opt/s/lib, otherwise /opt/s/bin, and "." when the
// link cannot be read.
std::string DefaultLibraryFolder() {
    char buf[PATH_MAX];
    // readlink writes no closing null, so one byte is held back and the length n bounds the
    // string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::filesystem::path bin = std::filesystem::path(std::string(buf, n)).parent_path();
    if (std::filesystem::exists(bin.parent_path() / "lib" / "ReportCounterS.so"))
        return (bin.parent_path() / "lib").string();
    return bin.string();
}

// Looks for MultiLanguage beside the program's own folder; any failure gives the empty text, which
// MakeSuiteHome takes as no language files.
std::string DefaultLanguageFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::filesystem::path folder =
        std::filesystem::path(std::string(buf, n)).parent_path().parent_path() / "MultiLanguage";
    return std::filesystem::is_directory(folder) ? folder.string() : std::string();
}

std::string Usage() {
    std::string usage = kUsage;
    const std::string mark = "EDITIONS";
    usage.replace(usage.find(mark), mark.size(), zb::suite::EditionChoice());
    return usage;
}

// Returns exit status 1 so that callers can write "return Fail(...)".
int Fail(const std::string& line) {
    std::cerr << "vtaj52-suite-home: " << line << '\n';
    return 1;
}

}  // namespace

// Options may come in any order; the first plain argument is the folder and a second one is an
// error. The language default is set first so --languages overrides it, while the library default
// is worked out only when --libs is absent.
int main(int argc, char** argv) {
    std::string folder, libs, languages = DefaultLanguageFolder(), edition;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            return 0;
        } else if (arg == "--libs") {
            if (i + 1 >= argc) return Fail("--libs needs a folder");
            libs = argv[++i];
        } else if (arg == "--languages") {
            if (i + 1 >= argc) return Fail("--languages needs a folder");
            languages = argv[++i];
        } else if (arg == "--edition") {
            // The name is checked before it is used, so a wrong edition fails here with the list
            // of choices.
            if (i + 1 >= argc || !zb::suite::IsEditionName(argv[i + 1]))
                return Fail("--edition needs " + zb::suite::EditionChoice());
            edition = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option \"" + arg + "\" (try --help)");
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return Fail("give one folder only (try --help)");
        }
    }
    if (folder.empty()) return Fail("give the folder to make the suite home in (try --help)");
    try {
        zb::suite::MakeSuiteHome(folder, libs.empty() ? DefaultLibraryFolder() : libs, languages, edition);
    } catch (const std::exception& e) {
        std::string why = e.what();
        // Line breaks in the reason become spaces, so the error stays on one line of standard
        // error.
        for (char& c : why)
            if (c == '\n' || c == '\r') c = ' ';
        return Fail(why);
    }
    // Absolute paths are printed so that the "." line works from any working folder.
    std::cout << "suite home made in " << std::filesystem::absolute(folder).string()
              << (edition.empty() ? "" : " for the " + edition + " edition of the plug-in") << "\n"
              << "use it with: . " << (std::filesystem::absolute(folder) / "env.sh").string() << "\n";
    return 0;
}
