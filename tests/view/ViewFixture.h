// The desktop view off-screen: one QApplication for the test program, a
// desktop and a scripted view agent per test, helpers that find a control's
// widget and answer the next real dialog, and screenshots kept as artefacts.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UserAgent.h"
#include "view/ControlView.h"
#include "view/Desktop.h"
#include "view/FormView.h"
#include "view/MessageDialogs.h"
#include "view/ViewAgent.h"
#include "view/ViewCheck.h"

namespace zb::test {

// The program's QApplication, on Qt's offscreen platform unless the person
// running the tests chose another (a virtual display to watch).
QApplication& ViewApp();

class ViewFixture {
protected:
    ViewFixture();
    ~ViewFixture();

    // The widget standing for a control; fails the test when there is none.
    QWidget* WidgetOf(const TControl* control) const;
    template <class W>
    W* WidgetOf(const TControl* control) const {
        return qobject_cast<W*>(WidgetOf(control));
    }
    view::TControlView* ViewOf(const TControl* control) const;
    // Runs the window system's events and the view's deferred refreshes.
    void Settle() const;
    // The model's form shows as it is: no difference, and the controls counted.
    void ExpectShowsModel(const TCustomForm& form) const;
    // Saves the form's window as <artefacts>/<name>.png.
    void Screenshot(const TCustomForm& form, const std::string& name) const;
    // Acts on the next modal dialog of Qt's once it is up (a message box, the
    // lookup window, the date picker), from inside its own loop.
    void OnNextDialog(std::function<void(QWidget& dialog)> act) const;

    std::unique_ptr<view::TDesktop> desktop_;
    std::unique_ptr<view::TViewAgent> agent_;
    std::unique_ptr<TUserAgentScope> agentScope_;
};

}  // namespace zb::test
