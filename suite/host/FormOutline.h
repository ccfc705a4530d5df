// What a shown form puts in front of a person, as lines a shell can print:
// every visible control in the order Tab visits them, with its text and the
// state a person would see (checked, pressed, disabled, which page is open).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb {
class TCustomForm;
}

namespace zb::suite {

struct TShownControl {
    int Depth = 0;  // 0 for the form itself
    std::string Name;
    std::string Kind;  // the class name
    std::optional<std::string> Text;
    std::string Hint;                  // the tip shown under the mouse; empty for none
    std::optional<std::string> Check;  // "checked", "unchecked" or "grayed"
    std::optional<bool> Down;
    bool Enabled = true;
    std::optional<bool> PageOpen;  // pages of a page control: whether theirs is the page shown
};

// The form, then its controls: windowed ones in tab order, each followed by
// what it contains; graphic ones (labels, speed buttons) among their windowed
// siblings by position, before the first sibling that lies after them. Hidden
// controls are left out with all they contain; of a page control every page
// with a tab is listed, and only the open page is entered.
std::vector<TShownControl> OutlineForm(const TCustomForm& form);

// One line: indentation by depth, name, kind, the quoted text and the state,
// e.g.   chkAll TCheckBox "全部" unchecked disabled hint "全部选取"
std::string OutlineLine(const TShownControl& control);

}  // namespace zb::suite
