/*
 * Builds the Qt desktop shell. TQtShell owns the QApplication, the desktop view and the view agent
 * that acts as the person, and TViewScreen passes lookup and date picks on to the view's dialogs.
 * Open checks for a display before it constructs anything. Member order matters: app_ is declared
 * first, so it is built before desktop_, person_ and screen_ and destroyed after them.
 */
#include "GuiShell.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>

#include "view/Desktop.h"
#include "view/MessageDialogs.h"
#include "view/PickDialogs.h"
#include "view/ViewAgent.h"

namespace zb::suite {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class TViewScreen : public THostScreen {
public:
    std::optional<std::vector<size_t>> PickRows(const TLookupRows& rows) override {
        view::TLookupRequest request{rows.Title, rows.Columns, rows.Rows, rows.Multi, rows.Filter};
        return view::PickRows(request);
    }
    std::optional<std::string> PickDay(const std::string& proposal) override { return view::PickDay(proposal, "日期"); }
};

class TQtShell : public TGuiShell {
public:
    // person_ is built on desktop_, which is declared before it and so already exists.
    TQtShell(int& argc, char** argv) : app_(argc, argv), desktop_(), person_(desktop_) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        person_.SetPerson(true);
    }
    std::shared_ptr<THostScreen> Screen() override { return screen_; }
    TUserAgent& Person() override { return person_; }
    std::vector<TDialogRequest> Dialogs() const override { return desktop_.Dialogs().Requests(); }

private:
    QApplication app_;
    view::TDesktop desktop_;
    view::TViewAgent person_;
    // screen_ is initialized after app_, which satisfies NewViewScreen's need for an existing
    // QApplication.
    std::shared_ptr<THostScreen> screen_ = NewViewScreen();
};

}  // namespace

TGuiShell::~TGuiShell() = default;

std::shared_ptr<THostScreen> NewViewScreen() { return std::make_shared<TViewScreen>(); }

// QT_QPA_PLATFORM decides first. A platform not starting with xcb or wayland is accepted without
// looking for a display. An xcb platform needs DISPLAY and a wayland platform needs
// WAYLAND_DISPLAY. With no platform set, either display variable is enough.
bool DisplayAvailable(std::string& error) {
    const std::string platform = Env("QT_QPA_PLATFORM");
    const bool x11 = !Env("DISPLAY").empty(), wayland = !Env("WAYLAND_DISPLAY").empty();
    // rfind(prefix, 0) == 0 is a prefix test, so "xcb" and "xcb:..." both count as xcb.
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0) return true;
    if ((platform.empty() && (x11 || wayland)) || (platform.rfind("xcb", 0) == 0 && x11) ||
        (platform.rfind("wayland", 0) == 0 && wayland))
        return true;
    error = "--gui needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY are not set; try xvfb-run)";
    return false;
}

std::unique_ptr<TGuiShell> TGuiShell::Open(int& argc, char** argv, std::string& error) {
    if (!DisplayAvailable(error)) return nullptr;
    return std::make_unique<TQtShell>(argc, argv);
}

}  // namespace zb::suite
