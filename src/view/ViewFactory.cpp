// Which view shows which control: the first class of the control's chain
// that the table names. Classes of the plug-ins' own control layer are named
// like the platform's, so a form built later from the same classes shows
// without more work; a control of an unknown class shows as a plain
// container or caption.
#include <string_view>
#include <utility>

#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

struct TKind {
    std::string_view className;
    TViewMaker make;
};

// Most derived first where one named class derives from another.
constexpr TKind kKinds[] = {
    {"TCustomForm", MakeFormView},
    {"TBitCheckBox", MakeBitCheckBoxView},
    {"TCheckBox", MakeCheckBoxView},
    {"TZbRadioButton", MakeRadioButtonView},
    {"TRadioButton", MakeRadioButtonView},
    {"TButton", MakeButtonView},
    {"TSpeedButton", MakeSpeedButtonView},
    {"TToolButton", MakeToolButtonView},
    {"TSpinEdit", MakeSpinEditView},
    {"TMemo", MakeMemoView},
    {"TCustomEdit", MakeEditView},
    {"TCustomComboBox", MakeComboBoxView},
    {"TListBox", MakeListBoxView},
    {"TListView", MakeListViewView},
    {"TTreeView", MakeTreeViewView},
    {"TCustomGrid", MakeGridView},
    {"TPageControl", MakePageControlView},
    {"TTabSheet", MakeTabSheetView},
    {"TGroupBox", MakeGroupBoxView},
    {"TCustomPanel", MakePanelView},
    {"TLabel", MakeLabelView},
    {"TBevel", MakeBevelView},
    {"TImage", MakeImageView},
    {"TSplitter", MakeSplitterView},
    {"TWinControl", MakeContainerView},
};

}  // namespace

std::unique_ptr<TControlView> NewControlView(TFormView& form, TControl& control) {
    for (const ClassInfo* c = &control.ClassType(); c; c = c->Parent())
        for (const TKind& kind : kKinds)
            if (c->Name() == kind.className) return kind.make(form, control);
    return MakeGraphicView(form, control);
}

}  // namespace zb::view
