#include "forms/framework/SelectPanelConversion.h"

#include "controls/SelectPnl.h"
#include "lang/CodeConverter.h"
#include "platform/core/StringList.h"

namespace zb {

namespace {

void ConvertLines(TStrings& list, const TCodeConverter::TTextConversion& convert) {
    for (int i = 0; i < list.Count(); ++i) list.SetStrings(i, convert(list.Strings(i)));
}

// The words are set anew through their setters, which lay the labels out for
// the new texts; the list view is the panel's own, out of the form's reach.
void ConvertPanel(TComponent& component, const TCodeConverter::TTextConversion& convert) {
    auto* panel = dyn_cast<TSelectPanel>(&component);
    if (!panel) return;
    ConvertLines(*panel->ChildHints(), convert);
    TStringList words;
    words.Assign(panel->BeginWords());
    ConvertLines(words, convert);
    panel->SetBeginWords(&words);
    words.Assign(panel->FinalWords());
    ConvertLines(words, convert);
    panel->SetFinalWords(&words);
    panel->SetHintWord(convert(panel->HintWord()));
    TCodeConverter::ConvertListView(*panel->ListView, convert);
}

}  // namespace

void RegisterSelectPanelConversion() {
    static const bool registered = [] {
        TCodeConverter::RegisterControlConversion(TSelectPanel::StaticClassInfo(), ConvertPanel);
        return true;
    }();
    (void)registered;
}

}  // namespace zb
