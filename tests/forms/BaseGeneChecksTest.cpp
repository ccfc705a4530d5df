// Date fields and required fields of the general job form: masks and texts in
// the five date formats, the checks on entering and leaving a field through
// real focus moves, the rerouted run buttons, colours, the F2 date picker and
// the goods-category captions.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"
#include "platform/core/DateTime.h"
#include "platform/remote/AutoObject.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestSupport.h"

namespace zb {
namespace {

// A job form of the tests' own: conditions on the first page and, when asked
// for, the periodic button with its page as the option form has them.
class TChecksForm : public TfrmBaseGene {
public:
    explicit TChecksForm(TComponent* owner, bool withPeriod = false) : TfrmBaseGene(owner) {
        edA = Make<TEdit>(this, tsOption1, "edA", 8, 8, 100, 21);
        edB = Make<TEdit>(this, tsOption1, "edB", 8, 32, 100, 21);
        edDate = Make<TEdit>(this, tsOption1, "edDate", 8, 56, 100, 21);
        meDate = Make<TMaskEdit>(this, tsOption1, "meDate", 8, 80, 100, 21);
        sp1 = Make<TSelectPanel>(this, tsOption1, "sp1", 8, 104, 292, 49);
        mmNote = Make<TMemo>(this, tsOption1, "mmNote", 8, 160, 100, 40);
        btnQuery = Make<TBitBtn>(this, Panel1, "btnQuery", 100, 8, 75, 25, "查询");
        if (!withPeriod) return;
        btnPeriod = Make<TSpeedButton>(this, Panel1, "btnPeriod", 180, 8, 75, 25, "周期性");
        btnPeriod->SetGroupIndex(2);
        btnPeriod->SetAllowAllUp(true);
        tsPeriod = new TTabSheet(this);
        tsPeriod->SetName("tsPeriod");
        tsPeriod->SetPageControl(pgOption);
    }

    TEdit* edA = nullptr;
    TEdit* edB = nullptr;
    TEdit* edDate = nullptr;
    TMaskEdit* meDate = nullptr;
    TSelectPanel* sp1 = nullptr;
    TMemo* mmNote = nullptr;
    TBitBtn* btnQuery = nullptr;
    TSpeedButton* btnPeriod = nullptr;
    TTabSheet* tsPeriod = nullptr;
};

// Counts the calls of a handler made from a lambda: such a handler lives only
// as long as some copy of it, so a copy lost on the way is a use after free. The
// count itself is shared, so a call while the form is freed finds it alive.
class TCounter {
public:
    TNotifyEvent Handler() const {
        return TNotifyEvent([calls = calls_](TObject*) { ++*calls; });
    }
    int Calls() const { return *calls_; }
    void Reset() { *calls_ = 0; }

private:
    std::shared_ptr<int> calls_ = std::make_shared<int>(0);
};

class BaseGeneChecks : public ::testing::Test {
protected:
    void SetUp() override { HeadlessDialogs().Clear(); }
    void TearDown() override {
        if (form) form->Free();
        HeadlessDialogs().Clear();
    }

    // Shown, so focus moves run the exit and enter handlers as a user's do.
    TChecksForm* Open(bool withPeriod = false) {
        form = TCustomForm::Create<TChecksForm>(nullptr, withPeriod);
        form->Show();
        HeadlessDialogs().Clear();
        return form;
    }
    void SetDateFormat(const std::string& format, const std::string& sep) {
        form->SysInfoList->SetValues("Sys001", format);
        form->SysInfoList->SetValues("Sys002", sep);
    }
    static size_t Dialogs() { return HeadlessDialogs().Requests().size(); }

