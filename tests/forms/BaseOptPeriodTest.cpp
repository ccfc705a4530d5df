// The option form's periodic page on a batch job of the tests' own, opened
// against a suite home: period records of every cycle, the hour field, the
// exit normalisations, the conditions made from the job's date fields and
// their editing, the required fields that follow the cycle, the schedule part
// of the job parameters with the moving dates of the first run, and the
// submissions that must not be sent.
#include <gtest/gtest.h>

#include <memory>

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "controls/ZbRadioButton.h"
#include "controls/ZbSpin.h"
#include "controls/ZbcEdit.h"
#include "forms/batch/BaseBatchCF.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {

// A batch job with a date range panel, a date edit and a plain code: slots
// 1 to 3, the log flag and the print date after them.
class TfrmPeriodProbe : public TfrmBaseBatch {
    ZB_CLASS(TfrmPeriodProbe, TfrmBaseBatch)

public:
    // Names the form and places its three job controls on the first option page; spDate is a
    // begin–final range with tab order 0, and the caption given here is what the condition list
    // later shows for it.
    explicit TfrmPeriodProbe(TComponent* owner) : TfrmBaseBatch(owner) {
        SetName("frmVTAJ52");
        spDate = Make<TSelectPanel>(this, tsOption1, "spDate", 8, 8, 292, 49, "资料日期");
        spDate->SetStyle(TSelectStyle::sp_Range);
        spDate->SetTabOrder(0);
        edDue = Make<TMaskEdit>(this, tsOption1, "edDue", 8, 64, 85, 22);
        edCode = Make<TEdit>(this, tsOption1, "edCode", 8, 90, 85, 22);
    }
    // Base settings come first, then three option slots; the job's date fields are registered only
    // when jobDates is not empty, which is how TfrmPeriodPlain ends up with no conditions.
    void InitJobSettings() override {
        TfrmBaseBatch::InitJobSettings();
        SetOptionCount(3);
        if (!jobDates.empty()) SetDateFields(jobDates);
    }
    // Fills slots 1 to 3 after the base has filled its own, and returns false if the base does;
    // these slot captions are the names cbocondition shows for the date conditions, e.g. slot 2
    // gives 到期日 for edDue.
    bool GetOptionCaptions(Variant& captions, int jobSlots) override {
        if (!TfrmBaseBatch::GetOptionCaptions(captions, jobSlots)) return false;
        captions[1] = CaptionPair(spDate->Caption(), spDate->Name());
        captions[2] = CaptionPair("到期日", edDue->Name());
        captions[3] = CaptionPair("编号", edCode->Name());
        return true;
    }
    // Slot 1 holds the range, either as the begin text alone or through PutDateRange from both
    // edits; slot 2 holds the due date normalised and slot 3 the code as typed. In a periodic
    // submission, slots 1 and 2 come back replaced by the first run's moved dates.
    bool GetOptionValues(Variant& values, int jobSlots) override {
        if (!TfrmBaseBatch::GetOptionValues(values, jobSlots)) return false;
        // Set only by ConditionsThatCannotBeWorkedOutAreNotSent, where the range sent as plain
        // text leaves the moving begin date with nothing to work from.
        if (rangeAsText)
            values[1] = Variant(spDate->BeginEdit->Text());
        else
            PutDateRange(spDate->BeginEdit->Text(), spDate->FinalEdit->Text(), values, 1);
        values[2] = Variant(NormalizeDate(edDue->Text()));
        values[3] = Variant(edCode->Text());
        return true;
    }

    TSelectPanel* spDate;
    TMaskEdit* edDue;
    TEdit* edCode;
    // Comma-separated control names given to SetDateFields; their order gives the condition
    // indexes, spDate 0 and edDue 1, while edCode is not listed and gets no condition.
    std::string jobDates = "spDate,edDue";
    bool rangeAsText = false;  // a job that sends its date range as one text
};
ZB_PUBLISHED(TfrmPeriodProbe){};

// The same job without date fields of its own.
class TfrmPeriodPlain : public TfrmPeriodProbe {
    ZB_CLASS(TfrmPeriodPlain, TfrmPeriodProbe)

public:
    // Clearing the list in the constructor makes InitJobSettings skip SetDateFields for this job.
    explicit TfrmPeriodPlain(TComponent* owner) : TfrmPeriodProbe(owner) { jobDates.clear(); }
};
ZB_PUBLISHED(TfrmPeriodPlain){};

