/*
 * Implements grid bookkeeping: counts, fixed rows and columns, per-line sizes and the current
 * cell, with every move funnelled through MoveTo so OnSelectCell can veto it. The count setters
 * call the virtual SizeChanged hook, which the string grid uses to reshape its row-major cell
 * matrix. The aligned grid checks edits against per-column editors before handing them to
 * TStringGrid::EditCell. It also keeps sparse cell hints and owned font copies, looked up cell
 * first, then row, then column, then the grid's own font.
 */
#include "platform/ui/Grids.h"

#include <algorithm>

#include "platform/core/Published.h"

namespace zb {

// Listed in the bit order of TGridOption, so the i-th name belongs to bit 1u << i.
const EnumNames GridOptionNames = {"goFixedVertLine", "goFixedHorzLine",     "goVertLine",     "goHorzLine",
                                   "goRangeSelect",   "goDrawFocusSelected", "goRowSizing",    "goColSizing",
                                   "goRowMoving",     "goColMoving",         "goEditing",      "goTabs",
                                   "goRowSelect",     "goAlwaysShowEditor",  "goThumbTracking"};

// Each property reads and writes through the public accessors, so the clamping in the setters
// applies to values set by name as well.
ZB_PUBLISHED(TCustomGrid){
    prop::Integer("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount),
    prop::Integer("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount),
    prop::Integer("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols),
    prop::Integer("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows),
    prop::Integer("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth),
    prop::Integer("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight),
    prop::Set("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions, GridOptionNames, "TGridOptions"),
    prop::Event("OnSelectCell", &TCustomGrid::OnSelectCell, "TSelectCellEvent"),
    prop::Event("OnGetEditText", &TCustomGrid::OnGetEditText, "TGetEditEvent"),
    prop::Event("OnSetEditText", &TCustomGrid::OnSetEditText, "TSetEditEvent"),
};
ZB_PUBLISHED(TCustomDrawGrid){};
ZB_PUBLISHED(TDrawGrid){};
ZB_PUBLISHED(TStringGrid){};
ZB_PUBLISHED(TStringAlignGrid){
    prop::Event("OnEditButtonClick", &TStringAlignGrid::OnEditButtonClick),
};

// Sizes the width and height vectors to the initial counts, so indexed lookups are valid before
// any count is set.
TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
    colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
}

// Counts below 1 become 1, and fixed columns shrink to n - 1 so one movable column remains. For
// example, with FixedCols 1 and n = 1, fixedCols_ becomes 0. This also keeps the clamp's lower
// bound at or below its upper bound. Existing widths survive and new columns get the default
// width. The current cell is clamped without asking OnSelectCell. SizeChanged runs before Changed,
// so a string grid's cells already match when observers hear of it.
void TCustomGrid::SetColCount(int n) {
    n = std::max(n, 1);
    if (n <= fixedCols_) fixedCols_ = n - 1;
    colCount_ = n;
    colWidths_.resize(static_cast<size_t>(n), defaultColWidth_);
    col_ = std::clamp(col_, fixedCols_, n - 1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, n - 1);
    SizeChanged();
    Changed("ColCount");
}

// Mirrors SetColCount for rows.
void TCustomGrid::SetRowCount(int n) {
    n = std::max(n, 1);
    if (n <= fixedRows_) fixedRows_ = n - 1;
    rowCount_ = n;
    rowHeights_.resize(static_cast<size_t>(n), defaultRowHeight_);
    row_ = std::clamp(row_, fixedRows_, n - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, n - 1);
    SizeChanged();
    Changed("RowCount");
}

// Requiring n < colCount_ leaves at least one movable column. The current and left columns are
// only pushed out of the fixed area, never clamped from above.
void TCustomGrid::SetFixedCols(int n) {
    if (n < 0 || n >= colCount_) throw EInvalidOperation("Fixed column count must be less than column count");
    fixedCols_ = n;
    col_ = std::max(col_, n);
    leftCol_ = std::max(leftCol_, n);
}

void TCustomGrid::SetFixedRows(int n) {
    if (n < 0 || n >= rowCount_) throw EInvalidOperation("Fixed row count must be less than row count");
    fixedRows_ = n;
    row_ = std::max(row_, n);
    topRow_ = std::max(topRow_, n);
}

// Out-of-range targets fail before OnSelectCell is asked. Re-selecting the current cell succeeds
// without firing the event. A handler vetoes the move by clearing `can`.
bool TCustomGrid::MoveTo(int col, int row) {
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) return false;
    if (col == col_ && row == row_) return true;
    bool can = true;
    OnSelectCell(this, col, row, can);
    if (!can) return false;
    col_ = col;
    row_ = row;
    Changed("Selection");
    return true;
}

// Overwrites every individually set width, not only future ones.
void TCustomGrid::SetDefaultColWidth(int w) {
    defaultColWidth_ = std::max(w, 0);
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    Changed("ColWidths");
}

void TCustomGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = std::max(h, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    Changed("RowHeights");
}

// An out-of-range index reads the default width instead of throwing.
int TCustomGrid::ColWidths(int col) const {
    return col >= 0 && col < colCount_ ? colWidths_[static_cast<size_t>(col)] : defaultColWidth_;
}
// An out-of-range index is ignored, and negative widths become 0.
void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= colCount_) return;
    colWidths_[static_cast<size_t>(col)] = std::max(width, 0);
    Changed("ColWidths");
}
int TCustomGrid::RowHeights(int row) const {
    return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<size_t>(row)] : defaultRowHeight_;
}
void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= rowCount_) return;
    rowHeights_[static_cast<size_t>(row)] = std::max(height, 0);
    Changed("RowHeights");
}
// Only clamps into the scrollable range; no notification is sent.
void TCustomGrid::SetTopRow(int r) { topRow_ = std::clamp(r, fixedRows_, rowCount_ - 1); }
void TCustomGrid::SetLeftCol(int c) { leftCol_ = std::clamp(c, fixedCols_, colCount_ - 1); }
// Editor mode only turns on while goEditing is set.
void TCustomGrid::SetEditorMode(bool on) { editorMode_ = on && (options_ & goEditing); }

// Arrows and Home, End, PgUp and PgDn are always claimed; Tab only with goTabs.
bool TCustomGrid::WantsKey(Word key, TShiftState) const {
    if (key == VK_TAB) return (options_ & goTabs) != 0;
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END ||
           key == VK_PRIOR || key == VK_NEXT;
}

// Builds a target cell from the key, clamps it into the movable area and moves there. Home and End
// change only the column; PgUp and PgDn change only the row. The key is consumed even when MoveTo
// refuses the move or the cell doesn't change.
void TCustomGrid::DoKeyDown(Word& key, TShiftState shift) {
    int c = col_, r = row_;
    switch (key) {
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_HOME: c = fixedCols_; break;
    case VK_END: c = colCount_ - 1; break;
    case VK_PRIOR: r = fixedRows_; break;
    case VK_NEXT: r = rowCount_ - 1; break;
    case VK_TAB:
        // Without goTabs the key is left untouched for others to handle.
        if (!(options_ & goTabs)) return;
        // Tab walks the cells row by row.
        if (shift & ssShift) {
            // On a 5×5 grid with one fixed row and column, Shift+Tab at (1, 2) wraps to (4, 1). At
            // (1, 1) it computes (4, 0), which the clamp below turns into (4, 1).
            if (--c < fixedCols_) {
                c = colCount_ - 1;
                --r;
            }
        } else if (++c >= colCount_) {
            c = fixedCols_;
            ++r;
        }
        break;
    default: return;
    }
    MoveTo(std::clamp(c, fixedCols_, colCount_ - 1), std::clamp(r, fixedRows_, rowCount_ - 1));
    key = 0;
}

// The base constructor never calls SizeChanged, so the initial cell matrix is built here.
TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) { SizeChanged(); }

