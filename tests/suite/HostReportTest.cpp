// What the client shell tells of a run: the outcome in words from the
// controller's outcome alone, the form as a person sees it, and JSON texts
// that stay valid whatever the job's texts hold.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FormOutline.h"
#include "HostReport.h"
#include "JsonText.h"
#include "platform/core/Object.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"

namespace zb {
namespace {

using suite::THostReport;

// Each case is fed through OutcomeWords with RequestResult set to 0 whenever a run mode is given,
// so every request here counts as accepted. Of the code-1 cases, only a direct request that also
// closed the form reads "ran directly"; a submit request or a direct request that left the form
// open reads "queued".
TEST(HostReportTest, OutcomeInWordsComesFromTheControllersOutcomeAndTheRunMode) {
    // A wide string of fourteen digits; the words repeat it as the job number, as they do the
    // plain number 42 below.
    const Variant answer = Variant::Wide("20260311000001");
    struct Case {
        const char* what;
        // Empty means no outcome was read. In the table, 1 reads as queued, 2 as cancelled, and 0
        // or any other value such as 7 as "nothing submitted".
        std::optional<std::int32_t> code;
        Variant data;
        // Empty when the job was opened without a request; RequestResult is then left unset too.
        std::optional<int> runMode;
        bool closedByRequest;
        const char* words;
    } cases[] = {
        {"submitted in the form", 1, answer, std::nullopt, false, "queued as job 20260311000001"},
        {"submitted by a request", 1, answer, runmode::Submit, true, "queued as job 20260311000001"},
        {"run directly by a request", 1, answer, runmode::Direct, true, "ran directly as job 20260311000001"},
        // The request did not finish the job: the person submitted it later.
        {"direct request that left the form open", 1, answer, runmode::Direct, false, "queued as job 20260311000001"},
        {"a number for an answer", 1, Variant(42), std::nullopt, false, "queued as job 42"},
        {"no answer", 1, Variant(), std::nullopt, false, "queued"},
        {"an answer that is no number", 1, VarArrayOf({Variant("x")}), std::nullopt, false,
         "queued (the answer is not a job number; --verbose shows it)"},
        {"cancelled", 2, Variant(), std::nullopt, false, "cancelled"},
        {"cancelled after a direct request", 2, Variant(), runmode::Direct, true, "cancelled"},
        {"nothing done", 0, Variant(), std::nullopt, false, "nothing submitted"},
        {"a code no job sets", 7, answer, std::nullopt, false, "nothing submitted"},
        {"no outcome read", std::nullopt, Variant(), std::nullopt, false, "unknown (the job did not finish)"},
    };
    for (const Case& c : cases) {
        THostReport r;
        r.ResultCode = c.code;
        r.ResultData = c.data;
        r.RunMode = c.runMode;
        // RequestResult is only set when there is a request; 0 stands for a request that was
        // taken, in contrast to the -1 case after the loop.
        if (c.runMode) r.RequestResult = 0;
        r.ClosedByRequest = c.closedByRequest;
        EXPECT_EQ(suite::OutcomeWords(r), c.words) << c.what;
    }
    // Same inputs as "run directly by a request" except RequestResult -1, and the words fall back
    // to "queued as job", so the request result decides before ClosedByRequest does.
    THostReport refused;
    refused.ResultCode = 1;
    refused.ResultData = answer;
    refused.RunMode = runmode::Direct;
    refused.RequestResult = -1;
    refused.ClosedByRequest = true;
    EXPECT_EQ(suite::OutcomeWords(refused), "queued as job 20260311000001") << "a refused request ran nothing";
}

TEST(HostReportTest, JsonStringsStayValidForAnyBytes) {
    // Quote and backslash get a backslash each, while valid UTF-8 text passes through as its own
    // bytes.
    EXPECT_EQ(suite::JsonString("资料 \"a\"\\b"), "\"资料 \\\"a\\\"\\\\b\"");
    EXPECT_EQ(suite::JsonString("a\r\nb\x01\x7f"), "\"a\\u000d\\u000ab\\u0001\\u007f\"");
    // GBK bytes, a cut-off UTF-8 character: each byte as the character of its number.
    EXPECT_EQ(suite::JsonString("\xd4\xc2"), "\"\\u00d4\\u00c2\"");
    // The two bytes are not a whole UTF-8 character, so each is escaped on its own, in the same
    // way as the two GBK bytes above.
    EXPECT_EQ(suite::JsonString("\xe8\xb5"), "\"\\u00e8\\u00b5\"");
}

// A form with every rule of the order in it: labels and a speed button among
// the windowed controls by position, a group entered, a hidden button left
// out, the tabs of a page control with only the open page entered.
TEST(HostReportTest, FormOutlineFollowsTheTabOrderAndShowsWhatAPersonSees) {
    // The form is freed through FreeObject when the test ends; every control below is made with
    // the form as its first argument.
    std::unique_ptr<TForm, FreeObject> owned(TCustomForm::Create<TForm>(nullptr));
    TForm* form = owned.get();
    form->SetName("frmOrder");
    form->SetCaption("Order");
    auto* edName = Make<TEdit>(form, form, "edName", 60, 40, 100, 21);
    // A quote and a CR LF in the text; the expected line shows them escaped as in a JSON string.
    edName->SetText("A\"b\r\n2");
    auto* grpBox = Make<TGroupBox>(form, form, "grpBox", 8, 100, 200, 80, "Group");
    Make<TRadioButton>(form, grpBox, "rdoA", 4, 20, 80, 17, "A");
    Make<TLabel>(form, grpBox, "lblInside", 4, 4, 40, 13, "内");
    auto* chkAll = Make<TCheckBox>(form, form, "chkAll", 8, 8, 80, 17, "全部");
    chkAll->SetChecked(true);
    chkAll->SetEnabled(false);
    // Hidden, so it is missing from the outline although it lies between chkAll and grpBox.
    Make<TButton>(form, form, "btnHidden", 8, 70, 75, 25, "Hidden")->SetVisible(false);
    auto* pg = Make<TPageControl>(form, form, "pg", 8, 200, 300, 90);
    for (const char* name : {"tsA", "tsB", "tsC"}) {
        auto* page = new TTabSheet(form);
        page->SetName(name);
        // name + 2 skips the "ts", so the captions are "A", "B" and "C" and the edits are edA, edB
        // and edC.
        page->SetCaption(name + 2);
        page->SetPageControl(pg);
        Make<TEdit>(form, page, std::string("ed") + (name + 2), 4, 4, 80, 21);
    }
    // The third tab is hidden: tsC and its edit do not appear at all.
    pg->Pages(2)->SetTabVisible(false);
    // Index 1 is tsB, the only page whose controls are listed; tsA shows as "closed" with no
    // children.
    pg->SetActivePageIndex(1);
    Make<TLabel>(form, form, "lblBottom", 8, 300, 40, 13, "末");
    Make<TLabel>(form, form, "lblName", 8, 40, 40, 13, "名称");
    auto* spd = Make<TSpeedButton>(form, form, "spd", 200, 8, 23, 22);
    // With a group index and SetDown(true), the speed button is listed as "down".
    spd->SetGroupIndex(1);
    spd->SetDown(true);
    // The tab order, set after everything is made, orders the windowed controls as edName, grpBox,
    // chkAll, pg. So chkAll, at top 8, still follows grpBox at top 100. spd at top 8 and lblName
    // at top 40 left 8 come before edName at top 40 left 60, and lblBottom at 300 comes after pg
    // at 200.
    edName->SetTabOrder(0);
    grpBox->SetTabOrder(1);
    chkAll->SetTabOrder(2);
    pg->SetTabOrder(3);

    std::vector<std::string> lines;
    // Each control becomes one line, indented two spaces deeper for each level under the form.
    for (const suite::TShownControl& c : suite::OutlineForm(*form)) lines.push_back(suite::OutlineLine(c));
    const std::vector<std::string> expected = {
        "frmOrder TForm \"Order\"",
        "  spd TSpeedButton down",
        "  lblName TLabel \"名称\"",
        "  edName TEdit \"A\\\"b\\r\\n2\"",
        "  grpBox TGroupBox \"Group\"",
        "    lblInside TLabel \"内\"",
        "    rdoA TRadioButton \"A\" unchecked",
        "  chkAll TCheckBox \"全部\" checked disabled",
        "  pg TPageControl",
        "    tsA TTabSheet \"A\" closed",
        "    tsB TTabSheet \"B\" open",
        "      edB TEdit \"\"",
        "  lblBottom TLabel \"末\"",
    };
    EXPECT_EQ(lines, expected);
}

// Every text a job can put in a dialog or message keeps the document valid;
// the outcome keeps its Variant form.
TEST(HostReportTest, JsonDocumentHoldsTheRunStructured) {
    THostReport r;
    r.Plugin = "/x/TSTJ02C.so";
    r.Caption = "测试作业";
    r.Notifications = {256, 272, 304};
    r.Opened = 0;
    r.ResultCode = 1;
    r.ResultData = Variant::Wide("20260311000001");
    // The caption has a quote and the text a CR LF, so both the JSON and the words escape them.
    r.Dialogs.push_back({"MessageDlg", "信\"息", "line 1\r\nline 2"});
    r.Messages.push_back({"I;000004", "作业已提交"});
    // An empty message text: JSON keeps "" but the words print "(not in the message table)".
    r.Messages.push_back({"E;999999", ""});
    r.Agent = {"frmTSTJ02: click btnOk"};
    std::ostringstream out;
    suite::WriteJson(out, r);
    const std::string json = out.str();
    // Each fragment is searched for as it stands, so spacing counts: top-level keys are followed
    // by ": " and nested objects have no spaces.
    for (const char* part : {
             "\"notifications\": [256,272,304]",
             "\"openJob\": 0",
             "\"request\": null",
             "\"runModal\": null",
             "\"outcome\": {\"resultCode\":1,\"resultData\":{\"t\":\"wstr\",\"v\":\"20260311000001\"},"
             "\"words\":\"queued as job 20260311000001\"}",
             "{\"kind\":\"MessageDlg\",\"caption\":\"信\\\"息\",\"text\":\"line 1\\u000d\\u000aline 2\"}",
             "{\"code\":\"E;999999\",\"text\":\"\"}",
             "\"agent\": [\"frmTSTJ02: click btnOk\"]",
             "\"failures\": []",
         })
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    // No form outline was put into the report, so the document has no "form" key at all.
    EXPECT_EQ(json.find("\"form\""), std::string::npos) << "no form unless asked";

    std::ostringstream words;
    suite::WriteWords(words, r);
    EXPECT_EQ(words.str(),
              "job: 测试作业\n"
              "outcome: queued as job 20260311000001\n"
              "dialog \"信\\\"息\": line 1 line 2\n"
              "message I;000004 作业已提交\n"
              "message E;999999 (not in the message table)\n");
}

}  // namespace
}  // namespace zb
