// The customs data-capture job form with the option and batch forms it stands
// on, against a fresh suite home: the reference client shell's object and the
// application server in this process.
#include <gtest/gtest.h>

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "controls/ZbRadioButton.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "platform/core/DateTime.h"
#include "platform/data/ZbADO.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Spin.h"
#include "platform/xml/XmlDom.h"
#include "support/JobFormFixture.h"
#include "util/JobParams.h"

namespace zb {
namespace {

using test::JobFormFixture;

// The fixture supplies Open, Jobs and Closed, along with a fresh suite home for each test.
class CustomsJob : public JobFormFixture<TfrmVTAJ52> {};

TEST_F(CustomsJob, OpensWithEveryKindCheckedAndTheJobsSettings) {
    TfrmVTAJ52* form = Open();
    for (TBitCheckBox* box : {form->chk02a, form->chk02b, form->chk02c, form->chk02d, form->chk02e, form->chk02f})
        EXPECT_TRUE(box->Checked()) << box->Name();
    // Ten option values and twelve environment slots; the queued parameters in the next test have
    // the same counts.
    EXPECT_EQ(form->OptionCount, 10);
    EXPECT_EQ(form->EnvCount, 12);
    EXPECT_EQ(form->ProgramKind, "B");
    EXPECT_EQ(form->ServerClass, "VTAJ52S.Class1");
    EXPECT_EQ(form->DateFields, "sp01,edDate,meStartDate,meEndDate,edPrintDate");
    // Semicolon-separated control.property pairs; chk02d comes after chk02f here, not in name
    // order.
    EXPECT_EQ(form->PlanControls,
              "sp01.style;SP03.style;chk02a.checked;chk02b.checked;chk02c.checked;chk02e.checked;chk02f.checked;"
              "chk02d.checked;");
    EXPECT_TRUE(form->btnQuery->Enabled());  // the server lives in this process
    EXPECT_TRUE(form->rdoQueue->Checked());
    // Captioned with the job before it is shown, so a message raised now says whose it is.
    EXPECT_EQ(form->Caption(), "海关资料采集[演示公司]");
}

TEST_F(CustomsJob, BackgroundProcessingQueuesTheParameterLayout) {
    TfrmVTAJ52* form = Open();
    // The end date is earlier than the begin date, so the queued range is expected to be
    // exchanged.
    form->sp01->BeginEdit->SetText("2026/12/31");
    form->sp01->FinalEdit->SetText("2026/07/01");
    form->SP03->SetUserChoice(false);
    form->SP03->ListView->AddRow({"B12345678901", "来料加工手册"});
    // This is the last of the six kinds, which makes the final letter of the expected "YYYYYN" an
    // N.
    form->chk02f->SetChecked(false);
    form->btnOk->Click();

    // ResultCode 1 means the job was submitted; on failure the form's message log explains why.
    ASSERT_EQ(form->ResultCode, 1) << form->MessageLog();
    const std::vector<test::StoredJob> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Id, form->ResultData.ToString());
    EXPECT_EQ(jobs[0].Kind, "Q");
    const Variant& params = jobs[0].Params;
    // The three elements are the environment, the control captions and the control values.
    ASSERT_EQ(ArrayCount(params), 3);
    const Variant env = ArrayElement(params, jobparams::Environment);
    // The environment array is 1-based with 12 slots, the same as EnvCount.
    ASSERT_EQ(VarArrayLowBound(env, 1), 1);
    ASSERT_EQ(VarArrayHighBound(env, 1), 12);
    EXPECT_EQ(env[envslot::ProgramCode].ToString(), "VTAJ52");
    EXPECT_EQ(env[envslot::OptionCount].ToInt(), 10);
    EXPECT_EQ(env[envslot::ProgramKind].ToString(), "B");
    EXPECT_EQ(env[envslot::RunMode].ToInt(), 0);
    EXPECT_EQ(env[envslot::Receivers].ToString(), "");

    const Variant captions = ArrayElement(params, jobparams::Captions);
    const char* names[] = {"sp01",   "SP03",   "chk02a", "chk02b", "chk02c",
                           "chk02d", "chk02e", "chk02f", "chkLog", "edPrintDate"};
    // Captions 1 to 10 follow the option controls in this order; the values below use the same
    // positions.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(CaptionPairName(captions[i]), names[i - 1]) << i;
    EXPECT_EQ(CaptionPairCaption(captions[1]), "撷取数据日期");