// Shrinking drops the cut-off cells' text and object pointer; growing adds empty cells.
void TStringGrid::SizeChanged() {
    cells_.resize(static_cast<size_t>(RowCount()));
    for (auto& row : cells_) row.resize(static_cast<size_t>(ColCount()));
}

std::string TStringGrid::Cells(int col, int row) const {
    return Inside(col, row) ? cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].text : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    if (!Inside(col, row)) throw EInvalidOperation("Grid index out of range");
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].text = text;
    Changed("Cells");
}

TObject* TStringGrid::Objects(int col, int row) const {
    return Inside(col, row) ? cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].object : nullptr;
}

// Unlike SetCells, this sends no Changed notification.
void TStringGrid::SetObjects(int col, int row, TObject* object) {
    if (!Inside(col, row)) throw EInvalidOperation("Grid index out of range");
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].object = object;
}

// An out-of-range row yields ColCount empty strings, because Cells reads empty there.
std::vector<std::string> TStringGrid::Rows(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < ColCount(); ++c) out.push_back(Cells(c, row));
    return out;
}

// Missing texts blank their cells and extra texts are ignored. An out-of-range row throws on the
// first cell.
void TStringGrid::SetRows(int row, const std::vector<std::string>& texts) {
    for (int c = 0; c < ColCount(); ++c)
        SetCells(c, row, c < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(c)] : "");
}

