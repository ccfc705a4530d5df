/*
 * Publishes the standard controls' properties by name and implements how they behave: a label
 * sizing itself to its caption, an edit's character-based selection and typing, a memo keeping its
 * Lines list and its text in step, combo and list boxes tracking an item index over a string list,
 * and the click rules of the button family. In the edit, DoKeyDown and DoKeyPress move selStart_
 * and selLength_ and send each insertion or deletion made by a key through SetSelText. TextChanged
 * then clamps the selection to the new text and raises OnChange. Positions and lengths count UTF-8
 * characters and become byte offsets only where a string is cut. The memo, combo box and list box
 * each own a TStringList whose OnChange handler is wired in the constructor, and each frees that
 * list in its destructor.
 */
#include "platform/ui/StdCtrls.h"

#include <algorithm>

#include "platform/core/Published.h"
#include "platform/core/ScopedValue.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Forms.h"

namespace zb {

// Declared outside the anonymous namespace, unlike the tables below; the Style property of
// TCustomComboBox uses it.
const EnumNames ComboBoxStyleNames = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                      "csOwnerDrawVariable"};
const EnumNames CheckBoxStateNames = {"cbUnchecked", "cbChecked", "cbGrayed"};
namespace {
const EnumNames kTextLayoutNames = {"tlTop", "tlCenter", "tlBottom"};
const EnumNames kCharCaseNames = {"ecNormal", "ecUpperCase", "ecLowerCase"};
const EnumNames kScrollStyleNames = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const EnumNames kLeftRightNames = {"taLeftJustify", "taRightJustify"};

// Counts characters rather than bytes, so selection positions and MaxLength are all measured in
// characters.
int CharCount(std::string_view s) { return static_cast<int>(Utf8Length(s)); }
}  // namespace

// Each entry binds a published name to a getter and setter; a trailing string gives the type name
// the property is published under.
ZB_PUBLISHED(TLabel){
    prop::String("Caption", &TLabel::Caption, &TLabel::SetCaption, "TCaption"),
    prop::Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize),
    prop::Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, AlignmentNames, "TAlignment"),
    prop::Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, kTextLayoutNames, "TTextLayout"),
    prop::Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap),
    prop::Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent),
    prop::Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar),
    prop::Class("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl),
};

ZB_PUBLISHED(TCustomEdit){
    prop::String("Text", &TCustomEdit::Text, &TCustomEdit::SetText, "TCaption"),
    prop::Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
    prop::Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly),
    prop::Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, kCharCaseNames, "TEditCharCase"),
    prop::Char("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar),
    prop::Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect),
    prop::Bool("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize),
    prop::Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleNames,
               "TBorderStyle"),
    prop::Event("OnChange", &TCustomEdit::OnChange),
};
// TEdit publishes nothing beyond what TCustomEdit declares.
ZB_PUBLISHED(TEdit){};

