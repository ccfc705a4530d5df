// Receivers given on the client shell's command line: picked in the receivers
// dialog from the lookup window or from the reference portal (started by the
// test), the customs job queued with them in slot 12; picks that cannot be
// made, and options that do not read, stop the submission in one line.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/ZbADO.h"
#include "support/PortalDaemon.h"
#include "support/ShellTest.h"
#include "util/JobParams.h"

namespace zb {
namespace {

// Every receivers document expected in slot 12 starts with this declaration, followed directly by
// the Root element. A change in the declaration the program writes therefore fails each equality
// check below, not just a search.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

// Host, StoredParams and home_ are not declared here; they come from the shell test base this
// fixture extends, so each test here runs the client shell against that base's database.
class NotifyHostTest : public test::ShellTest {
protected:
    // The portal daemon below is started against this same database, so the portal and the client
    // shell see the same registered users.
    std::string Database() const { return home_.Database().string(); }
    // Slot 12 of every stored job, in the order they were stored.
    std::vector<std::string> StoredReceivers() const {
        // Returns an empty vector when no job was stored; the refusal test relies on that.
        std::vector<std::string> receivers;
        for (const Variant& params : StoredParams())
            receivers.push_back(VarToStr(EnvironmentSlot(params, envslot::Receivers)));
        return receivers;
    }
};

TEST_F(NotifyHostTest, SystemUsersPickedInTheLookupWindowTravelInSlot12) {
    // The second option's channels are given in lower case, and the stored Msg is "NNY", so the
    // letters are accepted in either case. The first option has no channels and gets "YNN".
    const test::ProgramRun o = Host({"--notify", "demo", "--notify", "admin:nny", "--verbose"});
    ASSERT_EQ(o.status, 0) << o.err << o.out;
    EXPECT_NE(o.out.find("outcome: queued as job "), std::string::npos) << o.out;
    // The agent line shows admin was reached by F2 on its row in the lookup window, not typed into
    // the dialog.
    EXPECT_NE(o.out.find("agent frmNotify: F2 on row 2 for user admin"), std::string::npos) << o.out;
    // R1 and R2 follow the order of the --notify options. Lookup-window users carry Type 1 with
    // their mobile and mail.
    EXPECT_EQ(StoredReceivers(),
              std::vector<std::string>{std::string(kDecl) +
                                       "<Root><R1 ID=\"demo\" Name=\"演示用户\" Mob=\"13800000002\" "
                                       "Mail=\"demo@demo.example\" Type=\"1\" Msg=\"YNN\"/><R2 ID=\"admin\" "
                                       "Name=\"系统管理员\" Mob=\"13800000001\" Mail=\"admin@demo.example\" "
                                       "Type=\"1\" Msg=\"NNY\"/></Root>"});
}

TEST_F(NotifyHostTest, PortalUsersComeFromTheRegisteredPortal) {
    // The portal registers itself with the database before the host runs. The port check makes
    // sure it is listening, so the host finds the portal switched on.
    test::PortalDaemon portal(Database(), {"--register"});
    ASSERT_NE(portal.Port(), 0);
    // P0003 has no channels and gets the default "YNN"; P0001 keeps its own "YYY". Portal users
    // are stored with Type 5 and no Mob or Mail attributes.
    const test::ProgramRun o = Host({"--notify-portal", "P0003", "--notify-portal", "P0001:YYY"});
    ASSERT_EQ(o.status, 0) << o.err << o.out;
    EXPECT_EQ(StoredReceivers(),
              std::vector<std::string>{std::string(kDecl) + "<Root><R1 ID=\"P0003\" Name=\"Portal Guest\" Type=\"5\" "
                                                            "Msg=\"YNN\"/><R2 ID=\"P0001\" Name=\"门户用户甲\" "
                                                            "Type=\"5\" Msg=\"YYY\"/></Root>"});
}

TEST_F(NotifyHostTest, PicksThatCannotBeMadeStopTheSubmission) {
    // With portal set, a registered portal runs during that case only. The cases cover both
    // directions: a lookup pick while the portal is on, and a portal pick while it is off.
    struct Case {
        std::vector<std::string> args;
        bool portal;
        std::string says;
    } cases[] = {
        {{"--notify", "nobody"}, false, "the lookup window has no user nobody"},
        {{"--notify-portal", "P0001"}, false, "the site's portal is off"},
        {{"--notify", "demo"}, true, "the site's portal is on"},
        {{"--notify-portal", "P9999"}, true, "the portal has no user P9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The optional is destroyed at the end of each iteration, so the next case starts with no
        // portal unless it asks for one.
        std::optional<test::PortalDaemon> portal;
        if (c.portal) portal.emplace(Database(), std::vector<std::string>{"--register"});
        const test::ProgramRun o = Host(c.args);
        // The exit code must be exactly 1, not just any failure.
        EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 1) << o.out;
        // The fixed prefix names the step that failed, and the case's text after it gives the
        // reason.
        EXPECT_NE(o.err.find("the receivers were not given: "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_NE(o.out.find("outcome: cancelled"), std::string::npos) << o.out;
    }
    // None of the four cases left a job behind, so a refused pick stores nothing.
    EXPECT_TRUE(StoredReceivers().empty());
}

// Each bad option must fail with exactly one line. The "given twice" case repeats the same ID with
// different channels, so an ID is refused even when its letters differ.
TEST_F(NotifyHostTest, OptionsThatDoNotReadAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--notify", "demo:YN"}, "--notify needs ID or ID:CHANNELS"},
        {{"--notify-portal", ":YNN"}, "--notify-portal needs ID or ID:CHANNELS"},
        {{"--notify", "demo:YNX"}, "three letters Y or N"},
        {{"--notify", "demo", "--notify", "demo:NNY"}, "--notify demo is given twice"},
        {{"--notify", "demo", "--run-mode", "2"}, "--run-mode cannot be used with --notify"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const test::ProgramRun o = Host(c.args);
        EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 1);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // The only newline is the last character, so the message is one line and ends with its
        // newline.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    }
}

}  // namespace
}  // namespace zb