std::vector<std::string> TStringGrid::Cols(int col) const {
    std::vector<std::string> out;
    for (int r = 0; r < RowCount(); ++r) out.push_back(Cells(col, r));
    return out;
}

// Requires goEditing and an enabled control. A value the OnGetEditText handler writes into `shown`
// is not used afterwards; the cell always takes `text`.
bool TStringGrid::EditCell(const std::string& text) {
    if (!(Options() & goEditing) || !Enabled()) return false;
    std::string shown = Cells(Col(), Row());
    OnGetEditText(this, Col(), Row(), shown);
    SetEditorMode(true);
    SetCells(Col(), Row(), text);
    OnSetEditText(this, Col(), Row(), text);
    return true;
}

// --- TStringAlignGrid ------------------------------------------------------

TStringAlignGrid::TStringAlignGrid(TComponent* owner) : TStringGrid(owner) {}

// The grid owns every attached font copy, so each is freed here.
TStringAlignGrid::~TStringAlignGrid() {
    for (auto& f : fonts_) f.second->Free();
}

// Linear search. A column never set gets a default ceText editor with CheckValues "Y;N".
TColumnEditor TStringAlignGrid::ColumnEditor(int col) const {
    for (const auto& e : editors_)
        if (e.first == col) return e.second;
    return TColumnEditor();
}

// Replaces an existing entry for the column, otherwise appends one.
void TStringAlignGrid::SetColumnEditor(int col, const TColumnEditor& editor) {
    for (auto& e : editors_)
        if (e.first == col) {
            e.second = editor;
            return;
        }
    editors_.emplace_back(col, editor);
}

std::string TStringAlignGrid::CellHint(int col, int row) const {
    const auto it = hints_.find(Key{col, row});
    return it == hints_.end() ? std::string() : it->second;
}

// An empty hint erases its entry, so the map only ever holds set hints.
void TStringAlignGrid::SetCellHint(int col, int row, const std::string& hint) {
    if (hint.empty())
        hints_.erase(Key{col, row});
    else
        hints_[Key{col, row}] = hint;
}

// For an existing key, a non-null font is assigned into the stored copy, so pointers callers
// already hold stay valid; null frees and removes it. For a new key the font is copied, never
// stored by pointer. Null for an absent key does nothing.
void TStringAlignGrid::Attach(std::vector<std::pair<Key, TFont*>>& fonts, Key key, const TFont* font) {
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (it->first == key) {
            if (font) {
                it->second->Assign(font);
            } else {
                it->second->Free();
                fonts.erase(it);
            }
            return;
        }
    if (!font) return;
    auto* copy = new TFont;
    copy->Assign(font);
    fonts.emplace_back(key, copy);
}