ZB_PUBLISHED(TMemo){
    prop::Class("Lines", &TMemo::Lines, &TMemo::SetLines),
    prop::Bool("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns),
    prop::Bool("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs),
    prop::Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap),
    prop::Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, kScrollStyleNames, "TScrollStyle"),
    prop::Enum("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, AlignmentNames, "TAlignment"),
};

ZB_PUBLISHED(TCustomComboBox){
    prop::String("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText, "TCaption"),
    prop::Class("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems),
    prop::Integer("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex),
    prop::Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, ComboBoxStyleNames, "TComboBoxStyle"),
    prop::Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted),
    prop::Integer("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount),
    prop::Integer("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength),
    prop::Event("OnChange", &TCustomComboBox::OnChange),
    prop::Event("OnSelect", &TCustomComboBox::OnSelect),
    prop::Event("OnDropDown", &TCustomComboBox::OnDropDown),
    prop::Event("OnCloseUp", &TCustomComboBox::OnCloseUp),
};
ZB_PUBLISHED(TComboBox){};

ZB_PUBLISHED(TListBox){
    prop::Class("Items", &TListBox::Items, &TListBox::SetItems),
    prop::Integer("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex),
    prop::Bool("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect),
    prop::Bool("Sorted", &TListBox::Sorted, &TListBox::SetSorted),
};

ZB_PUBLISHED(TButtonControl){
    prop::Bool("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap),
};
ZB_PUBLISHED(TButton){
    prop::String("Caption", &TButton::Caption, &TButton::SetCaption, "TCaption"),
    prop::Bool("Default", &TButton::Default, &TButton::SetDefault),
    prop::Bool("Cancel", &TButton::Cancel, &TButton::SetCancel),
    prop::Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, "TModalResult"),
};
ZB_PUBLISHED(TCheckBox){
    prop::String("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption, "TCaption"),
    prop::Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked),
    prop::Enum("State", &TCheckBox::State, &TCheckBox::SetState, CheckBoxStateNames, "TCheckBoxState"),
    prop::Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed),
    prop::Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, kLeftRightNames, "TLeftRight"),
};
ZB_PUBLISHED(TRadioButton){
    prop::String("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption, "TCaption"),
    prop::Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked),
    prop::Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, kLeftRightNames, "TLeftRight"),
};
ZB_PUBLISHED(TGroupBox){
    prop::String("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption, "TCaption"),
};

// --- TLabel ----------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

// Returns early when the value is unchanged, so the bounds are recomputed only on a real change.
void TLabel::SetAutoSize(bool on) {
    if (on == autoSize_) return;
    autoSize_ = on;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    AdjustBounds();
}

// A new font changes the text metrics, so an auto-sized label must be measured again.
void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

// Does nothing unless AutoSize is on. The caption is measured as shown, with accelerator marks
// taken out.
void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    std::string text = Caption();
    if (showAccelChar_) {
        std::string shown;
        for (size_t i = 0; i < text.size(); ++i) {
            // An "&" is dropped and the character after it is kept, so "Save &As" measures as
            // "Save As" and "&&" as a single "&". A trailing "&" has nothing after it and stays.
            if (text[i] == '&' && i + 1 < text.size()) ++i;
            shown += text[i];
        }
        text = shown;
    }
    int lineHeight = TextHeight(*Font());
    if (!wordWrap_) {
        // Unwrapped, the label becomes exactly one line high and as wide as the text.
        SetBounds(Left(), Top(), TextWidth(*Font(), text), lineHeight);
        return;
    }
    // Wrapped: the width stays, the lines that fit it give the height.
    int width = std::max(Width(), 1);
    int lines = 1, lineWidth = 0;
    Utf8Iterator it(text);
    while (!it.AtEnd()) {
        std::string ch(it.Current());
        char32_t c;
        it.Next(c);
        if (c == '\n') {
            ++lines;
            lineWidth = 0;
            continue;
        }
        int w = TextWidth(*Font(), ch);
        // A character that would overflow starts a new line, unless the line is empty, so a glyph
        // wider than the label still gets a line of its own. Example: width 20 with 8-pixel
        // characters gives "abc" as a at 8, b at 16, then c would reach 24, so 2 lines.
        if (lineWidth > 0 && lineWidth + w > width) {
            ++lines;
            lineWidth = 0;
        }
        lineWidth += w;
    }
    SetBounds(Left(), Top(), width, lines * lineHeight);
}

// Registers for free notification so that Notification clears the pointer when the control is
// destroyed; the previous control is unregistered first.
void TLabel::SetFocusControl(TWinControl* c) {
    if (c == focusControl_) return;
    if (focusControl_) RemoveFreeNotification(focusControl_);
    focusControl_ = c;
    if (c) FreeNotification(c);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Drops the reference to a focus control that is being removed, so the label never keeps a
    // pointer to a destroyed control.
    if (operation == TOperation::opRemove && component == focusControl_) focusControl_ = nullptr;
}

// --- TCustomEdit -----------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
}

// SetText and SetSelText route text through here, so text set that way is stored in the chosen
// case.
std::string TCustomEdit::ApplyCase(std::string_view text) const {
    switch (charCase_) {
    case TEditCharCase::ecUpperCase: return UpperCase(text);
    case TEditCharCase::ecLowerCase: return LowerCase(text);
    default: return std::string(text);
    }
}

// Rewrites the current text in the new case; switching back to ecNormal does not restore the
// original letters.
void TCustomEdit::SetCharCase(TEditCharCase c) {
    charCase_ = c;
    SetText(ApplyCase(TControl::Text()));
}

void TCustomEdit::SetText(const std::string& text) { TWinControl::SetText(ApplyCase(text)); }

// Stores the text without ApplyCase and without TextChanged, so modified_ stays as it is and
// OnChange does not fire; only the "Text" change is reported. The selection is still clamped to
// fit.
void TCustomEdit::SetTextSilently(const std::string& text) {
    StoreText(text);
    selStart_ = std::min(selStart_, CharCount(text));
    selLength_ = std::min(selLength_, CharCount(text) - selStart_);
    Changed("Text");
}

// Example: text "hello" with selStart 3 and selLength 2 becomes "hi": selStart becomes 2 and
// selLength is clamped to 0.
void TCustomEdit::TextChanged() {
    int len = CharCount(TControl::Text());
    selStart_ = std::min(selStart_, len);
    selLength_ = std::clamp(selLength_, 0, len - selStart_);
    modified_ = true;
    Change();
}

void TCustomEdit::Change() { OnChange(this); }

int TCustomEdit::Length() const { return CharCount(TControl::Text()); }

// Moving the caret always collapses the selection.
void TCustomEdit::SetSelStart(int pos) {
    selStart_ = std::clamp(pos, 0, Length());
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int len) { selLength_ = std::clamp(len, 0, Length() - selStart_); }

std::string TCustomEdit::SelText() const {
    return Utf8Copy(TControl::Text(), static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = Length();
}

// Replaces the selection with the cased text, cut to fit MaxLength. Example: MaxLength 5, text
// "abcde" with 2 characters selected, inserting "xyz": room is 5 - 3 = 2, so "xy" goes in.
void TCustomEdit::SetSelText(const std::string& inserted) {
    std::string text = TControl::Text();
    std::string add = ApplyCase(inserted);
    int room = maxLength_ > 0 ? maxLength_ - (Length() - selLength_) : INT32_MAX;
    // When the text is full and nothing is selected, typing changes nothing. A deletion (empty
    // add) still goes through, and so does replacing a selection.
    if (room <= 0 && !add.empty() && selLength_ == 0) return;
    if (CharCount(add) > room) add = Utf8Copy(add, 0, static_cast<size_t>(std::max(room, 0)));
    // Character positions become byte offsets only here, where the string is cut.
    size_t from = Utf8Offset(text, static_cast<size_t>(selStart_));
    size_t to = Utf8Offset(text, static_cast<size_t>(selStart_ + selLength_));
    std::string result = text.substr(0, from) + add + text.substr(to);
    int caret = selStart_ + CharCount(add);
    // Collapsed before the new text is stored, so any change handling during SetText sees no
    // selection.
    selLength_ = 0;
    TWinControl::SetText(result);
    // Places the caret after the inserted text, kept within the stored text.
    selStart_ = std::min(caret, Length());
    selLength_ = 0;
}

void TCustomEdit::DoEnter() {
    // Selects all before the inherited entry handling runs.
    if (autoSelect_) SelectAll();
    TWinControl::DoEnter();
}

bool TCustomEdit::WantsKey(Word key, TShiftState) const {
    // The navigation and delete keys the edit handles itself; shift is ignored.
    return key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END || key == VK_DELETE;
}

void TCustomEdit::DoKeyDown(Word& key, TShiftState shift) {
    int len = Length();
    switch (key) {
    // Left moves one character back from selStart and collapses the selection; at 0 the clamp
    // keeps it at 0. Right with a selection jumps to its end, and without one moves a single
    // character.
    case VK_LEFT: SetSelStart(selStart_ - 1); break;
    case VK_RIGHT: SetSelStart(selStart_ + selLength_ + (selLength_ ? 0 : 1)); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(len); break;
    case VK_DELETE:
        if (readOnly_) break;
        // With no selection, Delete removes the character after the caret. At the end of the text
        // nothing is selected, so nothing is removed.
        if (selLength_ == 0 && selStart_ < len) selLength_ = 1;
        SetSelText("");
        break;
    // Other keys are left for the caller.
    default: return;
    }
}

void TCustomEdit::DoKeyPress(char& key) {
    if (readOnly_) return;
    // Backspace selects the character before the caret and deletes it. At position 0 with no
    // selection it removes nothing.
    if (key == 8) {
        if (selLength_ == 0 && selStart_ > 0) {
            --selStart_;
            selLength_ = 1;
        }
        SetSelText("");
        return;
    }
    // Any other control characters are ignored.
    if (static_cast<unsigned char>(key) < 32) return;
    SetSelText(std::string(1, key));
}

void TCustomEdit::InsertTypedText(std::string_view text) {
    // Inserts input of several characters at once. Only ReadOnly blocks it; there is no filtering
    // of control characters.
    if (!readOnly_) SetSelText(std::string(text));
}

// --- TMemo -----------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(new TStringList) {
    SetBounds(0, 0, 185, 89);
    // Any change to Lines is copied into the text through LinesChanged.
    lines_->OnChange = Handler<&TMemo::LinesChanged>(this);
}

TMemo::~TMemo() { lines_->Free(); }

void TMemo::LinesChanged(TObject*) {
    // The syncing_ flag stops the two handlers from feeding each other endlessly: text set from
    // the lines is not split back into the lines.
    if (syncing_) return;
    std::string joined;
    for (int i = 0; i < lines_->Count(); ++i) {
        if (i) joined += "\r\n";
        joined += lines_->Get(i);
    }
    // ScopedValue restores syncing_ when the function returns.
    ScopedValue syncing(syncing_, true);
    TCustomEdit::SetText(joined);
}

// Splits the text into lines at CR, LF or CRLF and fills Lines in one update. Example: "a\r\nb\n"
// gives "a", "b", "". Empty text gives no lines. The syncing_ guard ends before the inherited
// TextChanged, which runs in both cases.
void TMemo::TextChanged() {
    if (!syncing_) {
        ScopedValue syncing(syncing_, true);
        // A break at the end starts a last, empty line, where the caret goes.
        std::string text = Text();
        lines_->BeginUpdate();
        lines_->Clear();
        size_t start = 0;
        while (!text.empty()) {
            size_t br = text.find_first_of("\r\n", start);
            if (br == std::string::npos) {
                lines_->Add(text.substr(start));
                break;
            }
            lines_->Add(text.substr(start, br - start));
            // A CRLF pair counts as one break; a lone CR or LF also ends a line.
            start = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
            if (start >= text.size()) {
                lines_->Add("");
                break;
            }
        }
        lines_->EndUpdate();
    }
    TCustomEdit::TextChanged();
}

int TMemo::LineFromChar(int charIndex) const {
    std::string text = Text();
    size_t end = Utf8Offset(text, static_cast<size_t>(std::max(charIndex, 0)));
    int line = 0;
    for (size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            ++line;
    }
    return line;
}

// The column is the number of characters between the last break before the caret and the caret.
// Example: "ab\r\ncd" with the caret at 5 finds the LF at 3, so the position is X 1, Y 1.
TPoint TMemo::CaretPos() const {
    int line = LineFromChar(SelStart());
    std::string text = Text();
    size_t caret = Utf8Offset(text, static_cast<size_t>(SelStart()));
    size_t lineStart = text.find_last_of("\r\n", caret == 0 ? std::string::npos : caret - 1);
    lineStart = (caret == 0 || lineStart == std::string::npos) ? 0 : lineStart + 1;
    return {CharCount(std::string_view(text).substr(lineStart, caret - lineStart)), line};
}

void TMemo::SetCaretPos(TPoint p) {
    int index = 0;
    // Counts two characters per line end, the CRLF that LinesChanged joins lines with.
    for (int i = 0; i < std::min(p.Y, lines_->Count()); ++i) index += CharCount(lines_->Get(i)) + 2;
    // X is clamped to the line's length. A Y past the last line gives an index beyond the text,
    // and SetSelStart clamps that to the end.
    if (p.Y < lines_->Count()) index += std::clamp(p.X, 0, CharCount(lines_->Get(p.Y)));
    SetSelStart(index);
}

bool TMemo::WantsKey(Word key, TShiftState shift) const {
    // Return and Tab are claimed only when WantReturns or WantTabs is on.
    if (key == VK_RETURN) return wantReturns_;
    if (key == VK_TAB) return wantTabs_;
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || TCustomEdit::WantsKey(key, shift);
}

void TMemo::DoKeyPress(char& key) {
    // Enter inserts CRLF and Tab inserts a tab character. Either key is swallowed when it is not
    // wanted or the memo is read-only.
    if (key == '\r') {
        if (wantReturns_ && !ReadOnly()) SetSelText("\r\n");
        return;
    }
    if (key == '\t') {
        if (wantTabs_ && !ReadOnly()) SetSelText("\t");
        return;
    }
    TCustomEdit::DoKeyPress(key);
}

// --- TCustomComboBox -------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner), items_(new TStringList) {
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    SetTabStop(true);
    // Item changes keep the index and the text consistent through ItemsChanged.
    items_->OnChange = Handler<&TCustomComboBox::ItemsChanged>(this);
}

TCustomComboBox::~TCustomComboBox() { items_->Free(); }

void TCustomComboBox::ItemsChanged(TObject*) {
    // An index past the new end becomes -1. In the drop-down-list style, text without a selected
    // item is then cleared.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    if (style_ == TComboBoxStyle::csDropDownList && itemIndex_ < 0 && !Text().empty()) TWinControl::SetText("");
    Changed("Items");
}

void TCustomComboBox::SetItemIndex(int index) {
    // Any out-of-range index, including one below -1, becomes -1 and clears the text.
    if (index < -1 || index >= items_->Count()) index = -1;
    itemIndex_ = index;
    TWinControl::SetText(index >= 0 ? items_->Get(index) : std::string());
    Changed("ItemIndex");
}

// Looks up the first item that matches exactly. In the drop-down-list style, a text with no match
// sets the index to -1 and empties the text; other styles keep the text and only track the match.
void TCustomComboBox::SetText(const std::string& text) {
    int found = -1;
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Get(i) == text) {
            found = i;
            break;
        }
    if (style_ == TComboBoxStyle::csDropDownList) {
        SetItemIndex(found);
        return;
    }
    itemIndex_ = found;
    TWinControl::SetText(text);
}

