/*
 * Sets up the desktop view for tests: one QApplication built on first use and shared by the whole
 * test program, and for each fixture a desktop, a view agent working on that desktop and a scope
 * that puts the agent in place. Teardown removes them in reverse order. Helpers go from a model
 * control through its parent form's view to the control's widget. Settle runs pending window
 * events and the desktop's flush before any check. OnNextDialog polls a timer until a Qt dialog is
 * modal and then acts on it.
 */
#include "ViewFixture.h"

#include <QDialog>
#include <QDir>
#include <QStyleFactory>
#include <cstdlib>
#include <filesystem>

namespace zb::test {

QApplication& ViewApp() {
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    // Built once, on the first call. The environment variables are set before the QApplication
    // exists because Qt reads them when it is constructed; a platform the user already chose is
    // left alone.
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!std::getenv("XDG_RUNTIME_DIR")) {
            // Qt wants a private runtime folder; a test run makes its own.
            const std::filesystem::path runtime = std::filesystem::temp_directory_path() / "zb-view-runtime";
            std::filesystem::create_directories(runtime);
            std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
        // What the offscreen platform cannot do (stack windows, size hints) is no fault of the view.
        static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
            previous(type, context, message);
        });
        // argc and argv are static because QApplication needs them to stay valid for its whole
        // life, which here is the rest of the program.
        auto* a = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        return a;
    }();
    return *app;
}

ViewFixture::ViewFixture() {
    ViewApp();
    desktop_ = std::make_unique<view::TDesktop>();
    agent_ = std::make_unique<view::TViewAgent>(*desktop_);
    agentScope_ = std::make_unique<TUserAgentScope>(agent_.get());
}

// Reverse of construction: the scope lets go of the agent before the agent is destroyed, and the
// agent goes before the desktop it was built on. The queued events then run before the next test
// starts.
ViewFixture::~ViewFixture() {
    agentScope_.reset();
    agent_.reset();
    desktop_.reset();
    QApplication::processEvents();
}

view::TControlView* ViewFixture::ViewOf(const TControl* control) const {
    TCustomForm* form = control ? control->ParentForm() : nullptr;
    view::TFormView* formView = desktop_->ViewOf(form);
    return formView ? formView->Find(control) : nullptr;
}

QWidget* ViewFixture::WidgetOf(const TControl* control) const {
    view::TControlView* v = ViewOf(control);
    EXPECT_TRUE(v && v->Widget()) << (control ? control->Name() : "(null)") << " has no widget";
    return v ? v->Widget() : nullptr;
}

void ViewFixture::Settle() const {
    QApplication::processEvents();
    desktop_->Flush();
}

void ViewFixture::ExpectShowsModel(const TCustomForm& form) const {
    Settle();
    for (const std::string& problem : view::CheckForm(*desktop_, form)) ADD_FAILURE() << form.Name() << ": " << problem;
    // Asks for more than one checked control, so a comparison that looked at almost nothing does
    // not pass.
    EXPECT_GT(view::CheckedControls(*desktop_, form), 1);
}

void ViewFixture::Screenshot(const TCustomForm& form, const std::string& name) const {
    const char* dir = std::getenv("ZB_VIEW_ARTEFACTS");
    // An empty ZB_VIEW_ARTEFACTS counts as unset.
    std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path() / "zb-view";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(view::SaveScreenshot(*desktop_, form, (folder / (name + ".png")).string())) << name;
}

void ViewFixture::OnNextDialog(std::function<void(QWidget& dialog)> act) const {
    // Polls from inside whatever loop is turning until a modal dialog is up.
    auto* timer = new QTimer(&ViewApp());
    timer->setInterval(10);
    // The timer belongs to the application, so it outlives this call. It is stopped before act
    // runs, so a dialog that act opens does not fire this handler a second time.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Qt's own dialogs only: a form's window may be modal too.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

}  // namespace zb::test
