/*
 * A group box for entering a selection as a range (begin and final edits with pick buttons), as
 * discrete values (a list view with pick, delete and clear buttons), or either, chosen by a check
 * box. The constructor builds every child once; the style, vertical flag and words then decide
 * which panel shows and where children sit, through ArrangeForStyle and the layout methods, rerun
 * on each resize, font change and WM_SIZE. TYenListView keeps per-column counts of text lengths so
 * AddRow can size columns and drop neighbouring duplicates without rescanning. On exit, CheckExit
 * trims the range values and puts them in order by the value type. Child events are forwarded as
 * the panel's events.
 */
#include "controls/SelectPnl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/CodePage.h"
#include "platform/core/DateTime.h"
#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Forms.h"
#include "util/LibStrs.h"

namespace zb {

const EnumNames SelectStyleNames{"sp_Range", "sp_Discrete", "sp_UserChoice"};
const EnumNames CheckDuplicateNames{"cd_None", "cd_CheckCase", "cd_CaseInsensitive"};
const EnumNames ValueTypeNames{"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"};
// ReadDate uses a date type's integer value as the field-order code, with dt_NoneCare treated as
// 1, so this order matters.
const EnumNames DateTypeNames{"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY", "dt_DDMMYYYY", "dt_YYMMDD", "dt_YYYMMDD"};

namespace {

// Column 0 is the caption and column c the sub-item c - 1; a missing sub-item reads as empty.
std::string ColumnText(const TListItem* item, int column) {
    if (column == 0) return item->Caption();
    TStrings* sub = item->SubItems();
    return column - 1 < sub->Count() ? sub->Strings(column - 1) : std::string();
}

// The trimmed text must parse whole as a finite number, else 0: " 2.25 " gives 2.25, "1.5x" and ""
// give 0.
double ReadFloat(const std::string& text) {
    std::string t = Trim(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return 0;
    return v;
}

}  // namespace

// --- list view --------------------------------------------------------------

ZB_PUBLISHED(TYenCheckBox){};
ZB_PUBLISHED(TYenMaskEdit){
    prop::Bool("SuppressChange", &TYenMaskEdit::SuppressChange, &TYenMaskEdit::SetSuppressChange),
};
ZB_PUBLISHED(TYenListView){};

namespace {

// Column widths count bytes of a double-byte code page, as the suite's
// desktops measure texts; on a desktop without one, GB's, so that a Chinese
// character still counts two.
int WidthCodePage() {
    const int cp = SystemCodePage();
    return cp == CP_GBK || cp == CP_BIG5 ? cp : CP_GBK;
}

// Under GBK a two-character Chinese text measures 4.
int LengthIn(std::string_view text, int codePage) { return static_cast<int>(ByteLength(text, codePage)); }

}  // namespace

int TYenListView::ByteLength(std::string_view text) { return LengthIn(text, WidthCodePage()); }

// Walks up the owner chain to the first TSelectPanel; null outside one, in which case AddRow
// checks no duplicates.
TSelectPanel* TYenListView::Panel() const {
    for (TComponent* o = Owner(); o; o = o->Owner())
        if (auto* p = dynamic_cast<TSelectPanel*>(o)) return p;
    return nullptr;
}

bool TYenListView::Synced() const {
    // True only while the item list's version and the column count still equal those recorded by
    // the last Resync or AddRow; any other change to the items forces a recount.
    return syncedVersion_ == Items()->Version() && syncedColumns_ == Columns()->Count();
}

// lengths_[c] maps a text length to the number of cells of that length; empty texts are not
// counted, and an entry is erased at zero so rbegin is always the longest length present. Removing
// the only 5-byte cell from {3: 2, 5: 1} leaves 3 as the longest. lengths_ must hold one map per
// column.
void TYenListView::Count(const TListItem* item, int delta, int cp) {
    for (int c = 0; c < Columns()->Count(); ++c) {
        const int n = LengthIn(ColumnText(item, c), cp);
        if (n == 0) continue;
        std::map<int, int>& counts = lengths_[static_cast<size_t>(c)];
        if ((counts[n] += delta) <= 0) counts.erase(n);
    }
}

// Recounts from scratch: one fresh map per column, the longest sub-item count, and the version and
// column count that Synced compares.
void TYenListView::Resync() {
    const std::vector<TListItem*> items = Items()->List();
    const int cp = WidthCodePage();
    lengths_.assign(static_cast<size_t>(Columns()->Count()), {});
    maxSubItems_ = 0;
    for (const TListItem* i : items) {
        maxSubItems_ = std::max(maxSubItems_, i->SubItems()->Count());
        Count(i, 1, cp);
    }
    syncedVersion_ = Items()->Version();
    syncedColumns_ = Columns()->Count();
}

void TYenListView::ApplyWidths() {
    const int cp = WidthCodePage();
    const int unit = TextWidth(*Font(), "W");
    for (int c = 0; c < Columns()->Count(); ++c) {
        TListColumn* column = Columns()->Items(c);
        const std::map<int, int>& counts = lengths_[static_cast<size_t>(c)];
        const int longest = counts.empty() ? 0 : counts.rbegin()->first;
        // Width is the longer of caption and longest cell, in bytes, times the width of "W":
        // caption "Name" (4), longest cell 6 and "W" 8 pixels wide give 48.
        column->SetWidth(std::max(LengthIn(column->Caption(), cp), longest) * unit);
    }
}

// Between rows AddRow keeps the longest sub-item count and the text lengths
// of every column, and the list holds no neighbouring duplicates, so a row
// only has to be compared with its two neighbours. When the list changed
// behind its back (entries removed, re-sorted, edited), the whole list is
// put right once, after the row is in, as the rule orders it.
bool TYenListView::AddRow(const std::vector<std::string>& values) {
    if (values.empty()) return false;
    try {
        TSelectPanel* panel = Panel();
        const int cp = WidthCodePage();
        // Taken before Resync, since only a list that was in order already makes the
        // neighbour-only duplicate check below valid.
        const bool synced = Synced();
        if (!synced) Resync();
        const int n = static_cast<int>(values.size()) - 1;
        // A 3-value row in a 1-column list adds "Data2" and "Data3", each with an empty length map
        // so lengths_ stays one per column.
        while (Columns()->Count() < n + 1) {
            TListColumn* col = Columns()->Add();
            col->SetCaption("Data" + std::to_string(Columns()->Count()));
            lengths_.emplace_back();
        }
        auto* item = new TListItem(nullptr);
        item->SetCaption(values[0]);
        for (int i = 1; i <= n; ++i) item->SubItems()->Add(values[i]);
        while (item->SubItems()->Count() < maxSubItems_) item->SubItems()->Add("");
        Items()->AddItem(item);
        if (n > maxSubItems_) {
            maxSubItems_ = n;
            for (TListItem* i : Items()->List())
                while (i->SubItems()->Count() < maxSubItems_) i->SubItems()->Add("");
        }
        Count(item, 1, cp);
        if (panel && panel->CheckDuplicate() != TCheckDuplicate::cd_None) {
            // The equal successor is removed first, which leaves index at valid; an equal
            // predecessor then removes the new row itself, so the older entry survives.
            if (synced) {
                const int at = Items()->IndexOf(item);
                if (at + 1 < Items()->Count() && panel->SameEntries(Items()->Item(at + 1), item)) {
                    Count(Items()->Item(at + 1), -1, cp);
                    Items()->Delete(at + 1);
                }
                if (at > 0 && panel->SameEntries(Items()->Item(at - 1), item)) {
                    Count(item, -1, cp);
                    Items()->Delete(at);
                }
            } else {
                // Removals here bypass Count, so the counts are rebuilt afterwards.
                panel->RemoveDuplicates();
                Resync();
            }
        }
        // Recorded after this row's own changes, so the next AddRow finds the list synced.
        syncedVersion_ = Items()->Version();
        syncedColumns_ = Columns()->Count();
        if (autoSize_) ApplyWidths();
        Changed("Items");
        return true;
    } catch (const std::exception&) {
        // Whatever state the list was left in is counted afresh next time.
        syncedVersion_ = ~std::uint64_t{0};
        return false;
    }
}

void TYenListView::ClearRows() { Items()->Clear(); }

void TYenListView::AutoSizeColumns() {
    // Recounts first, since the items may have changed without AddRow.
    Resync();
    ApplyWidths();
}

void TYenListView::WndProc(TMessage& message) {
    if (message.Msg == WM_LBUTTONDOWN) {
        if (CanFocus() && ParentForm()) SetFocus();
        // When focus did not arrive, the press is dropped and the list's own handling of it never
        // runs.
        if (!Focused()) return;
    }
    TListView::WndProc(message);
}

// --- panel ------------------------------------------------------------------

ZB_PUBLISHED(TSelectPanel){
    // Published table for the panel: each entry binds a name to its getter and setter, or an event
    // to its member.
    prop::Bool("AutoChangeDateSite", &TSelectPanel::AutoChangeDateSite, &TSelectPanel::SetAutoChangeDateSite),
    prop::Class("BeginWords", &TSelectPanel::BeginWords, &TSelectPanel::SetBeginWords),
    prop::Bool("ColumnsAutoSize", &TSelectPanel::ColumnsAutoSize, &TSelectPanel::SetColumnsAutoSize),
    prop::Bool("CanOpenWin", &TSelectPanel::CanOpenWin, &TSelectPanel::SetCanOpenWin),
    prop::Enum("CheckDuplicate", &TSelectPanel::CheckDuplicate, &TSelectPanel::SetCheckDuplicate, CheckDuplicateNames,
               "TCheckDuplicate"),
    prop::Class("ChildHints", &TSelectPanel::ChildHints, &TSelectPanel::SetChildHints),
    prop::Class("Columns", &TSelectPanel::Columns),
    prop::Enum("DateType", &TSelectPanel::DateType, &TSelectPanel::SetDateType, DateTypeNames, "TDateType"),
    prop::String("DateSign", &TSelectPanel::DateSign, &TSelectPanel::SetDateSign),
    prop::String("Discard", &TSelectPanel::Discard, &TSelectPanel::SetDiscard),
    prop::String("EditMask", &TSelectPanel::EditMask, &TSelectPanel::SetEditMask),
    prop::Class("FinalWords", &TSelectPanel::FinalWords, &TSelectPanel::SetFinalWords),
    prop::Integer("GlyphIndex", &TSelectPanel::GlyphIndex, &TSelectPanel::SetGlyphIndex),
    prop::String("HintWord", &TSelectPanel::HintWord, &TSelectPanel::SetHintWord),
    prop::Bool("HideSelection", &TSelectPanel::HideSelection, &TSelectPanel::SetHideSelection),
    prop::Class("Items", &TSelectPanel::Items),
    prop::Integer("OtherHeight", &TSelectPanel::OtherHeight, &TSelectPanel::SetOtherHeight),
    prop::Integer("OtherWidth", &TSelectPanel::OtherWidth, &TSelectPanel::SetOtherWidth),
    prop::Bool("ShowColumnHeader", &TSelectPanel::ShowColumnHeader, &TSelectPanel::SetShowColumnHeader),
    prop::Bool("SortListBox", &TSelectPanel::SortListBox, &TSelectPanel::SetSortListBox),
    prop::Enum("Style", &TSelectPanel::Style, &TSelectPanel::SetStyle, SelectStyleNames, "TSelectStyle"),
    prop::Bool("UseDiscard", &TSelectPanel::UseDiscard, &TSelectPanel::SetUseDiscard),
    prop::Bool("UserChoice", &TSelectPanel::UserChoice, &TSelectPanel::SetUserChoice),
    prop::Bool("UseVertical", &TSelectPanel::UseVertical, &TSelectPanel::SetUseVertical),
    prop::Enum("ValueType", &TSelectPanel::ValueType, &TSelectPanel::SetValueType, ValueTypeNames, "TValueType"),
    prop::Event("OnOpenWinClick", &TSelectPanel::OnOpenWinClick, "TOpenWinClickEvent"),
    prop::Event("OnClearClick", &TSelectPanel::OnClearClick),
    prop::Event("OnDeleteClick", &TSelectPanel::OnDeleteClick, "TDeleteClickEvent"),
    prop::Event("OnTypeClick", &TSelectPanel::OnTypeClick),
    prop::Event("OnStyleChanging", &TSelectPanel::OnStyleChanging, "TStyleChangingEvent"),
    prop::Event("OnStyleChange", &TSelectPanel::OnStyleChange, "TStyleChangeEvent"),
    prop::Event("OnExit", &TSelectPanel::OnExit),
    prop::Event("OnItemSelect", &TSelectPanel::OnItemSelect, "TListViewSelectItemEvent"),
    prop::Event("OnItemChange", &TSelectPanel::OnItemChange, "TListViewDataChangeEvent"),
    prop::Event("OnItemChanging", &TSelectPanel::OnItemChanging, "TListViewDataChangingEvent"),
    prop::Event("OnKeyDown", &TSelectPanel::OnKeyDown, "TKeyEvent"),
    prop::Event("OnKeyUp", &TSelectPanel::OnKeyUp, "TKeyEvent"),
    prop::Event("OnKeyPress", &TSelectPanel::OnKeyPress, "TKeyPressEvent"),
    prop::Event("OnClick", &TSelectPanel::OnClick),
    prop::Event("OnDblClick", &TSelectPanel::OnDblClick),
    prop::Event("OnMouseDown", &TSelectPanel::OnMouseDown, "TMouseEvent"),
    prop::Event("OnMouseUp", &TSelectPanel::OnMouseUp, "TMouseEvent"),
    prop::Event("OnMouseMove", &TSelectPanel::OnMouseMove, "TMouseMoveEvent"),
};

// Each word list holds two entries: index 0 serves the horizontal layout, index 1 the vertical
// one. The nine hints follow the child order of ApplyChildHints. Layout methods return early while
// building_ is set, so the children built below are placed once, after it is cleared.
TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner), beginWords_(new TStringList), finalWords_(new TStringList), childHints_(new TStringList) {
    SetBounds(Left(), Top(), 353, 45);
    beginWords_->Add("起");
    beginWords_->Add("起");
    finalWords_->Add("止");
    finalWords_->Add("止");
    for (const char* h :
         {"用户自定输入方式", "区间选择-起始信息", "区间选择-起始信息开窗", "区间选择-截止信息",
          "区间选择-截止信息开窗", "多选-己选择的信息", "多选-信息开窗", "多选-删除一笔信息", "多选-删除己选信息"})
        childHints_->Add(h);

    // Every child follows the panel's font and hint flag and reports mouse events to the panel.
    auto child = [this](TControl* c) {
        c->SetParentFont(true);
        c->SetShowHint(ShowHint());
        c->OnMouseDown = Handler<&TSelectPanel::ChildMouseDown>(this);
        c->OnMouseUp = Handler<&TSelectPanel::ChildMouseUp>(this);
        c->OnMouseMove = Handler<&TSelectPanel::ChildMouseMove>(this);
    };
    auto clicks = [this](TControl* c) {
        c->OnClick = Handler<&TSelectPanel::ChildClick>(this);
        c->OnDblClick = Handler<&TSelectPanel::ChildDblClick>(this);
    };
    auto keys = [this](TWinControl* c) {
        c->OnKeyDown = Handler<&TSelectPanel::ChildKeyDown>(this);
        c->OnKeyUp = Handler<&TSelectPanel::ChildKeyUp>(this);
        c->OnKeyPress = Handler<&TSelectPanel::ChildKeyPress>(this);
    };
    // Both frames fill the box at first; RangeFrames, DiscreteFrames and UserChoiceFrames set
    // their final bounds.
    auto frame = [this](TPanel* p) {
        p->SetBevelInner(TBevelCut::bvNone);
        p->SetBevelOuter(TBevelCut::bvNone);
        p->SetCaption(" ");
        p->SetParent(this);
        p->SetBounds(p->Left(), p->Top(), Width() - p->Left() - p->BevelWidth() - 2,
                     Height() - p->Top() - p->BevelWidth() - 2);
    };
    // These buttons get no F2Control here; their clicks go to QuickPickClick, which picks the edit
    // or the list by sender.
    auto quickPick = [this](TF2Button* b, TWinControl* parent, bool autoAlign) {
        b->SetParent(parent);
        b->SetAutoAlign(autoAlign);
        b->SetFlat(true);
        b->SetGlyphIndex(glyphIndex_);
        b->SetBounds(b->Left(), b->Top(), 23, 23);
        b->SetNumGlyphs(1);
        b->OnClick = Handler<&TSelectPanel::QuickPickClick>(this);
    };

    ChoiceBox = new TYenCheckBox(this);
    ChoiceBox->SetParent(this);
    ChoiceBox->SetBounds(16, 17, ChoiceBox->Width(), ChoiceBox->Height());
    ChoiceBox->SetCaption(hintWord_);
    ChoiceBox->SetChecked(IsDesigning());
    child(ChoiceBox);
    keys(ChoiceBox);
    // The choice box's click goes to ChoiceBoxClick rather than ChildClick, so checking it
    // switches between the range and the list.
    ChoiceBox->OnClick = Handler<&TSelectPanel::ChoiceBoxClick>(this);
    ChoiceBox->OnDblClick = Handler<&TSelectPanel::ChildDblClick>(this);

    RangePanel = new TPanel(this);
    frame(RangePanel);
    child(RangePanel);
    clicks(RangePanel);

    BeginLabel = new TLabel(this);
    BeginLabel->SetParent(RangePanel);
    BeginLabel->SetAutoSize(true);
    BeginLabel->SetCaption(beginWords_->Strings(1));
    child(BeginLabel);
    clicks(BeginLabel);

    BeginEdit = new TYenMaskEdit(this);
    BeginEdit->SetParent(RangePanel);
    BeginEdit->SetHeight(24);
    child(BeginEdit);
    clicks(BeginEdit);
    keys(BeginEdit);

    BeginButton = new TF2Button(this);
    quickPick(BeginButton, RangePanel, true);
    child(BeginButton);

    FinalLabel = new TLabel(this);
    FinalLabel->SetParent(RangePanel);
    FinalLabel->SetAutoSize(true);
    FinalLabel->SetCaption(finalWords_->Strings(1));
    child(FinalLabel);
    clicks(FinalLabel);

    FinalEdit = new TYenMaskEdit(this);
    FinalEdit->SetParent(RangePanel);
    FinalEdit->SetHeight(BeginEdit->Height());
    child(FinalEdit);
    clicks(FinalEdit);
    keys(FinalEdit);

    FinalButton = new TF2Button(this);
    quickPick(FinalButton, RangePanel, true);
    child(FinalButton);

    ListPanel = new TPanel(this);
    frame(ListPanel);
    child(ListPanel);
    clicks(ListPanel);

    ListButton = new TF2Button(this);
    quickPick(ListButton, ListPanel, false);
    child(ListButton);

    // The delete and clear buttons are placed later by ListLayout, below the list's pick button.
    DeleteButton = new TGSpeedButton(this);
    DeleteButton->SetParent(ListPanel);
    DeleteButton->SetFlat(true);
    DeleteButton->SetGlyphIndex(47);
    DeleteButton->SetNumGlyphs(1);
    DeleteButton->SetBounds(0, 0, 23, 23);
    child(DeleteButton);
    DeleteButton->OnClick = Handler<&TSelectPanel::DeleteClick>(this);

    ClearButton = new TGSpeedButton(this);
    ClearButton->SetParent(ListPanel);
    ClearButton->SetFlat(true);
    ClearButton->SetGlyphIndex(4);
    ClearButton->SetNumGlyphs(2);
    ClearButton->SetBounds(0, 0, 23, 23);
    child(ClearButton);
    ClearButton->OnClick = Handler<&TSelectPanel::ClearClick>(this);

    ListView = new TYenListView(this);
    ListView->SetParent(ListPanel);
    ListView->SetHeight(ListPanel->Height());
    ListView->SetCursor(crHandPoint);
    ListView->SetMultiSelect(true);
    ListView->SetRowSelect(true);
    ListView->SetViewStyle(TViewStyle::vsReport);
    ListView->SetReadOnly(true);
    ListView->SetHideSelection(false);
    child(ListView);
    clicks(ListView);
    keys(ListView);
    ListView->SetShowColumnHeaders(false);
    ListView->OnSelectItem = Handler<&TSelectPanel::ListSelectItem>(this);
    ListView->OnChange = Handler<&TSelectPanel::ListChange>(this);
    ListView->OnChanging = Handler<&TSelectPanel::ListChanging>(this);
    ListView->OnCompare = Handler<&TSelectPanel::ListCompare>(this);
    ListView->OnColumnClick = Handler<&TSelectPanel::ListColumnClick>(this);

    // Change handlers are attached only after the constructor's own words and hints are in.
    beginWords_->OnChange = Handler<&TSelectPanel::WordsChanged>(this);
    finalWords_->OnChange = Handler<&TSelectPanel::WordsChanged>(this);
    childHints_->OnChange = Handler<&TSelectPanel::ApplyChildHints>(this);
    building_ = false;
    ApplyVisibility(style_);
    Relayout();
}

TSelectPanel::~TSelectPanel() {
    // Handlers are detached before the children are destroyed, so no list change calls into a
    // panel whose children are gone; the lists are deleted last.
    beginWords_->OnChange = nullptr;
    finalWords_->OnChange = nullptr;
    childHints_->OnChange = nullptr;
    DestroyComponents();
    delete beginWords_;
    delete finalWords_;
    delete childHints_;
}

bool TSelectPanel::IsRangeActive() const {
    // Discrete style never counts as range; user-choice style does while the box is checked.
    return style_ == TSelectStyle::sp_Range || (style_ == TSelectStyle::sp_UserChoice && ChoiceBox->Checked());
}

// --- setters ------------------------------------------------------------------

void TSelectPanel::SetCanOpenWin(bool on) {
    if (on == canOpenWin_) return;
    canOpenWin_ = on;
    ListButton->SetVisible(on);
    BeginButton->SetVisible(on);
    FinalButton->SetVisible(on);
    // Layout widths depend on canOpenWin_, so WM_SIZE reruns Relayout through WndProc.
    Perform(WM_SIZE);
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate c) {
    // Any duplicate check turns sorting on, since RemoveDuplicates and AddRow compare only
    // neighbouring rows; existing duplicates are removed only while the list part is active.
    if (c != TCheckDuplicate::cd_None) SetSortListBox(true);
    checkDuplicate_ = c;
    if (!IsRangeActive()) RemoveDuplicates();
}

// The list view keeps itself sorted with the panel's comparison, also as
// captions change in place (the code converter rewrites them).
void TSelectPanel::SetSortListBox(bool on) {
    sortListBox_ = on;
    const TSortType type = on ? TSortType::stText : TSortType::stNone;
    // When the sort type already matches, setting it again changes nothing, so an explicit sort
    // runs instead.
    if (ListView->SortType() != type)
        ListView->SetSortType(type);
    else if (on)
        SortItems();
}

TStrings* TSelectPanel::ColumnCaptions() const {
    // The caller owns the returned list.
    auto* list = new TStringList;
    for (int i = 0; i < ListView->Columns()->Count(); ++i) list->Add(ListView->Columns()->Items(i)->Caption());
    return list;
}

void TSelectPanel::SetColumnCaptions(TStrings* s) {
    // Replaces all columns; null leaves none.
    ListView->Columns()->Clear();
    if (s)
        for (int i = 0; i < s->Count(); ++i) {
            TListColumn* c = ListView->Columns()->Add();
            c->SetCaption(s->Strings(i));
            c->SetWidth(-1);
        }
}

void TSelectPanel::SetEditMask(const std::string& mask) {
    editMask_ = mask;
    std::string kept = BeginEdit->Text();
    // The begin edit is emptied with change events suppressed so the mask's empty display text can
    // be read into emptyMaskText_, which CheckExit and ReadDate treat as no value; the old text is
    // then put back.
    BeginEdit->SetSuppressChange(true);
    BeginEdit->SetText("");
    BeginEdit->SetEditMask(mask);
    FinalEdit->SetEditMask(mask);
    emptyMaskText_ = BeginEdit->Text();
    BeginEdit->SetText(kept);
    BeginEdit->SetSuppressChange(false);
}

void TSelectPanel::SetGlyphIndex(int n) {
    if (n == glyphIndex_) return;
    // The begin button is set first and the others copy the index it holds; when setting fails all
    // three go to 0 and glyphIndex_ keeps its old value.
    try {
        BeginButton->SetGlyphIndex(n);
        FinalButton->SetGlyphIndex(BeginButton->GlyphIndex());
        ListButton->SetGlyphIndex(BeginButton->GlyphIndex());
        glyphIndex_ = n;
    } catch (const std::exception&) {
        BeginButton->SetGlyphIndex(0);
        FinalButton->SetGlyphIndex(0);
        ListButton->SetGlyphIndex(0);
    }
}

void TSelectPanel::SetHintWord(const std::string& w) {
    ChoiceBox->SetCaption(w);
    // The box is sized to its text plus 24 pixels across and 2 down.
    ChoiceBox->SetBounds(ChoiceBox->Left(), ChoiceBox->Top(), TextWidth(*Font(), w) + 24, TextHeight(*Font(), w) + 2);
    hintWord_ = w;
}

void TSelectPanel::SetWords(TStringList* list, TLabel* label, TStrings* given) {
    list->BeginUpdate();
    list->Clear();
    // Null or empty input leaves the list empty, so WordAt gives ""; one word serves both layouts,
    // and of two words the label shows index 1 in user-choice style, which lays the range out
    // vertically.
    if (!given || given->Count() == 0) {
        list->EndUpdate();
        return;
    }
    if (given->Count() == 1) {
        list->Add(given->Strings(0));
        label->SetCaption(given->Strings(0));
    } else {
        list->Add(given->Strings(0));
        list->Add(given->Strings(1));
        label->SetCaption(style_ == TSelectStyle::sp_UserChoice ? given->Strings(1) : given->Strings(0));
    }
    list->EndUpdate();
    Perform(WM_SIZE);
}

void TSelectPanel::WordsChanged(TObject* sender) {
    auto* list = static_cast<TStrings*>(sender);
    // Relayout waits until the list holds two words; after a Clear and one Add nothing is laid out
    // yet.
    if (list->Count() >= 2) Perform(WM_SIZE);
}

void TSelectPanel::ApplyChildHints(TObject*) {
    TControl* children[9] = {ChoiceBox, BeginEdit,  BeginButton,  FinalEdit,  FinalButton,
                             ListView,  ListButton, DeleteButton, ClearButton};
    // Hint i goes to child i; children without a hint keep the one they have.
    for (int i = 0; i < 9; ++i)
        if (childHints_->Count() > i && children[i]) children[i]->SetHint(childHints_->Strings(i));
}

void TSelectPanel::SetUserChoice(bool on) {
    // Only user-choice style has a choice box to set; ChoiceBoxClick is called so frames and
    // visibility follow the new state.
    if (style_ != TSelectStyle::sp_UserChoice) return;
    ChoiceBox->SetChecked(on);
    ChoiceBoxClick(ChoiceBox);
}

void TSelectPanel::SetUseVertical(bool on) {
    // Vertical layout applies only to range style; outside loading the size is swapped with the
    // stored other size.
    if (on == useVertical_ || style_ != TSelectStyle::sp_Range) return;
    useVertical_ = on;
    if (!IsLoading()) SwapSize();
    Relayout();
}

// --- style ----------------------------------------------------------------------

void TSelectPanel::ApplyVisibility(TSelectStyle s) {
    // In the designer every part stays visible; otherwise the list panel shows exactly when the
    // range panel does not.
    if (IsDesigning()) return;
    ChoiceBox->SetVisible(s == TSelectStyle::sp_UserChoice);
    RangePanel->SetVisible(s == TSelectStyle::sp_Range || (ChoiceBox->Visible() && ChoiceBox->Checked()));
    ListPanel->SetVisible(!RangePanel->Visible());
}

void TSelectPanel::SwapSize() {
    // Swapping twice restores the size: 353 x 45 with other 200 x 90 becomes 200 x 90 with other
    // 353 x 45.
    if (Parent() && Parent()->IsLoading()) return;
    int w = Width(), h = Height();
    int ow = otherWidth_, oh = otherHeight_;
    otherWidth_ = w;
    otherHeight_ = h;
    SetBounds(Left(), Top(), ow, oh);
}

void TSelectPanel::SetStyle(TSelectStyle s) {
    bool accept = true;
    TSelectStyle newStyle = s;
    // OnStyleChanging gets the current and requested style and a flag it can clear; a cleared flag
    // leaves everything unchanged.
    if (!IsDesigning()) OnStyleChanging(this, style_, newStyle, accept);
    if (!accept) return;
    TSelectStyle old = style_;
    ApplyVisibility(newStyle);
    // Only moves into or out of range style swap sizes: discrete to range swaps, discrete to user
    // choice does not; vertical layout and loading skip it.
    if (newStyle != old && (newStyle == TSelectStyle::sp_Range || old == TSelectStyle::sp_Range) && !useVertical_ &&
        !IsLoading()) {
        // The bounds change lays the children out for the old style; the
        // arrangement below puts them right for the new one.
        style_ = newStyle;
        SwapSize();
        style_ = old;
    }
    ArrangeForStyle(newStyle);
    if (!IsDesigning()) OnStyleChange(this, old, newStyle);
    // style_ keeps the old value while OnStyleChange runs, so its handlers still see it.
    style_ = newStyle;
}

void TSelectPanel::ChoiceBoxClick(TObject*) {
    // Records the check for UserChoiceFrames, restacks the frames, then shows the matching one.
    if (style_ != TSelectStyle::sp_UserChoice) return;
    userChoice_ = ChoiceBox->Checked();
    UserChoiceFrames();
    ApplyVisibility(style_);
    if (!IsDesigning()) OnTypeClick(this);
}

// --- layout -----------------------------------------------------------------------

std::string TSelectPanel::WordAt(const TStringList* list, int index) const {
    // A list with fewer entries falls back to its last one, or no word at all.
    if (list->Count() == 0) return "";
    // With a one-entry list, index 1 gives that same word.
    return list->Strings(std::min(index, list->Count() - 1));
}

void TSelectPanel::Relayout() {
    if (building_) return;
    // The box is resized to its caption before the children are arranged around it.
    ChoiceBox->SetBounds(ChoiceBox->Left(), ChoiceBox->Top(), TextWidth(*Font(), ChoiceBox->Caption()) + 24,
                         TextHeight(*Font(), ChoiceBox->Caption()) + 2);
    ArrangeForStyle(style_);
}

void TSelectPanel::ArrangeForStyle(TSelectStyle s) {
    // Skipped while building_ is set, so the constructor's child setup does not lay out half-built
    // children.
    if (building_) return;
    switch (s) {
    case TSelectStyle::sp_Range:
        ChoiceBox->SetVisible(IsDesigning() ? ChoiceBox->Visible() : false);
        RangeFrames();
        if (useVertical_)
            VerticalRangeLayout();
        else
            HorizontalRangeLayout();
        break;
    case TSelectStyle::sp_Discrete:
        ChoiceBox->SetVisible(IsDesigning() ? ChoiceBox->Visible() : false);
        DiscreteFrames();
        ListLayout();
        break;
    case TSelectStyle::sp_UserChoice:
        ChoiceBox->SetVisible(true);
        UserChoiceFrames();
        VerticalRangeLayout();
        ListLayout();
        break;
    }
}

void TSelectPanel::RangeFrames() {
    ChoiceBox->SendToBack();
    RangePanel->BringToFront();
    ListPanel->SendToBack();
    int top = TextHeight(*Font(), Caption()) + 3;
    int bw = RangePanel->BevelWidth();
    // Both frames get the same rect and the z-order decides which shows: caption height 12, width
    // 353, height 45 and bevel 1 give top 15, width 348 and height 27.
    TRect r = Bounds(2, top, Width() - 2 - bw - 2, Height() - top - bw - 2);
    RangePanel->SetBoundsRect(r);
    ListPanel->SetBoundsRect(r);
}

void TSelectPanel::DiscreteFrames() {
    ChoiceBox->SendToBack();
    ListPanel->BringToFront();
    RangePanel->SendToBack();
    int top = TextHeight(*Font(), Caption()) + 3;
    int bw = ListPanel->BevelWidth();
    TRect r = Bounds(2, top, Width() - 2 - bw - 2, Height() - top - bw - 2);
    ListPanel->SetBoundsRect(r);
    RangePanel->SetBoundsRect(r);
}

void TSelectPanel::UserChoiceFrames() {
    ChoiceBox->BringToFront();
    // The box sits just below the group caption, and the frames start under the box.
    ChoiceBox->SetBounds(16, TextHeight(*Font(), Caption()) + 1, ChoiceBox->Width(), ChoiceBox->Height());
    // userChoice_ decides which frame comes to the front.
    TPanel* front = userChoice_ ? RangePanel : ListPanel;
    TPanel* back = userChoice_ ? ListPanel : RangePanel;
    front->BringToFront();
    back->SendToBack();
    int top = TextHeight(*Font(), ChoiceBox->Caption()) + ChoiceBox->Top() + 2;
    TRect r = Bounds(2, top, Width() - 2 - 2, Height() - top - 2);
    front->SetBoundsRect(r);
    back->SetBoundsRect(r);
}

void TSelectPanel::HorizontalRangeLayout() {
    BeginLabel->SetCaption(WordAt(beginWords_, 0));
    FinalLabel->SetCaption(WordAt(finalWords_, 0));
    const int pw = RangePanel->Width(), ph = RangePanel->Height();
    const int t = (ph - BeginEdit->Height()) / 2;
    BeginLabel->SetBounds(2, t, BeginLabel->Width(), BeginLabel->Height());
    // What is left after labels and buttons is split evenly between the two edits: width 348,
    // label left 2, labels 12 wide and buttons 23 give a = 268 and w = 133.
    int a = canOpenWin_ ? pw - BeginLabel->Left() - BeginLabel->Width() - BeginButton->Width() - FinalLabel->Width() -
                              FinalButton->Width() - 8
                        : pw - BeginLabel->Left() - BeginLabel->Width() - FinalLabel->Width() - 4;
    int w = a / 2 - 1;
    BeginEdit->SetBounds(BeginLabel->Left() + BeginLabel->Width() + 1, t, w, BeginEdit->Height());
    int finalLeft;
    if (canOpenWin_) {
        BeginButton->SetBounds(BeginEdit->Left() + BeginEdit->Width() + 2, t, BeginButton->Width(),
                               BeginButton->Height());
        finalLeft = BeginButton->Left() + BeginButton->Width() + 2;
    } else {
        finalLeft = BeginEdit->Left() + BeginEdit->Width() + 4;
    }
    FinalLabel->SetBounds(finalLeft, t, FinalLabel->Width(), FinalLabel->Height());
    FinalEdit->SetBounds(FinalLabel->Left() + FinalLabel->Width() + 2, t, w, FinalEdit->Height());
    if (canOpenWin_)
        FinalButton->SetBounds(FinalEdit->Left() + FinalEdit->Width() + 2, t, FinalButton->Width(),
                               FinalButton->Height());
}

void TSelectPanel::VerticalRangeLayout() {
    BeginLabel->SetCaption(WordAt(beginWords_, 1));
    FinalLabel->SetCaption(WordAt(finalWords_, 1));
    const int pw = RangePanel->Width(), ph = RangePanel->Height();
    // g is a third of the height left after both edits and serves as the gaps: height 80 and two
    // 24-high edits give g = 18, the begin row at 18 and the final row at 18 + 18 + 24 = 60.
    const int g = (ph - BeginEdit->Height() - FinalEdit->Height()) / 3;
    BeginLabel->SetBounds(2, g, BeginLabel->Width(), BeginLabel->Height());
    int left = BeginLabel->Left() + BeginLabel->Width() + 2;
    if (canOpenWin_) {
        int w = pw - BeginLabel->Left() - BeginLabel->Width() - BeginButton->Width() - 4;
        BeginEdit->SetBounds(left, g, w, BeginEdit->Height());
        BeginButton->SetBounds(BeginEdit->Left() + BeginEdit->Width() + 1, g, BeginButton->Width(),
                               BeginButton->Height());
    } else {
        BeginEdit->SetBounds(left, g, pw - BeginLabel->Left() - BeginLabel->Width() - 2, BeginEdit->Height());
    }
    int top2 = g + BeginLabel->Top() + BeginEdit->Height();
    FinalLabel->SetBounds(BeginLabel->Left(), top2, FinalLabel->Width(), FinalLabel->Height());
    FinalEdit->SetBounds(BeginEdit->Left(), top2, BeginEdit->Width(), FinalEdit->Height());
    if (canOpenWin_) FinalButton->SetBounds(BeginButton->Left(), top2, FinalButton->Width(), FinalButton->Height());
}

void TSelectPanel::ListLayout() {
    // The list takes the width left beside the pick button; the pick, delete and clear buttons
    // stack down its right side.
    ListView->SetBounds(ListView->Left(), 0, ListPanel->Width() - ListView->Left() - ListButton->Width() - 3,
                        ListPanel->Height());
    ListButton->SetBounds(ListView->Width() + 2, ListView->Top(), ListButton->Width(), ListButton->Height());
    DeleteButton->SetBounds(ListButton->Left(), ListButton->Top() + ListButton->Height(), DeleteButton->Width(),
                            DeleteButton->Height());
    ClearButton->SetBounds(ListButton->Left(), DeleteButton->Top() + DeleteButton->Height(), ClearButton->Width(),
                           ClearButton->Height());
}

void TSelectPanel::BoundsChanged(bool sized) {
    TGroupBox::BoundsChanged(sized);
    // Only size changes rearrange the children; moves do not.
    if (sized) Relayout();
}

void TSelectPanel::FontChanged() {
    TGroupBox::FontChanged();
    Relayout();
}

void TSelectPanel::WndProc(TMessage& message) {
    if (message.Msg == WM_SIZE) {
        // WM_SIZE goes to Relayout alone and never to the group box; setters use Perform(WM_SIZE)
        // to rerun the layout.
        Relayout();
        return;
    }
    TGroupBox::WndProc(message);
}

// --- list operations ----------------------------------------------------------------

int TSelectPanel::CompareItems(const TListItem* a, const TListItem* b) const {
    // The sort column comes first, then the caption and the first sub-item, each used once: sort
    // column 2 gives 2, 0, 1, sort column 1 gives 1, 0.
    int keys[3] = {sortColumn_, 0, 1};
    int used[3];
    int n = 0;
    for (int k : keys)
        if (std::find(used, used + n, k) == used + n) used[n++] = k;
    int result = 0;
    for (int i = 0; i < n && result == 0; ++i) {
        // Captions are compared where they are: a sorted fill compares often.
        const int k = used[i];
        result = k == 0 ? CompareText(a->Caption(), b->Caption()) : CompareText(ColumnText(a, k), ColumnText(b, k));
    }
    return sortAscending_ ? result : -result;
}

void TSelectPanel::SortItems() { ListView->AlphaSort(); }

void TSelectPanel::ColumnClick(int index) {
    // Clicking the same column flips the direction; a new column starts ascending.
    if (index == sortColumn_)
        sortAscending_ = !sortAscending_;
    else {
        sortColumn_ = index;
        sortAscending_ = true;
    }
    SortItems();
}

// The list view raises the click only while it shows its headers.
void TSelectPanel::ListColumnClick(TObject*, TListColumn* column) {
    if (column) ColumnClick(column->Index());
}

bool TSelectPanel::SameEntries(const TListItem* a, const TListItem* b) const {
    // Only captions are compared; with cd_None no two rows are ever equal.
    switch (checkDuplicate_) {
    case TCheckDuplicate::cd_CheckCase: return a->Caption() == b->Caption();
    case TCheckDuplicate::cd_CaseInsensitive: return UpperCase(a->Caption()) == UpperCase(b->Caption());
    default: return false;
    }
}

void TSelectPanel::RemoveDuplicates() {
    if (checkDuplicate_ == TCheckDuplicate::cd_None) return;
    TListItems* items = ListView->Items();
    // Walking backwards keeps deleting row i from skipping rows; the first row of each run of
    // equal neighbours stays, so only a sorted list loses all duplicates.
    for (int i = items->Count() - 1; i >= 1; --i)
        if (SameEntries(items->Item(i), items->Item(i - 1))) items->Delete(i);
}

// --- exit check -----------------------------------------------------------------------

double TSelectPanel::ReadDate(const std::string& raw) const {
    std::string text = Trim(raw);
    // Empty text, the mask's empty text or no date sign at all give 0.
    if (text.empty() || text == Trim(emptyMaskText_) || dateSign_.empty()) return 0;
    int signs = 0;
    for (size_t p = text.find(dateSign_); p != std::string::npos; p = text.find(dateSign_, p + dateSign_.size()))
        ++signs;
    // One sign means the day is missing and 01 is filled in: "YYYY-MM" becomes "YYYY-MM-01",
    // "MM-YYYY" becomes "MM-01-YYYY" for month-first and "01-MM-YYYY" for day-first; anything but
    // one or two signs gives 0.
    if (signs == 1) {
        switch (dateType_) {
        case TDateType::dt_MMDDYYYY:
            text = text.substr(0, 2) + dateSign_ + "01" + (text.size() > 2 ? text.substr(2, 5) : std::string());
            break;
        case TDateType::dt_DDMMYYYY: text = "01" + dateSign_ + text; break;
        default: text += dateSign_ + "01"; break;
        }
    } else if (signs != 2) {
        return 0;
    }
    int parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? text.find(dateSign_, start) : std::string::npos;
        if (i < 2 && end == std::string::npos) return 0;
        std::string part = Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!TryStrToInt(part, parts[i])) return 0;
        // Signs longer than one character are stepped over by their full length.
        start = end == std::string::npos ? text.size() : end + dateSign_.size();
    }
    // The date types are numbered as the date-order codes.
    TYmdParts ymd;
    const int order = dateType_ == TDateType::dt_NoneCare ? 1 : static_cast<int>(dateType_);
    if (!OrderFieldsToYmd(order, parts, ymd) || ymd.Year < 1 || ymd.Year > 9999) return 0;
    double date = 0;
    // A failed encoding or a year outside 1 to 9999 gives 0.
    if (!TryEncodeDate(static_cast<int>(ymd.Year), ymd.Month, ymd.Day, date)) return 0;
    return date;
}

