// The job parameter array (collectors, bounds and gap checks, environment
// slots, print date, ranges and lists) and the host's run requests: modes,
// confirmation, values of every shape checked first and applied only when
// all of them fit, and the form's texts converted before they are applied.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "controls/SelectPnl.h"
#include "controls/ZbRadioGroup.h"
#include "forms/framework/BaseGene.h"
#include "platform/core/DateTime.h"
#include "platform/remote/AutoObject.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestSupport.h"
#include "util/JobParams.h"

namespace zb {

// A job form as a job writes one: conditions on the first page, collectors
// that fill slots 1..JobSlots, and a run action of its own.
class TfrmParamsProbe : public TfrmBaseGene {
    ZB_CLASS(TfrmParamsProbe, TfrmBaseGene)

public:
    explicit TfrmParamsProbe(TComponent* owner) : TfrmBaseGene(owner) {
        // The arguments after the name are left, top, width and height, and the last one is the
        // caption. All controls sit on the first option page, where requests name them.
        edCust = Make<TEdit>(this, tsOption1, "edCust", 8, 8, 100, 21);
        edDate = Make<TMaskEdit>(this, tsOption1, "edDate", 8, 32, 100, 21);
        chkAll = Make<TCheckBox>(this, tsOption1, "chkAll", 8, 56, 100, 17, "全部");
        rbOne = Make<TRadioButton>(this, tsOption1, "rbOne", 8, 76, 100, 17, "单笔");
        cboKind = Make<TComboBox>(this, tsOption1, "cboKind", 8, 96, 100, 21);
        // Three items give indices 0 to 2, so index 3 is refused and index 2 shows "内销".
        cboKind->Items()->SetText("进口\n出口\n内销\n");
        meNote = Make<TMemo>(this, tsOption1, "meNote", 8, 120, 100, 40);
        rgMode = Make<TZbRadioGroup>(this, tsOption1, "rgMode", 120, 8, 100, 60);
        rgMode->Items()->SetText("立即\n定时\n");
        // A user-choice panel can switch between range and list, as requests of either shape do.
        // spDate keeps its default style and takes ranges only.
        spCode = Make<TSelectPanel>(this, tsOption1, "spCode", 120, 70, 162, 106);
        spCode->SetStyle(TSelectStyle::sp_UserChoice);
        spCode->SetUserChoice(true);
        spDate = Make<TSelectPanel>(this, tsOption1, "spDate", 120, 180, 292, 49);
        lblNote = Make<TLabel>(this, tsOption1, "lblNote", 8, 170, 100, 17, "说明");
        // Replaces the OK action with a counter, so run modes 1 and 2 can be told apart from the
        // form's own action.
        btnOk->OnClick = [this](TObject*) { ++okClicks; };
    }

    bool GetOptionCaptions(Variant& captions, int jobSlots) override {
        // The inherited collector fills the frame slots after the job's, such as the print date in
        // slot jobSlots+1. Its failure is passed on unchanged.
        if (!inherited::GetOptionCaptions(captions, jobSlots)) return false;
        for (int i = 1; i <= jobSlots; ++i)
            if (!(gapIn == "captions" && i == gapSlot))
                captions[i] = VarArrayOf({Variant("条件" + std::to_string(i)), Variant("edCust")});
        // Shortening to OptionCount-1 makes a wrong bound. With three slots the high bound becomes
        // 2, and the warning reads "3 2".
        if (shortIn == "captions") VarArrayRedim(captions, OptionCount - 1);
        return true;
    }
    bool GetOptionValues(Variant& values, int jobSlots) override {
        if (!inherited::GetOptionValues(values, jobSlots)) return false;
        for (int i = 1; i <= jobSlots; ++i)
            if (!(gapIn == "values" && i == gapSlot)) values[i] = Variant(edCust->Text());
        // Lengthening to OptionCount+1 makes the high bound 4 against 3.
        if (shortIn == "values") VarArrayRedim(values, OptionCount + 1);
        return true;
    }
    bool RunRequestAction(int mode) override {
        // Run modes of 3 and above arrive here instead of pressing OK; the mode is recorded and
        // success returned.
        actions.push_back(mode);
        return true;
    }
    void BeforeApplyValue(TComponent* component, const std::string& text) override {
        // Also records the customer field's text at that moment, which shows whether the values
        // before this one were already applied.
        hooks.push_back("before " + component->Name() + " " + text + " (" + edCust->Text() + ")");
    }
    void AfterApplyValue(TComponent* component, const std::string& text) override {
        hooks.push_back("after " + component->Name() + " " + text);
    }

    TEdit* edCust;
    TMaskEdit* edDate;
    TCheckBox* chkAll;
    TRadioButton* rbOne;
    TComboBox* cboKind;
    TMemo* meNote;
    TZbRadioGroup* rgMode;
    TSelectPanel* spCode;
    TSelectPanel* spDate;
    TLabel* lblNote;

