/*
 * Tests TSelectPanel on the form that ControlsFixture supplies, with a fresh panel built in SetUp
 * for each test. The exit check is tested by setting begin and end texts and then running
 * CheckExit, directly or by moving the focus. Style, user choice, layout, events, properties by
 * name and the list view's AddRow are each checked through the panel's public members. TRuleList
 * restates AddRow's padding, sorting, duplicate and width rules in a few plain lines. A randomized
 * test compares the panel with TRuleList after every row, including rows changed without AddRow.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ControlsTestSupport.h"
#include "controls/SelectPnl.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"

namespace zb::test {
namespace {

// SetRange writes both edits and then calls CheckExit, the same check that leaving the panel runs.
// Captions reads the item captions in their displayed order.
class SelectPanelTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        sp = Make<TSelectPanel>(form, form, "sp01", 8, 8, 292, 49, "撷取数据日期");
    }
    void SetRange(const std::string& b, const std::string& f) {
        sp->BeginEdit->SetText(b);
        sp->FinalEdit->SetText(f);
        sp->CheckExit();
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (TListItem* i : sp->Items()->List()) out.push_back(i->Caption());
        return out;
    }
    TSelectPanel* sp = nullptr;
};

// Each case feeds a begin and end value and expects the pair after the check, so a swap shows up
// as wantB equal to f.
TEST_F(SelectPanelTest, ExitCheckOrdersTheRangeByValueType) {
    struct Case {
        TValueType type;
        TDateType date;
        const char *b, *f, *wantB, *wantF;
    };
    // Traced cases: strings compare as text, so "10" stays before "9", while numbers swap 10 and
    // 9. " A " is trimmed to "A". Floats lose inner spaces, so "10. 5" becomes "10.5", and 2 and
    // 10 stay in order. A partial date such as "2004/03" is still ordered against a full one.
    // vt_OtherMask leaves "B" before "A".
    const Case cases[] = {
        {TValueType::vt_String, TDateType::dt_NoneCare, "B", "A", "A", "B"},
        {TValueType::vt_String, TDateType::dt_NoneCare, " A ", "", "A", ""},
        {TValueType::vt_String, TDateType::dt_NoneCare, "10", "9", "10", "9"},
        {TValueType::vt_Time, TDateType::dt_NoneCare, "12:00", "08:00", "08:00", "12:00"},
        {TValueType::vt_Number, TDateType::dt_NoneCare, "10", "9", "9", "10"},
        {TValueType::vt_Number, TDateType::dt_NoneCare, "x", "-1", "-1", "x"},
        {TValueType::vt_Date, TDateType::dt_NoneCare, "2004/03/01", "2004/02/01", "2004/02/01", "2004/03/01"},
        {TValueType::vt_Date, TDateType::dt_YYYYMMDD, "2004/03", "2004/02/15", "2004/02/15", "2004/03"},
        {TValueType::vt_Date, TDateType::dt_YYMMDD, "093/01/05", "092/12/31", "092/12/31", "093/01/05"},
        {TValueType::vt_Date, TDateType::dt_YYYMMDD, "092/12/31", "093/01/05", "092/12/31", "093/01/05"},
        {TValueType::vt_Date, TDateType::dt_MMDDYYYY, "03/2004", "02/15/2004", "02/15/2004", "03/2004"},
        {TValueType::vt_Date, TDateType::dt_DDMMYYYY, "15/03/2004", "01/02/2004", "01/02/2004", "15/03/2004"},
        // An unreadable end counts as the earliest date.
        {TValueType::vt_Date, TDateType::dt_YYYYMMDD, "2004/01/01", "2004/13/01", "2004/13/01", "2004/01/01"},
        {TValueType::vt_Float, TDateType::dt_NoneCare, "10. 5", "9.75", "9.75", "10.5"},
        {TValueType::vt_Float, TDateType::dt_NoneCare, "2", "10", "2", "10"},
        {TValueType::vt_OtherMask, TDateType::dt_NoneCare, "B", "A", "B", "A"},
    };
    // The same panel serves every case, so the value type and date type are set again before each
    // range.
    for (const Case& c : cases) {
        sp->SetValueType(c.type);
        sp->SetDateType(c.date);
        SetRange(c.b, c.f);
        EXPECT_EQ(sp->BeginEdit->Text(), c.wantB) << c.b << " / " << c.f;
        EXPECT_EQ(sp->FinalEdit->Text(), c.wantF) << c.b << " / " << c.f;
    }
}

// With SetAutoChangeDateSite(false), a later begin date is left where it is. A begin equal to the
// discard text "*" is kept. Each SetRange fires OnExit once, so two calls give 2.
TEST_F(SelectPanelTest, ExitCheckExclusionsAndExitEvent) {
    int exits = 0;
    sp->OnExit = [&](TObject* s) {
        EXPECT_EQ(s, sp);
        ++exits;
    };
    sp->SetValueType(TValueType::vt_Date);
    sp->SetDateType(TDateType::dt_YYYYMMDD);
    sp->SetAutoChangeDateSite(false);
    SetRange("2005/01/01", "2004/01/01");
    EXPECT_EQ(sp->BeginEdit->Text(), "2005/01/01");
    sp->SetValueType(TValueType::vt_String);
    sp->SetUseDiscard(true);
    sp->SetDiscard("*");
    SetRange("*", "A");
    EXPECT_EQ(sp->BeginEdit->Text(), "*");
    EXPECT_EQ(exits, 2);
}

// Moving the focus between the panel's own edits runs nothing. Moving it to another control runs
// the check once, which swaps B and A.
TEST_F(SelectPanelTest, LeavingThePanelRunsTheExitCheckOnce) {
    auto* other = Make<TEdit>(form, form, "edOther", 8, 200, 80, 21);
    int exits = 0;
    sp->OnExit = [&](TObject*) { ++exits; };
    sp->BeginEdit->SetFocus();
    sp->BeginEdit->SetText("B");
    sp->FinalEdit->SetFocus();  // inside the panel: no check yet
    sp->FinalEdit->SetText("A");
    EXPECT_EQ(exits, 0);
    other->SetFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(sp->BeginEdit->Text(), "A");
    EXPECT_EQ(sp->FinalEdit->Text(), "B");
}

// Going to sp_Discrete swaps the current size with the other size: 292x49 becomes 200x105, and
// 292x49 is kept as the other size. Going back to sp_Range restores the first bounds.
TEST_F(SelectPanelTest, StyleChangeSwapsSizeAndCanBeRefused) {
    sp->SetStyle(TSelectStyle::sp_Discrete);
    EXPECT_EQ(sp->Width(), 200);
    EXPECT_EQ(sp->Height(), 105);
    EXPECT_EQ(sp->OtherWidth(), 292);
    EXPECT_EQ(sp->OtherHeight(), 49);
    EXPECT_TRUE(sp->ListPanel->Visible());
    EXPECT_FALSE(sp->RangePanel->Visible());
    EXPECT_FALSE(sp->IsRangeActive());
    sp->SetStyle(TSelectStyle::sp_Range);
    EXPECT_EQ(sp->BoundsRect(), Bounds(8, 8, 292, 49));

    std::vector<std::string> log;
    // OnStyleChanging receives the current style and may refuse by clearing accept. A refused
    // change keeps the style, bounds and visible panel, and OnStyleChange is not called.
    sp->OnStyleChanging = [&](TObject*, TSelectStyle now, TSelectStyle&, bool& accept) {
        log.push_back("changing");
        EXPECT_EQ(now, TSelectStyle::sp_Range);
        accept = false;
    };
    sp->OnStyleChange = [&](TObject*, TSelectStyle, TSelectStyle) { log.push_back("change"); };
    TRect before = sp->RangePanel->BoundsRect();
    sp->SetStyle(TSelectStyle::sp_Discrete);
    EXPECT_EQ(sp->Style(), TSelectStyle::sp_Range);
    EXPECT_EQ(sp->BoundsRect(), Bounds(8, 8, 292, 49));
    EXPECT_EQ(sp->RangePanel->BoundsRect(), before);
    EXPECT_TRUE(sp->RangePanel->Visible());
    EXPECT_EQ(log, (std::vector<std::string>{"changing"}));
    // A handler may redirect the new style.
    sp->OnStyleChanging = [](TObject*, TSelectStyle, TSelectStyle& next, bool&) { next = TSelectStyle::sp_UserChoice; };
    sp->SetStyle(TSelectStyle::sp_Discrete);
    EXPECT_EQ(sp->Style(), TSelectStyle::sp_UserChoice);
    EXPECT_EQ(log.back(), "change");
}

// In sp_UserChoice the ChoiceBox picks range (true) or list (false). SetUserChoice and a click on
// the box each count as a type click, so the count is 2.
TEST_F(SelectPanelTest, UserChoiceSwitchesBetweenRangeAndList) {
    sp->SetStyle(TSelectStyle::sp_UserChoice);
    int typeClicks = 0;
    sp->OnTypeClick = [&](TObject*) { ++typeClicks; };
    EXPECT_TRUE(sp->ChoiceBox->Visible());
    sp->SetUserChoice(true);
    EXPECT_TRUE(sp->IsRangeActive());
    EXPECT_TRUE(sp->RangePanel->Visible());
    sp->ChoiceBox->Click();
    EXPECT_FALSE(sp->UserChoice());
    EXPECT_TRUE(sp->ListPanel->Visible());
    EXPECT_EQ(typeClicks, 2);
    // Outside sp_UserChoice, UserChoice is ignored.
    sp->SetStyle(TSelectStyle::sp_Discrete);
    sp->SetUserChoice(true);
    EXPECT_FALSE(sp->UserChoice());
}

// An empty row is refused. The first row creates one column per cell, named Data1 to Data3. A
// shorter row is padded to two subitems. A longer row adds a column, and every row is padded to
// three subitems.
TEST_F(SelectPanelTest, AddRowBuildsColumnsAndPadsEntries) {
    sp->SetStyle(TSelectStyle::sp_Discrete);
    EXPECT_FALSE(sp->ListView->AddRow({}));
    ASSERT_TRUE(sp->ListView->AddRow({"a", "b", "c"}));
    ASSERT_EQ(sp->Columns()->Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sp->Columns()->Items(i)->Caption(), "Data" + std::to_string(i + 1));
    ASSERT_TRUE(sp->ListView->AddRow({"x"}));
    EXPECT_EQ(sp->Items()->Item(1)->SubItems()->Count(), 2);
    ASSERT_TRUE(sp->ListView->AddRow({"y", "1", "2", "3"}));
    for (TListItem* i : sp->Items()->List()) EXPECT_EQ(i->SubItems()->Count(), 3);
    // Widths: longest bytes of each column (header included) times "W"; Chinese counts two.
    ASSERT_TRUE(sp->ListView->AddRow({"中文中文中文"}));
    // Column 0's longest cell is six Chinese characters at two bytes each, giving 12 units. Column
    // 1 holds "b" and "1", so its header "Data2" sets it at 5 units.
    int w = TextWidth(*sp->ListView->Font(), "W");
    EXPECT_EQ(sp->Columns()->Items(0)->Width(), 12 * w);
    EXPECT_EQ(sp->Columns()->Items(1)->Width(), 5 * w);
    std::unique_ptr<TStrings> caps(sp->ColumnCaptions());
    EXPECT_EQ(caps->Count(), 4);
}

TEST_F(SelectPanelTest, DuplicatesAndSorting) {
    sp->SetStyle(TSelectStyle::sp_Discrete);
    // Case-insensitive checking drops "abc" as a copy of "ABC". The sorted list is then A, ABC, b.
    sp->SetCheckDuplicate(TCheckDuplicate::cd_CaseInsensitive);
    EXPECT_TRUE(sp->SortListBox());
    sp->ListView->AddRow({"ABC"});
    sp->ListView->AddRow({"abc"});
    sp->ListView->AddRow({"b"});
    sp->ListView->AddRow({"A"});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"A", "ABC", "b"}));
    sp->ListView->ClearRows();
    // Case-sensitive checking keeps "ABC" and "abc" but drops the second "abc".
    sp->SetCheckDuplicate(TCheckDuplicate::cd_CheckCase);
    sp->ListView->AddRow({"ABC"});
    sp->ListView->AddRow({"abc"});
    sp->ListView->AddRow({"abc"});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"ABC", "abc"}));
    // Entries added behind AddRow's back are put right by the next AddRow.
    sp->Items()->Insert(0)->SetCaption("zz");
    sp->Items()->Add()->SetCaption("abc");
    sp->ListView->AddRow({"m"});
    // The next AddRow sorts zz, ABC, abc, abc, m stably and removes the neighbouring "abc" copy,
    // giving ABC, abc, m, zz.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"ABC", "abc", "m", "zz"}));

    sp->ListView->ClearRows();
    sp->SetCheckDuplicate(TCheckDuplicate::cd_None);
    sp->SetShowColumnHeader(true);
    sp->ListView->AddRow({"b", "2"});
    sp->ListView->AddRow({"a", "3"});
    sp->ListView->AddRow({"c", "1"});
    // Column 1 holds b→2, a→3 and c→1. Its first click sorts ascending by those numbers, which
    // gives c, b, a. Its second click reverses to a, b, c.
    sp->ListView->ColumnClick(0);  // same column: descending
    EXPECT_EQ(Captions(), (std::vector<std::string>{"c", "b", "a"}));
    sp->ListView->ColumnClick(1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(sp->SortAscending());
    sp->ListView->ColumnClick(1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "c"}));
}

// The rule for a list of rows, written plainly: a row goes in at the end
// and a sorted list is sorted again (stably), every row is padded to the
// longest, neighbouring duplicates are removed from the end, and each column
// is as wide as the longest of its header and its texts.
struct TRuleList {
    using Row = std::vector<std::string>;
    // Each rule row holds the caption first and then the subitems, padded to the same length as
    // every other row.
    std::vector<Row> rows;
    std::vector<std::string> headers;
    TCheckDuplicate check = TCheckDuplicate::cd_None;

    // A missing cell reads as empty, so rows of different lengths compare and measure as if they
    // were padded.
    static std::string Cell(const Row& r, size_t c) { return c < r.size() ? r[c] : std::string(); }
    // Compares only the caption and the first subitem, case-insensitively with CompareText. Any
    // further columns never decide the order.
    static int Compare(const Row& a, const Row& b) {
        for (size_t c : {size_t{0}, size_t{1}})
            if (int d = CompareText(Cell(a, c), Cell(b, c))) return d;
        return 0;
    }
    // Only captions count for duplicates: exact with cd_CheckCase, uppercased otherwise.
    bool Same(const Row& a, const Row& b) const {
        return check == TCheckDuplicate::cd_CheckCase ? a[0] == b[0] : UpperCase(a[0]) == UpperCase(b[0]);
    }
    // The sort is stable, so rows that compare equal keep their order of insertion; this keeps
    // "ABC" ahead of a later "abc".
    void Sort() {
        std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return Compare(a, b) < 0; });
    }
    // Headers grow first so a longer row adds DataN columns. The list is sorted whenever a check
    // mode is set, then padded, then cleared of duplicates.
    void Add(Row row) {
        while (headers.size() < row.size()) headers.push_back("Data" + std::to_string(headers.size() + 1));
        rows.push_back(std::move(row));
        if (check != TCheckDuplicate::cd_None) Sort();
        size_t longest = 0;
        for (const Row& r : rows) longest = std::max(longest, r.size());
        for (Row& r : rows) r.resize(longest);
        if (check == TCheckDuplicate::cd_None) return;
        // Duplicates are removed from the end back to index 1, comparing each row with the one
        // before it. For example, [A, a, a] case-insensitive loses index 2 and then index 1,
        // leaving [A].
        for (size_t i = rows.size() - 1; i >= 1; --i)
            if (Same(rows[i], rows[i - 1])) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Each header column's width is the largest byte length among the header and its cells, times
    // unit, which is the width of "W".
    std::vector<int> Widths(int unit) const {
        std::vector<int> widths;
        for (size_t c = 0; c < headers.size(); ++c) {
            int longest = TYenListView::ByteLength(headers[c]);
            for (const Row& r : rows) longest = std::max(longest, TYenListView::ByteLength(Cell(r, c)));
            widths.push_back(longest * unit);
        }
        return widths;
    }
};

// Random sequences of rows, with changes made behind AddRow's back now and
// then, give after every row the list and the column widths of the rule.
TEST_F(SelectPanelTest, AddRowFollowsTheRuleOverRandomSequences) {
    // The captions mix case variants and Chinese, so both check modes and the two-byte count are
    // exercised. The texts run from empty to long.
    const std::vector<std::string> captions = {"a", "A", "b", "ab", "AB", "中", "中文", "中文资料", "x"};
    const std::vector<std::string> texts = {"", "1", "22", "333", "四", "五五五五五", "wide text of many bytes"};
    // A fixed-seed linear congruential generator makes every run repeat the same sequences.
    // pick(n) uses the bits above the lowest eight and returns a value from 0 to n - 1.
    unsigned seed = 2024;
    auto pick = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    const int unit = TextWidth(*sp->ListView->Font(), "W");
    sp->SetStyle(TSelectStyle::sp_Discrete);
    // Each of the 300 sequences first turns checking and sorting off and clears rows and columns,
    // so nothing carries over between sequences.
    for (int sequence = 0; sequence < 300; ++sequence) {
        SCOPED_TRACE(sequence);
        TRuleList rule;
        sp->SetCheckDuplicate(TCheckDuplicate::cd_None);
        sp->SetSortListBox(false);
        sp->ListView->ClearRows();
        sp->Columns()->Clear();
        rule.check = pick(2) ? TCheckDuplicate::cd_CheckCase : TCheckDuplicate::cd_CaseInsensitive;
        sp->SetCheckDuplicate(rule.check);
        for (int step = 0; step < 25; ++step) {
            // About one step in eight, when rows exist, changes the list without AddRow. The rule
            // mirrors each change: a delete, or a rewritten caption followed by a re-sort, since a
            // sorted list re-sorts on a caption change.
            if (!rule.rows.empty() && pick(8) == 0) {
                // Behind AddRow's back: an entry deleted, or a caption rewritten in place.
                const size_t at = pick(rule.rows.size());
                if (pick(2)) {
                    sp->Items()->Delete(static_cast<int>(at));
                    rule.rows.erase(rule.rows.begin() + static_cast<std::ptrdiff_t>(at));
                } else {
                    const std::string caption = captions[pick(captions.size())];
                    sp->Items()->Item(static_cast<int>(at))->SetCaption(caption);
                    rule.rows[at][0] = caption;
                    rule.Sort();
                }
            }
            TRuleList::Row row = {captions[pick(captions.size())]};
            // Zero to three subitems follow the caption, so rows of different lengths force
            // padding and new columns.
            for (size_t n = pick(4); n > 0; --n) row.push_back(texts[pick(texts.size())]);
            ASSERT_TRUE(sp->ListView->AddRow(row));
            rule.Add(row);
            std::vector<TRuleList::Row> shown;
            std::vector<int> widths;
            // The whole displayed rows, padding included, are rebuilt to compare with the rule
            // rows. ASSERT stops the sequence at the first step that differs.
            for (TListItem* i : sp->Items()->List()) {
                shown.push_back({i->Caption()});
                for (int k = 0; k < i->SubItems()->Count(); ++k) shown.back().push_back(i->SubItems()->Strings(k));
            }
            for (int c = 0; c < sp->Columns()->Count(); ++c) widths.push_back(sp->Columns()->Items(c)->Width());
            ASSERT_EQ(shown, rule.rows) << "after row " << step;
            ASSERT_EQ(widths, rule.Widths(unit)) << "after row " << step;
        }
    }
}

// A sorted list is sorted again when a caption changes in place, as the code
// converter changes them; the panel's events follow the list's changes.
TEST_F(SelectPanelTest, SortedListsFollowCaptionsAndTellOfChanges) {
    sp->SetStyle(TSelectStyle::sp_Discrete);
    sp->SetSortListBox(true);
    for (const char* c : {"b", "c", "a"}) sp->ListView->AddRow({c});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "c"}));
    std::vector<std::string> told;
    bool allow = true;
    // OnItemChanging sees the old caption and can refuse. OnItemChange sees the new caption, after
    // the list has re-sorted "a"→"d" to the end.
    sp->OnItemChanging = [&](TObject* sender, TListItem* item, bool& allowed) {
        EXPECT_EQ(sender, sp->ListView);
        told.push_back("changing " + item->Caption());
        allowed = allow;
    };
    sp->OnItemChange = [&](TObject*, TListItem* item) { told.push_back("changed " + item->Caption()); };
    sp->Items()->Item(0)->SetCaption("d");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(told, (std::vector<std::string>{"changing a", "changed d"}));
    // With allow cleared, the selection change on item 0 is refused.
    allow = false;
    sp->Items()->Item(0)->SetSelected(true);
    EXPECT_FALSE(sp->Items()->Item(0)->Selected());

    // Headers reach the list view: clicks sort only while they are shown.
    sp->ListView->ColumnClick(0);
    EXPECT_TRUE(sp->SortAscending());
    sp->SetShowColumnHeader(true);
    EXPECT_TRUE(sp->ListView->ShowColumnHeaders());
    sp->ListView->ColumnClick(0);
    EXPECT_FALSE(sp->SortAscending());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"d", "c", "b"}));
    EXPECT_TRUE(GetPropValue(*sp, "ShowColumnHeader").ToBool());
}

// OnDeleteClick decides: refused, all three rows stay; accepted, the selected "1" and "2" go. The
// Clear button empties the list, reports itself as sender and focuses the list view.
TEST_F(SelectPanelTest, DeleteRemovesSelectedAndClearEmpties) {
    sp->SetStyle(TSelectStyle::sp_Discrete);
    for (const char* s : {"1", "2", "3"}) sp->ListView->AddRow({s});
    sp->Items()->Item(0)->SetSelected(true);
    sp->Items()->Item(1)->SetSelected(true);
    bool accept = false;
    sp->OnDeleteClick = [&](TObject* s, bool& a) {
        EXPECT_EQ(s, sp->DeleteButton);
        a = accept;
    };
    sp->DeleteButton->Click();
    EXPECT_EQ(Captions().size(), 3u);
    accept = true;
    sp->DeleteButton->Click();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"3"}));
    TObject* cleared = nullptr;
    sp->OnClearClick = [&](TObject* s) { cleared = s; };
    sp->ClearButton->Click();
    EXPECT_EQ(sp->Items()->Count(), 0);
    EXPECT_EQ(cleared, sp->ClearButton);
    EXPECT_TRUE(sp->ListView->Focused());
}

TEST_F(SelectPanelTest, HorizontalRangeLayoutWithAndWithoutQuickPick) {
    EXPECT_EQ(sp->BeginLabel->Caption(), "起");
    // t centres a row 24 high in the range panel. Label, edit and button follow each other with
    // gaps of 1 and 2, and both edits are equally wide.
    const int t = (sp->RangePanel->Height() - 24) / 2;
    EXPECT_EQ(sp->BeginLabel->Left(), 2);
    EXPECT_EQ(sp->BeginEdit->Top(), t);
    EXPECT_EQ(sp->BeginEdit->Left(), sp->BeginLabel->Left() + sp->BeginLabel->Width() + 1);
    EXPECT_EQ(sp->BeginButton->Left(), sp->BeginEdit->Left() + sp->BeginEdit->Width() + 2);
    EXPECT_EQ(sp->FinalLabel->Left(), sp->BeginButton->Left() + sp->BeginButton->Width() + 2);
    EXPECT_EQ(sp->FinalButton->Left(), sp->FinalEdit->Left() + sp->FinalEdit->Width() + 2);
    EXPECT_EQ(sp->BeginEdit->Width(), sp->FinalEdit->Width());
    const int withButtons = sp->BeginEdit->Width();
    TRect listButtons = sp->DeleteButton->BoundsRect();
    // Without the quick-pick buttons the edits widen and the end label sits 4 past the begin edit.
    // The list panel's Delete button does not move.
    sp->SetCanOpenWin(false);
    EXPECT_FALSE(sp->BeginButton->Visible());
    EXPECT_FALSE(sp->ListButton->Visible());
    EXPECT_GT(sp->BeginEdit->Width(), withButtons);
    EXPECT_EQ(sp->FinalLabel->Left(), sp->BeginEdit->Left() + sp->BeginEdit->Width() + 4);
    EXPECT_EQ(sp->DeleteButton->BoundsRect(), listButtons);
}

TEST_F(SelectPanelTest, VerticalLayoutsAndFrames) {
    // Vertical use swaps in the other size, so the width becomes 200. The end edit goes below the
    // begin edit, and both buttons share a column just right of the edits.
    sp->SetUseVertical(true);
    EXPECT_EQ(sp->Width(), 200);  // swapped with the other size
    EXPECT_GT(sp->FinalEdit->Top(), sp->BeginEdit->Top());
    EXPECT_EQ(sp->FinalEdit->Left(), sp->BeginEdit->Left());
    EXPECT_EQ(sp->FinalButton->Left(), sp->BeginButton->Left());
    EXPECT_EQ(sp->BeginButton->Left(), sp->BeginEdit->Left() + sp->BeginEdit->Width() + 1);
    sp->SetUseVertical(false);
    sp->SetStyle(TSelectStyle::sp_UserChoice);
    EXPECT_GT(sp->FinalEdit->Top(), sp->BeginEdit->Top());  // always vertical here
    // In sp_UserChoice the ChoiceBox sits one pixel below the caption's text height. The range
    // panel sits two pixels below the box's text, and the list view leaves room for the list
    // button plus 3.
    int th = TextHeight(*sp->Font(), sp->Caption());
    EXPECT_EQ(sp->ChoiceBox->Top(), th + 1);
    EXPECT_EQ(sp->RangePanel->Top(), TextHeight(*sp->Font(), sp->ChoiceBox->Caption()) + sp->ChoiceBox->Top() + 2);
    EXPECT_EQ(sp->ListView->Width(), sp->ListPanel->Width() - sp->ListButton->Width() - 3);
    EXPECT_EQ(sp->ListButton->Left(), sp->ListView->Width() + 2);
    EXPECT_EQ(sp->ClearButton->Top(), sp->DeleteButton->Top() + sp->DeleteButton->Height());
}

// A BeginButton click records a pick of BeginEdit on the form, passes the panel and BeginEdit to
// OnOpenWinClick, and focuses the edit.
TEST_F(SelectPanelTest, QuickPickAndClicksReachTheForm) {
    TObject* picked = nullptr;
    sp->OnOpenWinClick = [&](TObject* parent, TObject* s) {
        EXPECT_EQ(parent, sp);
        picked = s;
    };
    sp->BeginButton->Click();
    ASSERT_EQ(form->picks.size(), 1u);
    EXPECT_EQ(form->picks[0], sp->BeginEdit);
    EXPECT_EQ(picked, sp->BeginEdit);
    EXPECT_TRUE(sp->BeginEdit->Focused());
    std::vector<TObject*> senders;
    // A click on the range panel reports the panel itself as sender, while a click on a child edit
    // reports that edit. Key downs likewise report the edit that received them.
    sp->OnClick = [&](TObject* s) { senders.push_back(s); };
    sp->RangePanel->Click();
    sp->BeginEdit->Click();
    EXPECT_EQ(senders, (std::vector<TObject*>{sp, sp->BeginEdit}));
    std::vector<TObject*> keys;
    sp->OnKeyDown = [&](TObject* s, Word&, TShiftState) { keys.push_back(s); };
    Word k = 'A';
    sp->FinalEdit->KeyDown(k, 0);
    EXPECT_EQ(keys, (std::vector<TObject*>{sp->FinalEdit}));
}

TEST_F(SelectPanelTest, CompanionsSuppressChangesAndTakeFocusBeforeAClick) {
    int changes = 0;
    sp->BeginEdit->OnChange = [&](TObject*) { ++changes; };
    // SetSuppressChange(true) silences OnChange for SetText until it is turned off. Changing the
    // edit mask fires no change either.
    sp->BeginEdit->SetSuppressChange(true);
    sp->BeginEdit->SetText("x");
    EXPECT_EQ(changes, 0);
    sp->BeginEdit->SetSuppressChange(false);
    sp->BeginEdit->SetText("y");
    EXPECT_EQ(changes, 1);
    // A mask change keeps the edit silent.
    sp->SetEditMask("999;1;_");
    EXPECT_EQ(changes, 1);

    sp->SetStyle(TSelectStyle::sp_Discrete);
    // The list view takes the focus on a mouse press only while it is shown, which is in
    // sp_Discrete and not in sp_Range.
    sp->ListView->Perform(WM_LBUTTONDOWN);
    EXPECT_TRUE(sp->ListView->Focused());
    sp->SetStyle(TSelectStyle::sp_Range);
    sp->ListView->Perform(WM_LBUTTONDOWN);  // hidden: cannot take the focus, the click goes nowhere
    EXPECT_FALSE(sp->ListView->Focused());
}

TEST_F(SelectPanelTest, PropertiesByNameWordsHintsMaskAndEnabled) {
    ASSERT_NE(GetPropInfo(sp, "CheckDuplicate"), nullptr);
    // Properties can be set by name, Style here from its enumerator name as a string.
    SetPropValue(*sp, "Style", Variant("sp_Discrete"));
    EXPECT_EQ(sp->Style(), TSelectStyle::sp_Discrete);
    // ChildHints entry 1 becomes BeginEdit's hint, while the Clear button keeps its own hint.
    sp->ChildHints()->SetStrings(1, "[F2]日期快手");
    EXPECT_EQ(sp->BeginEdit->Hint(), "[F2]日期快手");
    EXPECT_EQ(sp->ClearButton->Hint(), "多选-删除己选信息");

    // With a single begin word, the label shows entry 0.
    TStringList one;
    one.Add("从");
    sp->SetBeginWords(&one);
    EXPECT_EQ(sp->BeginWords()->Count(), 1);
    EXPECT_EQ(sp->BeginLabel->Caption(), "从");
    sp->SetStyle(TSelectStyle::sp_UserChoice);  // reads entry [1]: falls back, no failure
    EXPECT_EQ(sp->BeginLabel->Caption(), "从");

    // Setting a mask keeps the current text. EmptyMaskText shows the mask's literals with spaces
    // where input goes.
    sp->BeginEdit->SetText("2004/01/02");
    sp->SetEditMask("9999/99/99;1;_");
    EXPECT_EQ(sp->EmptyMaskText(), "    /  /  ");
    EXPECT_EQ(sp->BeginEdit->Text(), "2004/01/02");

    // One glyph index is shared by the end button and the list button. SetEnabled carries down to
    // the edits, buttons and list view.
    sp->SetGlyphIndex(9);
    EXPECT_EQ(sp->FinalButton->GlyphIndex(), 9);
    EXPECT_EQ(sp->ListButton->GlyphIndex(), 9);

    sp->SetEnabled(false);
    EXPECT_FALSE(sp->BeginEdit->Enabled());
    EXPECT_FALSE(sp->ClearButton->Enabled());
    sp->SetEnabled(true);
    EXPECT_TRUE(sp->ListView->Enabled());
}

}  // namespace
}  // namespace zb::test
