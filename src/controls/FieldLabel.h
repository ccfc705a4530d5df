// FieldLabel: the caption a data field gives the control that shows it, for
// the labels that take their captions from fields (attached labels, labelled
// edits).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Controls.h"

namespace zb {

// What a data set tells about its fields; the data layer implements it, and
// labels that take captions from fields ask it.
class IFieldDisplayLabels {
public:
    virtual ~IFieldDisplayLabels() = default;
    // False when there is no field of that name.
    virtual bool FieldDisplayLabel(std::string_view field, std::string& label) const = 0;
};

// The display label of the field a control shows: the control's published
// "DataSource", that object's published "DataSet" (an IFieldDisplayLabels)
// and the control's "DataField" text. False when any link is missing.
bool ControlFieldDisplayLabel(TControl* control, std::string& label);

}  // namespace zb