namespace {

// ConditionSep as a one-character string, so it can be concatenated with the field texts.
const std::string kSep(1, ConditionSep);

// Joins condition fields the way a stored definition reads, with the separator only between
// fields: {"1", "edDue"} gives 1, separator, edDue, and an empty list gives an empty string.
std::string Fields(std::initializer_list<const char*> fields) {
    std::string text;
    for (const char* f : fields) text += (text.empty() ? "" : kSep) + f;
    return text;
}

// What the user does: enter the control, then act in it.
void Type(TWinControl* control, const std::string& text) {
    // Focusing first makes the change count as the user's, since conditions changed without
    // entering the control are not stored; SelectAll lets the typed text replace what was there. A
    // failed focus check returns from this helper only, and the test records the failure.
    control->SetFocus();
    ASSERT_TRUE(control->Focused()) << control->Name();
    static_cast<TCustomEdit*>(control)->SelectAll();
    control->TypeText(text);
}

// Focus comes before the selection for the same reason as in Type: the form stores a condition
// change only when it is made from inside the control.
void Pick(TComboBox* combo, int index) {
    combo->SetFocus();
    combo->Select(index);
}

// The control is entered and then clicked, the order in which a user reaches a radio button.
void Choose(TWinControl* radio) {
    radio->SetFocus();
    radio->Click();
}

// Leaves a control for a neutral one, so its exit handlers run.
void Leave(TfrmBaseOpt* form) { form->cbocondition->SetFocus(); }

class BaseOptPeriod : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test opens its form against this home, so without it the test is skipped, with the
        // reason the home reports.
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        // Recorded dialogs are cleared on both sides of each test, so Last() and Requests() see
        // only the current test's messages.
        HeadlessDialogs().Clear();
    }
    void TearDown() override {
        // form_ stays null when a test never opened a form; queued messages are handled after the
        // free and before the dialog record is cleared.
        if (form_) form_->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    template <class T = TfrmPeriodProbe>
    T* Open() {
        // form_ is set before LoadParams, so TearDown frees the form even when loading fails; the
        // check is an EXPECT, so the test goes on and reports the message log.
        auto* form = TCustomForm::Create<T>(nullptr);
        form_ = form;
        form->SetModuleFileName("/opt/zb/VTAJ52C.so");
        form->HostObject = home_.HostObject();
        form->CloseAfterOk = false;  // the tests look at the form after OK
        EXPECT_TRUE(form->LoadParams(LoginArray({"admin", "DEMO", "DEMODB"}))) << form->MessageLog();
        form->Show();
        return form;
    }
    // The periodic switch pressed down, as the user does.
    template <class T = TfrmPeriodProbe>
    T* OpenPeriodic() {
        // Presses the periodic switch and checks that it took; with a required job field empty the
        // press is refused (see RequiredFieldsFollowTheCycleAndItsRange).
        T* form = Open<T>();
        form->btnPeriod->Click();
        EXPECT_TRUE(form->Periodic());
        return form;
    }
    // Wraps RequiredSpec in commas so that a search for ",name," finds only whole names:
    // "edCode,meDay" becomes ",edCode,meDay,", in which ",meDay," is found and ",meWeek," is not.
    std::string Required() const { return "," + form_->RequiredSpec + ","; }

    test::TempSuiteHome home_;
    TfrmBaseOpt* form_ = nullptr;
};

