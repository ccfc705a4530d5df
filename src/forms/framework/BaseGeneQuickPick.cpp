// Quick-pick queries: the F2 window object's lookup into edits and selection
// panels, and stored phrases.
#include "forms/framework/BaseGene.h"

#include <vector>

#include "controls/SelectPnl.h"
#include "util/LibRTTI.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// Columns beyond this index are left out unless all columns are wanted.
constexpr int kLastShortColumn = 3;

bool IsFlatArray(const Variant& v) { return v.IsArray() && VarArrayDimCount(v) == 1; }

// One cell of a picked row as text; a cell the lookup filled with something
// that has no text form (an array, an object) counts as empty.
std::string CellText(const Variant& cell) {
    if (cell.IsArray() || cell.Type() == VarType::Dispatch) return {};
    return VarToStr(cell);
}

// The cells of a row from its low bound up to index 3, or all of them.
std::vector<std::string> RowCells(const Variant& row, bool allColumns) {
    if (!IsFlatArray(row)) return {CellText(row)};
    const int low = VarArrayLowBound(row, 1);
    const int high = allColumns ? VarArrayHighBound(row, 1) : std::min(VarArrayHighBound(row, 1), kLastShortColumn);
    std::vector<std::string> cells;
    for (int i = low; i <= high; ++i) cells.push_back(CellText(row[i]));
    return cells;
}

// A single pick may come as the row itself or as an array of rows; the
// first row counts.
Variant FirstRow(const Variant& answer) {
    if (!IsFlatArray(answer) || answer.Array().Size() == 0) return answer;
    const Variant& first = answer[VarArrayLowBound(answer, 1)];
    return first.IsArray() ? first : answer;
}

void PickIntoList(TSelectPanel& panel, const Variant& answer, bool allColumns) {
    if (!IsFlatArray(answer)) return;  // nothing picked, or an answer of another shape
    for (const Variant& row : answer.Array().Items()) {
        if (panel.UseDiscard())
            panel.ListView->AddRow({TfrmBaseGene::JoinRow(row, panel, allColumns)});
        else if (row.IsArray())
            panel.ListView->AddRow(RowCells(row, allColumns));
    }
}

void PickIntoEdit(TCustomEdit& edit, const TSelectPanel& panel, const Variant& answer, bool allColumns) {
    if (IsEmptyOrNull(answer)) return;
    if (answer.IsArray() && answer.Array().Size() == 0) return;
    const Variant row = FirstRow(answer);
    if (panel.UseDiscard())
        edit.SetText(TfrmBaseGene::JoinRow(row, panel, allColumns));
    else if (IsFlatArray(row))
        edit.SetText(CellText(row[VarArrayLowBound(row, 1)]));
    else
        edit.SetText(CellText(row));
}

}  // namespace

void TfrmBaseGene::F2GetData(const std::string& table, const std::string& key, const Variant& params,
                             const std::string& filter, bool multi, Variant& result) {
    result = Variant();
    if (IsEmptyOrNull(F2Window)) return;
    Variant query = VarArrayCreate({0, 18});
    query[0] = Variant(table);
    query[1] = Variant(key);
    query[2] = ZbConverter->UIToData(params);
    query[3] = Variant(multi);
    query[4] = ZbConverter->UIToData(Variant(filter));
    query[5] = Variant(CompanyID);
    query[6] = Variant(CompanyDB);
    query[7] = Variant(static_cast<std::int64_t>(Handle()));
    query[8] = Variant(1);
    query[9] = Variant(false);
    query[10] = Variant(ProductID);
    query[11] = query[12] = query[13] = Variant(std::string());
    query[14] = Variant(BaseLimited);
    query[15] = Variant(F2Flag2);
    query[16] = Variant(F2Flag1);
    query[17] = HostObject;
    query[18] = Variant(UserID);
    try {
        result = F2Window.Call("F2GetData", {query});
    } catch (const std::exception& e) {
        // A lookup window that fails picks nothing; the reason stays in the log.
        RecordError(e.what());
        return;
    }
    result = ForScreen(result);
}

void TfrmBaseGene::SelectPanelF2(TControl* control, const std::string& table, const std::string& key,
                                 const Variant& params, const std::string& filter, bool allColumns) {
    TSelectPanel* panel = control ? dyn_cast<TSelectPanel>(control->Owner()) : nullptr;
    if (!panel) {
        MessageDlg(LangText("TfrmBaseGene", "sBBM", "同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!"),
                   TMsgDlgType::mtError, mbOKOnly);
        return;
    }
    Variant answer;
    if (control == panel->ListView) {
        F2GetData(table, key, params, filter, true, answer);
        PickIntoList(*panel, answer, allColumns);
    } else if (control == panel->BeginEdit || control == panel->FinalEdit) {
        F2GetData(table, key, params, filter, false, answer);
        PickIntoEdit(*static_cast<TCustomEdit*>(control), *panel, answer, allColumns);
    }
}

// The Discard text goes between cells, never in front of the first text.
std::string TfrmBaseGene::JoinRow(const Variant& row, const TSelectPanel& panel, bool allColumns) {
    std::string joined;
    for (const std::string& cell : RowCells(row, allColumns)) {
        if (!joined.empty()) joined += panel.Discard();
        joined += cell;
    }
    return joined;
}

void TfrmBaseGene::PickPhrase(TControl* control) {
    if (!control || IsEmptyOrNull(F2Window)) return;
    std::string phrase;
    try {
        phrase = VarToStr(F2Window.Call(
            "GetPhrase", {Variant(UserID), Variant(CompanyDB), Variant(static_cast<std::int64_t>(Handle()))}));
        phrase = ForScreen(phrase);
    } catch (const std::exception& e) {
        // No phrase to offer: the control keeps its text.
        RecordError(e.what());
        return;
    }
    if (!phrase.empty()) SetStrPropByName(control, "Text", phrase);
}

}  // namespace zb
