// The binding of one model control to the widget that shows it: the view
// builds the widget, follows the control's change notifications and feeds
// the person's actions back through the control's own operations.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace zb::view {

class TDesktop;
class TFormView;

class TControlView {
public:
    TControlView(TFormView& form, TControl& control);
    virtual ~TControlView();
    TControlView(const TControlView&) = delete;
    TControlView& operator=(const TControlView&) = delete;

    // What a widget of the view's own holds to reach its view: empty from the
    // moment the view starts to go, so what Qt sends the widget while it is
    // hidden and freed reaches nothing.
    using THandle = std::shared_ptr<TControlView*>;
    THandle Handle() const { return handle_; }

    TControl& Control() const { return control_; }
    TFormView& Form() const { return form_; }
    TDesktop& Desktop() const;
    // The widget standing for the control; null until built.
    QWidget* Widget() const { return widget_; }
    // Where the widgets of the control's children go.
    virtual QWidget* ChildArea() const { return widget_; }
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* FocusWidget() const { return widget_; }

    // Makes the widget under `parent` and shows the control's state.
    void Build(QWidget* parent);
    // Lets go of the widget while the view is whole: no signal, event or
    // handle of the widget reaches the view any more, and the widget is
    // hidden; Qt frees it once the event running now is done.
    void Release();
    // Follows one change the control told of.
    virtual void Changed(const std::string& property);
    // Shows every property afresh.
    virtual void Refresh();
    // After input reached the model: what it changes without telling
    // (the caret and selection of an edit, a dropped list).
    virtual void AfterInput() {}
    // A character the model's key path left: a grid opens its cell editor with it.
    virtual void TypedChar(const std::string& text) {}
    // Whether Qt handles a key the model left (moving inside a list).
    virtual bool NativeKey(Word key) const { return false; }
    // Whether a mouse click on the widget is the control's click (controls
    // without a click signal of their own: labels, panels, images).
    virtual bool ClickByMouse() const { return false; }
    // What the widget shows as the control's text, read back from Qt; the
    // check compares it with the control. Empty optional: shows no text.
    virtual std::optional<std::string> ShownText() const { return std::nullopt; }
    // The text the control should show.
    virtual std::optional<std::string> ModelText() const { return std::nullopt; }
    // Whether the widget may be larger than the control, from the same
    // corner: a caption the model sized to its text by the model's metrics
    // grows to what the real font needs instead of being cut.
    virtual bool GrowsToText() const { return false; }
    // The check state the widget shows (0 unchecked, 1 checked, 2 grayed)
    // and the one the control has; empty when the control has none.
    virtual std::optional<int> ShownCheck() const { return std::nullopt; }
    virtual std::optional<int> ModelCheck() const { return std::nullopt; }

    // Where a child's widget goes (a page control puts its pages below the tabs).
    TControlView* ParentView = nullptr;
    std::vector<TControlView*> ChildViews;

protected:
    virtual QWidget* CreateWidget(QWidget* parent) = 0;
    // Runs a model operation the person caused, as the desktop runs them.
    void Act(const std::function<void()>& operation);

    virtual void ApplyBounds();
    void ApplyVisible();
    void ApplyEnabled();
    void ApplyFont();
    void ApplyColor();
    void ApplyHint();
    // The role the control's Color paints: the window of containers, the
    // base of input fields.
    virtual QPalette::ColorRole ColorRole() const { return QPalette::Window; }
    // A control coloured as its parent lets the parent show through, so
    // neighbours that overlap a little (a caption over a frame) both show.
    virtual bool FillsBackground() const;

    // True while the view writes to its own widget, so the widget's signals
    // are not taken for the person's input.
    bool syncing_ = false;

private:
    TFormView& form_;
    TControl& control_;
    QPointer<QWidget> widget_;
    THandle handle_ = std::make_shared<TControlView*>(this);
};

// The view of a control, chosen by the first class of its chain the view knows.
std::unique_ptr<TControlView> NewControlView(TFormView& form, TControl& control);

}  // namespace zb::view
