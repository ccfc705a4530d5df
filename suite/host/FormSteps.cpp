/*
 * Performs single user actions on a job form and checks that each one took effect, throwing
 * EStopped when it did not. Type, Pick, Choose and SetCheck locate the control by name with Find,
 * move the focus there through Enter, act, and then read the result back. Cancel closes the form,
 * and LogHolds scans the host's message log.
 */
#include "FormSteps.h"

#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"

namespace zb::suite {

// Reads the Checked property of any component, so radio buttons and check boxes share this test.
bool Checked(TComponent& control) { return GetPropValue(control, "Checked").ToBool(); }

void Enter(TCustomForm& form, TWinControl& control) {
    if (!control.CanFocus()) throw EStopped(control.Name() + " cannot be entered");
    control.SetFocus();
    // After SetFocus the focus can still be elsewhere, so it is checked after the call.
    if (control.Focused()) return;
    TWinControl* kept = form.ActiveControl();
    throw EStopped("the form kept the focus in " + (kept ? kept->Name() : std::string("another control")));
}

void Type(TCustomForm& form, const std::string& name, const std::string& text) {
    auto& edit = Find<TCustomEdit>(form, name);
    Enter(form, edit);
    // Selecting all first makes the typed text replace the old value; the read-back catches an
    // edit that rejects or changes the text.
    edit.SelectAll();
    edit.TypeText(text);
    if (edit.Text() != text) throw EStopped(name + " did not take \"" + text + "\"");
}

void Pick(TCustomForm& form, const std::string& name, int index) {
    auto& combo = Find<TCustomComboBox>(form, name);
    Enter(form, combo);
    // Select is called only when the index differs, and the second check catches an index the
    // combo does not have.
    if (combo.ItemIndex() != index) combo.Select(index);
    if (combo.ItemIndex() != index) throw EStopped(name + " has no item " + std::to_string(index));
}

void Choose(TCustomForm& form, const std::string& name) {
    auto& button = Find<TWinControl>(form, name);
    Enter(form, button);
    button.Click();
    if (!Checked(button)) throw EStopped(name + " could not be chosen");
}

void SetCheck(TCustomForm& form, const std::string& name, bool on) {
    auto& box = Find<TWinControl>(form, name);
    // A box already in the wanted state is left alone and does not take the focus.
    if (Checked(box) == on) return;
    Enter(form, box);
    box.Click();
    if (Checked(box) != on) throw EStopped(name + " could not be " + (on ? "checked" : "cleared"));
}

void Cancel(TCustomForm& form) {
    auto* cancel = dyn_cast<TButton>(form.FindComponent("btnCancel"));
    // Without a focusable btnCancel, the modal result is set directly.
    if (!cancel || !cancel->CanFocus()) {
        form.SetModalResult(mrCancel);
        return;
    }
    cancel->SetFocus();
    cancel->Click();
    // If the click leaves no modal result, mrCancel is set so the form still closes.
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
}

// Each entry of the log is [code, text].
bool LogHolds(const Variant& host, std::string_view prefix) {
    const Variant log = host.Get("MessageLog");
    // Only the code, element 0 of each entry, is compared with the prefix.
    for (int i = 0; i < ArrayCount(log); ++i)
        if (VarToStr(ArrayElement(ArrayElement(log, i), 0)).starts_with(prefix)) return true;
    return false;
}

}  // namespace zb::suite