    test::TempRegistry registry_;
    test::EnvGuard codePage_{"ZB_SYSTEM_CODEPAGE", "936"};
    TChecksForm* form = nullptr;
};

// ---- date texts ---------------------------------------------------------------------

TEST_F(BaseGeneChecks, MasksAndEmptyTextsFollowTheDateFormat) {
    struct Case {
        const char* format;
        const char* sep;
        const char* mask;
        const char* empty;
    };
    const Case cases[] = {
        {"1", "/", "9999/99/99;1; ", "    /  /  "},
        {"2", "-", "99-99-9999;1; ", "  -  -    "},
        {"3", ".", "99.99.9999;1; ", "  .  .    "},
        {"4", "/", "999/99/99;1; ", "   /  /  "},  // the era year has had three digits since 2011
        {"5", "/", "999/99/99;1; ", "   /  /  "},
        {"x", "", "9999/99/99;1; ", "    /  /  "},  // not a number: format 1; no separator: "/"
        {"9", "/", "/99/99;1; ", "/  /  "},         // unknown format: no year part
    };
    Open();
    for (const Case& c : cases) {
        SetDateFormat(c.format, c.sep);
        EXPECT_EQ(form->DateMask(), c.mask) << c.format;
        EXPECT_EQ(form->EmptyDateText(), c.empty) << c.format;
    }
}

TEST_F(BaseGeneChecks, DisplayedDatesBecomeYmdTexts) {
    struct Case {
        const char* format;
        const char* sep;
        const char* text;
        const char* ymd;
    };
    const Case cases[] = {
        {"1", "/", "  2004/2/9  ", "20040209"},
        {"2", "/", "02/09/2004", "20040209"},
        {"3", "/", "09/02/2004", "20040209"},
        {"4", "/", "93/02/09", "20040209"},
        {"5", "-", "093-02-09", "20040209"},
        {"1", "/", "2004/ab/09", "2004/ab/09"},  // kept as typed, for the check to reject
        {"1", "/", "20040209", "20040209"},      // typed without separators
        {"1", "/", "    /  /  ", ""},            // the empty picture
        {"1", "/", "", ""},
        {"9", "/", "2004/02/09", ""},
        {"4", "/", "2147483647/01/01", "21474855580101"},  // an era year past any date: no wrap round
    };
    Open();
    for (const Case& c : cases) {
        SetDateFormat(c.format, c.sep);
        EXPECT_EQ(form->NormalizeDate(c.text), c.ymd) << c.format << " " << c.text;
    }
}

// ---- date fields ----------------------------------------------------------------------

TEST_F(BaseGeneChecks, LeavingADateFieldChecksItAndRunsItsOwnHandlerOnlyWhenValid) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2004/02/29", true},  {"", true}, {"2004/02/30", false}, {"2003/02/29", false},
        {"1752/12/31", false},  // before the first date the system accepts
        {"999/01/01", false},   // a three-digit year is no date, whatever the digits spell
        {"2004/ab/09", false},
    };
    Open();
    TCounter ownExit;
    form->edDate->OnExit = ownExit.Handler();
    form->SetDateFields("edDate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ownExit.Reset();
        form->edDate->SetFocus();
        form->edDate->SetText(c.text);
        HeadlessDialogs().Clear();
        form->edA->SetFocus();
        EXPECT_EQ(form->ValidationFailed, !c.valid);
        EXPECT_EQ(ownExit.Calls(), c.valid ? 1 : 0);
        if (c.valid) {
            EXPECT_EQ(form->ActiveControl(), form->edA);
            EXPECT_EQ(form->MessageLog(), "");
            EXPECT_EQ(Dialogs(), 0u);
        } else {
            EXPECT_EQ(form->ActiveControl(), form->edDate);
            EXPECT_EQ(form->MessageLog(), "E;000005; ");
            ASSERT_EQ(Dialogs(), 1u);
            EXPECT_EQ(HeadlessDialogs().Last().Type, TMsgDlgType::mtError);
            EXPECT_EQ(form->edDate->Text(), c.text);  // coming back keeps what was typed
        }
    }
}

