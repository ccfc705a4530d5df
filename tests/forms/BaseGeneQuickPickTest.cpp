// Quick picks through the host's F2 window object: the query array, picks
// into a selection panel's list and edits (columns, joined rows, answers of
// every shape), the guard for controls outside a panel, and stored phrases.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"
#include "platform/remote/AutoObject.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestSupport.h"

namespace zb {

class TfrmPickProbe : public TfrmBaseGene {
    ZB_CLASS(TfrmPickProbe, TfrmBaseGene)

public:
    explicit TfrmPickProbe(TComponent* owner) : TfrmBaseGene(owner) {
        // The panel supplies the BeginEdit, FinalEdit, ListView, ChoiceBox and buttons the tests
        // pick into; edOther sits on the same page but outside any panel, for the guard test and
        // the phrase picks.
        sp = Make<TSelectPanel>(this, tsOption1, "sp", 8, 8, 292, 49);
        edOther = Make<TEdit>(this, tsOption1, "edOther", 8, 70, 100, 21);
    }
    TSelectPanel* sp;
    TEdit* edOther;
    std::vector<TControl*> f2Targets;  // what F2 and quick-pick requests named

    // The inherited handler runs first and the control is recorded after it, so f2Targets lists
    // the requests in the order they reached the form, which
    // QuickPickButtonsAskTheFormForTheirControl compares exactly.
    void F2KeyPressed(Word key, TControl* control) override {
        inherited::F2KeyPressed(key, control);
        f2Targets.push_back(control);
    }
};
ZB_PUBLISHED(TfrmPickProbe){};

namespace {

// One answer row: a Variant array of string cells in the order given, the shape the lookup window
// returns per pick.
Variant Row(std::vector<std::string> cells) {
    std::vector<Variant> v;
    for (auto& c : cells) v.emplace_back(std::move(c));
    return VarArrayOf(v);
}

// The rows of the panel's list, cells joined by "|".
std::vector<std::string> ListRows(const TSelectPanel& panel) {
    std::vector<std::string> rows;
    for (int i = 0; i < panel.Items()->Count(); ++i) {
        const TListItem* item = panel.Items()->Item(i);
        std::string row = item->Caption();
        // Each subitem is prefixed with "|", so a row whose only subitem is empty ends in a bare
        // "|", as "C03|" in ListPicksAccumulateAndIgnoreOtherShapes shows.
        for (int k = 0; k < item->SubItems()->Count(); ++k) row += "|" + item->SubItems()->Strings(k);
        rows.push_back(row);
    }
    return rows;
}

class BaseGeneQuickPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessDialogs().Clear();
        // The host's lookup window: records each query, answers as scripted.
        lookup = std::make_shared<TAutoObject>("TF2Window");
        // The query is stored before fail is checked, so a failing lookup is still seen as asked;
        // otherwise the scripted answer goes back unchanged. The trailing 1 and 3 match the one
        // query array and the three phrase arguments the tests read.
        lookup->Method(
            "F2GetData",
            [this](TAutoObject::Args& a) -> Variant {
                queries.push_back(a[0]);
                if (fail) throw EOleError("lookup window closed");
                return answer;
            },
            1);
        lookup->Method(
            "GetPhrase",
            [this](TAutoObject::Args& a) -> Variant {
                // All three arguments are kept as one array so StoredPhrases can check user,
                // database and handle in a single comparison.
                phraseArgs = VarArrayOf(a);
                return phrase;
            },
            3);
        hostObject = std::make_shared<TAutoObject>("THost");
        form = TCustomForm::Create<TfrmPickProbe>(nullptr);
        // Both objects are held as Variants wrapping dispatch interfaces; tests later set F2Window
        // to empty or Null to stand for a form with no lookup window.
        form->F2Window = Variant(std::static_pointer_cast<IDispatch>(lookup));
        form->HostObject = Variant(std::static_pointer_cast<IDispatch>(hostObject));
        form->UserID = "u1";
        form->CompanyID = "C01";
        form->CompanyDB = "DB01";
        form->ProductID = 5;
        // BaseLimited reaches the lookup unchanged, as element 14 of the query.
        form->BaseLimited =
            "限制\x03"
            "1\x03";
        form->F2Flag1 = true;
        form->F2Flag2 = false;
    }
    // Messages are processed after Free so anything posted while the form is destroyed runs before
    // the next test starts.
    void TearDown() override {
        form->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    // Three rows of five columns.
    static Variant FiveColumnRows() {
        return VarArrayOf({Row({"A01", "Alpha", "X", "c3", "c4"}), Row({"B02", "Beta", "Y", "d3", "d4"}),
                           Row({"C03", "Gamma", "Z", "e3", "e4"})});
    }

    test::TempRegistry registry;  // no profile: no code conversion
    std::shared_ptr<TAutoObject> lookup, hostObject;
    TfrmPickProbe* form = nullptr;
    std::vector<Variant> queries;
    Variant answer, phrase, phraseArgs;
    bool fail = false;
};

TEST_F(BaseGeneQuickPickTest, TheQueryArray) {
    answer = Variant("picked");
    Variant result;
    // The query keeps the first three inputs at 0 to 2 but puts the "many" flag (true) at 3 ahead
    // of the start text "A0" at 4, the reverse of their order here.
    form->F2GetData("CUSTA", "01", VarArrayOf({Variant("p1")}), "A0", true, result);
    EXPECT_EQ(result, Variant("picked"));
    ASSERT_EQ(queries.size(), 1u);
    const Variant& q = queries[0];
    // A zero-based array of exactly 19 elements; company, database, handle (as a 64-bit integer),
    // product and user follow at fixed positions.
    ASSERT_EQ(VarArrayLowBound(q, 1), 0);
    ASSERT_EQ(VarArrayHighBound(q, 1), 18);
    const Variant expected[] = {
        Variant("CUSTA"),
        Variant("01"),
        VarArrayOf({Variant("p1")}),
        Variant(true),
        Variant("A0"),
        Variant("C01"),
        Variant("DB01"),
        Variant(static_cast<std::int64_t>(form->Handle())),
        Variant(1),
        Variant(false),
        Variant(5),
        Variant(""),
        Variant(""),
        Variant(""),
        Variant("限制\x03"
                "1\x03"),
        Variant(false),
        Variant(true),
        form->HostObject,
        Variant("u1"),
    };
    for (int i = 0; i <= 18; ++i) {
        EXPECT_EQ(q[i], expected[i]) << "element " << i;
        // Checking Type as well pins each element's variant type, so for example the handle must
        // arrive as a 64-bit integer and the product as an integer, not just as equal values.
        EXPECT_EQ(q[i].Type(), expected[i].Type()) << "element " << i;
    }
}

// An empty or Null F2Window clears a stale result without asking anything; a throwing lookup
// leaves the panel's edit as it was, logs "E;-1; " and shows no dialog.
TEST_F(BaseGeneQuickPickTest, NoLookupWindowOrAFailingOnePicksNothing) {
    Variant result("stale");
    form->F2Window = Variant();
    form->F2GetData("CUSTA", "01", Variant(), "", false, result);
    EXPECT_TRUE(result.IsEmpty());
    form->F2Window = Variant(Null);
    result = Variant("stale");
    form->F2GetData("CUSTA", "01", Variant(), "", false, result);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_TRUE(queries.empty());

    form->F2Window = Variant(std::static_pointer_cast<IDispatch>(lookup));
    // From here the lookup throws EOleError after recording the query.
    fail = true;
    form->sp->BeginEdit->SetText("keep");
    form->SelectPanelF2(form->sp->BeginEdit, "CUSTA", "01", Variant(), "", false);
    EXPECT_EQ(form->sp->BeginEdit->Text(), "keep");
    EXPECT_EQ(form->MessageLog(), "E;-1; ");
    EXPECT_TRUE(HeadlessDialogs().Requests().empty());
}

// With code page 950 and mode 2 both ways, the parameter array and the start text go to the lookup
// converted, while answers are converted back only once Converted is set.
TEST_F(BaseGeneQuickPickTest, QueryTextsGoInTheDatabasesCharactersAndAnswersComeBackForTheScreen) {
    TConverterProfile profile;
    profile.SysCodePage = profile.UICodePage = "950";
    profile.UIConvertMode = profile.DBConvertMode = 2;
    form->ZbConverter = new TCodeConverter(form, profile);
    answer = VarArrayOf({Row({"A01", "软件"})});
    Variant result;
    form->F2GetData("ZEBMA", "04", VarArrayOf({Variant("軟件")}), "軟件", true, result);
    EXPECT_EQ(queries.at(0)[2], VarArrayOf({Variant("软件")}));
    EXPECT_EQ(queries.at(0)[4], Variant("软件"));
    // Answers are converted only once the form shows converted texts.
    EXPECT_EQ(result, answer);
    form->Converted = true;
    form->F2GetData("ZEBMA", "04", Variant(), "", true, result);
    EXPECT_EQ(result, VarArrayOf({Row({"A01", "軟件"})}));
    // A row with an empty cell cannot be converted; the pick is kept as given.
    answer = VarArrayOf({VarArrayOf({Variant("A01"), Variant(Null)})});
    form->F2GetData("ZEBMA", "04", Variant(), "", true, result);
    EXPECT_EQ(result, answer);
}

// Without UseDiscard each cell fills a column (caption then subitems); with it the cells are
// joined by the separator into the caption; allColumns lifts the four-cell cap.
TEST_F(BaseGeneQuickPickTest, ListPicksAddRowsOfAtMostFourColumns) {
    struct Case {
        bool useDiscard, allColumns;
        std::vector<std::string> rows;
    } cases[] = {
        {false, false, {"A01|Alpha|X|c3", "B02|Beta|Y|d3", "C03|Gamma|Z|e3"}},
        {false, true, {"A01|Alpha|X|c3|c4", "B02|Beta|Y|d3|d4", "C03|Gamma|Z|e3|e4"}},
        {true, false, {"A01 - Alpha - X - c3", "B02 - Beta - Y - d3", "C03 - Gamma - Z - e3"}},
        {true, true, {"A01 - Alpha - X - c3 - c4", "B02 - Beta - Y - d3 - d4", "C03 - Gamma - Z - e3 - e4"}},
    };
    form->sp->SetStyle(TSelectStyle::sp_Discrete);
    form->sp->SetDiscard(" - ");
    answer = FiveColumnRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.useDiscard) + std::to_string(c.allColumns));
        // Rows are cleared per case because list picks append to what is already there.
        form->sp->ListView->ClearRows();
        form->sp->SetUseDiscard(c.useDiscard);
        form->SelectPanelF2(form->sp->ListView, "CUSTA", "01", Variant(), "", c.allColumns);
        EXPECT_EQ(ListRows(*form->sp), c.rows);
        // Element 3 of the query is true for the list and false for an edit, as EditPicks checks.
        EXPECT_EQ(queries.back()[3], Variant(true));  // a list asks for many
    }
}