void TCustomComboBox::SetStyle(TComboBoxStyle s) {
    style_ = s;
    // Switching to the list style checks the current text against the items again.
    if (s == TComboBoxStyle::csDropDownList) SetText(Text());
}

// OnDropDown and OnCloseUp fire only on an actual change of state.
void TCustomComboBox::SetDroppedDown(bool on) {
    if (on == droppedDown_) return;
    droppedDown_ = on;
    if (on)
        OnDropDown(this);
    else
        OnCloseUp(this);
}

void TCustomComboBox::Clear() {
    items_->Clear();
    itemIndex_ = -1;
    TWinControl::SetText("");
}

// The user's pick: ignored when disabled or out of range. Otherwise it sets the index, then fires
// OnChange, OnSelect and Click, in that order.
void TCustomComboBox::Select(int index) {
    if (!Enabled() || index < 0 || index >= items_->Count()) return;
    SetItemIndex(index);
    OnChange(this);
    OnSelect(this);
    Click();
}

bool TCustomComboBox::WantsKey(Word key, TShiftState) const {
    // Return and Escape are claimed only while the list is dropped down.
    return key == VK_UP || key == VK_DOWN || (droppedDown_ && (key == VK_RETURN || key == VK_ESCAPE));
}

void TCustomComboBox::DoKeyDown(Word& key, TShiftState shift) {
    // Alt+Down toggles the drop-down. Return or Escape closes an open list and consumes the key.
    if (key == VK_DOWN && (shift & ssAlt)) {
        SetDroppedDown(!droppedDown_);
        return;
    }
    if ((key == VK_RETURN || key == VK_ESCAPE) && droppedDown_) {
        SetDroppedDown(false);
        key = 0;
        return;
    }
    // Up and Down step through the items without wrapping. From -1, Down picks item 0 and Up does
    // nothing.
    if (key == VK_DOWN && itemIndex_ + 1 < items_->Count())
        Select(itemIndex_ + 1);
    else if (key == VK_UP && itemIndex_ > 0)
        Select(itemIndex_ - 1);
}

