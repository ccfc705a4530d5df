// Facts about this machine, user and process.
#include "platform/os/SysInfo.h"

#include "platform/os/Paths.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace zb {

std::string GetComputerName() {
    char name[256] = {};
    // Passing one byte less than the zeroed buffer keeps a terminator even when the name is cut
    // short.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string GetUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may report no limit as -1, and 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The lookup uses the effective user. An error, a missing entry or an empty name falls back to
    // USER, then to "".
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string GetTempPath() {
    const char* dir = std::getenv("TMPDIR");
    // An unset or empty TMPDIR gives "/tmp", and the result always ends with the delimiter.
    return IncludeTrailingPathDelimiter(dir && *dir ? dir : "/tmp");
}

std::uint32_t GetCurrentProcessId() { return static_cast<std::uint32_t>(getpid()); }

std::uint64_t GetTickCount64() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds from the monotonic clock, so wall-clock changes do not move it.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

// Truncated to 32 bits, so it wraps after 2^32 ms, about 49.7 days.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

}  // namespace zb
