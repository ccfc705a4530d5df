/*
 * Follows published properties by run-time type info from a control to its data set, then asks the
 * data set for the label of the field named by the control's "DataField".
 */
#include "controls/FieldLabel.h"

#include "platform/core/TypInfo.h"

namespace zb {

bool ControlFieldDisplayLabel(TControl* control, std::string& label) {
    if (!control) return false;
    const ClassInfo& ci = control->ClassType();
    const PropInfo* dsProp = ci.FindProperty("DataSource");
    const PropInfo* fieldProp = ci.FindProperty("DataField");
    // The kind and getter checks make sure GetObject and GetStr exist before they are called.
    if (!dsProp || dsProp->Kind != TypeKind::Class || !dsProp->GetObject || !fieldProp || !fieldProp->GetStr)
        return false;
    TObject* ds = dsProp->GetObject(*control);
    if (!ds) return false;
    const PropInfo* setProp = ds->ClassType().FindProperty("DataSet");
    if (!setProp || setProp->Kind != TypeKind::Class || !setProp->GetObject) return false;
    // A data set that does not implement IFieldDisplayLabels gives false.
    auto* labels = dynamic_cast<IFieldDisplayLabels*>(setProp->GetObject(*ds));
    if (!labels) return false;
    return labels->FieldDisplayLabel(fieldProp->GetStr(*control), label);
}

}  // namespace zb