void TCustomComboBox::DoKeyPress(char& key) {
    // With no items the loop does not run, which avoids a modulo by zero.
    if (style_ == TComboBoxStyle::csDropDownList) {
        // Typing picks the next item that starts with the character.
        if (static_cast<unsigned char>(key) < 32) return;
        int n = items_->Count();
        for (int step = 1; step <= n; ++step) {
            // The search starts after the current item and wraps round. Example: n 3 and itemIndex
            // 1 try items 2, 0, 1; itemIndex -1 tries 0, 1, 2.
            int i = (itemIndex_ + step + n) % n;
            if (StartsText(std::string(1, key), items_->Get(i))) {
                Select(i);
                return;
            }
        }
        return;
    }
    // Editable styles: a typed character is appended at the end and Backspace drops the last
    // character; there is no caret position. MaxLength counts characters, and OnChange fires after
    // the text is set.
    std::string text = Text();
    if (key == 8) {
        if (!text.empty()) text = Utf8Copy(text, 0, Utf8Length(text) - 1);
    } else if (static_cast<unsigned char>(key) >= 32) {
        if (maxLength_ > 0 && CharCount(text) >= maxLength_) return;
        text += key;
    } else {
        return;
    }
    SetText(text);
    OnChange(this);
}

// --- TListBox --------------------------------------------------------------

