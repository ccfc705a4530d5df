// Keyboard handling shared by all job forms, the condition pages and the
// system page, and the help numbers of F1.
#include "forms/framework/BaseGene.h"

#include <algorithm>

#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "controls/ZbRadioGroup.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/FileProperties.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "util/LibRTTI.h"

namespace zb {

namespace {

constexpr char kEnter = '\r';
// Enter makes a new line in a memo on its first two lines only.
constexpr int kMemoEnterLines = 3;

// The selection panel a control belongs to (its entries are owned by it).
TSelectPanel* OwningPanel(TControl* control) {
    if (!control) return nullptr;
    if (auto* panel = dyn_cast<TSelectPanel>(control)) return panel;
    return dyn_cast<TSelectPanel>(control->Owner());
}

// What Enter counts as on a page end: the end edit or the list of a
// selection panel stands for the panel, a radio button for its group.
TControl* PageEndSubject(TControl* control) {
    if (TSelectPanel* panel = OwningPanel(control);
        panel && (control == panel->FinalEdit || control == panel->ListView))
        return panel;
    if (isa<TZbRadioButton>(control) && control->Parent() && isa<TZbRadioGroup>(control->Parent()))
        return control->Parent();
    return control;
}

// The zero-based caret line of a memo; 0 for any other control.
int CaretLine(TControl* control) {
    auto* memo = dyn_cast<TMemo>(control);
    return memo ? memo->LineFromChar(memo->SelStart()) : 0;
}

// The help number of a program code, empty when the program has no help:
// ABCR05 -> 12050000, ABCMR12 -> 82120000.
std::string HelpNumber(const std::string& code) {
    if (code.size() < 4) return {};
    const char c4 = UpCase(code[3]);
    std::string number;
    char looked = c4;
    if (c4 == 'A' || c4 == 'M') {
        number = c4 == 'A' ? "6" : "8";
        if (code.size() < 5) return {};
        looked = UpCase(code[4]);
    } else {
        number = "1";
    }
    if (looked == 'B')
        number += "3";
    else if (looked == 'R')
        number += "2";
    else
        return {};
    return number + code.substr(code.size() - 2) + "0000";
}

}  // namespace

void TfrmBaseGene::FormKeyDown(TObject*, Word& key, TShiftState shift) {
    const TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
    switch (key) {
    case VK_ESCAPE: Close(); return;
    case VK_F1: ShowHelp(); return;
    case VK_F2: F2KeyPressed(key, ActiveControl()); return;
    default: break;
    }
    if (key == 'V' && mods == (ssCtrl | ssAlt)) {
        ShowFileProperties(ModuleFileName);
        return;
    }
    if ((mods & ssCtrl) == 0 || (mods & ssAlt) != 0) return;
    const bool back = (key == VK_TAB && (mods & ssShift)) || key == VK_PRIOR;
    const bool forward = (key == VK_TAB && !(mods & ssShift)) || key == VK_NEXT;
    if (!back && !forward) return;
    pgOption->SelectNextPage(forward);
    key = 0;
}

void TfrmBaseGene::FormKeyPress(TObject*, char& key) {
    if (key != kEnter) return;
    TWinControl* active = ActiveControl();
    const bool keepsEnter = isa<TMemo>(active) && CaretLine(active) + 1 < kMemoEnterLines;
    if (auto* grid = dyn_cast<TCustomDrawGrid>(active)) {
        key = 0;
        MoveToNextCell(*grid);
        return;
    }
    const bool pageEnd =
        std::find(PageEndControls.begin(), PageEndControls.end(), PageEndSubject(active)) != PageEndControls.end();
    if (pageEnd && !isa<TCustomGrid>(active)) {
        if (keepsEnter) return;
        key = 0;
        if (pgOption->ActivePageIndex() < pgOption->PageCount() - 1) pgOption->SelectNextPage(true);
        return;
    }
    if (keepsEnter) return;
    key = 0;
    Perform(WM_NEXTDLGCTL, 0, 0);
}

// Enter in a grid walks its cells row by row and opens a new row at the end.
void TfrmBaseGene::MoveToNextCell(TCustomDrawGrid& grid) {
    if (grid.Col() < grid.ColCount() - 1) {
        grid.SetCol(grid.Col() + 1);
        return;
    }
    if (grid.Row() >= grid.RowCount() - 1) grid.SetRowCount(grid.RowCount() + 1);
    grid.MoveTo(grid.FixedCols(), grid.Row() + 1);
}

void TfrmBaseGene::ShowHelp() {
    const std::string number = HelpNumber(ProgramCode);
    if (number.empty()) return;
    try {
        HostObject.Call("CallHelp", {VarArrayOf({Variant(ProgramCode.substr(0, 3)), Variant(number)})});
    } catch (const std::exception& e) {
        RecordError(e.what());  // a host without help leaves the form as it was
    }
}

void TfrmBaseGene::F2KeyPressed(Word, TControl* control) {
    if (!control) return;
    if (auto* windowed = dyn_cast<TWinControl>(control); windowed && windowed->CanFocus()) windowed->SetFocus();
    if (control != edPrintDate) return;
    std::string date;
    InputDate(edPrintDate->Text(), date);
    if (date != edPrintDate->Text()) PutDate(edPrintDate, date);
}

// ---- pages ------------------------------------------------------------------

void TfrmBaseGene::pgOptionChange(TObject*) {
    TTabSheet* page = pgOption->ActivePage();
    if (!page) return;
    TWinControl* first = FirstEnabledInTabOrder(*page);
    if (!first) return;
    if (auto* panel = dyn_cast<TSelectPanel>(first)) {
        TWinControl* entry = panel->IsRangeActive() ? static_cast<TWinControl*>(panel->BeginEdit)
                                                    : static_cast<TWinControl*>(panel->ListView);
        if (entry->CanFocus()) entry->SetFocus();
        return;
    }
    if (first->CanFocus()) first->SetFocus();
}

// The child with tab order 0; when it is disabled the one with 1, and so on,
// until no child has the order looked for.
TWinControl* TfrmBaseGene::FirstEnabledInTabOrder(TWinControl& page) {
    for (int order = 0;; ++order) {
        TWinControl* found = nullptr;
        for (TControl* child : page.ControlList())
            if (auto* w = dyn_cast<TWinControl>(child); w && w->TabOrder() == order) found = w;
        if (!found) return nullptr;
        if (found->Enabled()) return found;
    }
}

void TfrmBaseGene::pgOptionChanging(TObject*, bool& allowChange) {
    InPageChange = true;
    ValidationFailed = false;
    if (TWinControl* active = ActiveControl()) {
        TControl* subject = OwningPanel(active);
        if (!subject) subject = active;
        try {
            TNotifyEvent onExit = TNotifyEvent::FromMethod(GetMethodPropByName(subject, "OnExit"));
            onExit(subject);
        } catch (...) {
            InPageChange = false;
            throw;
        }
    }
    InPageChange = false;
    allowChange = !ValidationFailed;
}

void TfrmBaseGene::tsOption2Show(TObject*) {
    if (SystemPageArranged) return;
    ArrangeSystemPage();
    SystemPageArranged = true;
}

void TfrmBaseGene::ArrangeSystemPage() {
    tsOption2->Font()->Assign(tsOption2->Parent() ? tsOption2->Parent()->Font() : Font());
    tsOption2->Font()->SetSize(9);
    if (Height() < 110) SetHeight(110);
    if (Width() < 315) SetWidth(315);
    lblToday->SetAutoSize(true);
    lblToday->SetBounds(8, 12, lblToday->Width(), lblToday->Height());
    edPrintDate->SetBounds(60, 8, 85, edPrintDate->Height());
    btnPrintDate->SetAutoAlign(false);
    btnPrintDate->SetAutoAlign(true);
}

}  // namespace zb