    // Empty texts mean both collectors fill every slot with a correct bound.
    std::string gapIn, shortIn;  // which collector leaves a gap / a wrong bound
    int gapSlot = 0;
    int okClicks = 0;
    std::vector<int> actions;
    std::vector<std::string> hooks;
};
ZB_PUBLISHED(TfrmParamsProbe){};

namespace {

// The range and list marks start a panel value, and \x03 separates the parts of a panel's encoded
// text in the hooks.
const std::string &kRange = RangeMarkText(), &kList = ListMarkText(), kSep(1, '\x03');

// A run request [mode, [use names, [pairs, values]]] naming components.
Variant Request(const Variant& mode, const std::vector<std::pair<std::string, Variant>>& items, bool useNames = true) {
    // The pairs and values stay aligned by index; each pair carries the same caption and the
    // component's name.
    std::vector<Variant> pairs, values;
    for (const auto& [name, value] : items) {
        pairs.push_back(VarArrayOf({Variant("说明"), Variant(name)}));
        values.push_back(value);
    }
    return VarArrayOf({mode, VarArrayOf({Variant(useNames), VarArrayOf({VarArrayOf(pairs), VarArrayOf(values)})})});
}

Variant Texts(std::vector<std::string> texts) {
    std::vector<Variant> v;
    for (auto& t : texts) v.emplace_back(std::move(t));
    return VarArrayOf(v);
}

class BaseGeneParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessDialogs().Clear();
        // A host object answering GetMessage, as the form asks it for message texts.
        host = std::make_shared<TAutoObject>("THost");
        // Templates that show every argument, so the tests see what was passed.
        host->Method(
            "GetMessage",
            [](TAutoObject::Args& a) -> Variant {
                // Keyed by message type and number. Templates echo their arguments, so a dialog
                // text shows the section, count and slot the form passed.
                static const std::map<std::string, std::string> table = {
                    {"W000002", "bound %s %d %d"},  {"W000003", "gap %s %d %d"},  {"I000003", "nothing [%s]"},
                    {"W000014", "request refused"}, {"I000011", "no print date"}, {"E000030", "slot %s"}};
                // For example, "W" and "000002" give "W000002". Unknown keys answer "?", which no
                // expected text contains.
                auto it = table.find(a[0].ToString() + a[1].ToString());
                return Variant::Wide(it == table.end() ? "?" : it->second);
            },
            2);
        form = NewForm();
    }
    void TearDown() override {
        if (form) form->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }

    TfrmParamsProbe* NewForm() {
        // Program code and kind are set in lower case; the collected environment carries them in
        // upper case.
        auto* f = TCustomForm::Create<TfrmParamsProbe>(nullptr);
        f->HostObject = Variant(std::static_pointer_cast<IDispatch>(host));
        f->ProgramCode = "vtaj52";
        f->ServerClass = "VTAJ52S.Class1";
        f->ProgramKind = "r";
        f->UserID = "u1";
        f->CompanyID = "C01";
        f->CompanyDB = "DB01";
        f->EnvCount = 9;
        // Two job slots plus the print date give OptionCount 3, the bound the collection tests
        // expect.
        f->SetOptionCount(2);
        // A known starting text, so tests can tell whether a request applied anything to this
        // field.
        f->edCust->SetText("原值");
        return f;
    }
    // A fresh form for each case of a table.
    void Renew() {
        // Queued messages are processed and dialogs cleared before the new form, so nothing from
        // one case reaches the next.
        form->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
        form = NewForm();
    }
    void SetDateSettings(const std::string& format, const std::string& sep) {
        // Sys001 picks the date format and Sys002 the separator. In these tests format 1 with "/"
        // shows 2004/02/29, format 3 with "-" shows 29-02-2004, and format 4 shows a three-digit
        // era year.
        form->SysInfoList->SetValues("Sys001", format);
        form->SysInfoList->SetValues("Sys002", sep);
    }
    const std::vector<TDialogRequest>& Dialogs() { return HeadlessDialogs().Requests(); }

    test::TempRegistry registry;  // no profile: no code conversion
    std::shared_ptr<TAutoObject> host;
    TfrmParamsProbe* form = nullptr;
};

// ---- the job parameter array ----------------------------------------------------

TEST_F(BaseGeneParamsTest, OptionCountAddsTheFrameSlotsOnlyOnce) {
    // In these cases the frame slots are added while the earlier count is at most FrameSlots: 1 ≤
    // 2 gives 8 + 2 = 10. An earlier count of 10 leaves 8 as it stands.
    struct Case {
        int frameSlots, before, jobSlots, after;
    } cases[] = {
        {2, 1, 8, 10},  // a batch form: the job's eight, the log flag and the print date
        {1, 0, 0, 1},   // the general form's own settings
        {1, 1, 3, 4},
        {2, 10, 8, 8},  // counted already: taken as the whole count
    };
    for (const auto& c : cases) {
        form->FrameSlots = c.frameSlots;
        form->OptionCount = c.before;
        form->SetOptionCount(c.jobSlots);
        EXPECT_EQ(form->OptionCount, c.after) << c.frameSlots << "/" << c.before << "/" << c.jobSlots;
    }
}

