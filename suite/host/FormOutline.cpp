/*
 * Walks a form's control tree into a flat list of TShownControl records, and renders each record
 * as one text line. For each container, Outliner splits the visible children into windowed and
 * graphic ones, sorts the first by TabOrder and the second by position, and interleaves the two
 * lists. It descends into each windowed child right after that child's own line. Describe reads
 * the text, check state, Down, Enabled and Hint through the type-info property calls, and
 * OutlineLine formats them, escaping texts with Quoted.
 */
#include "FormOutline.h"

#include <algorithm>
#include <utility>

#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

namespace zb::suite {

namespace {

// What the control shows as its text: an input field its text even when
// empty (an empty field is worth seeing), a mask edit with its literals as on
// screen, anything else its caption when it has one.
std::optional<std::string> ShownText(const TControl& control) {
    // A mask edit is matched first, so it reports EditText rather than Text.
    if (const auto* masked = dyn_cast<TCustomMaskEdit>(&control)) return masked->EditText();
    if (isa<TCustomEdit>(&control) || isa<TCustomComboBox>(&control) || isa<TCustomForm>(&control) ||
        isa<TTabSheet>(&control))
        return control.Text();
    // Other controls have text only when it is non-empty, so a panel without a caption gets no
    // quoted text.
    std::string text = control.Text();
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> CheckState(const TControl& control) {
    // A State property holding text takes precedence over Checked, so a check box can report
    // grayed. An unrecognized State name falls through to the Checked test.
    if (const PropInfo* state = GetPropInfo(&control, "State"); state && GetPropValue(control, *state).IsText()) {
        const std::string name = GetPropValue(control, *state).Text();
        if (name == "cbChecked") return "checked";
        if (name == "cbUnchecked") return "unchecked";
        if (name == "cbGrayed") return "grayed";
    }
    if (const PropInfo* checked = GetPropInfo(&control, "Checked"))
        return GetPropValue(control, *checked).ToBool() ? "checked" : "unchecked";
    return std::nullopt;
}

TShownControl Describe(const TControl& control, int depth) {
    TShownControl shown;
    shown.Depth = depth;
    shown.Name = control.Name();
    shown.Kind = control.ClassName();
    shown.Text = ShownText(control);
    shown.Check = CheckState(control);
    // Down is set only where that property exists; OutlineLine prints "down" only when it is true.
    if (const PropInfo* down = GetPropInfo(&control, "Down")) shown.Down = GetPropValue(control, *down).ToBool();
    shown.Enabled = control.Enabled();
    shown.Hint = control.Hint();
    return shown;
}

// Orders by Top and then by Left, giving reading order from the top row down.
bool Before(const TControl* a, const TControl* b) {
    return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
}

class Outliner {
public:
    std::vector<TShownControl> lines;

    void Container(const TWinControl& parent, int depth) {
        if (const auto* pages = dyn_cast<TPageControl>(&parent)) return Pages(*pages, depth);
        std::vector<const TWinControl*> windowed;
        std::vector<const TControl*> graphic;
        for (const TControl* child : parent.ControlList()) {
            // Hidden children are dropped before any descent, so nothing inside them is listed.
            if (!child->Visible()) continue;
            if (const auto* w = dyn_cast<TWinControl>(child))
                windowed.push_back(w);
            else
                graphic.push_back(child);
        }
        // stable_sort keeps ControlList order for equal TabOrder values, and likewise for graphic
        // controls at the same position.
        std::stable_sort(windowed.begin(), windowed.end(),
                         [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
        std::stable_sort(graphic.begin(), graphic.end(), Before);
        auto nextGraphic = graphic.begin();
        for (const TWinControl* w : windowed) {
            // Each graphic control is listed just before the first windowed sibling it precedes by
            // Before. For example, a label at Top 10 is listed ahead of an edit at Top 20.
            for (; nextGraphic != graphic.end() && Before(*nextGraphic, w); ++nextGraphic)
                lines.push_back(Describe(**nextGraphic, depth));
            Windowed(*w, depth);
        }
        // Graphic controls that come after every windowed sibling are listed last.
        for (; nextGraphic != graphic.end(); ++nextGraphic) lines.push_back(Describe(**nextGraphic, depth));
    }

private:
    void Windowed(const TWinControl& control, int depth) {
        lines.push_back(Describe(control, depth));
        Container(control, depth + 1);
    }

    // A person sees every tab but the contents of one page only.
    void Pages(const TPageControl& pages, int depth) {
        for (int i = 0; i < pages.PageCount(); ++i) {
            const TTabSheet* page = pages.Pages(i);
            // Pages whose tab is hidden are left out together with their contents.
            if (!page->TabVisible()) continue;
            lines.push_back(Describe(*page, depth));
            // Every listed page gets PageOpen set, which OutlineLine prints as "open" or "closed".
            lines.back().PageOpen = page == pages.ActivePage();
            if (page == pages.ActivePage()) Container(*page, depth + 1);
        }
    }
};

// Control characters would break the one line; quotes and backslashes are
// escaped so the text reads back exactly.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Any other character, including the bytes of multibyte text, is copied unchanged.
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + '"';
}

}  // namespace

std::vector<TShownControl> OutlineForm(const TCustomForm& form) {
    Outliner outliner;
    // The form is at depth 0, so its children start at depth 1.
    outliner.lines.push_back(Describe(form, 0));
    outliner.Container(form, 1);
    return std::move(outliner.lines);
}

std::string OutlineLine(const TShownControl& control) {
    // Two spaces per depth level; a control at depth 3 gets six spaces.
    std::string line(static_cast<std::size_t>(control.Depth) * 2, ' ');
    // An unnamed control prints "(no name)" so that every line has a name field.
    line += control.Name.empty() ? "(no name)" : control.Name;
    line += ' ' + control.Kind;
    if (control.Text) line += ' ' + Quoted(*control.Text);
    if (control.Check) line += ' ' + *control.Check;
    if (control.Down.value_or(false)) line += " down";
    if (!control.Enabled) line += " disabled";
    if (control.PageOpen) line += *control.PageOpen ? " open" : " closed";
    if (!control.Hint.empty()) line += " hint " + Quoted(control.Hint);
    return line;
}

}  // namespace zb::suite