TEST_F(BaseGeneChecks, LeavingTowardsCancelChecksNothing) {
    Open();
    TCounter ownExit;
    form->edDate->OnExit = ownExit.Handler();
    form->SetDateFields("edDate");
    form->edDate->SetFocus();
    form->edDate->SetText("2004/02/30");
    HeadlessDialogs().Clear();
    form->btnCancel->SetFocus();
    EXPECT_EQ(form->ActiveControl(), form->btnCancel);
    EXPECT_EQ(form->MessageLog(), "");
    EXPECT_EQ(Dialogs(), 0u);
    EXPECT_EQ(ownExit.Calls(), 0);
}

TEST_F(BaseGeneChecks, EnteringPreparesEachKindOfDateField) {
    Open();
    SetDateFormat("3", "-");
    TCounter ownEnter;
    form->edB->OnEnter = ownEnter.Handler();
    form->edB->SetText("09-02-2004");
    form->SetDateFields("edDate,edB,meDate,sp1");

    EXPECT_EQ(form->sp1->ValueType(), TValueType::vt_Date);
    EXPECT_EQ(form->sp1->DateSign(), "-");
    EXPECT_EQ(form->sp1->DateType(), TDateType::dt_DDMMYYYY);

    form->edDate->SetFocus();
    EXPECT_EQ(form->edDate->Text(), "  -  -    ");
    form->edB->SetFocus();
    EXPECT_EQ(form->edB->Text(), "09-02-2004");  // a date typed earlier is not wiped
    EXPECT_EQ(ownEnter.Calls(), 1);
    form->meDate->SetFocus();
    EXPECT_EQ(form->meDate->EditMask(), "99-99-9999;1; ");
    form->sp1->BeginEdit->SetFocus();
    EXPECT_EQ(form->sp1->EditMask(), "99-99-9999;1; ");
    EXPECT_EQ(form->sp1->FinalEdit->EditMask(), "99-99-9999;1; ");
    EXPECT_EQ(form->MessageLog(), "");
}

TEST_F(BaseGeneChecks, ASelectionPanelSendsTheFocusToItsInvalidDate) {
    Open();
    form->SetDateFields("sp1");
    form->sp1->BeginEdit->SetFocus();
    form->sp1->BeginEdit->SetText("2004/01/05");
    form->sp1->FinalEdit->SetText("2004/13/01");
    HeadlessDialogs().Clear();
    form->edA->SetFocus();
    // The panel puts an unreadable value first before the check sees it.
    EXPECT_EQ(form->sp1->BeginEdit->Text(), "2004/13/01");
    EXPECT_EQ(form->ActiveControl(), form->sp1->BeginEdit);
    EXPECT_EQ(form->MessageLog(), "E;000005; ");
    EXPECT_TRUE(form->ValidationFailed);

    form->sp1->BeginEdit->SetText("2004/01/31");
    form->edA->SetFocus();
    EXPECT_EQ(form->ActiveControl(), form->edA);
    EXPECT_FALSE(form->ValidationFailed);
}

TEST_F(BaseGeneChecks, OnlyEditsAndSelectionPanelsCanBeDateFields) {
    Open();
    EXPECT_FALSE(form->CheckDateField(form->mmNote, false));
    ASSERT_EQ(Dialogs(), 1u);
    const std::string text = HeadlessDialogs().Last().Text;
    EXPECT_EQ(text.rfind("判断日期的函数第一个参数错误, 只能传下列三种物件:\rTSelectPanel, TMaskedit, TEdit", 0), 0u)
        << text;
    EXPECT_EQ(form->MessageLog(), "");

    EXPECT_FALSE(form->CheckDateField(nullptr, true));
    form->edDate->SetText("2004/02/30");
    EXPECT_FALSE(form->CheckDateField(form->edDate, false));
    EXPECT_EQ(form->MessageLog(), "E;000005; ");
}

