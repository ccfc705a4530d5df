// Machine, user and process facts, and opening files with the desktop's program.
#include "platform/os/Shell.h"
#include "platform/os/SysInfo.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

namespace zb {
namespace {

TEST(SysInfo, NamesOfMachineUserAndProcess) {
    char host[256] = {};
    // Passing one byte less than the buffer leaves the last zero in place, so host stays
    // terminated even if the name is cut short.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(GetComputerName(), host);
    EXPECT_FALSE(GetUserName().empty());
    // getpid returns a signed pid_t, so it is cast to the unsigned 32-bit type GetCurrentProcessId
    // returns before comparing.
    EXPECT_EQ(GetCurrentProcessId(), static_cast<std::uint32_t>(getpid()));
}

TEST(SysInfo, TempPathEndsWithASlash) {
    {
        test::EnvGuard tmp("TMPDIR", "/var/tmp");
        // A directory given without a trailing slash gets one appended.
        EXPECT_EQ(GetTempPath(), "/var/tmp/");
    }
    {
        test::EnvGuard tmp("TMPDIR", "/scratch/");
        // A directory that already ends in a slash is returned as is, without a second slash.
        EXPECT_EQ(GetTempPath(), "/scratch/");
    }
    for (auto value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        // Both an absent value and an empty one fall back to /tmp/.
        test::EnvGuard tmp("TMPDIR", value);
        EXPECT_EQ(GetTempPath(), "/tmp/");
    }
}

TEST(SysInfo, TickCountIsMonotonicMilliseconds) {
    auto first = GetTickCount64();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto second = GetTickCount64();
    // The 20 ms sleep must show as at least 19, which allows for millisecond rounding; the 5000
    // ceiling catches a clock counting in microseconds, which would report about 20000.
    EXPECT_GE(second - first, 19u);
    EXPECT_LT(second - first, 5000u);
}

// Waits (briefly) for a file the detached opener writes.
std::string WaitForFile(const std::filesystem::path& file) {
    // Polls every 10 ms for at most 200 rounds, about two seconds, then reads whatever is there.
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The file exists as soon as the shell's redirection creates it, which can be before printf
    // has written, so a short extra wait lets the write land.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return test::ReadFile(file);
}

TEST(Shell, OpensWithTheConfiguredOpenerAndLeavesNoChild) {
    test::TempDir dir;
    auto out = dir.Path() / "opened.txt";
    // The script records its argument count and first argument as "count|arg" in opened.txt, so
    // the test sees exactly what the opener received.
    auto script = dir.Write("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.string() + "'\n");
    // Without the execute bits the opener could not be started directly.
    chmod(script.c_str(), 0755);
    test::EnvGuard opener("ZB_SHELL_OPEN", script.string());

    EXPECT_EQ(ShellOpener(), script.string());
    ASSERT_TRUE(ShellExecute("/tmp/report 1;$(rm -rf x).pdf"));
    EXPECT_EQ(WaitForFile(out), "1|/tmp/report 1;$(rm -rf x).pdf");  // one argument, no shell
    // waitpid gives -1 when this process has no children; a child still running would give 0 and
    // an unreaped one its pid, so the opener must not remain a child of the test.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);                    // nothing left to reap

    std::filesystem::remove(out);
    ASSERT_TRUE(ShellExecute("-rf"));
    // A target starting with a dash reaches the opener as ./-rf, so it cannot be read as an
    // option.
    EXPECT_EQ(WaitForFile(out), "1|./-rf");
}

TEST(Shell, FailsWhenTheOpenerCannotStart) {
    test::TempDir dir;
    {
        test::EnvGuard opener("ZB_SHELL_OPEN", (dir.Path() / "missing-opener").string());
        // Each block configures an opener that cannot run: a path that does not exist, a file
        // without execute bits, and a script whose interpreter is missing; ShellExecute must
        // report false for each.
        EXPECT_FALSE(ShellExecute("https://example.com/"));
    }
    {
        auto notExecutable = dir.Write("plain.txt", "x");
        test::EnvGuard opener("ZB_SHELL_OPEN", notExecutable.string());
        EXPECT_FALSE(ShellExecute("file.txt"));
    }
    {
        auto badInterpreter = dir.Write("bad.sh", "#!/nonexistent/interpreter\n");
        chmod(badInterpreter.c_str(), 0755);
        test::EnvGuard opener("ZB_SHELL_OPEN", badInterpreter.string());
        EXPECT_FALSE(ShellExecute("file.txt"));  // exec itself fails
    }
    test::EnvGuard opener("ZB_SHELL_OPEN", "no-such-opener-program");
    // A bare name that no program answers to also fails, and so does an empty target.
    EXPECT_FALSE(ShellExecute("file.txt"));
    EXPECT_FALSE(ShellExecute(""));
    // ShellOpener reports the configured value even when it cannot be started.
    EXPECT_EQ(ShellOpener(), "no-such-opener-program");
}

TEST(Shell, DefaultOpenerIsXdgOpen) {
    test::EnvGuard opener("ZB_SHELL_OPEN", std::nullopt);
    // With the variable unset, the default opener is used.
    EXPECT_EQ(ShellOpener(), "xdg-open");
}

}  // namespace
}  // namespace zb