void TSelectPanel::CheckExit() {
    if (BeginEdit->EditMask().empty() || BeginEdit->EditMask()[0] != '!') {
        BeginEdit->SetText(Trim(BeginEdit->Text()));
        FinalEdit->SetText(Trim(FinalEdit->Text()));
    }
    // Number values compare as integers, so "10" follows "9" and they are not swapped, while
    // string values compare as text, where "10" is less than "9"; text that is not a number counts
    // as 0.
    std::string b = BeginEdit->Text(), f = FinalEdit->Text();
    bool swap = false;
    auto excluded = [&] {
        if (b == emptyMaskText_ || f == emptyMaskText_) return true;
        return useDiscard_ && (Trim(b) == discard_ || Trim(f) == discard_);
    };
    if (!b.empty() && !f.empty()) {
        switch (valueType_) {
        case TValueType::vt_String:
        case TValueType::vt_Time: swap = !excluded() && b > f; break;
        case TValueType::vt_Number: swap = StrToIntDef(Trim(b), 0) > StrToIntDef(Trim(f), 0); break;
        case TValueType::vt_Date:
            // Dates are ordered only with AutoChangeDateSite; dt_NoneCare compares the texts,
            // other types the parsed dates, which swap here directly.
            if (!autoChangeDateSite_ || excluded()) break;
            if (dateType_ == TDateType::dt_NoneCare) {
                swap = b > f;
            } else if (ReadDate(b) > ReadDate(f)) {
                BeginEdit->SetText(f);
                FinalEdit->SetText(b);
            }
            break;
        case TValueType::vt_Float: {
            // "01.5" becomes "1.5" before both values are compared as numbers.
            auto normalise = [](TYenMaskEdit* e) {
                std::string t = e->Text();
                auto dot = t.find('.');
                if (dot == std::string::npos) return;
                int whole = StrToIntDef(Trim(t.substr(0, dot)), 0);
                int frac = StrToIntDef(Trim(t.substr(dot + 1)), 0);
                e->SetText(std::to_string(whole) + "." + std::to_string(frac));
            };
            normalise(BeginEdit);
            normalise(FinalEdit);
            b = BeginEdit->Text();
            f = FinalEdit->Text();
            swap = ReadFloat(b) > ReadFloat(f);
            break;
        }
        case TValueType::vt_OtherMask: break;
        }
    }
    if (swap) {
        BeginEdit->SetText(f);
        FinalEdit->SetText(b);
    }
    // OnExit is raised whether or not the values were swapped.
    OnExit(this);
}