TEST_F(BaseGeneChecks, DateFieldListsAccumulateFromTheMostDerivedForm) {
    Open();
    form->SetDateFields("edPrintDate");
    form->SetDateFields("edDate,meStartDate,meEndDate");
    form->SetDateFields(" sp01 ");
    EXPECT_EQ(form->DateFields, "sp01,edDate,meStartDate,meEndDate,edPrintDate");
    form->SetDateFields("sp01,edDate,meStartDate,meEndDate,edPrintDate");
    EXPECT_EQ(form->DateFields, "sp01,edDate,meStartDate,meEndDate,edPrintDate");
    // A list that names the print date is complete in itself.
    form->SetDateFields("edDate,edPrintDate");
    EXPECT_EQ(form->DateFields, "edDate,edPrintDate");
}

TEST_F(BaseGeneChecks, UnhookingGivesTheControlsTheirOwnHandlersBack) {
    Open();
    TCounter ownEnter, ownExit;
    const TNotifyEvent enter = ownEnter.Handler(), exit = ownExit.Handler();
    form->edDate->OnEnter = enter;
    form->edDate->OnExit = exit;
    form->SetDateFields("edDate,meDate");
    EXPECT_EQ(form->edDate->OnExit, form->OnDateFieldExit());
    EXPECT_EQ(form->meDate->OnEnter, form->OnDateFieldEnter());

    form->SetDateFields("edA,edPrintDate");  // names the print date: the old list goes
    EXPECT_EQ(form->edDate->OnEnter, enter);
    EXPECT_EQ(form->edDate->OnExit, exit);
    EXPECT_FALSE(form->meDate->OnEnter);
    EXPECT_FALSE(form->meDate->OnExit);
    form->edDate->OnExit(form->edDate);
    EXPECT_EQ(ownExit.Calls(), 1);
}

// A date field named twice, or declared again without its own handler, must
// not end up calling the form's handler as its own.
TEST_F(BaseGeneChecks, HookingAFieldTwiceNeverMakesItCallItself) {
    Open();
    TCounter ownExit;
    form->edDate->OnExit = ownExit.Handler();
    form->SetDateFields("edDate,edDate,meDate,meDate");
    form->SetDateFields("edA");
    form->edDate->SetFocus();
    form->meDate->SetFocus();
    form->edA->SetFocus();
    EXPECT_EQ(ownExit.Calls(), 1);
    EXPECT_EQ(form->ActiveControl(), form->edA);
    EXPECT_EQ(form->DateHooks->IndexOfName("meDate.OnExit.Code"), -1);
}

// ---- required fields ---------------------------------------------------------------

TEST_F(BaseGeneChecks, RequiredFieldsAreColouredAndCheckedByTheirFlags) {
    Open();
    form->RecordColors(form);
    TCounter ownOk;
    form->btnOk->OnClick = ownOk.Handler();
    form->SetRequiredFields("edA, edB;N, sp1;Y;2");

    EXPECT_EQ(form->edA->Color(), RequiredColor);
    EXPECT_EQ(form->edB->Color(), RequiredColor);
    EXPECT_EQ(form->sp1->FinalEdit->Color(), RequiredColor);
    EXPECT_NE(form->sp1->BeginEdit->Color(), RequiredColor);
    EXPECT_NE(form->sp1->ListView->Color(), RequiredColor);
    EXPECT_NE(form->edDate->Color(), RequiredColor);

    form->pgOption->SetActivePage(form->tsOption2);
    form->btnOk->Click();
    EXPECT_TRUE(form->ValidationFailed);
    EXPECT_EQ(form->MessageLog(), "E;000037; ");
    ASSERT_EQ(Dialogs(), 1u);
    EXPECT_EQ(HeadlessDialogs().Last().Type, TMsgDlgType::mtError);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
    EXPECT_EQ(form->ActiveControl(), form->edA);
    EXPECT_EQ(ownOk.Calls(), 0);

    // edB (flag N) and sp1 (a numeric part) are never checked.
    form->edA->SetText("x");
    form->btnOk->Click();
    EXPECT_FALSE(form->ValidationFailed);
    EXPECT_EQ(ownOk.Calls(), 1);
    EXPECT_EQ(Dialogs(), 1u);
}