TEST_F(BaseGeneQuickPickTest, ListPicksAccumulateAndIgnoreOtherShapes) {
    form->sp->SetStyle(TSelectStyle::sp_Discrete);
    answer = VarArrayOf({Row({"A01", "Alpha"})});
    form->SelectPanelF2(form->sp->ListView, "CUSTA", "01", Variant(), "", false);
    // Within one answer, a non-array entry such as "loose" is skipped, while a one-cell row still
    // adds a row with an empty subitem.
    answer = VarArrayOf({Row({"B02", "Beta"}), Variant("loose"), Row({"C03"})});
    form->SelectPanelF2(form->sp->ListView, "CUSTA", "01", Variant(), "", false);
    EXPECT_EQ(ListRows(*form->sp), (std::vector<std::string>{"A01|Alpha", "B02|Beta", "C03|"}));

    // An empty, Null, plain-text or two-dimensional answer adds nothing to the list, so the count
    // stays at the three rows from before.
    for (const Variant& other : {Variant(), Variant(Null), Variant("A01"), VarArrayCreate({0, 1, 0, 1})}) {
        answer = other;
        form->SelectPanelF2(form->sp->ListView, "CUSTA", "01", Variant(), "", false);
    }
    EXPECT_EQ(form->sp->Items()->Count(), 3);
}

