// The shell with a person at a real screen (--gui): the desktop view shows
// the job's forms, message dialogs, lookup window and date picker, and the
// person's input drives the job through the same operations a scripted run
// uses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostScreen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UserAgent.h"

namespace zb::suite {

class TGuiShell {
public:
    // Null, with the reason in one line in `error`, when there is no display
    // (or the shell was built without the desktop view). `argc` and `argv`
    // must outlive the shell.
    static std::unique_ptr<TGuiShell> Open(int& argc, char** argv, std::string& error);
    virtual ~TGuiShell();

    // What the lookup window and the date picker show the person on.
    virtual std::shared_ptr<THostScreen> Screen() = 0;
    // The person, whose turn comes when the scripted steps have none.
    virtual TUserAgent& Person() = 0;
    // The message dialogs shown, in order.
    virtual std::vector<TDialogRequest> Dialogs() const = 0;
};

// The desktop view's lookup window and date picker as a host screen (made
// once a QApplication exists); null without the desktop view.
std::shared_ptr<THostScreen> NewViewScreen();

// Whether a window system is there to show windows on: the platform Qt is
// told to use, or an X or Wayland display. The reason in `error` when not.
bool DisplayAvailable(std::string& error);

}  // namespace zb::suite