TEST_F(BaseGeneChecks, ASecondDeclarationReplacesTheFirst) {
    Open();
    form->RecordColors(form);
    const TColor editColor = form->edA->Color(), beginColor = form->sp1->BeginEdit->Color();
    const TColor listColor = form->sp1->ListView->Color();
    TCounter ownOk;
    form->btnOk->OnClick = ownOk.Handler();
    form->SetRequiredFields("edA,sp1");
    form->SetRequiredFields("edB");

    EXPECT_EQ(form->edA->Color(), editColor);
    EXPECT_EQ(form->sp1->BeginEdit->Color(), beginColor);
    EXPECT_EQ(form->sp1->ListView->Color(), listColor);
    EXPECT_EQ(form->edB->Color(), RequiredColor);

    form->edB->SetText("x");
    form->btnOk->Click();
    EXPECT_EQ(ownOk.Calls(), 1);
    form->edB->SetText("");
    form->btnOk->Click();
    EXPECT_EQ(ownOk.Calls(), 1);
    EXPECT_EQ(form->ActiveControl(), form->edB);
}

TEST_F(BaseGeneChecks, ColoursComeBackEvenForFieldsRecordedAfterTheStart) {
    Open();  // no RecordColors: the colours are taken as the fields are coloured
    const TColor before = form->edA->Color();
    form->SetRequiredFields("edA");
    form->SetRequiredFields("edB");
    EXPECT_EQ(form->edA->Color(), before);
}

TEST_F(BaseGeneChecks, RedeclaringNeverMakesAButtonCallItself) {
    Open();
    // btnQuery has no handler of its own; an empty declaration reroutes it
    // too, and the next one must not take the form's handler for its own.
    form->SetRequiredFields("");
    form->SetRequiredFields("edA");
    form->edA->SetText("x");
    form->btnQuery->Click();
    EXPECT_FALSE(form->ValidationFailed);
    EXPECT_EQ(form->RequiredHooks->IndexOfName("btnQuery.OnClick.Code"), -1);
}

TEST_F(BaseGeneChecks, QueryChecksAndThePeriodicModeIsDroppedWhenAFieldIsMissing) {
    Open(true);
    TCounter ownQuery, ownPeriod;
    form->btnQuery->OnClick = ownQuery.Handler();
    form->btnPeriod->OnClick = ownPeriod.Handler();
    form->SetRequiredFields("edA");

    form->btnPeriod->Click();  // goes down, then checks
    EXPECT_TRUE(form->ValidationFailed);
    EXPECT_EQ(form->MessageLog(), "E;000037; ");
    EXPECT_FALSE(form->btnPeriod->Down());
    EXPECT_FALSE(form->tsPeriod->TabVisible());
    EXPECT_EQ(ownPeriod.Calls(), 0);

    // Query in the periodic mode: two reasons to check, one check, one message.
    form->tsPeriod->SetTabVisible(true);
    form->btnPeriod->SetDown(true);
    HeadlessDialogs().Clear();
    form->btnQuery->Click();
    EXPECT_EQ(ownQuery.Calls(), 0);
    EXPECT_EQ(Dialogs(), 1u);

    form->edA->SetText("x");
    form->tsPeriod->SetTabVisible(true);
    form->btnPeriod->Click();
    EXPECT_TRUE(form->btnPeriod->Down());
    EXPECT_EQ(ownPeriod.Calls(), 1);
    form->btnQuery->Click();
    EXPECT_EQ(ownQuery.Calls(), 1);
}

