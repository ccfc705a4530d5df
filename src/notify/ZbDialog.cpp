// The dialog base: function keys, Enter as field advance, the owner's
// caption, and the code part of data-aware combo boxes.
#include "notify/ZbDialog.h"

#include "platform/core/Published.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"

namespace zb {

namespace {

// The class the suite's data-aware combo boxes descend from; known by name,
// since the package that brings them is not part of this library.
constexpr const char* kDataComboClass = "TwwDBCustomComboBox";

void FocusIfPossible(TControl* control) {
    if (auto* windowed = dyn_cast<TWinControl>(control); windowed && windowed->CanFocus()) windowed->SetFocus();
}

TObject* ObjectPropOf(const TObject* object, const char* name) {
    const PropInfo* prop = object ? GetPropInfo(object, name) : nullptr;
    return prop && prop->Kind == TypeKind::Class ? GetObjectProp(*object, *prop) : nullptr;
}

std::string StringPropOf(const TObject& object, const char* name) {
    const PropInfo* prop = GetPropInfo(&object, name);
    return prop && prop->Kind == TypeKind::String ? GetStrProp(object, *prop) : std::string();
}

// A combo box bound to a data set and a field, with an item selected.
void ShowComboCode(TCustomComboBox& combo) {
    if (!ObjectPropOf(ObjectPropOf(&combo, "DataSource"), "DataSet")) return;
    if (StringPropOf(combo, "DataField").empty() || combo.ItemIndex() < 0) return;
    const std::string item = combo.Items()->Strings(combo.ItemIndex());
    combo.SetText(item.substr(0, item.find('\t')));
}

}  // namespace

ZB_PUBLISHED(TfrmZbDialog){};

TfrmZbDialog::TfrmZbDialog(TComponent* owner) : TZbForm(owner) {
    SetName("frmZbDialog");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientWidth(394);
    SetClientHeight(322);
    SetKeyPreview(true);
    OnKeyDown = Handler<&TfrmZbDialog::FormKeyDown>(this);
}

void TfrmZbDialog::FormCreate(TObject* sender) {
    TZbForm::FormCreate(sender);
    ConvertTexts();
    if (auto* ownerForm = dyn_cast<TCustomForm>(Owner())) SetCaption(ownerForm->Caption());
}

void TfrmZbDialog::FormShow(TObject* sender) {
    TZbForm::FormShow(sender);
    if (TextConvMode(*this) != 0 || DataConvMode(*this) != 0) ShowComboCodes();
}

void TfrmZbDialog::ShowComboCodes() {
    for (TComponent* component : ComponentList()) {
        auto* combo = dyn_cast<TCustomComboBox>(component);
        if (!combo || !combo->ClassType().InheritsFrom(kDataComboClass)) continue;
        try {
            ShowComboCode(*combo);
        } catch (const std::exception&) {
            // One combo box that cannot show its code keeps its text; the
            // others still get theirs.
        }
    }
}

void TfrmZbDialog::FormKeyDown(TObject*, Word& key, TShiftState shift) {
    TWinControl* focused = ActiveControl();
    switch (key) {
    case VK_F2: DoF2Key(key, focused); return;
    case VK_F3: DoF3Key(key, focused); return;
    case VK_F4: DoF4Key(key, focused); return;
    case VK_RETURN:
        if (isa<TMemo>(focused) || isa<TCustomGrid>(focused)) return;
        key = 0;
        SelectNext(focused, true, true);
        return;
    default: return;
    }
}

void TfrmZbDialog::WndProc(TMessage& message) {
    const auto* wanted = reinterpret_cast<const void*>(message.LParam);
    switch (message.Msg) {
    case WM_QUICKPICK: DoF2Key(VK_F2, FindOwnedControl(*this, wanted)); return;
    case WM_QUICKPICK_F3: DoF3Key(VK_F3, FindOwnedControl(*this, wanted)); return;
    case WM_QUICKPICK_F4: DoF4Key(VK_F4, FindOwnedControl(*this, wanted)); return;
    default: TZbForm::WndProc(message);
    }
}

void TfrmZbDialog::DoF2Key(Word, TControl* control) { FocusIfPossible(control); }
void TfrmZbDialog::DoF3Key(Word, TControl* control) { FocusIfPossible(control); }
void TfrmZbDialog::DoF4Key(Word, TControl* control) { FocusIfPossible(control); }

}  // namespace zb