TListBox::TListBox(TComponent* owner) : TWinControl(owner), items_(new TStringList) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    items_->OnChange = Handler<&TListBox::ItemsChanged>(this);
}

TListBox::~TListBox() { items_->Free(); }

void TListBox::ItemsChanged(TObject*) {
    // Rebuilds one flag per item, all cleared, so any change to the items loses a multi-selection
    // and keeps only the item index.
    selected_.assign(static_cast<size_t>(items_->Count()), false);
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    if (itemIndex_ >= 0) selected_[static_cast<size_t>(itemIndex_)] = true;
    Changed("Items");
}

void TListBox::SetItemIndex(int index) {
    if (index < -1 || index >= items_->Count()) index = -1;
    // In single-select mode, choosing an item clears the others. In multi-select mode they stay,
    // and an index of -1 leaves them as they are.
    if (!multiSelect_) selected_.assign(static_cast<size_t>(items_->Count()), false);
    itemIndex_ = index;
    if (index >= 0) selected_[static_cast<size_t>(index)] = true;
    Changed("ItemIndex");
}

bool TListBox::Selected(int index) const {
    // Out-of-range indexes throw the same error a string list raises.
    if (index < 0 || index >= items_->Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return selected_[static_cast<size_t>(index)];
}

void TListBox::SetSelected(int index, bool on) {
    if (index < 0 || index >= items_->Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    // In single-select mode a selection maps onto the item index: selecting moves it, deselecting
    // the current item clears it, and deselecting another item keeps it. In multi-select mode only
    // the flag changes and no change is reported.
    if (!multiSelect_) {
        SetItemIndex(on ? index : (itemIndex_ == index ? -1 : itemIndex_));
        return;
    }
    selected_[static_cast<size_t>(index)] = on;
}

int TListBox::SelCount() const {
    // Returns -1 outside multi-select mode.
    if (!multiSelect_) return -1;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::Clear() {
    items_->Clear();
    itemIndex_ = -1;
}

void TListBox::Select(int index) {
    // Ignored when disabled or out of range; otherwise it sets the item index, then clicks.
    if (!Enabled() || index < 0 || index >= items_->Count()) return;
    SetItemIndex(index);
    Click();
}

// --- buttons ---------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButtonControl::DoKeyPress(char& key) {
    // Space clicks the button and consumes the key.
    if (key == ' ') {
        Click();
        key = 0;
    }
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
    if (!Enabled()) return;
    // The form's modal result is set before the inherited Click runs, so it is already set when
    // the click handlers run.
    if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::HandleDialogKey(Word key, TShiftState shift) {
    // Keys with Ctrl or Alt are left alone. The return value tells whether the key was used.
    if (shift & (ssCtrl | ssAlt)) return false;
    if (key == VK_ESCAPE && cancel_) {
        Click();
        return true;
    }
    if (key == VK_RETURN && default_) {
        // Another button with the focus takes Enter itself.
        TCustomForm* form = ParentForm();
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        // A focused button other than this one is clicked instead, while the default button takes
        // Enter when the focus is elsewhere.
        if (focused && focused != this && isa<TButton>(focused)) {
            static_cast<TButton*>(focused)->Click();
            return true;
        }
        Click();
        return true;
    }
    return false;
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

// Reported as a change of "Checked". The inherited click also runs when the state is set in code.
void TCheckBox::SetState(TCheckBoxState state) {
    if (state == state_) return;
    state_ = state;
    Changed("Checked");
    TButtonControl::Click();
}

void TCheckBox::Click() {
    if (!Enabled()) return;
    // Cycles unchecked → grayed → checked → unchecked when AllowGrayed is on; otherwise unchecked
    // ↔ checked.
    switch (state_) {
    case TCheckBoxState::cbUnchecked:
        SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    }
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 113, 17);
    // Starts out of the tab order; only a checked radio button becomes a tab stop.
    SetTabStop(false);
}

void TRadioButton::SetChecked(bool on) {
    if (on == checked_) return;
    checked_ = on;
    SetTabStop(on);
    Changed("Checked");
    if (!on) return;
    // Unchecks the sibling radio buttons under the same parent. Their SetChecked(false) returns
    // before reaching this loop, so the recursion ends there, and the click fires only when a
    // button is checked.
    if (TWinControl* p = Parent())
        for (TControl* c : p->ControlList())
            if (c != this && isa<TRadioButton>(c)) static_cast<TRadioButton*>(c)->SetChecked(false);
    TButtonControl::Click();
}

// Clicking only checks the button; clicking one that is already checked changes nothing.
void TRadioButton::Click() {
    if (!Enabled()) return;
    SetChecked(true);
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 105); }

}  // namespace zb