TEST_F(BaseGeneChecks, ASelectionPanelIsRequiredInTheEntryItShows) {
    Open();
    form->sp1->SetStyle(TSelectStyle::sp_UserChoice);
    form->sp1->SetUserChoice(false);  // list entry
    form->pgOption->SetActivePage(form->tsOption2);
    EXPECT_TRUE(form->CheckRequired("sp1"));
    EXPECT_EQ(form->ActiveControl(), form->sp1->ListView);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);

    form->sp1->ListView->AddRow({"H001"});
    EXPECT_FALSE(form->CheckRequired("sp1"));

    form->sp1->SetUserChoice(true);  // range entry: both values are needed
    form->sp1->BeginEdit->SetText("A");
    EXPECT_TRUE(form->CheckRequired("sp1;Y"));
    EXPECT_EQ(form->ActiveControl(), form->sp1->BeginEdit);
    form->sp1->FinalEdit->SetText("B");
    EXPECT_FALSE(form->CheckRequired("sp1;Y, nothing, edA;n, edB;Y;3"));
    EXPECT_TRUE(form->CheckRequired("edB;Y;x"));  // a part that is no number does not exempt
}

TEST_F(BaseGeneChecks, AMaskedDateShowingOnlyItsSeparatorsIsEmpty) {
    Open();
    form->SetDateFields("meDate,edDate");
    form->meDate->SetFocus();  // puts the date mask on
    struct Case {
        TComponent* component;
        const char* text;
        bool empty;
    };
    const Case cases[] = {
        {form->meDate, "", true},
        {form->meDate, "2004/  /  ", false},
        {form->meDate, "2004/02/09", false},
        {form->edA, "   ", true},
        {form->edA, "/", false},
        {form->edDate, "    /  /  ", true},  // a plain date edit showing the empty date
        {form->edA, "    /  /  ", false},    // the same text in an edit that holds no date
        {form->btnOk, "", false},            // no text to be empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component->Name() + " '" + c.text + "'");
        if (auto* edit = dyn_cast<TCustomEdit>(c.component)) edit->SetText(c.text);
        EXPECT_EQ(form->IsMaskTextEmpty(c.component), c.empty);
    }
    form->meDate->SetText("2004/02/09");
    TCounter changes;
    form->meDate->OnChange = changes.Handler();
    form->IsMaskTextEmpty(form->meDate);
    EXPECT_EQ(changes.Calls(), 0);
    EXPECT_EQ(form->meDate->Text(), "2004/02/09");

    form->meDate->SetText("");
    EXPECT_EQ(form->meDate->EditText(), "    /  /  ");
    EXPECT_TRUE(form->CheckRequired("meDate"));
}

// ---- the F2 date picker --------------------------------------------------------------

// The host's F2 window as far as the date picker goes: it records what it was
// asked and answers what the test says.
struct TDatePicker {
    std::string answer;
    bool fail = false;
    Variant asked;

    Variant Object() {
        auto obj = std::make_shared<TAutoObject>("TF2Window");
        obj->Method(
            "ShowInputDay",
            [this](TAutoObject::Args& a) {
                asked = a[0];
                if (fail) throw std::runtime_error("no picker");
                return Variant(answer);
            },
            1);
        return Variant(DispatchPtr(obj));
    }
};

TEST_F(BaseGeneChecks, InputDateProposesTheDateAndShowsTheAnswerInTheUsersFormat) {
    Open();
    form->CompanyDB = "DB01";
    const std::string today = FormatDateTime("yyyymmdd", Today());
    struct Case {
        const char* format;
        const char* text;
        const char* answer;
        const char* proposed;  // null: today
        const char* result;
    };
    const Case cases[] = {
        {"1", "20040301", " 20040209 ", "20040301", "2004/02/09"},
        {"1", "2004/03/01", "20040209", nullptr, "2004/02/09"},
        {"4", "93/03/01", "20040209", nullptr, "93/02/09"},  // eight characters, but no yyyymmdd
        {"5", "", "20040209", nullptr, "093/02/09"},
        {"1", "2004/03/01", "", nullptr, "2004/03/01"},         // cancelled
        {"1", "2004/03/01", "2004021", nullptr, "2004/03/01"},  // unreadable answer
    };
    TDatePicker picker;
    form->F2Window = picker.Object();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        SetDateFormat(c.format, "/");
        picker.answer = c.answer;
        std::string result;
        form->InputDate(c.text, result);
        EXPECT_EQ(result, c.result);
        ASSERT_TRUE(picker.asked.IsArray());
        EXPECT_EQ(picker.asked[0].ToBool(), std::string(c.format) > "3");
        EXPECT_EQ(picker.asked[1].ToString(), c.proposed ? c.proposed : today);
        EXPECT_EQ(picker.asked[2].ToString(), "DB01");
    }
}