// Scalars become the edit text; Null, empty or zero-length answers keep "old"; an array of rows
// uses its first row; a row gives its first cell, or with UseDiscard its cells joined, up to four
// unless allColumns. An empty first cell gets no separator after it, while a later empty cell
// leaves the separator doubled, as "B -  - D" shows.
TEST_F(BaseGeneQuickPickTest, EditPicks) {
    struct Case {
        const char* name;
        bool useDiscard, allColumns;
        Variant answer;
        const char* text;
    } cases[] = {
        {"a plain text", false, false, Variant("A01"), "A01"},
        {"a number", false, false, Variant(42), "42"},
        {"Null leaves the edit", false, false, Variant(Null), "old"},
        {"nothing leaves the edit", false, false, Variant(), "old"},
        {"no rows leave the edit", false, false, VarArrayCreate({0, -1}), "old"},
        {"the code of the first row", false, false, VarArrayOf({Row({"A01", "Alpha"}), Row({"B02"})}), "A01"},
        {"the code of a row", false, false, Row({"A01", "Alpha"}), "A01"},
        {"a joined row", true, false, Row({"A01", "Alpha", "X"}), "A01 - Alpha - X"},
        {"the first row joined", true, false, VarArrayOf({Row({"A01", "Alpha", "X"})}), "A01 - Alpha - X"},
        {"six columns give four", true, false, Row({"A", "B", "C", "D", "E", "F"}), "A - B - C - D"},
        {"or all six", true, true, Row({"A", "B", "C", "D", "E", "F"}), "A - B - C - D - E - F"},
        {"no separator before an empty start", true, false, Row({"", "B", "", "D"}), "B -  - D"},
        {"a joined plain text", true, false, Variant("A01"), "A01"},
    };
    form->sp->SetDiscard(" - ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->sp->SetUseDiscard(c.useDiscard);
        // Resetting the text each case makes the cases that leave the edit alone visible as "old".
        form->sp->FinalEdit->SetText("old");
        answer = c.answer;
        form->SelectPanelF2(form->sp->FinalEdit, "CUSTA", "01", Variant(), "old", c.allColumns);
        EXPECT_EQ(form->sp->FinalEdit->Text(), c.text);
        EXPECT_EQ(queries.back()[3], Variant(false));  // an edit asks for one
        // The start text passed in ("old") reaches the lookup as element 4.
        EXPECT_EQ(queries.back()[4], Variant("old"));
    }
    // Edit picks never add rows to the panel's list.
    EXPECT_EQ(form->sp->Items()->Count(), 0);
}