void TSelectPanel::DoExit() {
    TGroupBox::DoExit();
    CheckExit();
}

// --- enabled and focus ------------------------------------------------------------------

void TSelectPanel::SetEnabled(bool enabled) {
    // Every nested child, not just direct ones, takes the same enabled state.
    TGroupBox::SetEnabled(enabled);
    enabledCopy_ = enabled;
    std::vector<TWinControl*> stack{this};
    auto walk = [&](auto&& self, TWinControl* w) -> void {
        for (TControl* c : w->ControlList()) {
            c->SetEnabled(enabled);
            if (auto* wc = dynamic_cast<TWinControl*>(c)) self(self, wc);
        }
    };
    walk(walk, this);
}

void TSelectPanel::SetFocus() {
    TGroupBox::SetFocus();
    // While the list part is active, focus goes on to the list.
    if (!IsRangeActive() && ListView->CanFocus()) ListView->SetFocus();
}

// --- child events --------------------------------------------------------------------------

void TSelectPanel::QuickPickClick(TObject* sender) {
    if (IsDesigning()) return;
    // The begin and final buttons target their edits; any other sender targets the list.
    TWinControl* target = sender == BeginButton   ? static_cast<TWinControl*>(BeginEdit)
                          : sender == FinalButton ? static_cast<TWinControl*>(FinalEdit)
                                                  : static_cast<TWinControl*>(ListView);
    if (target->CanFocus() && target->ParentForm()) target->SetFocus();
    // The message goes to the panel's owner window when that is windowed, else to the target's
    // owner or form.
    SendQuickPick(target, Owner());
    OnOpenWinClick(this, target);
}

