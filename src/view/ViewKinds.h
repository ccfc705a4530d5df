// The kinds of control views, one maker per kind; the factory picks one by
// the control's class chain.
#pragma once

#include <memory>

#include "view/ControlView.h"

namespace zb::view {

using TViewMaker = std::unique_ptr<TControlView> (*)(TFormView&, TControl&);

// Containers and captions (StdViews.cpp).
std::unique_ptr<TControlView> MakeFormView(TFormView&, TControl&);
// Chosen when TWinControl is the most derived class of the control's chain that the factory table
// names.
std::unique_ptr<TControlView> MakeContainerView(TFormView&, TControl&);
// Not in the factory table: NewControlView returns it when no class of the control's chain is
// named there.
std::unique_ptr<TControlView> MakeGraphicView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeLabelView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakePanelView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeGroupBoxView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeBevelView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeImageView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeSplitterView(TFormView&, TControl&);
// Buttons and boxes (ButtonViews.cpp).
std::unique_ptr<TControlView> MakeButtonView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeSpeedButtonView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeToolButtonView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeCheckBoxView(TFormView&, TControl&);
// The factory walks the chain from the control's own class upward, so a TBitCheckBox gets this
// maker, not MakeCheckBoxView.
std::unique_ptr<TControlView> MakeBitCheckBoxView(TFormView&, TControl&);
// Serves both TZbRadioButton and TRadioButton.
std::unique_ptr<TControlView> MakeRadioButtonView(TFormView&, TControl&);
// Text entry (EditViews.cpp).
std::unique_ptr<TControlView> MakeEditView(TFormView&, TControl&);
// The table names TSpinEdit and TMemo apart from TCustomEdit, so each of these classes gets its
// own maker.
std::unique_ptr<TControlView> MakeSpinEditView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeMemoView(TFormView&, TControl&);
// Takes any class whose chain reaches TCustomComboBox with no closer class named in the table.
std::unique_ptr<TControlView> MakeComboBoxView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeListBoxView(TFormView&, TControl&);
// Lists, grids, trees (ListViews.cpp, GridView.cpp).
std::unique_ptr<TControlView> MakeListViewView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeTreeViewView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeGridView(TFormView&, TControl&);
// Pages (PageViews.cpp).
std::unique_ptr<TControlView> MakePageControlView(TFormView&, TControl&);
std::unique_ptr<TControlView> MakeTabSheetView(TFormView&, TControl&);

}  // namespace zb::view
