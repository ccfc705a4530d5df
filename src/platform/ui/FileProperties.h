// The desktop's properties dialog of a file: where it is, how large, when it
// was last changed. It goes through the dialog service like every dialog.
#pragma once

#include <string>

namespace zb {

// Shows the dialog; a file that cannot be read shows why instead of its
// details. Returns the dialog's modal result.
int ShowFileProperties(const std::string& fileName);

}  // namespace zb
