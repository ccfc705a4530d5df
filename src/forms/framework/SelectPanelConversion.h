// The selection panel's own texts for the code converter, registered from
// the forms layer, which sees both the converter and the panel.
#pragma once

namespace zb {

// Registers the conversion once per process; every form calls it before its
// texts can be converted.
void RegisterSelectPanelConversion();

}  // namespace zb