    const Variant values = ArrayElement(params, jobparams::Values);
    const std::optional<TRangeValue> dates = ReadRangeValue(values[1]);
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->From, "20260701");  // given backwards, exchanged
    EXPECT_EQ(dates->To, "20261231");
    const std::optional<TListRows> handbooks = ReadListValue(values[2]);
    ASSERT_TRUE(handbooks);
    EXPECT_EQ(*handbooks, (TListRows{{"B12345678901", "来料加工手册"}}));
    std::string kinds;
    // Values 3 to 8 are the six kind boxes, chk02a to chk02f, joined as one Y/N string.
    for (int i = 3; i <= 8; ++i) kinds += values[i].ToString();
    EXPECT_EQ(kinds, "YYYYYN");
    EXPECT_EQ(values[9].ToString(), "N");

    // Confirmed with the job number; the form closes itself.
    ASSERT_FALSE(HeadlessDialogs().Requests().empty());
    EXPECT_NE(HeadlessDialogs().Requests().back().Text.find(jobs[0].Id), std::string::npos);
    EXPECT_TRUE(Closed());
}

TEST_F(CustomsJob, NoTransactionKindStopsWithTheGroupNamed) {
    TfrmVTAJ52* form = Open();
    form->Show();
    // Page two is made active so the test can see the form switch back to the page holding the
    // empty group.
    form->pgOption->SetActivePage(form->tsOption2);
    for (TBitCheckBox* box : {form->chk02a, form->chk02b, form->chk02c, form->chk02d, form->chk02e, form->chk02f})
        box->SetChecked(false);
    HeadlessDialogs().Clear();
    form->btnOk->Click();
    EXPECT_EQ(form->ResultCode, 0);
    EXPECT_TRUE(Jobs().empty());
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_NE(HeadlessDialogs().Requests()[0].Text.find("选择交易代码"), std::string::npos);
    // The form returns to the first page and focuses that group's first box.
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
    EXPECT_EQ(form->ActiveControl(), form->chk02a);
}

// Slots 10 and 11: when the job runs.
TEST_F(CustomsJob, RunOptionsGiveRunModeAndTime) {
    TfrmVTAJ52* form = Open();
    Variant env = VarArrayCreate({1, 12});
    const double before = Now();
    form->rdoRealTime->SetChecked(true);
    ASSERT_TRUE(form->GetEnvValues(env, 12));
    EXPECT_EQ(env[envslot::RunMode].ToInt(), 1);
    // Real-time mode stamps the time of the call; one second (1/86400 of a day) of slack allows
    // for clock rounding.
    EXPECT_GE(env[envslot::RunTime].ToDate(), before - 1.0 / 86400);

    form->rdoExceptTime->SetChecked(true);
    form->edDate->SetText("2024/01/05");
    form->edHour->SetText("10");
    form->edMin->SetText("30");
    form->edSec->SetText("15");
    ASSERT_TRUE(form->GetEnvValues(env, 12));
    EXPECT_EQ(env[envslot::RunMode].ToInt(), 2);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", env[envslot::RunTime].ToDate()), "2024-01-05 10:30:15");

    // An invalid date makes GetEnvValues fail, resets the run mode to 0 and logs message 000005.
    form->edDate->SetText("2024/13/45x");
    EXPECT_FALSE(form->GetEnvValues(env, 12));
    EXPECT_EQ(env[envslot::RunMode].ToInt(), 0);
    EXPECT_NE(form->MessageLog().find("E;000005;"), std::string::npos);
}

