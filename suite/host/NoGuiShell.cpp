// The shell built without the desktop view: --gui says so.
#include "GuiShell.h"

namespace zb::suite {

TGuiShell::~TGuiShell() = default;

std::shared_ptr<THostScreen> NewViewScreen() { return nullptr; }

bool DisplayAvailable(std::string& error) {
    error = "--gui needs the desktop view, and this shell was built without it (Qt 6 Widgets was not installed)";
    return false;
}

std::unique_ptr<TGuiShell> TGuiShell::Open(int&, char**, std::string& error) {
    DisplayAvailable(error);
    return nullptr;
}

}  // namespace zb::suite
