// The message-dialog service of the desktop: every request becomes a real
// dialog with the request's caption, text, icon, buttons and font, and the
// button the person presses is the answer. Requests are kept, as the
// headless service keeps them, for whoever reports what was shown.
#pragma once

#include <vector>

#include "platform/ui/Dialogs.h"

namespace zb::view {

class TViewDialogs : public TDialogService {
public:
    TModalResult Execute(const TDialogRequest& request) override;
    const std::vector<TDialogRequest>& Requests() const { return requests_; }

private:
    std::vector<TDialogRequest> requests_;
};

}  // namespace zb::view
