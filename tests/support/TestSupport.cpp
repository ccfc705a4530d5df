/*
 * Gives tests throwaway folders and files, environment variables restored on scope exit, and a way
 * to find programs, the build folder and the source tree. TempDir makes a private folder and
 * removes it; EnvGuard remembers the old value of a variable before changing it. TempRegistry
 * combines both: a folder holding registry.ini, named by ZB_REGISTRY. BuildBinDir and SourceDir
 * prefer CTest's variables and otherwise work from the running executable and the CMake cache.
 */
#include "support/TestSupport.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zb::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zbtest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder readable only by its owner, so
    // `pattern` then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a folder left behind must not fail the test that used it
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
    auto file = path_ / relative;
    // Lets `relative` name nested folders such as "a/b.ini"; an existing file is truncated.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
    return file;
}

EnvGuard::EnvGuard(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // The old value is taken before any change, so the destructor can put back a value or an
    // absence.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

EnvGuard::~EnvGuard() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

TempRegistry::TempRegistry(const std::string& content)
    : file_(dir_.Path() / "registry.ini"), env_("ZB_REGISTRY", file_.string()) {
    Write(content);
}

void TempRegistry::Write(const std::string& content) const { dir_.Write("registry.ini", content); }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string list = path ? path : "";
    // Using <= also visits the entry after the last colon. An empty entry gives a bare program
    // name with no parent and is skipped: "/usr/bin::/bin" tries /usr/bin and /bin only. With PATH
    // unset, the single empty entry is skipped and an empty path comes back.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::filesystem::path candidate = std::filesystem::path(list.substr(start, end - start)) / program;
        std::error_code ec;
        // Errors count as not found; the execute bit is not checked.
        if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
        start = end + 1;
    }
    return {};
}

std::filesystem::path BuildBinDir() {
    if (const char* dir = std::getenv("ZB_BUILD_BIN")) return dir;
    char self[4096];
    // readlink adds no terminating NUL, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    self[n] = 0;
    return std::filesystem::path(self).parent_path();
}

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("ZB_SOURCE_DIR")) return dir;
    // The build folder's parent holds the CMake cache; when it is missing, getline fails at once
    // and "." is returned.
    std::ifstream cache(BuildBinDir().parent_path() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return ".";
}

}  // namespace zb::test
