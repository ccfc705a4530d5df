/*
 * Implements four common controls and registers their published properties: a page control holding
 * tab sheets, a list view with columns and items, a tree view of nodes, and a tool bar of tool
 * buttons. A sheet and its page control share the control's pages_ list and activePage_; sheets
 * compute their indexes from that list and hand insertion and removal to InsertPage and
 * RemovePage. List items report each change back to their view through CanChange and ItemChanged.
 * The view keeps a sorted list in order with the waiting_, unsorted_ and updating_ state of its
 * item collection. Tree nodes sit in their parent's child list or the collection's roots, while
 * the selection lives on the view; tool buttons are laid out and grouped by their order among the
 * bar's controls.
 */
#include "platform/ui/ComCtrls.h"

#include <algorithm>

#include "platform/core/Published.h"
#include "platform/core/ScopedValue.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace zb {

namespace {
// Each name table lists its enum's enumerators in declaration order.
const EnumNames kTabPositionNames = {"tpTop", "tpBottom", "tpLeft", "tpRight"};
const EnumNames kTabStyleNames = {"tsTabs", "tsButtons", "tsFlatButtons"};
const EnumNames kViewStyleNames = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
const EnumNames kSortTypeNames = {"stNone", "stData", "stText", "stBoth"};
const EnumNames kToolButtonStyleNames = {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"};

// Because this never returns, lookups such as TTreeNodes::Item can end with it and need no return
// value after it.
[[noreturn]] void IndexError(const char* what, int index) {
    throw EComponentError(std::string(what) + " index out of bounds (" + std::to_string(index) + ")");
}

// Non-owning references to image lists and menus follow free notification.
void SwapReference(TComponent* self, TComponent*& field, TComponent* value) {
    // Assigning the same component again returns early. Otherwise the old component stops sending
    // notifications before the new one is registered.
    if (value == field) return;
    if (field) self->RemoveFreeNotification(field);
    field = value;
    if (value) self->FreeNotification(value);
}
}  // namespace

ZB_PUBLISHED(TTabSheet){
    prop::String("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption, "TCaption"),
    prop::Bool("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible),
    prop::Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex),
    prop::Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, "TImageIndex"),
    prop::Bool("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted),
    prop::Event("OnShow", &TTabSheet::OnShow),
    prop::Event("OnHide", &TTabSheet::OnHide),
};
ZB_PUBLISHED(TPageControl){
    prop::Class("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage),
    prop::Enum("TabPosition", &TPageControl::TabPosition, &TPageControl::SetTabPosition, kTabPositionNames,
               "TTabPosition"),
    prop::Enum("Style", &TPageControl::Style, &TPageControl::SetStyle, kTabStyleNames, "TTabStyle"),
    prop::Bool("MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine),
    prop::Bool("OwnerDraw", &TPageControl::OwnerDraw, &TPageControl::SetOwnerDraw),
    prop::Integer("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight, "Smallint"),
    prop::Integer("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth, "Smallint"),
    prop::Event("OnChange", &TPageControl::OnChange),
    prop::Event("OnChanging", &TPageControl::OnChanging, "TTabChangingEvent"),
    prop::Event("OnDrawTab", &TPageControl::OnDrawTab, "TDrawTabEvent"),
};

// --- TTabSheet -------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) { SetVisibleFlag(false); }

void TTabSheet::BeforeDestruction() {
    // The sheet leaves pages_ before the base teardown, so the page control never holds a pointer
    // to a sheet that is being destroyed.
    if (pageControl_) pageControl_->RemovePage(this);
    TWinControl::BeforeDestruction();
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == pageControl_) return;
    // RemovePage clears pageControl_ and InsertPage sets it, so this method never assigns the
    // field itself. Reparenting happens between the two calls.
    if (pageControl_) pageControl_->RemovePage(this);
    SetParent(pc);
    if (pc) pc->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    auto& p = pageControl_->pages_;
    // The index counts every page, including pages with hidden tabs.
    return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (!pageControl_) return;
    auto& p = pageControl_->pages_;
    // The page is removed before the clamp, so the range is taken over the other pages. Example:
    // with 3 pages, moving page 0 to index 10 clamps to 2, which makes it last. No Realign or
    // Changed follows.
    p.erase(std::find(p.begin(), p.end(), this));
    index = std::clamp(index, 0, static_cast<int>(p.size()));
    p.insert(p.begin() + index, this);
}

int TTabSheet::TabIndex() const {
    // Only pages with visible tabs before this one are counted. Example: for pages A (visible), B
    // (hidden) and C, C's tab index is 1.
    if (!pageControl_ || !tabVisible_) return -1;
    int i = 0;
    for (TTabSheet* p : pageControl_->pages_) {
        if (p == this) return i;
        if (p->tabVisible_) ++i;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool on) {
    if (on == tabVisible_) return;
    tabVisible_ = on;
    Changed("TabVisible");
    // Hiding the active page's tab moves the page control to the next page with a visible tab. If
    // there is none, FindNextPage returns null and no page is shown.
    if (!on && pageControl_ && pageControl_->activePage_ == this)
        pageControl_->SetActivePage(pageControl_->FindNextPage(this, true, true));
}

// --- TPageControl ----------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    // A new page control starts at 289x193 and can take the focus by tab.
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) IndexError("Page", index);
    return pages_[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
    // New pages go at the end and fill the client area. The first page with a visible tab becomes
    // active, and every other new page is hidden.
    pages_.push_back(page);
    page->pageControl_ = this;
    page->SetAlign(TAlign::alClient);
    if (!activePage_ && page->TabVisible())
        SetActivePage(page);
    else if (page != activePage_)
        page->SetVisibleFlag(false);
    Realign();
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    // While the page control itself is being destroyed, no next page is picked and no show or hide
    // handlers run.
    if (IsDestroying()) {
        // Pages going with their control show nothing in between.
        pages_.erase(it);
        page->pageControl_ = nullptr;
        if (activePage_ == page) activePage_ = nullptr;
        return;
    }
    // The next page is found before the erase because FindNextPage needs the removed page's
    // position. When it is the only page with a visible tab, the search comes back to it, and next
    // becomes null.
    TTabSheet* next = activePage_ == page ? FindNextPage(page, true, true) : activePage_;
    if (next == page) next = nullptr;
    pages_.erase(it);
    page->pageControl_ = nullptr;
    if (activePage_ == page) {
        // activePage_ is cleared before SetActivePage, so the focus check and ShowOnly do not
        // treat the removed page as the old page. With no next page, ShowOnly is not called at
        // all.
        activePage_ = nullptr;
        if (next) SetActivePage(next);
    }
}

int TPageControl::TabCount() const {
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const {
    if (tabIndex < 0) return nullptr;
    for (TTabSheet* p : pages_)
        if (p->TabVisible() && tabIndex-- == 0) return p;
    return nullptr;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    if (pages_.empty()) return nullptr;
    int n = PageCount();
    auto it = std::find(pages_.begin(), pages_.end(), current);
    // When current is not in the list (for example, null), start is placed so that the first step
    // lands on page 0 when moving forward (from n-1) or on page n-1 when moving back (from 0).
    int start = it == pages_.end() ? (goForward ? n - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    do {
        // Stepping wraps in both directions. Example with n=3: forward goes 2, 0, 1 and back goes
        // 0, 2, 1.
        i = goForward ? (i + 1) % n : (i == 0 ? n - 1 : i - 1);
        TTabSheet* p = pages_[static_cast<size_t>(i)];
        if (!checkTabVisible || p->TabVisible()) return p;
    } while (i != start);
    return nullptr;
}

void TPageControl::ShowOnly(TTabSheet* page) {
    // activePage_ is updated first, the new page is shown and gets OnShow, and only then is the
    // old page hidden and given OnHide.
    TTabSheet* old = activePage_;
    activePage_ = page;
    if (page) {
        page->SetVisibleFlag(true);
        page->Changed("Visible");
        page->OnShow(page);
    }
    if (old && old != page) {
        old->SetVisibleFlag(false);
        old->Changed("Visible");
        old->OnHide(old);
    }
    Realign();
    Changed("ActivePage");
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page from another control throws, while a page with a hidden tab is ignored without error.
    if (page && page->pageControl_ != this) throw EInvalidOperation("The page belongs to another page control");
    if (page && !page->TabVisible()) return;
    if (page == activePage_) return;
    // The focus may not stay on a page going out of sight; when its exit
    // handlers keep it there, the page stays.
    TCustomForm* form = ParentForm();
    // If the focus is inside the outgoing page, it is moved to the page control when the form is
    // active and the control can be focused. The page change is dropped if that move is refused or
    // the focus ends up elsewhere. Otherwise the outgoing page is simply defocused.
    if (form && activePage_ && activePage_->ContainsControl(form->ActiveControl())) {
        if (form->Active() && CanFocus()) {
            if (!form->SetFocusedControl(this) || form->ActiveControl() != this) return;
        } else {
            form->DefocusControl(activePage_, false);
        }
    }
    ShowOnly(page);
}

void TPageControl::SetActivePageIndex(int index) {
    // An out-of-range index passes null, which hides the current page and leaves no page active.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

bool TPageControl::UserChange(TTabSheet* page) {
    // A null page, the current page or a disabled control changes nothing. OnChanging can veto,
    // and SetActivePage can still refuse silently, which shows up as activePage_ being unchanged.
    // OnChange fires only on a real change, and the return value says whether one happened.
    if (!page || page == activePage_ || !Enabled()) return false;
    bool allow = true;
    OnChanging(this, allow);
    if (!allow) return false;
    TTabSheet* before = activePage_;
    SetActivePage(page);
    if (activePage_ == before) return false;
    OnChange(this);
    return true;
}

bool TPageControl::SelectTab(int tabIndex) { return UserChange(PageForTab(tabIndex)); }

// Moving from the only page with a visible tab finds that same page, so UserChange returns false.
bool TPageControl::SelectNextPage(bool goForward) { return UserChange(FindNextPage(activePage_, goForward, true)); }

void TPageControl::SetTabHeight(int h) {
    // A negative height is stored as 0, which makes DisplayRect work the tab height out from the
    // font.
    tabHeight_ = std::max(h, 0);
    Realign();
}

void TPageControl::SetImages(TComponent* images) { SwapReference(this, images_, images); }

void TPageControl::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Clearing the field when the image list is destroyed keeps the page control from holding a
    // freed component.
    if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

TRect TPageControl::DisplayRect() const {
    // Example: a 300x200 control, tabs on top, height 0 and text height 13 gives a tab of 21 and a
    // display rect of (4,25,296,196).
    int tab = tabHeight_ > 0 ? tabHeight_ : TextHeight(*Font()) + 8;
    // The max keeps the right and bottom edges at least at 4, even for a control narrower or
    // shorter than 8.
    TRect r = Rect(4, 4, std::max(Width() - 4, 4), std::max(Height() - 4, 4));
    switch (tabPosition_) {
    case TTabPosition::tpTop: r.Top += tab; break;
    case TTabPosition::tpBottom: r.Bottom -= tab; break;
    case TTabPosition::tpLeft: r.Left += tab; break;
    case TTabPosition::tpRight: r.Right -= tab; break;
    }
    // When the tab strip is taller than the space left, the moved edge would pass the opposite
    // one; these lines collapse the rect to zero size instead.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

void TPageControl::AlignControls(TRect& rect) {
    // The incoming rect is replaced, so every page gets the area inside the tabs, whatever the
    // caller passed.
    rect = DisplayRect();
    // Every page takes the display area, shown or not.
    for (TTabSheet* p : pages_) p->SetBoundsRect(rect);
    TWinControl::AlignControls(rect);
}

bool TPageControl::WantsKey(Word key, TShiftState) const { return key == VK_LEFT || key == VK_RIGHT; }

void TPageControl::DoKeyDown(Word& key, TShiftState shift) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        SelectNextPage(key == VK_RIGHT);
        // The key is zeroed once used, so it is not handled again.
        key = 0;
    }
}

// --- list view -------------------------------------------------------------

ZB_PUBLISHED(TListColumn){
    prop::String("Caption", &TListColumn::Caption, &TListColumn::SetCaption),
    prop::Integer("Width", &TListColumn::Width, &TListColumn::SetWidth),
    prop::Enum("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment, AlignmentNames, "TAlignment"),
    prop::Bool("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize),
};
ZB_PUBLISHED(TListColumns){};
ZB_PUBLISHED(TListItem){
    prop::String("Caption", &TListItem::Caption, &TListItem::SetCaption),
    prop::Class("SubItems", &TListItem::SubItems),
};
ZB_PUBLISHED(TListItems){};
ZB_PUBLISHED(TListView){
    prop::Class("Columns", &TListView::Columns),
    prop::Class("Items", &TListView::Items),
    prop::Enum("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle, kViewStyleNames, "TViewStyle"),
    prop::Bool("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect),
    prop::Bool("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly),
    prop::Bool("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect),
    prop::Bool("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes),
    prop::Bool("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection),
    prop::Bool("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders),
    prop::Enum("SortType", &TListView::SortType, &TListView::SetSortType, kSortTypeNames, "TSortType"),
    prop::Class("LargeImages", &TListView::LargeImages, &TListView::SetLargeImages),
    prop::Class("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages),
    prop::Event("OnCompare", &TListView::OnCompare, "TLVCompareEvent"),
    prop::Event("OnEdited", &TListView::OnEdited, "TLVEditedEvent"),
    prop::Event("OnEditing", &TListView::OnEditing, "TLVEditingEvent"),
    prop::Event("OnSelectItem", &TListView::OnSelectItem, "TLVSelectItemEvent"),
    prop::Event("OnColumnClick", &TListView::OnColumnClick, "TLVColumnClickEvent"),
    prop::Event("OnChange", &TListView::OnChange, "TLVChangeEvent"),
    prop::Event("OnChanging", &TListView::OnChanging, "TLVChangingEvent"),
};

// Clear frees every column still in the collection.
TListColumns::~TListColumns() { Clear(); }

TListColumn* TListColumns::Items(int index) const {
    if (index < 0 || index >= Count()) IndexError("Column", index);
    return columns_[static_cast<size_t>(index)];
}

TListColumn* TListColumns::Add() {
    auto* c = new TListColumn;
    // index_ records the column's position when it is appended; Delete renumbers the columns that
    // remain.
    c->index_ = Count();
    columns_.push_back(c);
    return c;
}

void TListColumns::Delete(int index) {
    // Items throws on a bad index before anything is erased.
    TListColumn* c = Items(index);
    columns_.erase(columns_.begin() + index);
    c->Free();
    for (int i = 0; i < Count(); ++i) columns_[static_cast<size_t>(i)]->index_ = i;
}

void TListColumns::Clear() {
    // Each column is popped before it is freed, so the vector never holds a freed pointer.
    while (!columns_.empty()) {
        TListColumn* c = columns_.back();
        columns_.pop_back();
        c->Free();
    }
}

TListItem::TListItem(TListView* owner) : owner_(owner), subItems_(new TStringList) {
    // Changes to the sub-items call SubItemsChanged on this item.
    subItems_->OnChange = Handler<&TListItem::SubItemsChanged>(this);
}
TListItem::~TListItem() {
    // The handler is unhooked first so that freeing the list cannot call back into an item that is
    // being destroyed.
    subItems_->OnChange = nullptr;
    subItems_->Free();
}

void TListItem::SetCaption(const std::string& c) {
    if (c == caption_) return;
    // An equal caption is a no-op. The view's OnChanging veto applies only while the item is
    // stored in the list.
    if (owner_ && !owner_->CanChange(this, TItemChange::ctText)) return;
    caption_ = c;
    if (!owner_) return;
    // The item is repositioned in a sorted list before listeners are told about the text change.
    owner_->ItemCaptionChanged(this);
    owner_->ItemChanged(this, TItemChange::ctText);
}

void TListItem::SubItemsChanged(TObject*) {
    // storeChunk_ below 0 means the item is not in the store yet, so there is no view to notify.
    if (owner_ && storeChunk_ >= 0) owner_->ItemChanged(this, TItemChange::ctText);
}

void TListItem::SetSelected(bool on) {
    if (on == selected_) return;
    if (owner_ && !owner_->CanChange(this, TItemChange::ctState)) return;
    // In single-select mode, every other selected item is cleared directly, with ItemChanged and
    // OnSelectItem(false) for each one but without asking its OnChanging.
    if (on && owner_ && !owner_->multiSelect_) {
        for (int i = 0; i < owner_->items_->Count(); ++i) {
            TListItem* other = owner_->items_->Item(i);
            if (other == this || !other->selected_) continue;
            other->selected_ = false;
            owner_->ItemChanged(other, TItemChange::ctState);
            owner_->OnSelectItem(owner_, other, false);
        }
    }
    selected_ = on;
    if (!owner_) return;
    // Selecting an item also focuses it, while deselecting leaves the focus where it was.
    if (on) owner_->focused_ = this;
    owner_->ItemChanged(this, TItemChange::ctState);
    owner_->OnSelectItem(owner_, this, on);
}

void TListItem::SetChecked(bool on) {
    if (on == checked_) return;
    if (owner_ && !owner_->CanChange(this, TItemChange::ctState)) return;
    checked_ = on;
    if (owner_) owner_->ItemChanged(this, TItemChange::ctState);
}

void TListItem::SetImageIndex(int i) {
    if (i == imageIndex_) return;
    if (owner_ && !owner_->CanChange(this, TItemChange::ctImage)) return;
    imageIndex_ = i;
    if (owner_) owner_->ItemChanged(this, TItemChange::ctImage);
}

bool TListItem::Focused() const { return owner_ && owner_->focused_ == this; }
void TListItem::SetFocused(bool on) {
    if (!owner_) return;
    // Focusing an item does not select it. Unfocusing clears the view's focus only if this item
    // holds it.
    if (on)
        owner_->focused_ = this;
    else if (owner_->focused_ == this)
        owner_->focused_ = nullptr;
}

int TListItem::Index() const { return owner_ ? owner_->items_->IndexOf(this) : -1; }

void TListItem::Delete() {
    if (owner_) {
        // An item in a list is deleted through the collection, which frees it. An item without an
        // owner, or not found in its owner's list, frees itself.
        int i = Index();
        if (i >= 0) {
            owner_->items_->Delete(i);
            return;
        }
    }
    Free();
}

TListItems::TListItems(TListView* owner) : owner_(owner), store_(std::make_unique<TListItemStore>()) {}

TListItems::~TListItems() {
    // The items are copied out and the store is emptied before any item is freed. These items keep
    // their owner_ and get no ItemRemoved call.
    const std::vector<TListItem*> items = store_->Items();
    store_->Clear();
    for (TListItem* i : items) i->Free();
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count()) IndexError("List item", index);
    return store_->At(index);
}

void TListItems::Touch() {
    // Every structural or text change bumps version_ and raises Changed("Items") on the view.
    ++version_;
    owner_->Changed("Items");
}

TListItem* TListItems::Add() { return Insert(Count()); }

// An item inserted into a sorted list waits for its caption to take its
// place; a second one waiting makes the next caption change sort the list.
TListItem* TListItems::Insert(int index) {
    auto* item = new TListItem(owner_);
    // The index is clamped into range, so Insert(-3) puts the item first and an index past the end
    // appends it.
    store_->Insert(std::clamp(index, 0, Count()), item);
    Touch();
    if (owner_->KeepsSorted()) {
        // Example: Add is called twice before either caption is set. The first item waits; the
        // second becomes waiting_ and sets unsorted_, so the next caption change sorts the whole
        // list.
        if (waiting_) unsorted_ = true;
        waiting_ = item;
    }
    return item;
}

TListItem* TListItems::AddItem(TListItem* item, int index) {
    item->owner_ = owner_;
    // A negative index appends the item; any other index is clamped into range.
    Place(item, index < 0 ? Count() : std::clamp(index, 0, Count()));
    return item;
}

void TListItems::Place(TListItem* item, int index) {
    // In a list that is kept sorted, the given index is replaced by the sorted position, using
    // Count() as the hint so the item goes after any equal items. This is skipped while the list
    // is already unsorted or inside an update.
    if (owner_->KeepsSorted() && !unsorted_ && updating_ == 0) index = owner_->SortedPlace(item, Count());
    store_->Insert(index, item);
    Touch();
}

void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    // The item leaves the store before it is freed, waiting_ stops pointing at it, and the view
    // drops its focus on it. owner_ is cleared so the freed item no longer refers to the view.
    store_->Remove(index);
    Touch();
    if (waiting_ == item) waiting_ = nullptr;
    owner_->ItemRemoved(item);
    item->owner_ = nullptr;
    item->Free();
}

void TListItems::Clear() {
    while (Count() > 0) Delete(Count() - 1);
    // An empty list has nothing waiting and nothing unsorted.
    waiting_ = nullptr;
    unsorted_ = false;
}

int TListItems::IndexOf(const TListItem* item) const { return store_->IndexOf(item); }

std::vector<TListItem*> TListItems::List() const { return store_->Items(); }

void TListItems::EndUpdate() {
    // Only the outermost EndUpdate acts, and a sorted list is then fully sorted once for
    // everything inserted during the update.
    if (updating_ > 0 && --updating_ == 0 && owner_->KeepsSorted()) owner_->AlphaSort();
}

const EnumNames ItemChangeNames = {"ctText", "ctImage", "ctState"};

TListView::TListView(TComponent* owner) : TWinControl(owner), columns_(new TListColumns), items_(new TListItems(this)) {
    // A new list view starts at 250x150 with the window colour and can take the focus by tab.
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
    SetTabStop(true);
}

TListView::~TListView() {
    // The item collection is freed before the columns.
    items_->Free();
    columns_->Free();
}

void TListView::SetViewStyle(TViewStyle v) {
    if (v == viewStyle_) return;
    viewStyle_ = v;
    Changed("ViewStyle");
}

void TListView::SetShowColumnHeaders(bool on) {
    if (on == showColumnHeaders_) return;
    showColumnHeaders_ = on;
    Changed("ShowColumnHeaders");
}

TListItem* TListView::Selected() const {
    // This returns the first selected item in list order, or null when none is selected.
    for (TListItem* i : items_->List())
        if (i->selected_) return i;
    return nullptr;
}

void TListView::SetSelected(TListItem* item) {
    for (TListItem* i : items_->List())
        if (i != item && i->selected_) i->SetSelected(false);
    if (item && item->owner_ == this) item->SetSelected(true);
}

int TListView::ItemIndex() const {
    TListItem* s = Selected();
    return s ? s->Index() : -1;
}

void TListView::SetItemIndex(int index) {
    // An out-of-range index clears the selection.
    SetSelected(index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr);
}

int TListView::SelCount() const {
    const std::vector<TListItem*> list = items_->List();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](TListItem* i) { return i->selected_; }));
}

void TListView::SetSortType(TSortType s) {
    if (s == sortType_) return;
    sortType_ = s;
    // Switching to stNone leaves the current order as it is.
    if (s != TSortType::stNone) AlphaSort();
}

void TListView::SetLargeImages(TComponent* i) { SwapReference(this, largeImages_, i); }
void TListView::SetSmallImages(TComponent* i) { SwapReference(this, smallImages_, i); }

void TListView::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == largeImages_) largeImages_ = nullptr;
    if (component == smallImages_) smallImages_ = nullptr;
}

void TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
    // A sort started while a sort is running, for example from a compare handler, does nothing.
    // ScopedValue resets sorting_ when the method returns.
    if (sorting_) return;
    ScopedValue guard(sorting_, true);
    std::vector<TListItem*> items = items_->store_->Items();
    // The stable sort keeps equal items in their current relative order. A compare result below 0
    // means a comes before b.
    std::stable_sort(items.begin(), items.end(), [&](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
    items_->store_->Assign(items);
    items_->Touch();
    // After a full sort, no item is waiting for its place.
    items_->waiting_ = nullptr;
    items_->unsorted_ = false;
    Changed("Items");
}

int TListView::Compare(TListItem* a, TListItem* b) {
    // With no OnCompare handler, captions are compared with CompareText. With a handler, a result
    // it leaves untouched stays 0, so the two items sort as equal.
    if (!OnCompare.Assigned()) return CompareText(a->Caption(), b->Caption());
    int result = 0;
    OnCompare(this, a, b, 0, result);
    return result;
}

void TListView::AlphaSort() {
    CustomSort([this](TListItem* a, TListItem* b) { return Compare(a, b); });
}

int TListView::SortedPlace(TListItem* item, int index) {
    const TListItemStore& store = *items_->store_;
    auto after = [&](bool orEqual) {
        return store.PartitionPoint([&, orEqual](const TListItem* x) {
            const int d = Compare(item, const_cast<TListItem*>(x));
            return orEqual ? d <= 0 : d < 0;
        });
    };
    // Past the items it equals; the first of those is needed only when it stood before them.
    const int last = after(false);
    // Example: for the list a, b, b, c and an item captioned b, last is 3 and the first equal item
    // is at 1. A hint of 4 gives 3, a hint of 2 keeps 2, and a hint of 0 gives 1.
    return index >= last ? last : std::max(index, after(true));
}

// The rest of a sorted list is in order, so the changed item only has to be
// taken out and put back where it belongs; when other items still wait for
// their place, the whole list is sorted.
void TListView::ItemCaptionChanged(TListItem* item) {
    // Repositioning is skipped inside an update, while a sort is running, and in lists that are
    // not kept sorted.
    if (items_->updating_ > 0 || !KeepsSorted() || sorting_) return;
    if (items_->unsorted_ || (items_->waiting_ && items_->waiting_ != item)) {
        AlphaSort();
        return;
    }
    // This item's caption is now set, so it no longer waits for its place.
    items_->waiting_ = nullptr;
    TListItemStore& store = *items_->store_;
    const int index = store.IndexOf(item);
    if (index < 0) return;
    store.Remove(index);
    // The old index is passed as the hint, so an item whose caption still equals its neighbours'
    // captions stays where it was among them.
    store.Insert(SortedPlace(item, index), item);
    items_->Touch();
}

bool TListView::CanChange(TListItem* item, TItemChange change) {
    if (item->storeChunk_ < 0) return true;  // not in the list (yet)
    bool allow = true;
    OnChanging(this, item, change, allow);
    return allow;
}

void TListView::ItemChanged(TListItem* item, TItemChange change) {
    if (item->storeChunk_ < 0) return;
    // Text changes bump the collection version and raise Changed("Items"); other changes only
    // raise Changed("ItemState").
    if (change == TItemChange::ctText)
        items_->Touch();
    else
        Changed("ItemState");
    OnChange(this, item, change);
}

void TListView::ItemRemoved(TListItem* item) {
    if (focused_ == item) focused_ = nullptr;
}

bool TListView::EditCaption(TListItem* item, const std::string& text) {
    // OnEditing can veto the edit, and OnEdited can rewrite the text. SetCaption can still refuse
    // the text through OnChanging, but the method returns true once the handlers have run.
    if (!item || item->owner_ != this || readOnly_) return false;
    bool allow = true;
    OnEditing(this, item, allow);
    if (!allow) return false;
    std::string s = text;
    OnEdited(this, item, s);
    item->SetCaption(s);
    return true;
}

void TListView::ColumnClick(int index) {
    // Column clicks count only in report style with headers shown. A bad index throws from Items.
    if (!showColumnHeaders_ || viewStyle_ != TViewStyle::vsReport) return;
    OnColumnClick(this, columns_->Items(index));
}

TListItem* TListView::FindCaption(int start, const std::string& caption, bool partial, bool inclusive,
                                  bool wrap) const {
    int n = items_->Count();
    if (n == 0) return nullptr;
    // Example: with n=5, start 3 and inclusive false, the search begins at 4 and checks 4, 0, 1,
    // 2, 3 with wrap. Without wrap it returns null as soon as it passes the end.
    int first = std::clamp(inclusive ? start : start + 1, 0, n);
    for (int step = 0; step < n; ++step) {
        int i = first + step;
        if (i >= n) {
            if (!wrap) return nullptr;
            i -= n;
        }
        TListItem* item = items_->Item(i);
        // A partial search tests whether the caption starts with the given text, using StartsText;
        // otherwise the whole caption must match, using SameText.
        if (partial ? StartsText(caption, item->Caption()) : SameText(caption, item->Caption())) return item;
    }
    return nullptr;
}

// --- tree view -------------------------------------------------------------

ZB_PUBLISHED(TTreeNode){
    prop::String("Text", &TTreeNode::Text, &TTreeNode::SetText),
};
ZB_PUBLISHED(TTreeNodes){};
ZB_PUBLISHED(TTreeView){
    prop::Class("Items", &TTreeView::Items),
    prop::Bool("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly),
    prop::Bool("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines),
    prop::Bool("AutoExpand", &TTreeView::AutoExpand, &TTreeView::SetAutoExpand),
    prop::Event("OnChange", &TTreeView::OnChange, "TTVChangedEvent"),
    prop::Event("OnChanging", &TTreeView::OnChanging, "TTVChangingEvent"),
    prop::Event("OnEdited", &TTreeView::OnEdited, "TTVEditedEvent"),
};

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}

TTreeNode::~TTreeNode() {
    // Each child's parent_ is cleared before it is freed, so freeing a node frees its whole
    // subtree.
    for (TTreeNode* c : children_) {
        c->parent_ = nullptr;
        c->Free();
    }
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) IndexError("Tree node", index);
    return children_[static_cast<size_t>(index)];
}

int TTreeNode::Index() const {
    // Root nodes have no parent and are found in the collection's roots_ list.
    const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

int TTreeNode::Level() const {
    int l = 0;
    // Level counts ancestors, so a root is at 0 and its child is at 1.
    for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
    return l;
}

void TTreeNode::Expand(bool recurse) {
    expanded_ = true;
    if (recurse)
        for (TTreeNode* c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    expanded_ = false;
    if (recurse)
        for (TTreeNode* c : children_) c->Collapse(true);
}

// Selection is stored only on the view, so a node in a collection without a view is never
// selected.
bool TTreeNode::Selected() const { return owner_ && owner_->owner_ && owner_->owner_->selected_ == this; }

void TTreeNode::SetSelected(bool on) {
    TTreeView* view = owner_ ? owner_->owner_ : nullptr;
    if (!view) return;
    // Selection goes through the view, so OnChanging can veto it. Deselecting has an effect only
    // when this node is the selected one.
    if (on)
        view->SetSelected(this);
    else if (view->selected_ == this)
        view->SetSelected(nullptr);
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& s = parent_ ? parent_->children_ : owner_->roots_;
    int i = Index();
    // Example: among three siblings, the last one has i+1 equal to 3, which is not below the size,
    // so it returns null.
    return i >= 0 && i + 1 < static_cast<int>(s.size()) ? s[static_cast<size_t>(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const auto& s = parent_ ? parent_->children_ : owner_->roots_;
    int i = Index();
    return i > 0 ? s[static_cast<size_t>(i - 1)] : nullptr;
}

// GetNext walks the tree in pre-order: the first child if there is one, otherwise the next sibling
// of this node or of the nearest ancestor that has one. Example: in root R with children A (child
// A1) and B, A1's next is B.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

void TTreeNode::Delete() { owner_->Delete(this); }

TTreeNodes::~TTreeNodes() { Clear(); }

int TTreeNodes::Count() const {
    int n = 0;
    // Count walks every node in pre-order on each call, so its cost grows with the size of the
    // tree.
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int index) const {
    int i = 0;
    // The index counts nodes in pre-order across all levels, not only the roots.
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext())
        if (i++ == index) return node;
    IndexError("Tree node", index);
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) { return AddObject(sibling, text, nullptr); }

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
    // The new node is appended at the end of the sibling's level; with a null sibling it becomes
    // the last root.
    return AddChildObject(sibling ? sibling->parent_ : nullptr, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    // A parent from another collection throws before any node is created.
    if (parent && parent->owner_ != this) throw EInvalidOperation("The node belongs to another tree");
    auto* node = new TTreeNode(this, parent);
    node->text_ = text;
    node->Data = data;
    (parent ? parent->children_ : roots_).push_back(node);
    return node;
}

void TTreeNodes::Detach(TTreeNode* node) {
    auto& s = node->parent_ ? node->parent_->children_ : roots_;
    // Only the node leaves its level; its children stay attached under it.
    s.erase(std::remove(s.begin(), s.end(), node), s.end());
    node->parent_ = nullptr;
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node || node->owner_ != this) return;
    // If the selected node is this node or one of its descendants, the selection is cleared
    // directly, without OnChanging or OnChange.
    if (owner_ && owner_->selected_) {
        bool inside = false;
        for (TTreeNode* p = owner_->selected_; p; p = p->parent_) inside |= p == node;
        if (inside) owner_->selected_ = nullptr;
    }
    Detach(node);
    // Freeing the node also frees its subtree through the destructor.
    node->Free();
}

void TTreeNodes::Clear() {
    // The selection is cleared before any node goes, and the roots are deleted from the last one
    // back.
    if (owner_) owner_->selected_ = nullptr;
    while (!roots_.empty()) Delete(roots_.back());
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(new TTreeNodes(this)) {
    // A new tree view starts at 121x97 with the window colour and can take the focus by tab.
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TTreeView::~TTreeView() { items_->Free(); }

void TTreeView::SetSelected(TTreeNode* node) {
    // A node from another tree is ignored, and OnChanging can veto. With AutoExpand, only the
    // newly selected node is expanded, not its ancestors.
    if (node == selected_) return;
    if (node && node->Owner() != items_) return;
    bool allow = true;
    OnChanging(this, node, allow);
    if (!allow) return;
    selected_ = node;
    if (node && autoExpand_) node->SetExpanded(true);
    OnChange(this, node);
}

void TTreeView::FullExpand() {
    for (TTreeNode* n : items_->Roots()) n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n : items_->Roots()) n->Collapse(true);
}

bool TTreeView::EditText(TTreeNode* node, const std::string& text) {
    // A read-only tree, a null node or a foreign node refuses the edit. OnEdited can rewrite the
    // text before it is stored, and there is no OnChanging step.
    if (!node || node->Owner() != items_ || readOnly_) return false;
    std::string s = text;
    OnEdited(this, node, s);
    node->SetText(s);
    return true;
}

// --- tool bar --------------------------------------------------------------

ZB_PUBLISHED(TToolButton){
    prop::String("Caption", &TToolButton::Caption, &TToolButton::SetCaption, "TCaption"),
    prop::Enum("Style", &TToolButton::Style, &TToolButton::SetStyle, kToolButtonStyleNames, "TToolButtonStyle"),
    prop::Bool("Down", &TToolButton::Down, &TToolButton::SetDown),
    prop::Bool("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped),
    prop::Bool("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp),
    prop::Integer("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex, "TImageIndex"),
    prop::Bool("Wrap", &TToolButton::Wrap, &TToolButton::SetWrap),
    prop::Class("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu),
};
ZB_PUBLISHED(TToolBar){
    prop::Integer("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth),
    prop::Integer("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight),
    prop::Bool("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions),
    prop::Bool("Flat", &TToolBar::Flat, &TToolBar::SetFlat),
    prop::Bool("List", &TToolBar::List, &TToolBar::SetList),
    prop::Class("Images", &TToolBar::Images, &TToolBar::SetImages),
};

// A new tool button starts at 23x22.
TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

void TToolButton::SetParent(TWinControl* parent) {
    TWinControl* old = Parent();
    TGraphicControl::SetParent(parent);
    // Both the old and the new parent are realigned, so the old bar closes the gap and the new bar
    // places the button.
    if (old) old->Realign();
    if (parent) parent->Realign();
}

void TToolButton::SetStyle(TToolButtonStyle s) {
    style_ = s;
    // Any style other than check also forces the button up.
    if (s != TToolButtonStyle::tbsCheck) down_ = false;
    if (Parent()) Parent()->Realign();
}

int TToolButton::Index() const {
    auto* bar = dyn_cast<TToolBar>(Parent());
    if (!bar) return -1;
    // The index counts only tool buttons among the parent's controls, so other controls do not
    // shift it.
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this) return i;
    return -1;
}

std::vector<TToolButton*> TToolButton::GroupMembers() {
    // The grouped check buttons next to this one, up to a button of another kind.
    std::vector<TToolButton*> group;
    auto* bar = dyn_cast<TToolBar>(Parent());
    if (!bar || !grouped_ || style_ != TToolButtonStyle::tbsCheck) return group;
    int me = Index();
    auto member = [](TToolButton* b) { return b->grouped_ && b->style_ == TToolButtonStyle::tbsCheck; };
    // The group is the longest unbroken run of grouped check buttons around this one, including
    // this one. Example: for check-grouped, check-grouped, separator, check-grouped, button 1's
    // group is buttons 0 and 1.
    int first = me, last = me;
    while (first > 0 && member(bar->Buttons(first - 1))) --first;
    while (last + 1 < bar->ButtonCount() && member(bar->Buttons(last + 1))) ++last;
    for (int i = first; i <= last; ++i) group.push_back(bar->Buttons(i));
    return group;
}

void TToolButton::SetDown(bool on) {
    // A button that is not a check button can never be down.
    if (style_ != TToolButtonStyle::tbsCheck) on = false;
    if (on == down_) return;
    auto group = GroupMembers();
    // A grouped button can be raised only if it or any member of its group allows all up.
    // Ungrouped check buttons always toggle.
    if (!on && !group.empty()) {
        bool allowUp =
            allowAllUp_ || std::any_of(group.begin(), group.end(), [](TToolButton* b) { return b->allowAllUp_; });
        if (!allowUp) return;
    }
    down_ = on;
    // Other members of the group are lowered directly, without their own Changed("Down").
    if (on)
        for (TToolButton* b : group)
            if (b != this) b->down_ = false;
    Changed("Down");
}

void TToolButton::Click() {
    if (!Enabled()) return;
    // A check button toggles before the click goes on to the dropdown or base handling.
    if (style_ == TToolButtonStyle::tbsCheck) SetDown(!down_);
    // A dropdown button with a menu and no OnClick pops the menu up below its bottom-left corner,
    // in form coordinates, and skips the base click. With an OnClick assigned, it clicks normally.
    if (style_ == TToolButtonStyle::tbsDropDown && dropdownMenu_ && !OnClick.Assigned()) {
        TPoint p = ClientToParentForm({0, Height()});
        dropdownMenu_->SetPopupComponent(this);
        dropdownMenu_->Popup(p.X, p.Y);
        return;
    }
    TGraphicControl::Click();
}

void TToolButton::SetDropdownMenu(TPopupMenu* m) {
    if (m == dropdownMenu_) return;
    // The button registers for notification so that Notification can clear the field when the menu
    // is destroyed.
    if (dropdownMenu_) RemoveFreeNotification(dropdownMenu_);
    dropdownMenu_ = m;
    if (m) FreeNotification(m);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dropdownMenu_) dropdownMenu_ = nullptr;
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    // A new tool bar is 29 high and aligns to the top of its parent.
    SetBounds(0, 0, 150, 29);
    SetAlign(TAlign::alTop);
}

int TToolBar::ButtonCount() const {
    // Only tool buttons are counted; other child controls are ignored.
    return static_cast<int>(
        std::count_if(ControlList().begin(), ControlList().end(), [](TControl* c) { return isa<TToolButton>(c); }));
}

TToolButton* TToolBar::Buttons(int index) const {
    int i = 0;
    for (TControl* c : ControlList())
        if (auto* b = dyn_cast<TToolButton>(c)) {
            if (i++ == index) return b;
        }
    // An index at or past the number of tool buttons throws.
    IndexError("Button", index);
}

void TToolBar::SetButtonWidth(int w) {
    // Negative sizes are stored as 0.
    buttonWidth_ = std::max(w, 0);
    Realign();
}

void TToolBar::SetButtonHeight(int h) {
    buttonHeight_ = std::max(h, 0);
    Realign();
}

void TToolBar::SetImages(TComponent* images) { SwapReference(this, images_, images); }

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

void TToolBar::AlignControls(TRect& rect) {
    // Buttons are laid out left to right in control order. Separators and dividers are 8 wide, and
    // shown captions widen a button to the text width plus 8. A Wrap button ends its row. Example:
    // width 23, height 22 and three buttons with the second wrapping give (0,0), (23,0) and
    // (0,22).
    int x = 0, y = 0;
    for (TControl* c : ControlList()) {
        auto* b = dyn_cast<TToolButton>(c);
        if (!b || !b->Visible()) continue;
        bool separator = b->Style() == TToolButtonStyle::tbsSeparator || b->Style() == TToolButtonStyle::tbsDivider;
        int w = separator ? 8 : buttonWidth_;
        if (showCaptions_ && !separator) w = std::max(w, TextWidth(*Font(), b->Caption()) + 8);
        b->SetBounds(x, y, w, buttonHeight_);
        x += w;
        if (b->Wrap()) {
            x = 0;
            y += buttonHeight_;
        }
    }
    // Rows are only broken by Wrap, never by the bar's width. Hidden buttons and other controls
    // are skipped and keep their bounds.
    TWinControl::AlignControls(rect);
}

}  // namespace zb