TEST_F(BaseGeneParamsTest, CollectsEnvironmentCaptionsAndValues) {
    form->edCust->SetText("ABC");
    form->edPrintDate->SetText("2004/02/29");
    // Taken before collecting, so the timestamp in slot 7 can be bounded on both sides.
    const double before = Now();
    ASSERT_TRUE(form->CollectParams());
    EXPECT_TRUE(form->CaptionsCollected);
    const Variant& p = form->Params;
    ASSERT_EQ(VarArrayHighBound(p, 1), 2);

    const Variant& env = p[0];
    ASSERT_EQ(VarArrayLowBound(env, 1), 1);
    ASSERT_EQ(VarArrayHighBound(env, 1), 9);
    EXPECT_EQ(env[1], Variant("VTAJ52"));
    EXPECT_EQ(env[2], Variant(9));
    // Slot 3 equals the option count of three, the same bound as the caption and value arrays.
    EXPECT_EQ(env[3], Variant(3));
    EXPECT_EQ(env[4], Variant("C01"));
    EXPECT_EQ(env[5], Variant("u1"));
    EXPECT_EQ(env[6], Variant("DB01"));
    EXPECT_EQ(env[7].Type(), VarType::DateTime);
    EXPECT_GE(env[7].ToDate(), before);
    EXPECT_LE(env[7].ToDate(), Now());
    EXPECT_EQ(env[8], Variant("VTAJ52S.Class1"));
    EXPECT_EQ(env[9], Variant("R"));

    ASSERT_EQ(VarArrayLowBound(p[1], 1), 1);
    ASSERT_EQ(VarArrayHighBound(p[1], 1), 3);
    ASSERT_EQ(VarArrayHighBound(p[2], 1), 3);
    EXPECT_EQ(p[1][1], Texts({"条件1", "edCust"}));
    EXPECT_EQ(p[1][2], Texts({"条件2", "edCust"}));
    // The print date is the slot after the job's two. Its caption pairs a fixed text with the
    // field name, and its value drops the separators.
    EXPECT_EQ(p[1][3], Texts({"制表日期", "edPrintDate"}));
    EXPECT_EQ(p[2][1], Variant("ABC"));
    EXPECT_EQ(p[2][2], Variant("ABC"));
    EXPECT_EQ(p[2][3], Variant("20040229"));
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(BaseGeneParamsTest, GapsAndWrongBoundsStopTheCollectionWithTheirSection) {
    struct Case {
        const char *gapIn, *shortIn;
        int gapSlot;
        const char* text;
    } cases[] = {
        {"captions", "", 2, "gap 选择条件文字 3 2"},
        {"values", "", 1, "gap 选择条件信息 3 1"},
        {"", "captions", 0, "bound 选择条件文字 3 2"},
        {"", "values", 0, "bound 选择条件信息 3 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Renew();
        // A marker value shows that a failed collection leaves the previous Params untouched.
        form->Params = Variant("before");
        form->gapIn = c.gapIn;
        form->shortIn = c.shortIn;
        form->gapSlot = c.gapSlot;
        EXPECT_FALSE(form->CollectParams());
        EXPECT_EQ(form->Params, Variant("before"));
        ASSERT_EQ(Dialogs().size(), 1u);
        // Gap warnings name the section, the expected count and the missing slot. Bound warnings
        // give the expected count and the high bound actually found, 2 or 4 here.
        EXPECT_EQ(Dialogs()[0].Text, c.text);
        EXPECT_EQ(Dialogs()[0].Type, TMsgDlgType::mtWarning);
    }
}

TEST_F(BaseGeneParamsTest, ASlotLeftNullInAFiveSlotFormIsNamedByIndex) {
    // Clearing the count first makes SetOptionCount add the frame slot, so four job slots become
    // five.
    form->OptionCount = 0;
    form->SetOptionCount(4);
    form->gapIn = "captions";
    form->gapSlot = 3;
    EXPECT_FALSE(form->CollectParams());
    EXPECT_EQ(Dialogs().at(0).Text, "gap 选择条件文字 5 3");
}

TEST_F(BaseGeneParamsTest, NoSlotsToCollectIsReported) {
    struct Case {
        int envCount, optionCount;
        bool autoSubmit;
    } cases[] = {{0, 3, false}, {9, 0, false}, {-1, 3, true}};
    // Whether the environment or the option count is missing, or a negative environment comes with
    // auto-submit, the report is the same information dialog with an empty argument, and Params
    // stays empty.
    for (const auto& c : cases) {
        Renew();
        form->EnvCount = c.envCount;
        form->OptionCount = c.optionCount;
        form->AutoSubmit = c.autoSubmit;
        EXPECT_FALSE(form->CollectParams());
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].Text, "nothing []");
        EXPECT_EQ(Dialogs()[0].Type, TMsgDlgType::mtInformation);
        EXPECT_TRUE(form->Params.IsEmpty());
    }
}