// A picked date goes into the field whole, in every era year up to three
// digits; one the field cannot hold is reported instead of standing there as
// another date, and the form will not submit it.
TEST_F(BaseGeneChecks, PickedDatesKeepTheirEraYear) {
    Open();
    SetDateFormat("4", "/");
    form->SetDateFields("edPrintDate");
    ASSERT_TRUE(form->CheckDateField(form->edPrintDate, true));  // the mask entering the field puts on
    TDatePicker picker;
    form->F2Window = picker.Object();
    struct Case {
        const char *answer, *shown;
    } cases[] = {
        {"20240105", "113/01/05"}, {"20191231", "108/12/31"}, {"20110101", "100/01/01"},
        {"19991231", "088/12/31"}, {"19120101", "001/01/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        picker.answer = c.answer;
        form->F2KeyPressed(VK_F2, form->edPrintDate);
        EXPECT_EQ(form->edPrintDate->Text(), c.shown);
        EXPECT_EQ(form->NormalizeDate(form->edPrintDate->Text()), c.answer);
        EXPECT_FALSE(form->ValidationFailed);
        EXPECT_TRUE(form->CheckDateFields());
    }
    picker.answer = "29120101";  // era year 1001
    form->F2KeyPressed(VK_F2, form->edPrintDate);
    EXPECT_TRUE(form->ValidationFailed);
    EXPECT_EQ(form->MessageLog(), "E;000005; ");
    EXPECT_NE(form->NormalizeDate(form->edPrintDate->Text()), "29120101");
    EXPECT_FALSE(form->CheckDateFields());
}

TEST_F(BaseGeneChecks, WithoutAWorkingPickerTheFieldKeepsItsDate) {
    Open();
    std::string result;
    form->InputDate("2004/03/01", result);
    EXPECT_EQ(result, "2004/03/01");

    TDatePicker picker;
    picker.fail = true;
    form->F2Window = picker.Object();
    form->InputDate("2004/03/01", result);
    EXPECT_EQ(result, "2004/03/01");
    EXPECT_EQ(form->MessageLog(), "E;-1; ");
    EXPECT_EQ(Dialogs(), 0u);
}

// ---- goods-category captions ------------------------------------------------------------

TEST_F(BaseGeneChecks, UnnamedGoodsCategoriesGetCaptionsInTheUsersLanguage) {
    Open();
    EXPECT_EQ(form->SysInfo("sys008"), "商品分类方式二");
    EXPECT_EQ(form->SysInfo("SYS010"), "商品分类方式四");
    EXPECT_EQ(form->SysInfo("SYS011"), "");
    form->SysInfoList->SetValues("SYS007", "材质");
    EXPECT_EQ(form->SysInfo("sys007"), "材质");
    form->Free();
    form = nullptr;

    test::EnvGuard english("ZB_SYSTEM_CODEPAGE", "437");
    Open();
    const std::string captions[] = {form->SysInfo("sys007"), form->SysInfo("sys008"), form->SysInfo("sys009"),
                                    form->SysInfo("sys010")};
    EXPECT_EQ(captions[0], "Inv.Cate.1");
    EXPECT_EQ(captions[1], "Inv.Cate.2");
    EXPECT_EQ(captions[2], "Inv.Cate.3");
    EXPECT_EQ(captions[3], "Inv.Cate.4");
}

}  // namespace
}  // namespace zb
