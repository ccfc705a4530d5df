// The portal's users: the request text and its locale, the answers that fail
// (each told in one message, none opening the picker), the reference portal
// started by the test, and picking a portal user in the receivers dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "env/LoopbackHttpServer.h"
#include "env/XmlFunc.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "notify/Notify.h"
#include "notify/PortalUser.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UserAgent.h"
#include "support/JobFormFixture.h"
#include "support/PortalDaemon.h"
#include "util/JobParams.h"

namespace zb {
namespace {

using test::HttpResponse;
using test::LoopbackHttpServer;

// Wraps an answer text, XML-escaped, in the return element of a SOAP getAllUser response sent with
// HTTP 200.
std::string SoapAnswer(const std::string& answerText) {
    return HttpResponse(
        "200 OK",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><PORTAL.getAllUserResponse>"
        "<return>" +
            XmlEscape(answerText) + "</return></PORTAL.getAllUserResponse></soap:Body></soap:Envelope>");
}

// The two records list their fields in opposite orders, so the reader must find Id and Name by the
// field name attribute.
const char* const kTwoUsers =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><Status code=\"0\" Description=\"\"/>"
    "<Record><Field name=\"Name\" value=\"门户用户乙\"/><Field name=\"Id\" value=\"P0002\"/></Record>"
    "<Record><Field name=\"Id\" value=\"P0001\"/><Field name=\"Name\" value=\"门户用户甲\"/></Record></Response>";

// Code page 936 maps to zh_CN and 950 to zh_TW. Both other code pages tried give ch_US.
TEST(PortalRequest, HasTheSuitesTextWithTheLocaleOfTheSystemCodePage) {
    EXPECT_EQ(PortalLocale("936"), "zh_CN");
    EXPECT_EQ(PortalLocale("950"), "zh_TW");
    EXPECT_EQ(PortalLocale("1252"), "ch_US");
    EXPECT_EQ(PortalLocale("437"), "ch_US");
    EXPECT_EQ(PortalUsersRequest("admin", "DEMO", "zh_CN"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"admin\" "
              "password=\"\"/>     <Connection application=\"QUARN\" source=\"\"/>     <Organization name=\"DEMO\"/>  "
              "   <Locale language=\"zh_CN\"/>   </Access>   <RequestContent/> </Request>");
    // Quotes, < and & in the user and organization are escaped, so parsing the request gives the
    // same values back.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXML(PortalUsersRequest("a\"<b", "D&O", "ch_US")));
    EXPECT_EQ(doc.SelectSingleNode("//Authentication/@user").Text(), "a\"<b");
    EXPECT_EQ(doc.SelectSingleNode("//Organization/@name").Text(), "D&O");
}

// HeadlessDialogs records messages instead of showing them. It is cleared before and after each
// test so counts start from zero.
class PortalCall : public ::testing::Test {
protected:
    void SetUp() override { HeadlessDialogs().Clear(); }
    void TearDown() override { HeadlessDialogs().Clear(); }
    // Gives the last recorded message as "kind: text", or "(nothing)", for failure output.
    static std::string Shown() {
        const auto& requests = HeadlessDialogs().Requests();
        return requests.empty() ? std::string("(nothing)") : requests.back().Kind + ": " + requests.back().Text;
    }
};

// The call returns the return element's text plus "\r\n". The request carries the getAllUser
// SOAPAction, and its body holds the request text with locale ch_US, derived from code page 1252.
TEST_F(PortalCall, SendsTheRequestAndGivesTheAnswerAsReceived) {
    LoopbackHttpServer server(SoapAnswer(kTwoUsers));
    const std::string answer = GetPortalUsers(server.Url(), "admin", "DEMO", "1252");
    EXPECT_EQ(answer, std::string(kTwoUsers) + "\r\n");
    EXPECT_TRUE(HeadlessDialogs().Requests().empty()) << Shown();
    const std::string http = server.Requests().at(0);
    EXPECT_NE(http.find("SOAPAction: \"PORTAL.getAllUser\""), std::string::npos) << http;
    const XmlDocument sent = LoadXmlText(http.substr(http.find("\r\n\r\n") + 4));
    EXPECT_EQ(sent.SelectSingleNode("//*[local-name()='Body']/PORTAL.getAllUser/request").Text(),
              PortalUsersRequest("admin", "DEMO", "ch_US"));

    // Users come back in record order as [Id, Name] pairs, whichever field came first in the
    // record.
    const Variant users = ReadPortalUsers(answer);
    ASSERT_EQ(ArrayCount(users), 2);
    EXPECT_EQ(VarToStr(users[0][0]) + " " + VarToStr(users[0][1]), "P0002 门户用户乙");
    EXPECT_EQ(VarToStr(users[1][0]) + " " + VarToStr(users[1][1]), "P0001 门户用户甲");
}

// Each answer must give "" within two seconds and exactly one message containing the expected
// words. The cases are a nonzero status, a record without status, a status without code, a non-XML
// answer, 50000 attributes, HTTP 404, and an envelope whose DOCTYPE defines entities b to h, each
// naming the one before, then uses &h;.
TEST_F(PortalCall, EveryFailureIsOneMessageAndNoAnswer) {
    std::string flood = "<Response><Status code=\"0\"";
    for (int i = 0; i < 50000; ++i) flood += " a" + std::to_string(i) + "=\"\"";
    flood += "/></Response>";
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    for (int i = 1; i < 8; ++i)
        laughs += "<!ENTITY " + std::string(1, static_cast<char>('a' + i)) + " \"" +
                  std::string(1, static_cast<char>('a' + i - 1)) + "\">";
    struct Case {
        std::string response, shown;
    } cases[] = {
        {SoapAnswer("<Response><Status code=\"1\" Description=\"门户维护中\"/></Response>"),
         "Call portal webservice error! \n\r门户维护中"},
        {SoapAnswer("<Response><Record><Field name=\"Id\" value=\"x\"/></Record></Response>"),
         "Call portal webservice error! \n\rThe answer has no Status code."},
        {SoapAnswer("<Response><Status Description=\"没有代码\"/></Response>"),
         "Call portal webservice error! \n\rThe answer has no Status code."},
        {SoapAnswer("门户坏了"), "Call portal webservice error! \n\rThe answer has no Status code"},
        {SoapAnswer(flood), "too many attributes"},
        {HttpResponse("404 Not Found", "gone"), "Call portal webservice error! CallWebServiceFx failed: "},
        {HttpResponse("200 OK", laughs + "]><soap:Envelope xmlns:soap=\"x\">&h;</soap:Envelope>"),
         "document type declaration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        HeadlessDialogs().Clear();
        LoopbackHttpServer server(c.response);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(GetPortalUsers(server.Url(), "admin", "DEMO", "936"), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
        EXPECT_NE(HeadlessDialogs().Last().Text.find(c.shown), std::string::npos) << Shown();
    }
    // A call that fails tells what it got so far after its reason.
    HeadlessDialogs().Clear();
    LoopbackHttpServer gone(HttpResponse("404 Not Found", "gone"));
    GetPortalUsers(gone.Url(), "admin", "DEMO", "936");
    EXPECT_TRUE(HeadlessDialogs().Last().Text.ends_with("\n\rResult:")) << Shown();
}

// An empty address returns "" without a message, and reading an empty answer gives an empty value.
TEST_F(PortalCall, NoAddressSendsNothing) {
    EXPECT_EQ(GetPortalUsers("", "admin", "DEMO", "936"), "");
    EXPECT_TRUE(HeadlessDialogs().Requests().empty()) << Shown();
    EXPECT_TRUE(ReadPortalUsers("").IsEmpty());
}

// The picker of one portal user: the current row when confirmed, nothing
// when cancelled, and never its header when the list is empty.
TEST_F(PortalCall, ThePickerGivesTheConfirmedRowOnly) {
    const Variant users =
        VarArrayOf({VarArrayOf({Variant("P1"), Variant("甲")}), VarArrayOf({Variant("P2"), Variant("乙")})});
    struct Case {
        Variant list;
        int row;
        const char* button;
        bool chosen;
        std::string picked;
    } cases[] = {
        {users, 2, "BitBtn1", true, "P2 乙"},
        {users, 1, "BitBtn1", true, "P1 甲"},
        {users, 2, "BitBtn2", false, ""},
        {Variant(), 1, "BitBtn1", false, ""},
    };
    // The owner's caption is set so each case can check that the picker copies it.
    std::unique_ptr<TForm, FreeObject> owner(TCustomForm::Create<TForm>(nullptr));
    owner->SetCaption("被通知人");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + c.button);
        TScriptedAgent agent;
        agent.Then("frmPortalUser", [&c](TCustomForm& form) {
            auto& picker = static_cast<TfrmPortalUser&>(form);
            EXPECT_EQ(picker.Caption(), "被通知人") << "the owner's caption";
            EXPECT_EQ(picker.grUser->Rows(0), (std::vector<std::string>{"用户编号", "用户名称"}));
            // The user grid must not have goEditing, so cells are chosen, not typed into.
            EXPECT_EQ(picker.grUser->Options() & goEditing, 0u);
            picker.grUser->SetRow(c.row);
            dyn_cast<TButton>(form.FindComponent(c.button))->Click();
        });
        TUserAgentScope scope(&agent);
        Variant choice;
        EXPECT_EQ(PickPortalUser(owner.get(), c.list, choice), c.chosen);
        EXPECT_EQ(agent.Pending(), 0u);
        if (c.chosen)
            EXPECT_EQ(VarToStr(choice[0]) + " " + VarToStr(choice[1]), c.picked);
        else
            EXPECT_EQ(choice.ToString(), "");
    }
}

// The reference portal answers from the suite database.
class PortalOfTheSuite : public test::JobFormFixture<TfrmVTAJ52> {
protected:
    void SetUp() override {
        JobFormFixture::SetUp();
        if (IsSkipped()) return;
        job_ = Open();
    }
    // These dialogs use the flag Y, so the portal kind is offered whenever the address is not
    // empty.
    std::unique_ptr<TfrmNotify, FreeObject> Dialog(const std::string& address) {
        return std::unique_ptr<TfrmNotify, FreeObject>(TCustomForm::Create<TfrmNotify>(job_, "Y", address));
    }
    // F2 on row 1 of a dialog shown with the picker played by `agent`.
    static void PickOnRow1(TfrmNotify& dialog, TUserAgent& agent) {
        dialog.Show();
        dialog.grReceive->SetFocus();
        dialog.grReceive->SetRow(1);
        dialog.grReceive->SetCol(notifycol::ID);
        TUserAgentScope scope(&agent);
        Word key = VK_F2;
        dialog.grReceive->KeyDown(key, 0);
    }
    TfrmVTAJ52* job_ = nullptr;
};

TEST_F(PortalOfTheSuite, AnswersTheUsersOfTheOrganizationOrAFailingStatus) {
    // The reference portal answers from the suite database. DEMO has three users in order P0001 to
    // P0003, and OTHER gives an empty list without a message.
    test::PortalDaemon portal(home_.Database());
    ASSERT_NE(portal.Port(), 0);
    const Variant users = ReadPortalUsers(GetPortalUsers(portal.Address(), "admin", "DEMO", "936"));
    ASSERT_EQ(ArrayCount(users), 3);
    EXPECT_EQ(VarToStr(users[0][0]) + " " + VarToStr(users[0][1]), "P0001 门户用户甲");
    EXPECT_EQ(VarToStr(users[2][0]) + " " + VarToStr(users[2][1]), "P0003 Portal Guest");
    EXPECT_TRUE(ReadPortalUsers(GetPortalUsers(portal.Address(), "admin", "OTHER", "936")).IsEmpty());
    EXPECT_TRUE(HeadlessDialogs().Requests().empty());

    // A portal started with --fail answers a failing status. The call returns "" and the
    // description is shown once after the fixed prefix.
    test::PortalDaemon failing(home_.Database(), {"--fail", "门户维护中"});
    ASSERT_NE(failing.Port(), 0);
    EXPECT_EQ(GetPortalUsers(failing.Address(), "admin", "DEMO", "936"), "");
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Last().Text, "Call portal webservice error! \n\r门户维护中");
}

TEST_F(PortalOfTheSuite, F2PicksAPortalUserAndACancelledPickerChangesNothing) {
    test::PortalDaemon portal(home_.Database());
    ASSERT_NE(portal.Port(), 0);
    auto dialog = Dialog(portal.Address());
    EXPECT_EQ(dialog->KindLine(), "5.Portal用户");
    const std::vector<std::string> before = {"old", "旧", "139", "o@x", "", "", "Y", ""};
    dialog->grReceive->SetRows(1, before);

    // Cancelling the picker after it was shown leaves every cell of row 1 as it was.
    TScriptedAgent cancel;
    cancel.Click("frmPortalUser", "BitBtn2");
    PickOnRow1(*dialog, cancel);
    EXPECT_EQ(cancel.Pending(), 0u) << "the picker was shown";
    EXPECT_EQ(dialog->grReceive->Rows(1), before);

    TScriptedAgent choose;
    choose.Then("frmPortalUser", [](TCustomForm& form) {
        auto& picker = static_cast<TfrmPortalUser&>(form);
        // Four rows means the header plus the three DEMO users. Row 2 is P0002.
        ASSERT_EQ(picker.grUser->RowCount(), 4);
        picker.grUser->SetRow(2);
        picker.BitBtn1->Click();
    });
    PickOnRow1(*dialog, choose);
    EXPECT_EQ(choose.Pending(), 0u);
    // Picking replaces number and name and sets the portal kind and the message check. Mobile,
    // mail and the short-message Y from the old row remain.
    EXPECT_EQ(dialog->grReceive->Rows(1),
              (std::vector<std::string>{"P0002", "门户用户乙", "139", "o@x", "5.Portal用户", "Y", "Y", ""}));
}

TEST_F(PortalOfTheSuite, NoPickerOpensWithoutAUsableAnswerOrAddress) {
    // A person who would see a picker: any picker shown is a failure.
    struct TNoPicker : TUserAgent {
        int turns = 0;
        bool Turn(TCustomForm& form) override {
            ++turns;
            form.SetModalResult(mrCancel);
            return true;
        }
    };
    test::PortalDaemon failing(home_.Database(), {"--fail", "门户维护中"});
    ASSERT_NE(failing.Port(), 0);
    // The failing portal gives one message and no picker. The empty address gives neither, and
    // both leave the row's number as "old".
    for (const std::string& address : {failing.Address(), std::string()}) {
        SCOPED_TRACE(address);
        HeadlessDialogs().Clear();
        auto dialog = Dialog(address);
        dialog->grReceive->SetRows(1, {"old"});
        TNoPicker agent;
        PickOnRow1(*dialog, agent);
        EXPECT_EQ(agent.turns, 0);
        EXPECT_EQ(dialog->grReceive->Cells(notifycol::ID, 1), "old");
        EXPECT_EQ(HeadlessDialogs().Requests().size(), address.empty() ? 0u : 1u);
    }
}

}  // namespace
}  // namespace zb
