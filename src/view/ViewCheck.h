// Whether the windows show the model: every control that shows has its
// widget, showing, at the control's place and size, enabled as the control
// is, with the control's text and check state. For tests and for a person
// looking into a difference.
#pragma once

#include <string>
#include <vector>

namespace zb {
class TCustomForm;
}

namespace zb::view {

class TDesktop;

// One line per difference ("edName: text \"a\" shown as \"b\""); empty when
// the form's window shows the form as it is.
std::vector<std::string> CheckForm(TDesktop& desktop, const TCustomForm& form);
// How many controls of the form the check compared.
int CheckedControls(TDesktop& desktop, const TCustomForm& form);

// Saves a picture of the form's window as PNG; false when it has none.
bool SaveScreenshot(TDesktop& desktop, const TCustomForm& form, const std::string& file);

}  // namespace zb::view
