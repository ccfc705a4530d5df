// The registry kept in an INI file.
#include "platform/os/Registry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

// Fixture whose tests write the INI text that TRegistry reads, through the test::TempRegistry it
// holds.
class RegistryTest : public ::testing::Test {
protected:
    // Replaces the whole content of the registry file.
    void UseFile(const std::string& content) { registry_.Write(content); }

    test::TempRegistry registry_;
};

TEST_F(RegistryTest, ReadsValuesOfAnOpenedKey) {
    // The text opens with a UTF-8 byte order mark and a comment line, mixes CRLF and LF endings,
    // indents a name and contains an empty line; the reader must cope with each of these.
    UseFile(
        "\xEF\xBB\xBF; the suite's installation\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\r\n"
        "  ClientPath = /opt/zb/client/\r\n"
        "ProfileType=1\r\n"
        "\r\n"
        "Odd=a=b; not a comment\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Plor\\Pelwin]\n"
        "GoAhead= 1 \n");
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\ZEB\\Orkel"));
    // The name is trimmed and matched without regard to case, but the value is kept exactly as it
    // follows "=", leading space included.
    EXPECT_EQ(reg.ReadString("ClientPath"), " /opt/zb/client/");  // kept as written after "="
    EXPECT_EQ(reg.ReadString("clientpath"), " /opt/zb/client/");
    // Only the first "=" splits name from value, and a ";" after it stays part of the value.
    EXPECT_EQ(reg.ReadString("Odd"), "a=b; not a comment");
    EXPECT_EQ(reg.ReadInteger("ProfileType"), 1);
    // Value names come back in file order, spelled as written, with the empty line skipped.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"ClientPath", "ProfileType", "Odd"}));
    EXPECT_EQ(reg.CurrentPath(), "Software\\ZEB\\Orkel");

    TRegistry other(HKEY_LOCAL_MACHINE);
    // Key paths match without regard to case, and a leading backslash is ignored.
    ASSERT_TRUE(other.OpenKeyReadOnly("\\SOFTWARE\\plor\\PELWIN"));
    EXPECT_EQ(other.ReadString("GoAhead"), " 1 ");
}

TEST_F(RegistryTest, MissingValuesAndKeys) {
    // Bad=12x shows that ReadInteger refuses text that is not wholly a number.
    UseFile("[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\nClientPath=/opt\nBad=12x\n");
    TRegistry reg(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\ZEB\\Missing"));
    EXPECT_FALSE(reg.HasOpenKey());
    EXPECT_EQ(reg.ReadString("ClientPath"), "");  // nothing open
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\ZEB\\Orkel"));
    EXPECT_FALSE(reg.ValueExists("ServerPath"));
    EXPECT_EQ(reg.ReadString("ServerPath"), "");
    // A missing value reads as an empty string, but as an integer it throws, just as trailing
    // non-digits do.
    EXPECT_THROW(reg.ReadInteger("ServerPath"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Bad"), ERegistryException);
    reg.CloseKey();
    // After CloseKey no value is visible any more.
    EXPECT_FALSE(reg.ValueExists("ClientPath"));

    TRegistry user;  // HKEY_CURRENT_USER: the same path under another root is another key
    EXPECT_EQ(user.RootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(user.OpenKeyReadOnly("Software\\ZEB\\Orkel"));
}

TEST_F(RegistryTest, ParentKeysExistAndRelativePathsFollowTheOpenKey) {
    // The first section uses the short root HKLM and the last repeats Orkel in other case; both
    // must count as that same key.
    UseFile(
        "[HKLM\\Software\\ZEB\\Orkel]\nA=1\n[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Other]\nB=2\n"
        "[HKEY_LOCAL_MACHINE\\Software\\ZEB\\orkel]\nA=ignored\nC=3\n");
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // A parent exists only as a prefix of whole components, so "Software\ZE" is no key.
    EXPECT_TRUE(reg.KeyExists("Software\\ZEB"));
    EXPECT_FALSE(reg.KeyExists("Software\\ZE"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\ZEB"));
    // Each subkey is listed once, spelled as first seen, though Orkel appears in two sections.
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"Orkel", "Other"}));
    EXPECT_TRUE(reg.GetValueNames().empty());
    ASSERT_TRUE(reg.OpenKeyReadOnly("Orkel"));  // below the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\ZEB\\Orkel");
    EXPECT_EQ(reg.ReadString("A"), "1");  // sections of one key merge, the first entry wins
    EXPECT_EQ(reg.ReadString("C"), "3");
}

TEST_F(RegistryTest, FileIsReadAfreshWhenAKeyIsOpened) {
    UseFile("[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\nClientPath=/one\n");
    TRegistry first(HKEY_LOCAL_MACHINE);
    // An opened key keeps the values read at opening; changes to the file show only in a key
    // opened afterwards.
    ASSERT_TRUE(first.OpenKeyReadOnly("Software\\ZEB\\Orkel"));
    UseFile("[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\nClientPath=/two\n");
    EXPECT_EQ(first.ReadString("ClientPath"), "/one");
    TRegistry second(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(second.OpenKeyReadOnly("Software\\ZEB\\Orkel"));
    EXPECT_EQ(second.ReadString("ClientPath"), "/two");
}

TEST_F(RegistryTest, NoFileOrGarbageMeansNoKeys) {
    std::filesystem::remove(registry_.File());
    TRegistry reg(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\ZEB\\Orkel"));
    // An entry before any section, an unknown root, an unterminated header, a zero byte and stray
    // bytes must all be skipped without creating keys; an empty path is no key either.
    UseFile(std::string("Name=before any section\n[NotARoot\\Software]\nX=1\n[unterminated\n") + '\0' + "\xFF=\x01");
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_FALSE(reg.KeyExists(""));
}

TEST(RegistryFileName, FollowsTheEnvironment) {
    // Each EnvGuard sets a variable, or removes it for std::nullopt, for its scope and restores it
    // afterwards.
    test::EnvGuard reg("ZB_REGISTRY", std::nullopt);
    test::EnvGuard home("HOME", "/home/u");
    {
        // With XDG_CONFIG_HOME set the file lies in its zb folder, otherwise under
        // HOME/.config/zb; ZB_REGISTRY overrides both.
        test::EnvGuard xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(RegistryFileName(), "/cfg/zb/registry.ini");
    }
    {
        test::EnvGuard xdg("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(RegistryFileName(), "/home/u/.config/zb/registry.ini");
        test::EnvGuard named("ZB_REGISTRY", "/etc/zb.ini");
        EXPECT_EQ(RegistryFileName(), "/etc/zb.ini");
    }
}

}  // namespace
}  // namespace zb