TEST_F(BaseOptPeriod, TheSwitchOpensThePageAndRunsAtTheScheduledTime) {
    auto* form = Open();
    // A freshly opened form is not periodic, and the page stays hidden until the switch is
    // pressed.
    ASSERT_FALSE(form->tsPeriodOption->TabVisible());
    form->btnPeriod->Click();
    EXPECT_TRUE(form->tsPeriodOption->TabVisible());
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsPeriodOption);
    // The form grows to at least 538 by 424 to fit the periodic page.
    EXPECT_GE(form->Width(), 538);
    EXPECT_GE(form->Height(), 424);
    // Once pressed, the switch runs the job at a set time, so the queue time group is switched
    // off.
    EXPECT_TRUE(form->rdoExceptTime->Checked());
    EXPECT_FALSE(form->grpGenTime->Enabled());
    EXPECT_FALSE(form->btnQuery->Enabled()) << "no direct processing of a periodic job";
    // Today's date in the form's slash-separated order; both the start date and the system page's
    // run date begin there.
    const std::string today = DateToOrderText(1, "/", Today());
    EXPECT_EQ(form->meStartDate->Text(), today);
    EXPECT_EQ(form->edDate->Text(), today);

    // Raised again, the switch hides the page, activates the first page and brings back queue
    // mode.
    form->btnPeriod->Click();
    EXPECT_FALSE(form->tsPeriodOption->TabVisible());
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 0);
    EXPECT_TRUE(form->rdoQueue->Checked());
    EXPECT_TRUE(form->grpGenTime->Enabled());
    // The query button returns to whatever LocalServer allows, not simply to enabled.
    EXPECT_EQ(form->btnQuery->Enabled(), form->LocalServer);
}

TEST_F(BaseOptPeriod, PeriodRecordOfEveryCycle) {
    auto* form = OpenPeriodic();
    struct Case {
        const char* name;
        std::function<void()> set;
        Variant record;
    } cases[] = {
        {"every 3 days", [&] { Choose(form->rdoEveryday), Type(form->meDay, "3"); }, PeriodDays("3")},
        {"every 2 weeks on Friday",
         [&] { Choose(form->rdoEveryWeek), Type(form->meWeek, "2"), Pick(form->cboDayofWeek, 5); },
         VarArrayOf({1, VarArrayOf({"2", 5})})},
        {"day 31 of every month",
         [&] { Choose(form->rdoEveryMonth), Choose(form->rdomonth_1), Type(form->meMonth_D, "31"); },
         VarArrayOf({2, VarArrayOf({0, "1", "31"})})},
        {"the second Tuesday of every 3 months",
         [&] {
             Choose(form->rdoEveryMonth), Choose(form->rdomonth_2), Type(form->meMonth_M2, "3");
             Pick(form->cbo1Month_M2, 1), Pick(form->cbo2Month_M2, 2);
         },
         VarArrayOf({2, VarArrayOf({1, "3", 1, 2})})},
        {"the last Sunday of every 3 months", [&] { Pick(form->cbo1Month_M2, 4), Pick(form->cbo2Month_M2, 0); },
         VarArrayOf({2, VarArrayOf({1, "3", 4, 0})})},
        {"every 1.5 hours", [&] { Choose(form->rbEveryHour), Type(form->edEveryHour, "1.5"); }, VarArrayOf({3, 1.5})},
    };
    // The cases run in order on the same form, so each starts from the state the previous one
    // left; the last-Sunday case changes only the two combos and keeps the monthly second rule and
    // its count of 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // BuildPeriod rebuilds PeriodRecord from the controls as its cycle kind and details: 1
        // weekly with count and day index (5 Friday, 0 Sunday), 2 monthly with the rule index
        // first, and 3 hourly with its interval.
        form->BuildPeriod();
        EXPECT_EQ(form->PeriodRecord.ToJson(), c.record.ToJson());
    }
    // After the hourly case only its panel is shown, because the panels follow the chosen cycle.
    EXPECT_TRUE(form->pnEveryHour->Visible());
    EXPECT_FALSE(form->pnDay->Visible() || form->pnWeek->Visible() || form->pnMonth->Visible());
}

TEST_F(BaseOptPeriod, TheHourFieldTakesANumberWithOnePoint) {
    auto* form = OpenPeriodic();
    Choose(form->rbEveryHour);
    // Type selects all first, so the lone point would replace the text, and it is refused.
    Type(form->edEveryHour, ".");
    EXPECT_EQ(form->edEveryHour->Text(), "") << "a point alone cannot be typed";
    // Typed after the 1, the letter and the second point are dropped, which leaves 1.5.
    form->edEveryHour->TypeText("1.x5.");
    EXPECT_EQ(form->edEveryHour->Text(), "1.5");
    // Left empty or at nothing, the field runs every hour.
    for (const char* typed : {"", "0", "0.0"}) {
        form->edEveryHour->SetText(typed);
        Leave(form);
        EXPECT_EQ(form->edEveryHour->Text(), "1") << '"' << typed << '"';
        // The field is refocused each round so that the next Leave fires its exit handler again.
        form->edEveryHour->SetFocus();
    }
}