TFont* TStringAlignGrid::Find(const std::vector<std::pair<Key, TFont*>>& fonts, Key key) {
    for (const auto& f : fonts)
        if (f.first == key) return f.second;
    return nullptr;
}

// -1 marks the wildcard half of row and column keys, so negative coordinates return null instead
// of matching those entries.
TFont* TStringAlignGrid::CellFont(int col, int row) const {
    return col < 0 || row < 0 ? nullptr : Find(fonts_, {col, row});
}
void TStringAlignGrid::SetCellFont(int col, int row, const TFont* font) {
    if (col >= 0 && row >= 0) Attach(fonts_, {col, row}, font);
}
TFont* TStringAlignGrid::ColFont(int col) const { return col < 0 ? nullptr : Find(fonts_, {col, -1}); }
void TStringAlignGrid::SetColFont(int col, const TFont* font) {
    if (col >= 0) Attach(fonts_, {col, -1}, font);
}
TFont* TStringAlignGrid::RowFont(int row) const { return row < 0 ? nullptr : Find(fonts_, {-1, row}); }
void TStringAlignGrid::SetRowFont(int row, const TFont* font) {
    if (row >= 0) Attach(fonts_, {-1, row}, font);
}

// A row font wins over a column font. For example, with a font on row 2 and another on column 3,
// cell (3, 2) uses the row font.
const TFont* TStringAlignGrid::EffectiveFont(int col, int row) const {
    if (TFont* f = CellFont(col, row)) return f;
    if (TFont* f = RowFont(row)) return f;
    if (TFont* f = ColFont(col)) return f;
    return Font();
}

// Read-only blocks every kind except pick lists. A pick-list entry must match an item exactly.
// CheckValues splits at the first ';': "Y;N" gives on "Y" and off "N", and with no ';' off is the
// empty string. The base class still requires goEditing.
bool TStringAlignGrid::EditCell(const std::string& text) {
    TColumnEditor editor = ColumnEditor(Col());
    if (editor.ReadOnly && editor.Kind != TCellEditorKind::cePickList) return false;
    switch (editor.Kind) {
    case TCellEditorKind::cePickList:
        if (std::find(editor.PickItems.begin(), editor.PickItems.end(), text) == editor.PickItems.end()) return false;
        break;
    case TCellEditorKind::ceCheckBox: {
        size_t semi = editor.CheckValues.find(';');
        std::string on = editor.CheckValues.substr(0, semi);
        std::string off = semi == std::string::npos ? std::string() : editor.CheckValues.substr(semi + 1);
        if (text != on && text != off) return false;
        break;
    }
    default: break;
    }
    return TStringGrid::EditCell(text);
}

// Text equal to the checked value becomes the unchecked one; anything else, including empty,
// becomes checked. Going through EditCell means a read-only check-box column or a grid without
// goEditing refuses.
bool TStringAlignGrid::ToggleCheck() {
    TColumnEditor editor = ColumnEditor(Col());
    if (editor.Kind != TCellEditorKind::ceCheckBox) return false;
    size_t semi = editor.CheckValues.find(';');
    std::string on = editor.CheckValues.substr(0, semi);
    std::string off = semi == std::string::npos ? std::string() : editor.CheckValues.substr(semi + 1);
    return EditCell(Cells(Col(), Row()) == on ? off : on);
}

// Needs only an edit-button column and an enabled control; goEditing and ReadOnly are not
// consulted.
bool TStringAlignGrid::EditButtonClick() {
    if (ColumnEditor(Col()).Kind != TCellEditorKind::ceEditButton || !Enabled()) return false;
    OnEditButtonClick(this);
    return true;
}

}  // namespace zb