void TSelectPanel::DeleteClick(TObject*) {
    bool accept = true;
    if (IsDesigning()) return;
    // OnDeleteClick can veto; the index advances only past rows that are kept.
    OnDeleteClick(DeleteButton, accept);
    if (!accept) return;
    TListItems* items = ListView->Items();
    for (int i = 0; i < items->Count();) {
        if (items->Item(i)->Selected())
            items->Delete(i);
        else
            ++i;
    }
}

void TSelectPanel::ClearClick(TObject*) {
    ListView->ClearRows();
    if (ListView->CanFocus() && ListView->ParentForm()) ListView->SetFocus();
    // OnClearClick is raised after the rows are gone and focus is back on the list.
    if (!IsDesigning()) OnClearClick(ClearButton);
}

bool TSelectPanel::OwnSender(TObject* sender) const {
    // The edits and the list report events as themselves; every other child reports as the panel.
    return sender == BeginEdit || sender == FinalEdit || sender == ListView;
}

TPoint TSelectPanel::ToPanel(TObject* sender, int x, int y) const {
    // Both points go to form coordinates and are subtracted: a child point at form (105, 40) with
    // the panel's origin at form (100, 20) gives (5, 20).
    auto* c = static_cast<TControl*>(sender);
    TPoint p = c->ClientToParentForm({x, y});
    TPoint me = ClientToParentForm({0, 0});
    return {p.X - me.X, p.Y - me.Y};
}

void TSelectPanel::ChildClick(TObject* sender) { OnClick(OwnSender(sender) ? sender : this); }
void TSelectPanel::ChildDblClick(TObject* sender) { OnDblClick(OwnSender(sender) ? sender : this); }

void TSelectPanel::ChildMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
    if (OwnSender(sender)) return OnMouseDown(sender, b, s, x, y);
    TPoint p = ToPanel(sender, x, y);
    OnMouseDown(this, b, s, p.X, p.Y);
}

void TSelectPanel::ChildMouseUp(TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
    if (OwnSender(sender)) return OnMouseUp(sender, b, s, x, y);
    TPoint p = ToPanel(sender, x, y);
    OnMouseUp(this, b, s, p.X, p.Y);
}

void TSelectPanel::ChildMouseMove(TObject* sender, TShiftState s, int x, int y) {
    if (OwnSender(sender)) return OnMouseMove(sender, s, x, y);
    TPoint p = ToPanel(sender, x, y);
    OnMouseMove(this, s, p.X, p.Y);
}

void TSelectPanel::ListSelectItem(TObject* sender, TListItem* item, bool selected) {
    // A null item is reported with index -1.
    OnItemSelect(sender, item, item ? item->Index() : -1, selected);
}

}  // namespace zb