TEST_F(BaseOptPeriod, NumbersAreSetRightAsTheFieldIsLeft) {
    auto* form = OpenPeriodic();
    Choose(form->rdoEveryMonth);
    form->spChangeDate_B->Click();  // makes the condition's counts editable
    struct Case {
        TWinControl* field;
        const char* typed;
        const char* left;
    } cases[] = {
        {form->meMonth_M1, "0", "1"}, {form->meMonth_D, "0", "1"},    {form->meMonth_D, "45", "31"},
        {form->sePeriodMin, "", "0"}, {form->sePeriodHour, "7", "7"}, {form->seDay_B1, "", "0"},
        {form->seDay_B1, "-", "0"},   {form->seDay_B1, "-5", "-5"},   {form->seDay_B1, "120", "99"},
    };
    // Focus moves to rdoEveryMonth after each value so that the field's exit handler runs; the
    // table pairs the value set with what the handler leaves, e.g. a month day of 45 is cut to 31
    // and a lone minus becomes 0.
    for (const Case& c : cases) {
        c.field->SetFocus();
        static_cast<TCustomEdit*>(c.field)->SetText(c.typed);
        form->rdoEveryMonth->SetFocus();
        EXPECT_EQ(c.field->Text(), c.left) << c.field->Name() << " \"" << c.typed << '"';
    }
}

