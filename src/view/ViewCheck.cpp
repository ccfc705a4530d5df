/*
 * Compares a form's model controls with the Qt widgets shown for them and gives one message per
 * difference. TChecker walks the visible controls depth-first through TWinControl children and
 * looks up each control's view in the form view. It then compares visibility, geometry, parent
 * widget, enabled state, text and check state. Each public function flushes the desktop before it
 * looks at the widgets.
 */
#include "view/ViewCheck.h"

#include <QPixmap>

#include "platform/ui/Forms.h"
#include "view/ControlView.h"
#include "view/Desktop.h"
#include "view/FormView.h"
#include "view/QtBridge.h"

namespace zb::view {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class TChecker {
public:
    TChecker(TFormView& view) : view_(view) {}
    std::vector<std::string> problems;
    int checked = 0;

    void Walk(const TControl& control) {
        // A hidden control's whole subtree is skipped and not counted, so the children of a hidden
        // container are never compared.
        if (!control.Visible()) return;
        Check(control);
        if (auto* windowed = dyn_cast<TWinControl>(&control))
            for (const TControl* child : windowed->ControlList()) Walk(*child);
    }

private:
    void Problem(const TControl& c, const std::string& what) {
        problems.push_back((c.Name().empty() ? c.ClassName() : c.Name()) + ": " + what);
    }
    void Check(const TControl& control) {
        ++checked;
        TControlView* v = view_.Find(&control);
        // Without a widget nothing else can be compared, so one problem is recorded and the rest
        // of this control's checks are skipped.
        if (!v || !v->Widget()) return Problem(control, "has no widget");
        QWidget* w = v->Widget();
        if (!w->isVisible()) Problem(control, "its widget is hidden");
        if (!w->isWindow()) {
            const QRect g = w->geometry();
            const QRect model(control.Left(), control.Top(), control.Width(), control.Height());
            // A view that grows to its text may be larger than the model only if the top-left
            // matches: model (10,10 50x20) shown at (10,10 64x20) passes, but shown at (11,10
            // 64x20) does not.
            const bool grown = v->GrowsToText() && g.topLeft() == model.topLeft() && g.width() >= model.width() &&
                               g.height() >= model.height();
            if (g != model && !grown) Problem(control, "at " + Rect(model) + " shown at " + Rect(g));
            if (v->ParentView && w->parentWidget() != v->ParentView->ChildArea())
                Problem(control, "its widget is not inside its parent's");
        } else if (w->size() != QSize(control.Width(), control.Height())) {
            Problem(control, "sized " + std::to_string(control.Width()) + "x" + std::to_string(control.Height()) +
                                 " shown " + std::to_string(w->width()) + "x" + std::to_string(w->height()));
        }
        // A child of a disabled parent keeps its own Enabled, as the control does.
        const bool shownEnabled = w->isWindow() ? w->isEnabled() : w->isEnabledTo(w->parentWidget());
        if (shownEnabled != control.Enabled())
            Problem(control, control.Enabled() ? "enabled but shown disabled" : "disabled but shown enabled");
        const auto model = v->ModelText(), shown = v->ShownText();
        // A view with no model text is not compared; one with model text must show exactly the
        // same text.
        if (model && (!shown || *shown != *model))
            Problem(control, "text " + Quoted(*model) + " shown as " + (shown ? Quoted(*shown) : "nothing"));
        const auto check = v->ModelCheck(), shownCheck = v->ShownCheck();
        if (check && shownCheck != check)
            Problem(control, "state " + std::to_string(*check) + " shown as " +
                                 (shownCheck ? std::to_string(*shownCheck) : std::string("nothing")));
    }
    static std::string Rect(const QRect& r) {
        return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height()) + ")";
    }

    TFormView& view_;
};

}  // namespace

std::vector<std::string> CheckForm(TDesktop& desktop, const TCustomForm& form) {
    desktop.Flush();
    TFormView* view = desktop.ViewOf(&form);
    if (!view) return {"the form " + form.Name() + " has no window"};
    TChecker checker(*view);
    checker.Walk(form);
    return checker.problems;
}

// Walks the same way as CheckForm but returns the visited count, which leaves out hidden controls
// and their subtrees; it is 0 when the form has no view.
int CheckedControls(TDesktop& desktop, const TCustomForm& form) {
    desktop.Flush();
    TFormView* view = desktop.ViewOf(&form);
    if (!view) return 0;
    TChecker checker(*view);
    checker.Walk(form);
    return checker.checked;
}

bool SaveScreenshot(TDesktop& desktop, const TCustomForm& form, const std::string& file) {
    desktop.Flush();
    TFormView* view = desktop.ViewOf(&form);
    if (!view || !view->Window()) return false;
    // Renders the window widget into a pixmap; the result is false when the window is missing or
    // the file cannot be written.
    return view->Window()->grab().save(Q(file), "PNG");
}

}  // namespace zb::view