TEST_F(CustomsJob, TheNotifySwitchNamesTheUserOnceAndSlot12FollowsIt) {
    // The user ID holds a quote and an angle bracket, so the XML check below would fail if they
    // were written into the markup as raw characters.
    TfrmVTAJ52* form = Open(test::LoginFor("a\"<b"));
    Variant env = VarArrayCreate({1, 12});
    form->chkNotify->Click();
    EXPECT_TRUE(form->btnNotify->Enabled());
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXML(form->Receivers)) << form->Receivers;
    EXPECT_EQ(doc.SelectSingleNode("/Root/R1/@ID").Text(), "a\"<b");  // a user ID never breaks the markup
    EXPECT_EQ(doc.SelectSingleNode("/Root/R1/@Type").Text(), "5");
    EXPECT_EQ(doc.SelectSingleNode("/Root/R1/@Msg").Text(), "YNN");
    form->GetEnvValues(env, 12);
    EXPECT_EQ(env[envslot::Receivers].ToString(), form->Receivers);

    // Switching the option off clears slot 12 but keeps the receivers text, so switching it on
    // again can restore it.
    const std::string kept = form->Receivers;
    form->chkNotify->Click();
    EXPECT_FALSE(form->btnNotify->Enabled());
    form->GetEnvValues(env, 12);
    EXPECT_EQ(env[envslot::Receivers].ToString(), "");
    EXPECT_EQ(form->Receivers, kept);
}

// "处理后并不退出作业" submits and keeps the form, and the next plain OK too.
TEST_F(CustomsJob, TheStayChoiceKeepsTheFormForTheNextSubmission) {
    TfrmVTAJ52* form = Open();
    // The stay choice submits once. The plain OK after it keeps the form as well, so two jobs are
    // queued.
    form->miOKNoExit->Click();
    EXPECT_EQ(form->ResultCode, 1);
    EXPECT_FALSE(Closed());
    form->btnOk->Click();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Jobs().size(), 2u);
    form->btnCancel->Click();
    // Cancel sets ResultCode to 2.
    EXPECT_EQ(form->ResultCode, 2);
}

TEST_F(CustomsJob, AQuietRunRequestRecordsTheJobNumberWithoutADialog) {
    TfrmVTAJ52* form = Open();
    HeadlessDialogs().Clear();
    // The quiet request overrides chk02a to N and submits without a dialog. The job number goes to
    // the message log instead.
    form->ApplyRequest(RunRequestBlock(runmode::SubmitQuietly, {{"chk02a", Variant("N")}}));
    EXPECT_EQ(form->ResultCode, 1);
    EXPECT_TRUE(HeadlessDialogs().Requests().empty());
    EXPECT_NE(form->MessageLog().find("I;-000004;" + form->ResultData.ToString()), std::string::npos);
}

TEST_F(CustomsJob, QuickPicksOpenTheDatePickerAndTheHandbookLookup) {
    TfrmVTAJ52* form = Open();
    // The host object answers the date picker, and F2 writes 20261105 into the edit as 2026/11/05.
    form->HostObject.Put("InputDayAnswers", VarArrayOf({Variant("20261105")}));
    form->F2KeyPressed(VK_F2, form->sp01->FinalEdit);
    EXPECT_EQ(form->sp01->FinalEdit->Text(), "2026/11/05");

    form->SP03->SetUserChoice(false);
    form->F2KeyPressed(VK_F2, form->SP03->ListView);
    ASSERT_EQ(form->SP03->Items()->Count(), 2);  // both handbooks of the company
    EXPECT_EQ(form->SP03->Items()->Item(0)->Caption(), "B12345678901");
}

TEST_F(CustomsJob, EnterOnDomesticSaleMovesToTheNextPage) {
    TfrmVTAJ52* form = Open();
    form->Show();
    form->chk02d->SetFocus();
    char enter = '\r';
    // Enter is handled by the form's key handler; from chk02d, the last box on page one, it moves
    // to the second page.
    form->FormKeyPress(form, enter);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
}

// The run options replace their own required fields and keep the job's.
TEST_F(CustomsJob, RunOptionsKeepTheJobsRequiredFields) {
    TfrmVTAJ52* form = Open();
    // Exact-time running puts edDate in front of the job's own "sp01". Queued running removes it
    // again, leaving the leading comma of ",sp01".
    form->SetRequiredFields("sp01");
    form->rdoExceptTime->Click();
    EXPECT_EQ(form->RequiredSpec, "edDate,sp01");
    form->rdoQueue->Click();
    EXPECT_EQ(form->RequiredSpec, ",sp01");
    EXPECT_TRUE(form->CheckRequired(form->RequiredSpec));  // sp01 is still required, and empty
}

}  // namespace
}  // namespace zb