TEST_F(BaseOptPeriod, OneConditionPerJobDateField) {
    auto* form = OpenPeriodic();
    ASSERT_EQ(form->cbocondition->Items()->Count(), 2);
    EXPECT_EQ(form->cbocondition->Items()->Strings(0), "资料日期");
    EXPECT_EQ(form->cbocondition->Items()->Strings(1), "到期日");
    // A range definition holds the index and name, then for the begin and the final date a moves
    // flag and four numbers each, and a closing D; everything is N or 0 while nothing moves.
    EXPECT_EQ(form->ConditionDefs->Strings(0),
              Fields({"0", "spDate", "N", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"}));
    // A single date carries only one block of a flag and four numbers.
    EXPECT_EQ(form->ConditionDefs->Strings(1), Fields({"1", "edDue", "N", "0", "0", "0", "0", "D"}));
    EXPECT_TRUE(form->gbDynamicFields->Enabled());
    // Condition 0 is a range, so the range panel is the one shown.
    EXPECT_TRUE(form->pnSp->Visible());
    EXPECT_FALSE(form->pnEdit->Visible());

    // Raised and pressed again, the page keeps the definitions it has.
    form->btnPeriod->Click();
    form->btnPeriod->Click();
    EXPECT_EQ(form->cbocondition->Items()->Count(), 2);
}

TEST_F(BaseOptPeriod, AJobWithoutDateFieldsHasNoConditionsToMove) {
    auto* form = OpenPeriodic<TfrmPeriodPlain>();
    EXPECT_EQ(form->cbocondition->Items()->Count(), 0);
    EXPECT_FALSE(form->gbDynamicFields->Enabled());
    form->rdoEveryday->SetFocus();
    form->btnOk->Click();
    EXPECT_EQ(form->ResultCode, 1) << form->MessageLog();
    // The condition map is its count followed by the definitions, here a count of 0 and nothing
    // after it.
    EXPECT_EQ(ArrayElement(form->Params, jobparams::ConditionMap).ToJson(), VarArrayOf({0}).ToJson());
}

TEST_F(BaseOptPeriod, ConditionsChangeOnlyWhileTheUserEditsThem) {
    auto* form = OpenPeriodic();
    const std::string fresh = form->ConditionDefs->Strings(0);
    // Changed without being entered (as loading a definition does): nothing is stored.
    form->seDay_B1->SetText("3");
    EXPECT_EQ(form->ConditionDefs->Strings(0), fresh);

    // Clicking the begin switch marks the range as moving and enables the begin controls only.
    form->spChangeDate_B->Click();
    EXPECT_TRUE(form->seDay_B1->Enabled());
    EXPECT_TRUE(form->seDay_B2->Enabled());
    EXPECT_FALSE(form->seDay_E1->Enabled());
    Type(form->seDay_B1, "-1");
    Pick(form->cboDay_B1, 1);
    Pick(form->cboDay_B2, 1);
    EXPECT_FALSE(form->seDay_B2->Enabled()) << "days count only for plus or minus";
    // The begin block now holds Y, the count -1, both combo indexes 1 and the unused day count 0;
    // the final block is untouched.
    EXPECT_EQ(form->ConditionDefs->Strings(0),
              Fields({"0", "spDate", "Y", "-1", "1", "1", "0", "N", "0", "0", "0", "0", "D"}));

    // The single date: its own panel, and its definition loaded into it.
    Pick(form->cbocondition, 1);
    EXPECT_TRUE(form->pnEdit->Visible());
    EXPECT_FALSE(form->pnSp->Visible());
    // Selecting condition 1 loads it into the single-date panel, with its stored count of 0.
    EXPECT_EQ(form->seDay1->Text(), "0");
    EXPECT_FALSE(form->seDay2->Enabled()) << "a condition that does not move offers nothing to edit";
    // The day count can be edited only after its switch is clicked.
    form->edChangeDate->Click();
    Type(form->seDay2, "3");
    // Typing 3 in seDay2 sets the fourth number of the single block, and the flag becomes Y.
    EXPECT_EQ(form->ConditionDefs->Strings(1), Fields({"1", "edDue", "Y", "0", "0", "0", "3", "D"}));

    // Back to the range: the controls show it again, and loading stored nothing.
    Pick(form->cbocondition, 0);
    EXPECT_EQ(form->seDay_B1->Text(), "-1");
    EXPECT_EQ(form->cboDay_B2->ItemIndex(), 1);
    EXPECT_EQ(form->ConditionDefs->Strings(1), Fields({"1", "edDue", "Y", "0", "0", "0", "3", "D"}));
}

TEST_F(BaseOptPeriod, RequiredFieldsFollowTheCycleAndItsRange) {
    auto* form = Open();
    form->SetRequiredFields("edCode");
    // The switch checks the job's own required fields before it opens the periodic page.
    form->btnPeriod->Click();
    EXPECT_FALSE(form->Periodic()) << "a required field of the job is empty";
    form->edCode->SetText("B1");
    form->btnPeriod->Click();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<const char*> required, notRequired;
    } cases[] = {
        {"pressed", [] {}, {"edCode", "meDay", "meStartDate", "edDate"}, {"meWeek"}},
        {"weekly", [&] { Choose(form->rdoEveryWeek); }, {"edCode", "meWeek", "meStartDate"}, {"meDay"}},
        {"second monthly rule",
         [&] { Choose(form->rdoEveryMonth), Choose(form->rdomonth_2); },
         {"meMonth_M2", "meStartDate"},
         {"meMonth_D", "meWeek"}},
        {"hourly", [&] { Choose(form->rbEveryHour); }, {"edEveryHour"}, {"meMonth_M2"}},
        {"end after runs", [&] { Choose(form->rbCycleRang_2); }, {"edEveryHour", "meCycleRang_2"}, {"meEndDate"}},
        {"end date", [&] { Choose(form->rbCycleRang_3); }, {"meEndDate", "edCode"}, {"meCycleRang_2"}},
        {"no end", [&] { Choose(form->rbCycleRang_1); }, {"edEveryHour"}, {"meEndDate"}},
        {"raised", [&] { form->btnPeriod->Click(); }, {"edCode"}, {"edEveryHour", "meStartDate", "edDate"}},
    };
    // The cases build on each other, and each lists names that must and must not be required after
    // its step: daily meDay gives way to weekly meWeek, the end choices add meCycleRang_2 or
    // meEndDate, and raising the switch drops every periodic name while edCode stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        for (const char* name : c.required)
            EXPECT_NE(Required().find(std::string(",") + name + ","), std::string::npos)
                << name << " in " << Required();
        for (const char* name : c.notRequired)
            EXPECT_EQ(Required().find(std::string(",") + name + ","), std::string::npos)
                << name << " in " << Required();
    }
}

// The submission: schedule record, date-condition map with the option slots,
// and the moving dates of the first run.
TEST_F(BaseOptPeriod, PeriodicSubmissionCarriesTheScheduleAndTheFirstRunDates) {
    auto* form = Open();
    // Job values as they stand before the move; the submission replaces slots 1 and 2 with the
    // first run's dates.
    form->spDate->BeginEdit->SetText("2026/01/01");
    form->spDate->FinalEdit->SetText("2026/01/31");
    form->edDue->SetText("2026/02/15");
    form->btnPeriod->Click();
    // The schedule is 9:05 on every second Friday, starting Wednesday 1 July and ending after 12
    // runs.
    Type(form->sePeriodHour, "9");
    Type(form->sePeriodMin, "5");
    Choose(form->rdoEveryWeek);
    Type(form->meWeek, "2");
    Pick(form->cboDayofWeek, 5);
    Type(form->meStartDate, "2026/07/01");
    Choose(form->rbCycleRang_2);
    Type(form->meCycleRang_2, "12");
    // The range moves to last month, the single date to the Saturday of the run's week.
    form->spChangeDate_B->Click();
    // The begin date goes back one month to the first day, so the 10 July run gives 1 June.
    Type(form->seDay_B1, "-1"), Pick(form->cboDay_B1, 1), Pick(form->cboDay_B2, 1);
    form->spChangeDate_E->Click();
    // The final date goes back one month to the last day, so the 10 July run gives 30 June.
    Type(form->seDay_E1, "-1"), Pick(form->cboDay_E1, 1), Pick(form->cboDay_E2, 2);
    Pick(form->cbocondition, 1);
    form->edChangeDate->Click();
    Pick(form->cboDay2, 2);

    for (int round = 0; round < 2; ++round) {  // OK twice: the slot index is appended once
        SCOPED_TRACE(round);
        HeadlessDialogs().Clear();
        // ResultCode is reset so that each round shows its own OK.
        form->ResultCode = 0;
        form->btnOk->SetFocus();
        form->btnOk->Click();
        ASSERT_EQ(form->ResultCode, 1) << form->MessageLog();
        const Variant& params = form->Params;
        // Params has five parts, at indexes 0 to 4.
        ASSERT_EQ(VarArrayHighBound(params, 1), 4);
        // The schedule holds the Y flag, the time as hh:nn, the weekly record, and the range as
        // start date, end kind 1 (after runs) and the count 12.
        EXPECT_EQ(ArrayElement(params, jobparams::Schedule).ToJson(),
                  VarArrayOf({"Y", "09:05", VarArrayOf({1, VarArrayOf({"2", 5})}), VarArrayOf({"20260701", 1, "12"})})
                      .ToJson());
        EXPECT_EQ(form->FirstRun, "20260710");  // 1 July 2026 is a Wednesday
        const Variant map = ArrayElement(params, jobparams::ConditionMap);
        // Each definition gets its option slot appended, 1 for spDate and 2 for edDue; the second
        // OK must not append another.
        EXPECT_EQ(map.ToJson(),
                  VarArrayOf({2, Fields({"0", "spDate", "Y", "-1", "1", "1", "0", "Y", "-1", "1", "2", "0", "D", "1"}),
                              Fields({"1", "edDue", "Y", "0", "0", "2", "0", "D", "2"})})
                      .ToJson());
        const Variant values = ArrayElement(params, jobparams::Values);
        EXPECT_EQ(values[1].ToJson(), RangeValue("20260601", "20260630").ToJson());
        EXPECT_EQ(VarToStr(values[2]), "20260711");
        // edCode was left empty and has no condition, so slot 3 goes out empty.
        EXPECT_EQ(VarToStr(values[3]), "");
        const Variant env = ArrayElement(params, jobparams::Environment);
        EXPECT_EQ(VarToStr(env[envslot::ProgramKind]), "b");
        EXPECT_EQ(env[envslot::RunMode].ToInt(), static_cast<int>(TQueueMode::AtTime));
        // The job is queued for the first run date at the scheduled 09:05.
        EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn:ss", env[envslot::RunTime].ToDate()), "20260710 09:05:00");
    }
}

TEST_F(BaseOptPeriod, AnHourlyScheduleRunsFromNowWithTheStartDaysDates) {
    auto* form = Open();
    form->spDate->BeginEdit->SetText("2026/01/01");
    form->btnPeriod->Click();
    Choose(form->rbEveryHour);
    Type(form->edEveryHour, "1.5");
    Type(form->meStartDate, "2026/07/01");
    form->spChangeDate_B->Click();
    // Two days forward on the begin date: from the 1 July start the sent begin is 20260703, and
    // the unset final date stays empty.
    Type(form->seDay_B2, "2");
    // Taken before OK, because an hourly job is queued from now rather than from a scheduled date.
    const double before = Now();
    form->btnOk->SetFocus();
    form->btnOk->Click();
    ASSERT_EQ(form->ResultCode, 1) << form->MessageLog();
    const Variant env = ArrayElement(form->Params, jobparams::Environment);
    EXPECT_GE(env[envslot::RunTime].ToDate(), before);
    EXPECT_EQ(env[envslot::RunMode].ToInt(), static_cast<int>(TQueueMode::AtTime));
    EXPECT_EQ(ArrayElement(form->Params, jobparams::Schedule)[schedule::Period].ToJson(), PeriodHours(1.5).ToJson());
    EXPECT_EQ(ArrayElement(form->Params, jobparams::Values)[1].ToJson(), RangeValue("20260703", "").ToJson());
}

TEST_F(BaseOptPeriod, TheSystemPageShowsTheFirstRun) {
    auto* form = OpenPeriodic();
    Type(form->sePeriodHour, "9");
    Choose(form->rdoEveryMonth);
    Type(form->meMonth_D, "31");
    Type(form->meStartDate, "2026/04/05");
    // Showing the system page fills its run date and hour from the schedule: day 31 from a 5 April
    // start falls in April, which has 30 days, so the run is 30 April.
    form->pgOption->SelectTab(form->tsOption2->TabIndex());
    EXPECT_EQ(form->edDate->Text(), "2026/04/30");
    EXPECT_EQ(form->edHour->Text(), "9");
}

TEST_F(BaseOptPeriod, AnEndBeforeTheStartIsNotSent) {
    auto* form = OpenPeriodic();
    Type(form->meStartDate, "2026/07/01");
    Choose(form->rbCycleRang_3);
    Type(form->meEndDate, "2026/06/30");
    // Leaving the end date for OK runs its check, which refuses an end one day before the start.
    form->btnOk->SetFocus();
    EXPECT_TRUE(form->ValidationFailed);
    EXPECT_TRUE(form->meEndDate->Focused()) << "the field keeps the focus";
    ASSERT_FALSE(HeadlessDialogs().Requests().empty());
    EXPECT_EQ(HeadlessDialogs().Last().Text, "退出日期 的结束日期不可小于开始日期(开始日期)!");
    // OK pressed without leaving the field (a host's run request does that) is refused too.
    form->btnOk->Click();
    EXPECT_EQ(form->ResultCode, 0);
    EXPECT_NE(form->MessageLog().find("E;100082"), std::string::npos) << form->MessageLog();

    // An end equal to the start is accepted, and the range goes out as start date, end kind 2 and
    // end date.
    form->meEndDate->SetText("2026/07/01");
    form->btnOk->SetFocus();
    EXPECT_FALSE(form->ValidationFailed);
    form->btnOk->Click();
    EXPECT_EQ(form->ResultCode, 1) << form->MessageLog();
    EXPECT_EQ(ArrayElement(form->Params, jobparams::Schedule)[schedule::Range].ToJson(),
              VarArrayOf({"20260701", 2, "20260701"}).ToJson());
}

// Moving dates that cannot be worked out for the first run stop the
// submission: nothing is queued without its conditions.
TEST_F(BaseOptPeriod, ConditionsThatCannotBeWorkedOutAreNotSent) {
    auto* form = OpenPeriodic();
    // With slot 1 sent as text, the moving begin date has no date to move from; both the log entry
    // and the message carry the first run date.
    form->rangeAsText = true;
    form->spChangeDate_B->Click();
    form->btnOk->SetFocus();
    form->btnOk->Click();
    EXPECT_EQ(form->ResultCode, 0);
    EXPECT_NE(form->MessageLog().find("E;000040;" + form->FirstRun), std::string::npos) << form->MessageLog();
    ASSERT_FALSE(HeadlessDialogs().Requests().empty());
    EXPECT_NE(HeadlessDialogs().Last().Text.find(form->FirstRun), std::string::npos);
}

}  // namespace
}  // namespace zb
