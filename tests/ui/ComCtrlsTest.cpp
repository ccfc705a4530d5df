// Page controls with hidden tabs, list views with sorting and editing, tree
// views, tool bars, grids, spin edits, image lists and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListItemStore.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zb {
namespace {

using FormPtr = std::unique_ptr<TForm, FreeObject>;
// The unique_ptr frees the form through FreeObject; controls and pages made with the form as owner
// go with it.
FormPtr NewForm() { return FormPtr(TCustomForm::Create<TForm>(nullptr)); }

// The page is owned by the form but placed in `pc`; joining the control last gives it its name and
// caption before it gets a tab.
TTabSheet* AddPage(TForm* form, TPageControl* pc, const std::string& name) {
    auto* page = new TTabSheet(form);
    page->SetName(name);
    page->SetCaption(name);
    page->SetPageControl(pc);
    return page;
}

// With B's tab hidden, tabs count only A and C: C becomes tab 1, B keeps page index 1 but has tab
// index -1, and tab 2 is past the end.
TEST(PageControlTest, TabIndexesCountVisibleTabsOnly) {
    auto form = NewForm();
    auto* pc = Make<TPageControl>(form.get(), form.get(), "pg", 0, 0, 300, 200);
    TTabSheet* a = AddPage(form.get(), pc, "A");
    TTabSheet* b = AddPage(form.get(), pc, "B");
    TTabSheet* c = AddPage(form.get(), pc, "C");
    EXPECT_EQ(pc->ActivePage(), a) << "the first page becomes active";
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    b->SetTabVisible(false);
    EXPECT_EQ(pc->TabCount(), 2);
    EXPECT_EQ(pc->PageForTab(1), c);
    EXPECT_EQ(c->TabIndex(), 1);
    EXPECT_EQ(b->TabIndex(), -1);
    EXPECT_EQ(b->PageIndex(), 1);
    EXPECT_EQ(pc->PageForTab(2), nullptr);
    // Activating a page whose tab is hidden is ignored, so A stays active.
    pc->SetActivePage(b);
    EXPECT_EQ(pc->ActivePage(), a) << "a page with a hidden tab is not shown";
    pc->SetTabIndex(1);
    EXPECT_EQ(pc->ActivePage(), c);
    EXPECT_EQ(pc->TabIndex(), 1);
    // With B hidden and C last, A is the only visible tab left to move to.
    c->SetTabVisible(false);
    EXPECT_EQ(pc->ActivePage(), a) << "hiding the active tab moves to the next visible one";
    EXPECT_EQ(a->BoundsRect(), pc->DisplayRect());
}

// A user move asks OnChanging first; a refusal stops it there. An allowed move then runs, in
// order, the focused control's OnExit, the new page's OnShow and OnChange, as the logged sequence
// shows.
TEST(PageControlTest, UserChangesAskOnChangingAndTellOnChange) {
    auto form = NewForm();
    auto* pc = Make<TPageControl>(form.get(), form.get(), "pg", 0, 0, 300, 200);
    TTabSheet* a = AddPage(form.get(), pc, "A");
    TTabSheet* b = AddPage(form.get(), pc, "B");
    AddPage(form.get(), pc, "C")->SetTabVisible(false);
    auto* edA = Make<TEdit>(form.get(), a, "edA", 8, 8, 80, 21);
    auto* edB = Make<TEdit>(form.get(), b, "edB", 8, 8, 80, 21);
    std::vector<std::string> log;
    bool allow = true;
    pc->OnChanging = [&](TObject*, bool& ok) {
        log.push_back("changing from " + pc->ActivePage()->Name());
        ok = allow;
    };
    pc->OnChange = [&](TObject*) { log.push_back("change to " + pc->ActivePage()->Name()); };
    b->OnShow = [&](TObject*) { log.push_back("show B"); };
    edA->OnExit = [&](TObject*) { log.push_back("exit edA"); };
    form->Show();
    edA->SetFocus();
    allow = false;
    EXPECT_FALSE(pc->SelectNextPage(true));
    EXPECT_EQ(pc->ActivePage(), a);
    allow = true;
    EXPECT_TRUE(pc->SelectNextPage(true));
    EXPECT_EQ(log,
              (std::vector<std::string>{"changing from A", "changing from A", "exit edA", "show B", "change to B"}));
    // A sits on a page that is now hidden, so its edit cannot take focus.
    EXPECT_FALSE(edA->CanFocus());
    // From B the next tab skips hidden C and wraps round to A.
    EXPECT_TRUE(pc->SelectNextPage(true)) << "wraps past the hidden tab back to A";
    EXPECT_EQ(pc->ActivePage(), a);
    log.clear();
    // A change made by code fires OnShow but neither OnChanging nor OnChange.
    pc->SetActivePage(b);
    EXPECT_TRUE(log == std::vector<std::string>{"show B"}) << "no events from code";
    edB->SetFocus();
    // Freeing the active page B, which holds the focused edit, drops the count from three to two,
    // falls back to A and clears the form's active control.
    b->Free();
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(pc->ActivePage(), a);
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

// The form is freed by hand here; the count is reset after activating C, whose OnShow has already
// fired.
TEST(PageControlTest, DestroyingTheFormShowsNoPagesOnTheWay) {
    auto* form = TCustomForm::Create<TForm>(nullptr);
    auto* pc = Make<TPageControl>(form, form, "pg", 0, 0, 300, 200);
    int shows = 0;
    for (const char* n : {"A", "B", "C"}) AddPage(form, pc, n)->OnShow = [&](TObject*) { ++shows; };
    pc->SetActivePageIndex(2);
    shows = 0;
    form->Free();
    EXPECT_EQ(shows, 0);
}

// Sub-items travel with their item through sorting, and an item added later gets none: "delta"
// lands at index 2 with zero sub-items.
TEST(ListViewTest, SortingWithAndWithoutComparisonAndSelection) {
    auto form = NewForm();
    auto* lv = Make<TListView>(form.get(), form.get(), "lst", 0, 0, 200, 100);
    lv->SetViewStyle(TViewStyle::vsReport);
    lv->Columns()->Add()->SetCaption("名称");
    lv->Columns()->Add()->SetCaption("Code");
    for (const char* c : {"beta", "Alpha", "gamma"}) {
        TListItem* item = lv->Items()->Add();
        item->SetCaption(c);
        item->SubItems()->Add(std::string("sub-") + c);
    }
    lv->SetSortType(TSortType::stText);
    auto captions = [&] {
        std::vector<std::string> out;
        for (TListItem* i : lv->Items()->List()) out.push_back(i->Caption());
        return out;
    };
    EXPECT_EQ(captions(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    lv->Items()->Add()->SetCaption("delta");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Alpha", "beta", "delta", "gamma"})) << "stays sorted";
    EXPECT_EQ(lv->Items()->Item(2)->SubItems()->Count(), 0);
    EXPECT_EQ(lv->Items()->Item(1)->SubItems()->Strings(0), "sub-beta");

    // A comparison of its own: descending.
    lv->OnCompare = [](TObject*, TListItem* a, TListItem* b, int, int& result) {
        result = -CompareText(a->Caption(), b->Caption());
    };
    lv->AlphaSort();
    EXPECT_EQ(captions(), (std::vector<std::string>{"gamma", "delta", "beta", "Alpha"}));

    // Selection is single: selecting delta first reports gamma going, then delta coming.
    std::vector<std::string> selections;
    lv->OnSelectItem = [&](TObject*, TListItem* item, bool on) {
        selections.push_back((on ? "+" : "-") + item->Caption());
    };
    lv->Items()->Item(0)->SetSelected(true);
    lv->Items()->Item(1)->SetSelected(true);
    EXPECT_EQ(selections, (std::vector<std::string>{"+gamma", "-gamma", "+delta"}));
    EXPECT_EQ(lv->Selected()->Caption(), "delta");
    EXPECT_EQ(lv->ItemIndex(), 1);
    // Deleting the selected item clears both the selection and the focus, and the count falls from
    // four to three, so index 3 now throws.
    lv->Selected()->Delete();
    EXPECT_EQ(lv->Selected(), nullptr);
    EXPECT_EQ(lv->ItemFocused(), nullptr);
    EXPECT_EQ(lv->Items()->Count(), 3);
    EXPECT_THROW(lv->Items()->Item(3), EComponentError);
    EXPECT_TRUE(IsPublishedProp(lv, "Columns"));
}

// A sorted list keeps its order as captions change in place: the changed
// item moves where a stable sort of the whole list puts it, also when items
// were added without a caption first or under BeginUpdate.
TEST(ListViewTest, SortedListsStaySortedAsCaptionsChange) {
    // The comparison treats "C" and "c" as equal and is stable. The "'" marks the item whose Data
    // points to itself, so twins can be told apart.
    auto form = NewForm();
    auto* lv = Make<TListView>(form.get(), form.get(), "lst", 0, 0, 200, 100);
    lv->SetSortType(TSortType::stText);
    auto captions = [&] {
        std::vector<std::string> out;
        for (TListItem* i : lv->Items()->List()) out.push_back(i->Caption() + (i->Data ? "'" : ""));
        return out;
    };
    for (const char* c : {"d", "b", "a", "c"}) lv->Items()->Add()->SetCaption(c);
    EXPECT_EQ(captions(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Renaming the first item from "a" to "e" moves it to the end.
    lv->Items()->Item(0)->SetCaption("e");
    EXPECT_EQ(captions(), (std::vector<std::string>{"b", "c", "d", "e"}));
    // Equal captions keep their order: inserted in front, the newcomer stays
    // in front of its twin; added at the end, it would go after it.
    TListItem* early = lv->Items()->Insert(0);
    early->Data = early;
    early->SetCaption("C");
    EXPECT_EQ(captions(), (std::vector<std::string>{"b", "C'", "c", "d", "e"}));
    early->SetCaption("c");
    EXPECT_EQ(captions(), (std::vector<std::string>{"b", "c'", "c", "d", "e"}));
    lv->Items()->Add()->SetCaption("C");
    EXPECT_EQ(captions(), (std::vector<std::string>{"b", "c'", "c", "C", "d", "e"}));
    // Removes the "C" added last, leaving b, c', c, d, e.
    lv->Items()->Item(3)->Delete();
    // Two items waiting for their captions: the list is sorted as a whole.
    lv->Items()->Add();
    lv->Items()->Add()->SetCaption("a");
    EXPECT_EQ(captions(), (std::vector<std::string>{"", "a", "b", "c'", "c", "d", "e"}));
    // Inside BeginUpdate, caption changes do not move items; EndUpdate sorts the whole list once.
    lv->Items()->BeginUpdate();
    lv->Items()->Item(1)->SetCaption("z");
    lv->Items()->Item(2)->SetCaption("y");
    EXPECT_EQ(captions(), (std::vector<std::string>{"", "z", "y", "c'", "c", "d", "e"}));
    lv->Items()->EndUpdate();
    EXPECT_EQ(captions(), (std::vector<std::string>{"", "c'", "c", "d", "e", "y", "z"}));
    // An item made beforehand takes its sorted place.
    auto* ready = new TListItem(nullptr);
    ready->SetCaption("cc");
    lv->Items()->AddItem(ready, 0);
    EXPECT_EQ(lv->Items()->IndexOf(ready), 3);
    // With sorting off, an item added at 0 and renamed "zzz" stays at index 1.
    lv->SetSortType(TSortType::stNone);
    lv->Items()->AddItem(new TListItem(nullptr), 0);
    lv->Items()->Item(1)->SetCaption("zzz");
    EXPECT_EQ(lv->Items()->Item(1)->Caption(), "zzz") << "an unsorted list leaves items where they are";
}

// OnChanging may refuse a change of caption, state or image; OnChange tells
// of every change made, sub-items included, and nothing of items outside.
TEST(ListViewTest, ItemChangesAreAskedForAndTold) {
    // Setting the caption asks with the old empty caption and tells with the new one. The sub-item
    // add is only told, as ctText, and never asked.
    auto form = NewForm();
    auto* lv = Make<TListView>(form.get(), form.get(), "lst", 0, 0, 200, 100);
    TListItem* item = lv->Items()->Add();
    std::vector<std::string> told;
    bool allow = true;
    lv->OnChanging = [&](TObject* sender, TListItem* i, TItemChange change, bool& allowed) {
        EXPECT_EQ(sender, lv);
        told.push_back("?" + ItemChangeNames[static_cast<size_t>(change)] + " " + i->Caption());
        allowed = allow;
    };
    lv->OnChange = [&](TObject*, TListItem* i, TItemChange change) {
        told.push_back("!" + ItemChangeNames[static_cast<size_t>(change)] + " " + i->Caption());
    };
    item->SetCaption("a");
    item->SetSelected(true);
    item->SetImageIndex(2);
    item->SubItems()->Add("x");
    EXPECT_EQ(told, (std::vector<std::string>{"?ctText ", "!ctText a", "?ctState a", "!ctState a", "?ctImage a",
                                              "!ctImage a", "!ctText a"}));
    told.clear();
    // Once refused, the caption, selection and check do not change, and only the asks are logged;
    // a check change asks as ctState.
    allow = false;
    item->SetCaption("b");
    item->SetSelected(false);
    item->SetChecked(true);
    EXPECT_EQ(item->Caption(), "a");
    EXPECT_TRUE(item->Selected());
    EXPECT_FALSE(item->Checked());
    EXPECT_EQ(told, (std::vector<std::string>{"?ctText a", "?ctState a", "?ctState a"}));
    told.clear();
    // An item with no owner fires no list events; the test deletes it itself.
    auto* loose = new TListItem(nullptr);
    loose->SetCaption("c");
    loose->SubItems()->Add("y");
    EXPECT_TRUE(told.empty());
    delete loose;
}

// Headers can be clicked only where they are shown: in a report view that
// shows them.
TEST(ListViewTest, ColumnClicksNeedVisibleHeaders) {
    // A new list view is in icon style: ShowColumnHeaders is true, yet clicks count only in report
    // style with headers on.
    auto form = NewForm();
    auto* lv = Make<TListView>(form.get(), form.get(), "lst", 0, 0, 200, 100);
    lv->Columns()->Add()->SetCaption("A");
    int clicks = 0;
    lv->OnColumnClick = [&](TObject*, TListColumn*) { ++clicks; };
    EXPECT_TRUE(lv->ShowColumnHeaders());
    lv->ColumnClick(0);
    EXPECT_EQ(clicks, 0) << "an icon view has no headers";
    lv->SetViewStyle(TViewStyle::vsReport);
    lv->ColumnClick(0);
    EXPECT_EQ(clicks, 1);
    SetPropValue(*lv, "ShowColumnHeaders", Variant(false));  // published, as forms set it
    lv->ColumnClick(0);
    EXPECT_EQ(clicks, 1);
}

// The store against a plain vector, through a long run of random insertions,
// removals and look-ups across many chunks.
TEST(ListItemStoreTest, BehavesAsAVector) {
    // The store is checked against a vector under the same random operations. The test keeps
    // ownership of the items in `owned`, so removals do not free them.
    TListItemStore store;
    std::vector<TListItem*> model;
    std::vector<std::unique_ptr<TListItem>> owned;
    unsigned seed = 12345;
    // A linear congruential step; dropping the low 8 bits avoids its short-period low bits.
    auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int step = 0; step < 20000; ++step) {
        // Below 50 items it always grows, then grows 60% of the time, about 0.2 items per step
        // overall: some 4000 items by the end, enough to span many chunks. Removal never happens
        // below 50, so the list is never empty at a probe.
        const bool grow = model.size() < 50 || next(10) < 6;
        if (grow) {
            owned.push_back(std::make_unique<TListItem>(nullptr));
            const int at = static_cast<int>(next(static_cast<unsigned>(model.size()) + 1));
            store.Insert(at, owned.back().get());
            model.insert(model.begin() + at, owned.back().get());
        } else {
            const int at = static_cast<int>(next(static_cast<unsigned>(model.size())));
            EXPECT_EQ(store.Remove(at), model[static_cast<size_t>(at)]);
            model.erase(model.begin() + at);
        }
        // A full compare every 97 steps keeps the run quick; step 0 already has one item.
        if (step % 97 == 0) {
            ASSERT_EQ(store.Count(), static_cast<int>(model.size()));
            ASSERT_EQ(store.Items(), model);
            const int probe = static_cast<int>(next(static_cast<unsigned>(model.size())));
            EXPECT_EQ(store.At(probe), model[static_cast<size_t>(probe)]);
            EXPECT_EQ(store.IndexOf(model[static_cast<size_t>(probe)]), probe);
            // Items before `probe` are "before", the rest "after".
            EXPECT_EQ(store.PartitionPoint([&](const TListItem* x) { return store.IndexOf(x) >= probe; }), probe);
        }
    }
    // Assign rebuilds the store from a vector; every 37th item is checked for its index.
    store.Assign(model);
    EXPECT_EQ(store.Items(), model);
    for (size_t i = 0; i < model.size(); i += 37) EXPECT_EQ(store.IndexOf(model[i]), static_cast<int>(i));
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    // After Clear, an item that was in the store is reported as not there.
    EXPECT_EQ(store.IndexOf(model.front()), -1);
}

// OnEdited may rewrite the text: "new" is stored as "[new]". A refusal in OnEditing makes
// EditCaption return false and leaves the caption as it was.
TEST(ListViewTest, EditingGoesThroughOnEditingAndOnEdited) {
    auto form = NewForm();
    auto* lv = Make<TListView>(form.get(), form.get(), "lst", 0, 0, 200, 100);
    TListItem* item = lv->Items()->Add();
    item->SetCaption("old");
    lv->OnEdited = [](TObject*, TListItem*, std::string& s) { s = "[" + s + "]"; };
    EXPECT_TRUE(lv->EditCaption(item, "new"));
    EXPECT_EQ(item->Caption(), "[new]");
    lv->OnEditing = [](TObject*, TListItem*, bool& allow) { allow = false; };
    EXPECT_FALSE(lv->EditCaption(item, "again"));
    EXPECT_EQ(item->Caption(), "[new]");
}

// Items are numbered depth first: root, a, a1, then b, which Add made a sibling of a, so b has
// index 1 under root and a1 is at level 2.
TEST(TreeViewTest, NodesOrderSelectionAndDeletion) {
    auto form = NewForm();
    auto* tv = Make<TTreeView>(form.get(), form.get(), "tv", 0, 0, 100, 100);
    TTreeNode* root = tv->Items()->Add(nullptr, "root");
    TTreeNode* a = tv->Items()->AddChild(root, "a");
    TTreeNode* a1 = tv->Items()->AddChild(a, "a1");
    TTreeNode* b = tv->Items()->Add(a, "b");
    EXPECT_EQ(tv->Items()->Count(), 4);
    EXPECT_EQ(tv->Items()->Item(2), a1);
    EXPECT_EQ(tv->Items()->Item(3), b);
    EXPECT_EQ(a1->Level(), 2);
    EXPECT_EQ(b->Index(), 1);
    std::vector<std::string> changes;
    tv->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : "-"); };
    a1->SetSelected(true);
    EXPECT_TRUE(a1->Selected());
    // Deleting a also removes a1, leaving two nodes; clearing the selection this way fires no
    // OnChange.
    a->Delete();
    EXPECT_EQ(tv->Selected(), nullptr) << "deleting a selected node's parent clears the selection";
    EXPECT_EQ(tv->Items()->Count(), 2);
    EXPECT_EQ(changes, (std::vector<std::string>{"a1"}));
    tv->FullExpand();
    EXPECT_TRUE(root->Expanded());
}

TEST(ToolBarTest, ButtonsLineUpAndGroupedChecksActAsRadioButtons) {
    auto form = NewForm();
    auto* bar = Make<TToolBar>(form.get(), form.get(), "tb", 0, 0, 200, 29);
    std::vector<TToolButton*> b;
    for (int i = 0; i < 4; ++i) {
        auto* t = new TToolButton(form.get());
        t->SetParent(bar);
        b.push_back(t);
    }
    b[1]->SetStyle(TToolButtonStyle::tbsSeparator);
    // The expected left is the first button's 23 plus the separator's 8.
    EXPECT_EQ(b[2]->Left(), 23 + 8);
    EXPECT_EQ(bar->ButtonCount(), 4);
    EXPECT_EQ(b[3]->Index(), 3);
    b[2]->SetStyle(TToolButtonStyle::tbsCheck);
    b[3]->SetStyle(TToolButtonStyle::tbsCheck);
    b[2]->SetGrouped(true);
    b[3]->SetGrouped(true);
    // Clicking b[3] releases b[2]; clicking it again leaves it down, so a grouped set always keeps
    // one button down.
    b[2]->Click();
    b[3]->Click();
    EXPECT_FALSE(b[2]->Down());
    EXPECT_TRUE(b[3]->Down());
    b[3]->Click();
    EXPECT_TRUE(b[3]->Down()) << "one of the group stays down";
    b[0]->SetDown(true);
    EXPECT_FALSE(b[0]->Down()) << "a plain button does not latch";
    auto* menu = new TPopupMenu(form.get());
    b[0]->SetStyle(TToolButtonStyle::tbsDropDown);
    b[0]->SetDropdownMenu(menu);
    b[0]->Click();
    EXPECT_EQ(menu->PopupCount(), 1);
    // Freeing the menu clears the button's reference to it.
    menu->Free();
    EXPECT_EQ(b[0]->DropdownMenu(), nullptr);
}

// Reads outside the grid give "", writes outside throw, and fixed rows must stay fewer than the
// four rows. A default fixed column makes (0, 1) no current cell.
TEST(GridTest, CellsCountsFixedCellsAndCurrentCell) {
    auto form = NewForm();
    auto* g = Make<TStringGrid>(form.get(), form.get(), "grd", 0, 0, 300, 100);
    g->SetColCount(3);
    g->SetRowCount(2);
    g->SetCells(0, 0, "名称");
    g->SetCells(2, 1, "x");
    g->SetRowCount(4);
    EXPECT_EQ(g->Cells(2, 1), "x") << "resizing keeps the cells";
    EXPECT_EQ(g->Cells(9, 9), "");
    EXPECT_THROW(g->SetCells(3, 0, "no"), EInvalidOperation);
    EXPECT_THROW(g->SetFixedRows(4), EInvalidOperation);
    EXPECT_FALSE(g->MoveTo(0, 1)) << "a fixed column is no current cell";
    bool refuse = false;
    g->OnSelectCell = [&](TObject*, int, int, bool& can) { can = !refuse; };
    EXPECT_TRUE(g->MoveTo(2, 3));
    refuse = true;
    EXPECT_FALSE(g->MoveTo(1, 1));
    refuse = false;
    EXPECT_EQ(g->Rows(0), (std::vector<std::string>{"名称", "", ""}));

    // Editing needs goEditing. After that it writes to the current cell, still (2, 3) from the
    // earlier move.
    EXPECT_FALSE(g->EditCell("typed"));
    g->SetOptions(g->Options() | goEditing | goTabs);
    std::string set;
    g->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
        set = std::to_string(c) + "," + std::to_string(r) + "=" + v;
    };
    EXPECT_TRUE(g->EditCell("typed"));
    EXPECT_EQ(set, "2,3=typed");
    form->Show();
    g->SetFocus();
    // From the last cell (2, 3), Tab moves to column 1, the first column that is not fixed.
    g->PressKey(VK_TAB);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_TRUE(g->Focused()) << "with goTabs the grid keeps Tab";
    EXPECT_EQ(GetPropValue(*g, "Options").ToString(),
              "goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goRangeSelect,goEditing,goTabs");
}

// Resolving cell fonts: a cell font beats a column font, which beats the grid's font. The
// read-only pick list accepts only its items, the checkbox column only toggles between "Y" and
// "N", and the button fires only in the column given the button editor.
TEST(GridTest, AlignedGridColumnEditorsHintsAndFonts) {
    auto form = NewForm();
    auto* g = Make<TStringAlignGrid>(form.get(), form.get(), "grReceive", 0, 0, 300, 100);
    g->SetColCount(3);
    g->SetRowCount(2);
    g->SetFixedCols(0);
    g->SetOptions(g->Options() | goEditing);
    TColumnEditor pick;
    pick.Kind = TCellEditorKind::cePickList;
    pick.ReadOnly = true;
    pick.PickItems = {"A", "B"};
    g->SetColumnEditor(1, pick);
    TColumnEditor check;
    check.Kind = TCellEditorKind::ceCheckBox;
    g->SetColumnEditor(2, check);
    TColumnEditor button;
    button.Kind = TCellEditorKind::ceEditButton;
    g->SetColumnEditor(0, button);
    int pressed = 0;
    g->OnEditButtonClick = [&](TObject*) { ++pressed; };

    ASSERT_TRUE(g->MoveTo(1, 1));
    EXPECT_FALSE(g->EditCell("C"));
    EXPECT_TRUE(g->EditCell("B"));
    EXPECT_FALSE(g->EditButtonClick());
    g->MoveTo(2, 1);
    EXPECT_TRUE(g->ToggleCheck());
    EXPECT_EQ(g->Cells(2, 1), "Y");
    EXPECT_TRUE(g->ToggleCheck());
    EXPECT_EQ(g->Cells(2, 1), "N");
    EXPECT_FALSE(g->EditCell("maybe"));
    g->MoveTo(0, 1);
    EXPECT_TRUE(g->EditButtonClick());
    EXPECT_EQ(pressed, 1);

    g->SetCellHint(0, 1, "[F2]系统用户开窗");
    EXPECT_EQ(g->CellHint(0, 1), "[F2]系统用户开窗");
    TFont bold;
    bold.SetStyle(fsBold);
    g->SetColFont(2, &bold);
    TFont big;
    big.SetSize(14);
    g->SetCellFont(2, 1, &big);
    EXPECT_EQ(g->EffectiveFont(2, 0)->Style(), static_cast<TFontStyles>(fsBold));
    EXPECT_EQ(g->EffectiveFont(2, 1)->Size(), 14);
    EXPECT_EQ(g->EffectiveFont(0, 0), g->Font());
    // Passing nullptr removes the cell's font, so column 2's bold font applies again.
    g->SetCellFont(2, 1, nullptr);
    EXPECT_EQ(g->CellFont(2, 1), nullptr);
}

// Values are clamped to 1..31: 40 becomes 31, and up at 31 stays there. Text that is not a number
// reads as MinValue, typing drops non-digits ("1x2" gives "12"), and VK_UP adds one.
TEST(SpinEditTest, ValueRangeStepsAndFilter) {
    auto form = NewForm();
    auto* sp = Make<TSpinEdit>(form.get(), form.get(), "meDay", 0, 0, 60, 21);
    sp->SetMinValue(1);
    sp->SetMaxValue(31);
    sp->SetValue(40);
    EXPECT_EQ(sp->Text(), "31");
    sp->UpClick();
    EXPECT_EQ(sp->Value(), 31);
    sp->DownClick();
    EXPECT_EQ(sp->Value(), 30);
    sp->SetText("abc");
    EXPECT_EQ(sp->Value(), 1) << "no number reads as MinValue";
    sp->SetText("");
    sp->TypeText("1x2");
    EXPECT_EQ(sp->Text(), "12");
    Word up = VK_UP;
    sp->KeyDown(up, 0);
    EXPECT_EQ(sp->Value(), 13);
    // A minimum and maximum that are both 0 leave the value unbounded; up at INT_MAX stays there
    // rather than wrapping.
    sp->SetMinValue(0);
    sp->SetMaxValue(0);
    sp->SetValue(2147483647);
    sp->UpClick();
    EXPECT_EQ(sp->Value(), 2147483647) << "no overflow at the top";
}

// A 48x16 picture becomes three 16-wide images, and AddMasked returns the first one's index. The
// red pixel at x = 16 is pixel (0, 0) of image 1.
TEST(ImageListTest, WidePicturesAreCutIntoImages) {
    TImageList list;
    TBitmap strip(48, 16);
    strip.SetPixel(16, 0, clRed);
    strip.SetPixel(0, 15, clFuchsia);
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 3);
    TBitmap second;
    ASSERT_TRUE(list.GetBitmap(1, &second));
    EXPECT_EQ(second.Width(), 16);
    EXPECT_EQ(second.Pixel(0, 0), clRed);
    EXPECT_EQ(list.MaskColor(0), clFuchsia);
    EXPECT_FALSE(list.GetBitmap(3, &second));
    EXPECT_THROW(list.Delete(3), EComponentError);
    // A null picture is not added and gives -1; changing the width empties the list.
    EXPECT_EQ(list.Add(nullptr), -1);
    list.SetWidth(32);
    EXPECT_EQ(list.Count(), 0);
}

// Radio items with AutoCheck in group 1: clicking one checks it and unchecks the rest, and a
// disabled item ignores clicks.
TEST(MenuTest, RadioItemsChecksAndPopup) {
    auto form = NewForm();
    auto* menu = new TPopupMenu(form.get());
    std::vector<TMenuItem*> items;
    for (const char* c : {"&Icon", "&List", "&Report"}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(c);
        item->SetRadioItem(true);
        item->SetAutoCheck(true);
        item->SetGroupIndex(1);
        menu->Items()->Add(item);
        items.push_back(item);
    }
    int clicks = 0;
    items[2]->OnClick = [&](TObject*) { ++clicks; };
    items[0]->SetChecked(true);
    items[2]->Click();
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[2]->Checked());
    EXPECT_EQ(clicks, 1);
    items[2]->SetEnabled(false);
    items[2]->Click();
    EXPECT_EQ(clicks, 1);
    // Find ignores the "&" and letter case, so "list" finds "&List".
    EXPECT_EQ(menu->Items()->Find("list"), items[1]);

    auto* edit = Make<TEdit>(form.get(), form.get(), "ed", 10, 20, 80, 21);
    edit->SetPopupMenu(menu);
    // The right button comes up at (5, 6) inside an edit placed at left 10, so the menu pops up at
    // x = 10 + 5.
    edit->MouseUp(TMouseButton::mbRight, 0, 5, 6);
    EXPECT_EQ(menu->PopupCount(), 1);
    EXPECT_EQ(menu->PopupComponent(), edit);
    EXPECT_EQ(menu->PopupX(), 15);
    items[1]->Free();
    EXPECT_EQ(menu->Items()->Count(), 2);
    menu->Free();
    EXPECT_EQ(edit->PopupMenu(), nullptr);
    // Only the edit is left: the form-owned items were freed along with their menu.
    EXPECT_EQ(form->ComponentCount(), 1) << "the items went with their menu";
}

}  // namespace
}  // namespace zb