TEST_F(BaseGeneQuickPickTest, OnlyASelectionPanelsControlsArePicked) {
    answer = Variant("A01");
    // An edit outside any panel and a null control each raise one error dialog with the fixed text
    // below and ask the lookup nothing.
    for (TControl* control : {static_cast<TControl*>(form->edOther), static_cast<TControl*>(nullptr)}) {
        HeadlessDialogs().Clear();
        form->SelectPanelF2(control, "CUSTA", "01", Variant(), "", false);
        ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
        EXPECT_EQ(HeadlessDialogs().Last().Text, "同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!");
        EXPECT_EQ(HeadlessDialogs().Last().Type, TMsgDlgType::mtError);
    }
    EXPECT_TRUE(queries.empty());
    EXPECT_EQ(form->edOther->Text(), "");
    // The panel's other children take no pick either.
    form->SelectPanelF2(form->sp->ChoiceBox, "CUSTA", "01", Variant(), "", false);
    EXPECT_TRUE(queries.empty());
}

// A quick-pick button asks the form like F2 does, for the edit or list it
// belongs to, also when that control is a selection panel's own.
TEST_F(BaseGeneQuickPickTest, QuickPickButtonsAskTheFormForTheirControl) {
    // BeginButton leads to BeginEdit, ListButton to ListView, and btnPrintDate to the base form's
    // edPrintDate.
    form->Show();
    form->sp->BeginButton->Click();
    form->sp->ListButton->Click();
    form->pgOption->SetActivePage(form->tsOption2);  // the print date can take the focus there
    form->btnPrintDate->Click();
    const std::vector<TControl*> expected = {form->sp->BeginEdit, form->sp->ListView, form->edPrintDate};
    EXPECT_EQ(form->f2Targets, expected);

    // A control of another form, or no control, is not taken from the message.
    form->f2Targets.clear();
    auto* other = TCustomForm::Create<TfrmPickProbe>(nullptr);
    // A WM_QUICKPICK whose parameter names a control of another form, or is 0, reaches
    // F2KeyPressed for no control, so f2Targets stays empty.
    SendMessage(form->Handle(), WM_QUICKPICK, 0, ControlParam(other->edOther));
    SendMessage(form->Handle(), WM_QUICKPICK, 0, 0);
    EXPECT_TRUE(form->f2Targets.empty());
    other->Free();
}

// GetPhrase is called with user, database and form handle, and a wide phrase replaces the edit
// text; an empty phrase or a missing lookup window leaves the text unchanged, and a null control
// is passed straight through with nothing checked after it.
TEST_F(BaseGeneQuickPickTest, StoredPhrases) {
    form->edOther->SetText("old");
    phrase = Variant::Wide("常用语");
    form->PickPhrase(form->edOther);
    EXPECT_EQ(form->edOther->Text(), "常用语");
    EXPECT_EQ(phraseArgs,
              VarArrayOf({Variant("u1"), Variant("DB01"), Variant(static_cast<std::int64_t>(form->Handle()))}));

    phrase = Variant("");
    form->PickPhrase(form->edOther);
    EXPECT_EQ(form->edOther->Text(), "常用语");

    form->F2Window = Variant();
    phrase = Variant("other");
    form->PickPhrase(form->edOther);
    EXPECT_EQ(form->edOther->Text(), "常用语");
    form->PickPhrase(nullptr);
}

}  // namespace
}  // namespace zb