TEST_F(BaseGeneParamsTest, AnEnvironmentTooSmallForTheNineSlotsFailsQuietly) {
    // Five slots cannot take the nine environment entries; the failure is only logged as "E;-1; ".
    form->EnvCount = 5;
    EXPECT_FALSE(form->CollectParams());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(form->MessageLog(), "E;-1; ");
}

// Partly typed or blank dates, including the mask's empty picture, give an empty value.
// Surrounding spaces are dropped and single digits padded, so " 2004/2/9 " gives 20040209.
TEST_F(BaseGeneParamsTest, PrintDateSlot) {
    struct Case {
        const char *format, *sep, *typed, *value;
    } cases[] = {
        {"1", "/", "2004/02/29", "20040229"},
        {"1", "/", "2004/", ""},       // month and day not typed
        {"1", "/", "2004/  /  ", ""},  // the same under the date mask
        {"1", "/", "    /  /  ", ""},  // an empty masked date
        {"1", "/", "", ""},
        {"1", "/", " 2004/2/9 ", "20040209"},
        {"3", "-", "29-02-2004", "20040229"},
        {"3", "-", "-02-2004", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetDateSettings(c.format, c.sep);
        form->edPrintDate->SetText(c.typed);
        // Slots 1 and 2 are the job's and slot 3 the print date, which is the only slot read here.
        Variant values = VarArrayCreate({1, 3});
        ASSERT_TRUE(form->GetOptionValues(values, 2));
        EXPECT_EQ(values[3], Variant(c.value));
    }
}

TEST_F(BaseGeneParamsTest, ACollectorThatCannotWriteItsSlotReportsIt) {
    // A one-slot array has no room for slot 3, where the print date goes.
    Variant tooSmall = VarArrayCreate({1, 1});
    EXPECT_FALSE(form->GetOptionCaptions(tooSmall, 2));
    // The caption collector logs the code with the message text and shows it. The value collector
    // logs the bare code. Entries add up until a collector succeeds.
    EXPECT_EQ(form->MessageLog(), "E;000030;no print date; ");
    EXPECT_EQ(Dialogs().at(0).Text, "slot no print date");
    EXPECT_FALSE(form->GetOptionValues(tooSmall, 2));
    EXPECT_EQ(form->MessageLog(), "E;000030;no print date; E;000030; ");
    // A collector that succeeds starts the logs afresh.
    Variant slots = VarArrayCreate({1, 3});
    EXPECT_TRUE(form->GetOptionValues(slots, 2));
    EXPECT_EQ(form->MessageLog(), "");
}

TEST_F(BaseGeneParamsTest, DateRangesTravelInOrder) {
    struct Case {
        const char *from, *to, *first, *second;
    } cases[] = {
        {"2004/03/01", "2004/02/01", "20040201", "20040301"},  // entered backwards
        {"2004/02/01", "2004/03/01", "20040201", "20040301"},
        {"2004/02/01", "", "20040201", ""},  // one side only: as entered
        {"", "2004/02/01", "", "20040201"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        Variant values = VarArrayCreate({1, 2});
        // Only the given slot is written. The earlier date always comes first, so dates entered
        // backwards are swapped, and one side alone stays where it was entered.
        form->PutDateRange(c.from, c.to, values, 2);
        EXPECT_EQ(values[2], Texts({kRange, c.first, c.second}));
        EXPECT_TRUE(values[1].IsEmpty());
    }
}

TEST_F(BaseGeneParamsTest, SelectionPanelsTravelAsRangeOrList) {
    Variant values = VarArrayCreate({1, 2});
    form->spDate->BeginEdit->SetText("A01");
    form->spDate->FinalEdit->SetText("A99");
    // A range panel travels as the range mark followed by its begin and final texts.
    form->PutSelectPanel(form->spDate, values, 1);
    EXPECT_EQ(values[1], Texts({kRange, "A01", "A99"}));

    form->spCode->SetUserChoice(false);
    form->spCode->ListView->AddRow({"X", "1", "2"});
    form->spCode->ListView->AddRow({"Y"});
    form->PutSelectPanel(form->spCode, values, 2);
    // A list travels as the list mark and one array per row, short rows padded with empty texts,
    // so "Y" gets two. An empty list sends the mark alone.
    EXPECT_EQ(values[2], VarArrayOf({Variant(kList), Texts({"X", "1", "2"}), Texts({"Y", "", ""})}));

    form->spCode->ListView->ClearRows();
    form->PutSelectPanel(form->spCode, values, 2);
    EXPECT_EQ(values[2], VarArrayOf({Variant(kList)}));
}

// ---- run requests ------------------------------------------------------------------

TEST_F(BaseGeneParamsTest, RunModes) {
    // In these cases 0 (or false) only checks and applies; 1 presses OK with confirmation; 2, as a
    // number or text, presses OK without it; and 3 or 5 go to the form's own action.
    struct Case {
        const char* name;
        Variant mode;
        int okClicks;
        int action;  // 0: none
        bool confirm;
    } cases[] = {
        {"0 checks and applies", Variant(0), 0, 0, true},
        {"False counts as 0", Variant(false), 0, 0, true},
        {"1 presses OK", Variant(1), 1, 0, true},
        {"2 presses OK without confirmation", Variant(2), 1, 0, false},
        {"a numeric text", Variant("2"), 1, 0, false},
        {"3 is the form's action", Variant(3), 0, 3, false},
        {"5 is the form's action", Variant(5), 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        form->ApplyRequest(Request(c.mode, {{"edCust", Variant("C123")}}));
        EXPECT_EQ(form->edCust->Text(), "C123");
        EXPECT_EQ(form->okClicks, c.okClicks);
        EXPECT_EQ(form->actions, c.action ? std::vector<int>{c.action} : std::vector<int>{});
        EXPECT_EQ(form->ShowConfirm, c.confirm);
        // AutoSubmit is set exactly when OK was pressed or the form's action ran.
        EXPECT_EQ(form->AutoSubmit, c.okClicks + c.action > 0);
        EXPECT_TRUE(form->UseNames);
        // Any request with values converts the form's texts first, whatever its mode.
        EXPECT_TRUE(form->Converted);
        EXPECT_EQ(form->MessageLog(), "");
    }
}

TEST_F(BaseGeneParamsTest, ARefusedRequestAppliesNothingAndPressesNothing) {
    struct Case {
        const char* name;
        const char* component;
        Variant value;
    } cases[] = {
        {"missing component", "edNowhere", Variant("x")},
        {"component without a value", "lblNote", Variant("x")},
        {"number into an edit", "edCust", Variant(12)},
        {"Null into an edit", "edCust", Variant(Null)},
        {"check box takes Y or N", "chkAll", Variant("X")},
        {"check box does not take a number", "chkAll", Variant(1)},
        {"item index beyond the items", "cboKind", Variant(3)},
        {"item index below -1", "rgMode", Variant(-2)},
        {"item index not a whole number", "cboKind", Variant(1.5)},
        {"item index as a Boolean", "cboKind", Variant(true)},
        {"memo lines must be texts", "meNote", VarArrayOf({Variant("a"), Variant(2)})},
        {"range panel takes no list", "spDate", VarArrayOf({Variant(kList), Texts({"X"})})},
        {"range with one value", "spCode", Texts({kRange, "A"})},
        {"list row without caption", "spCode", VarArrayOf({Variant(kList), VarArrayCreate({0, -1})})},
        {"list row not an array", "spCode", Texts({kList, "X"})},
        {"panel value without its mark", "spCode", Texts({"A", "B", "C"})},
        {"panel value as text", "spDate", Variant("A..B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        // The first value fits: it must not be applied either.
        form->ApplyRequest(Request(Variant(1), {{"edCust", Variant("C123")}, {c.component, c.value}}));
        // Every value is checked before any is applied. The first, valid value is left out as
        // well, and the hooks never run.
        EXPECT_EQ(form->edCust->Text(), "原值");
        EXPECT_EQ(form->okClicks, 0);
        EXPECT_FALSE(form->AutoSubmit);
        EXPECT_TRUE(form->hooks.empty());
        EXPECT_EQ(form->MessageLog(), "W;000014; ");
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].Text, "request refused");
    }
    // Also for the form's own action.
    Renew();
    // A refused request never reaches RunRequestAction either, even in action mode.
    form->ApplyRequest(Request(Variant(5), {{"edNowhere", Variant("x")}}));
    EXPECT_TRUE(form->actions.empty());
}

TEST_F(BaseGeneParamsTest, MalformedRequestsSubmitNothing) {
    const Variant pair = VarArrayOf({Variant("说明"), Variant("edCust")});
    // Each block has a structural fault in the request part. Such a block is refused with the same
    // warning as a value that does not fit.
    const Variant cases[] = {
        // pairs and values of different bounds
        VarArrayOf({Variant(1), VarArrayOf({Variant(true), VarArrayOf({VarArrayOf({pair, pair}), Texts({"a"})})})}),
        // pairs that are no arrays
        VarArrayOf({Variant(1), VarArrayOf({Variant(true), VarArrayOf({Texts({"edCust"}), Texts({"a"})})})}),
        // a name that is no text
        VarArrayOf({Variant(1),
                    VarArrayOf({Variant(true),
                                VarArrayOf({VarArrayOf({VarArrayOf({Variant(""), Variant(7)})}), Texts({"a"})})})}),
        // values missing
        VarArrayOf({Variant(1), VarArrayOf({Variant(true), VarArrayOf({VarArrayOf({pair})})})}),
    };
    for (const Variant& block : cases) {
        SCOPED_TRACE(block.ToJson());
        Renew();
        form->ApplyRequest(block);
        EXPECT_EQ(form->edCust->Text(), "原值");
        EXPECT_EQ(form->okClicks, 0);
        EXPECT_EQ(form->MessageLog(), "W;000014; ");
    }
}

TEST_F(BaseGeneParamsTest, RequestsWithoutValuesCheckNothing) {
    // Without a values array there is nothing to check: nothing is logged, pressed or
    // auto-submitted, and confirmation stays on.
    const Variant cases[] = {
        Variant(),
        Variant(Null),
        Variant("1"),
        VarArrayCreate({0, -1}),
        VarArrayOf({Variant(1)}),                               // no request part
        VarArrayOf({Variant(1), VarArrayOf({Variant(true)})}),  // no values
        VarArrayOf({Variant(1), VarArrayOf({Variant(true), VarArrayCreate({0, -1})})}),
    };
    for (const Variant& block : cases) {
        SCOPED_TRACE(block.ToJson());
        Renew();
        form->ApplyRequest(block);
        EXPECT_EQ(form->okClicks, 0);
        EXPECT_FALSE(form->AutoSubmit);
        EXPECT_TRUE(form->ShowConfirm);
        EXPECT_EQ(form->MessageLog(), "");
    }
}

TEST_F(BaseGeneParamsTest, AnUnreadableRunModeIsRefusedBeforeAnythingChanges) {
    // The mode is read before anything else, so an unreadable one throws while the field, the
    // confirmation flag and the conversion state are still untouched.
    EXPECT_THROW(form->ApplyRequest(Request(Variant("soon"), {{"edCust", Variant("C123")}})), EVariantError);
    EXPECT_EQ(form->edCust->Text(), "原值");
    EXPECT_TRUE(form->ShowConfirm);
    EXPECT_FALSE(form->Converted);
}

TEST_F(BaseGeneParamsTest, PositionalRequestsAreTheJobFormsToApply) {
    // With names switched off, the general form only records UseNames and applies nothing, leaving
    // positional values to the job form.
    form->ApplyRequest(Request(Variant(1), {{"edCust", Variant("C123")}}, false));
    EXPECT_FALSE(form->UseNames);
    EXPECT_EQ(form->edCust->Text(), "原值");
    EXPECT_EQ(form->okClicks, 0);
    EXPECT_EQ(form->MessageLog(), "");
}

TEST_F(BaseGeneParamsTest, ValuesOfEveryShape) {
    SetDateSettings("3", "-");
    // Spaces around the names in the list are accepted.
    form->DateFields = "edPrintDate, edDate,spDate";
    form->chkAll->SetChecked(true);
    // A date given as yyyymmdd is shown in the user's format, while a date already in that format
    // stays as it is. Check boxes take "n"; item indices come as numbers or numeric text.
    form->ApplyRequest(
        Request(Variant(0), {
                                {"edCust", Variant::Wide("客户A")},
                                {"edDate", Variant("20040229")},
                                {"edPrintDate", Variant::Wide("29-02-2004")},
                                {"chkAll", Variant("n")},
                                {"rbOne", Variant(true)},
                                {"cboKind", Variant(2)},
                                {"rgMode", Variant::Wide("1")},
                                {"meNote", Texts({"第一行", "第二行"})},
                                {"spCode", VarArrayOf({Variant(kList), Texts({"X", "1"}), Texts({"Y"})})},
                                {"spDate", Texts({kRange, "20040201", "20040301"})},
                            }));
    EXPECT_EQ(form->MessageLog(), "");
    EXPECT_EQ(form->edCust->Text(), "客户A");
    EXPECT_EQ(form->edDate->Text(), "29-02-2004");
    EXPECT_EQ(form->edPrintDate->Text(), "29-02-2004");
    EXPECT_FALSE(form->chkAll->Checked());
    EXPECT_TRUE(form->rbOne->Checked());
    EXPECT_EQ(form->cboKind->ItemIndex(), 2);
    EXPECT_EQ(form->cboKind->Text(), "内销");
    EXPECT_EQ(form->rgMode->ItemIndex(), 1);
    EXPECT_EQ(form->meNote->Lines()->Text(), "第一行\r\n第二行\r\n");
    // The user-choice panel switched to its list.
    EXPECT_FALSE(form->spCode->IsRangeActive());
    ASSERT_EQ(form->spCode->Items()->Count(), 2);
    EXPECT_EQ(form->spCode->Items()->Item(0)->Caption(), "X");
    EXPECT_EQ(form->spCode->Items()->Item(0)->SubItems()->Strings(0), "1");
    EXPECT_EQ(form->spCode->Items()->Item(1)->Caption(), "Y");
    EXPECT_EQ(form->spDate->BeginEdit->Text(), "01-02-2004");
    EXPECT_EQ(form->spDate->FinalEdit->Text(), "01-03-2004");
    EXPECT_EQ(form->okClicks, 0);

    // The hooks see each value as the plan codec writes it, around its application.
    const std::vector<std::string> expected = {
        "before edCust 客户A (原值)",
        "after edCust 客户A",
        "before edDate 20040229 (客户A)",
        "after edDate 20040229",
        "before edPrintDate 29-02-2004 (客户A)",
        "after edPrintDate 29-02-2004",
        "before chkAll False (客户A)",
        "after chkAll False",
        "before rbOne True (客户A)",
        "after rbOne True",
        "before cboKind 2 (客户A)",
        "after cboKind 2",
        "before rgMode 1 (客户A)",
        "after rgMode 1",
        "before meNote 第一行\r\n第二行 (客户A)",
        "after meNote 第一行\r\n第二行",
        "before spCode sp_UserChoice" + kSep + "False" + kSep +
            "X\x01"
            "1\x04Y\x04 (客户A)",
        "after spCode sp_UserChoice" + kSep + "False" + kSep +
            "X\x01"
            "1\x04Y\x04",
        "before spDate sp_Range" + kSep + "20040201" + kSep + "20040301 (客户A)",
        "after spDate sp_Range" + kSep + "20040201" + kSep + "20040301",
    };
    // Values are applied in request order, which is why every value after the first sees the new
    // customer text. Booleans show as False or True, and memo lines are joined by CRLF. Panel
    // texts give the style, a flag and the data, with \x01 between cells and \x04 after each row.
    EXPECT_EQ(form->hooks, expected);
}

TEST_F(BaseGeneParamsTest, PanelsAndListsFromARequestReplaceWhatWasThere) {
    form->spCode->SetUserChoice(false);
    form->spCode->ListView->AddRow({"OLD"});
    form->DateFields = "edPrintDate";
    form->meNote->Lines()->SetText("旧\n");
    // A range turns the user-choice panel back to range mode. spDate is not listed as a date field
    // here, so "x" is accepted.
    form->ApplyRequest(Request(Variant(0), {
                                               {"spCode", Texts({kRange, "A01", "A99"})},
                                               {"spDate", Texts({kRange, "20040201", "x"})},
                                               {"meNote", Variant("一\r\n二")},
                                           }));
    EXPECT_TRUE(form->spCode->IsRangeActive());
    EXPECT_EQ(form->spCode->BeginEdit->Text(), "A01");
    EXPECT_EQ(form->spCode->FinalEdit->Text(), "A99");
    // Not a date field: the texts go in as they came.
    EXPECT_EQ(form->spDate->BeginEdit->Text(), "20040201");
    EXPECT_EQ(form->meNote->Lines()->Text(), "一\r\n二\r\n");

    // A list replaces the earlier rows entirely.
    form->ApplyRequest(Request(Variant(0), {{"spCode", VarArrayOf({Variant(kList), Texts({"N1", "新"})})}}));
    EXPECT_FALSE(form->spCode->IsRangeActive());
    ASSERT_EQ(form->spCode->Items()->Count(), 1);
    EXPECT_EQ(form->spCode->Items()->Item(0)->Caption(), "N1");
}

TEST_F(BaseGeneParamsTest, ADateFieldIsNamedWholeNotAsPartOfAnotherName) {
    // Names in DateFields are matched whole. edCust is only the start of edCustDate, so its text
    // is not checked as a date.
    SetDateSettings("1", "/");
    form->DateFields = "edPrintDate,edCustDate";
    form->ApplyRequest(Request(Variant(0), {{"edCust", Variant("2004-13")}, {"edPrintDate", Variant("20040229")}}));
    EXPECT_EQ(form->MessageLog(), "");
    EXPECT_EQ(form->edCust->Text(), "2004-13");
    EXPECT_EQ(form->edPrintDate->Text(), "2004/02/29");
}

// What the user could not leave in a date field, a request cannot submit.
TEST_F(BaseGeneParamsTest, ADateFieldTakesOnlyARealDate) {
    // Accepted are yyyymmdd, the user's own format, empty text, the mask's empty picture and a
    // range with one side open. An impossible date or a half-typed one refuses the whole request.
    struct Case {
        const char* name;
        const char* component;
        Variant value;
        bool taken;
    } cases[] = {
        {"yyyymmdd", "edPrintDate", Variant("20040229"), true},
        {"the user's format", "edPrintDate", Variant("2004/02/29"), true},
        {"no date", "edPrintDate", Variant(""), true},
        {"the empty picture", "edPrintDate", Variant("    /  /  "), true},
        {"a range with one side open", "spDate", Texts({kRange, "20040201", ""}), true},
        {"month 13", "edPrintDate", Variant("20041301"), false},
        {"30 February", "edPrintDate", Variant("2004/02/30"), false},
        {"no date at all", "edPrintDate", Variant("soon"), false},
        {"half typed", "edPrintDate", Variant("2004/"), false},
        {"a range ending in no date", "spDate", Texts({kRange, "20040201", "2004/13/01"}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        SetDateSettings("1", "/");
        form->DateFields = "spDate,edPrintDate";
        form->ApplyRequest(Request(Variant(1), {{c.component, c.value}}));
        EXPECT_EQ(form->okClicks, c.taken ? 1 : 0);
        EXPECT_EQ(form->MessageLog(), c.taken ? "" : "W;000014; ");
        if (!c.taken) {
            EXPECT_EQ(form->edPrintDate->Text(), "");
        }
    }
}

// Era years of three digits go into the fields of format 4 whole, and a
// date a field cannot hold stops the request instead of going on as another.
TEST_F(BaseGeneParamsTest, RequestedDatesKeepTheirEraYear) {
    auto prepare = [this] {
        Renew();
        SetDateSettings("4", "/");
        form->DateFields = "spDate,edPrintDate,edDate";
        // Both fields get the mask for format 4, so the era dates must fit it.
        form->edDate->SetEditMask(form->DateMask());
        form->spDate->SetEditMask(form->DateMask());
    };
    prepare();
    // 20240105 is shown as 113/01/05, and 19991231 as 088/12/31, padded to three digits. A date
    // already in era form is taken as it is.
    form->ApplyRequest(
        Request(Variant(1), {{"edDate", Variant("20240105")}, {"spDate", Texts({kRange, "19991231", "113/02/01"})}}));
    EXPECT_EQ(form->MessageLog(), "");
    EXPECT_EQ(form->okClicks, 1);
    EXPECT_EQ(form->edDate->Text(), "113/01/05");
    EXPECT_EQ(form->spDate->BeginEdit->Text(), "088/12/31");
    EXPECT_EQ(form->spDate->FinalEdit->Text(), "113/02/01");
    Variant values = VarArrayCreate({1, 1});
    // Converting back from era form puts the earlier date first: 088/12/31 is 19991231, before
    // 20240105.
    form->PutDateRange(form->edDate->Text(), form->spDate->BeginEdit->Text(), values, 1);
    EXPECT_EQ(values[1], Texts({kRange, "19991231", "20240105"}));

    prepare();
    // An era year of four digits does not fit the three-digit field, so the request is refused
    // rather than applied as another date.
    form->ApplyRequest(Request(Variant(1), {{"edDate", Variant("29120101")}}));  // era year 1001
    EXPECT_EQ(form->MessageLog(), "W;000014; ");
    EXPECT_EQ(form->okClicks, 0);
}

// Whatever put it there, a date field without a real date is not submitted.
TEST_F(BaseGeneParamsTest, ADateFieldWithoutARealDateStopsTheCollection) {
    SetDateSettings("1", "/");
    form->DateFields = "edPrintDate,edDate,spDate";
    // 30 February makes collection fail with "E;000005; ".
    form->edDate->SetText("2004/02/30");
    EXPECT_FALSE(form->CollectParams());
    EXPECT_EQ(form->MessageLog(), "E;000005; ");
    form->edDate->SetText("2004/02/29");
    // A bad end of the date range stops collection as well. An empty end is accepted.
    form->spDate->FinalEdit->SetText("2004/13/01");
    EXPECT_FALSE(form->CollectParams());
    form->spDate->FinalEdit->SetText("");
    EXPECT_TRUE(form->CollectParams());
}

TEST_F(BaseGeneParamsTest, RequestValuesAreNotConvertedWithTheFormsTexts) {
    // Code page 950 with both conversion modes at 2 converts the form's texts for display and
    // collected texts back for the database.
    TConverterProfile profile;
    profile.SysCodePage = "950";
    profile.UICodePage = "950";
    profile.UIConvertMode = 2;
    profile.DBConvertMode = 2;
    form->ZbConverter = new TCodeConverter(form, profile);
    form->FormTitle = "软件";
    form->CaptionSuffix = "S";
    form->cboKind->Items()->SetText("软件\n");
    // The item list, title and caption are converted before the request is applied. The memo and
    // list values from the request keep the characters they came with.
    form->ApplyRequest(Request(
        Variant(0), {{"meNote", Texts({"软件"})}, {"spCode", VarArrayOf({Variant(kList), Texts({"软件", "内存"})})}}));
    // The form's own texts were converted before the request filled it.
    EXPECT_EQ(form->cboKind->Items()->Text(), "軟件\r\n");
    EXPECT_EQ(form->meNote->Lines()->Text(), "软件\r\n");
    EXPECT_EQ(form->spCode->Items()->Item(0)->Caption(), "软件");
    EXPECT_EQ(form->spCode->Items()->Item(0)->SubItems()->Strings(0), "内存");
    // The title in Traditional characters, marked as the test program's.
    EXPECT_TRUE(form->Caption().starts_with("軟件")) << form->Caption();
    EXPECT_NE(form->Caption().find("Exe"), std::string::npos);
    EXPECT_TRUE(form->Caption().ends_with("[S]"));

    // Collected texts go to the server in the database's characters.
    form->edCust->SetText("軟件");
    // The field shows converted characters, but the collected value goes out in the database's
    // characters. The user ID in slot 5 is left as it was.
    ASSERT_TRUE(form->CollectParams());
    EXPECT_EQ(form->Params[2][1], Variant("软件"));
    EXPECT_EQ(form->Params[0][5], Variant("u1"));
}

}  // namespace
}  // namespace zb
