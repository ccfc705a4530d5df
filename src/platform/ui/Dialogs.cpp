/*
 * Describes the standard message-dialog buttons and sends dialog requests to a replaceable
 * service. TMessageForm lays out a label and the chosen buttons the way a real dialog would. Its
 * ShowModal runs no message loop: it packs caption, text, font, help context and buttons into a
 * TDialogRequest and passes it to DialogService(). That is the installed service or, when none is
 * installed, the shared headless one, which records each request and returns a queued answer or a
 * default. MessageDlg and ShowMessage create such a form, show it and free it.
 */
#include "platform/ui/Dialogs.h"

#include <algorithm>

#include "platform/core/Published.h"
#include "platform/ui/StdCtrls.h"

namespace zb {

namespace {
// One row of the button table: the component name given to the button, the caption with its &
// accelerator, and the modal result the button sets.
struct ButtonInfo {
    const char* name;
    const char* caption;
    TModalResult result;
};
// A button's TMsgDlgBtn value is its index here, so rows must stay in the order of that enum. Help
// carries mrNone as its result.
const ButtonInfo kButtons[] = {
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll},
    {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
};

// Null means no service is installed, and DialogService() falls back to the headless one.
TDialogService* gInstalled = nullptr;
}  // namespace

// These three look up the table with no range check, so b must be a real button value.
const char* ButtonName(TMsgDlgBtn b) { return kButtons[b].name; }
std::string DefaultButtonCaption(TMsgDlgBtn b) { return kButtons[b].caption; }
TModalResult ButtonResult(TMsgDlgBtn b) { return kButtons[b].result; }

// mtCustom and any other type not listed take the application's title as the caption.
std::string DialogTypeCaption(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    default: return Application().Title();
    }
}

TDialogService::~TDialogService() = default;

// The request is recorded before answering, so Last() sees it even when it is answered from the
// queue. Queued answers are used first, in order. With none left, the result is the first button's
// result, or mrCancel when the request has no buttons.
TModalResult THeadlessDialogs::Execute(const TDialogRequest& request) {
    requests_.push_back(request);
    if (!answers_.empty()) {
        TModalResult r = answers_.front();
        answers_.pop_front();
        return r;
    }
    return request.Buttons.empty() ? mrCancel : request.Buttons.front().Result;
}

// Throws rather than return a reference into an empty list.
const TDialogRequest& THeadlessDialogs::Last() const {
    if (requests_.empty()) throw EInvalidOperation("No dialog was requested");
    return requests_.back();
}

// One function-local instance shared by every caller, so its queued answers and recorded requests
// persist across dialogs until they are consumed.
THeadlessDialogs& HeadlessDialogs() {
    static THeadlessDialogs dialogs;
    return dialogs;
}

TDialogService& DialogService() { return gInstalled ? *gInstalled : HeadlessDialogs(); }
// Only stores the pointer; nothing here frees it. Passing null brings back the headless service.
void SetDialogService(TDialogService* service) { gInstalled = service; }

// --- TMessageForm ----------------------------------------------------------

ZB_PUBLISHED(TMessageForm){};

// Buttons are laid out left to right, 75 wide with an 8-pixel gap (83 per step), starting 16 from
// the left. The form is as wide as the buttons plus 8, or as the message plus 72 if that is
// larger. For example, Yes and No leave left at 16 + 2 * 83 = 182, so a short message gives a
// width of 190.
TMessageForm::TMessageForm(TComponent* owner, const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
    : TForm(owner), type_(type) {
    SetCaption(DialogTypeCaption(type));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    message_ = Make<TLabel>(this, this, "Message", 56, 16, 0, 0);
    message_->SetCaption(text);
    int left = 16;
    // Walks the bits of the button set in enum order, so the buttons appear in table order
    // whatever order the caller named them in.
    for (int b = mbYes; b <= mbHelp; ++b) {
        if (!(buttons & (1u << b))) continue;
        auto kind = static_cast<TMsgDlgBtn>(b);
        TButton* button = Make<TButton>(this, this, ButtonName(kind), left, 48, 75, 25, DefaultButtonCaption(kind));
        button->SetModalResult(ButtonResult(kind));
        // The first button created becomes the default button.
        if (buttons_.empty()) button->SetDefault(true);
        // Both Cancel and No answer Esc, so a Yes/No dialog can still be dismissed with Esc.
        if (kind == mbCancel || kind == mbNo) button->SetCancel(true);
        buttons_.push_back(button);
        kinds_.push_back(kind);
        left += 83;
    }
    SetBounds(Left(), Top(), std::max(left + 8, message_->Width() + 72), 88 + message_->Height());
}

// The form is never shown itself. The service answers from the request, and the answer becomes
// this form's modal result.
TModalResult TMessageForm::ShowModal() {
    TDialogRequest r;
    r.Kind = "MessageDlg";
    r.Caption = Caption();
    r.Text = message_->Caption();
    r.Type = type_;
    r.FontName = Font()->Name();
    r.FontHeight = Font()->Height();
    r.FontCharset = Font()->Charset();
    r.HelpContext = HelpContext;
    // The captions and results are read back from the buttons, so changes made to them after
    // construction reach the request.
    for (size_t i = 0; i < buttons_.size(); ++i)
        r.Buttons.push_back({kinds_[i], buttons_[i]->Caption(), buttons_[i]->ModalResult()});
    TModalResult result = DialogService().Execute(r);
    SetModalResult(result);
    return result;
}

TMessageForm* CreateMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return TCustomForm::Create<TMessageForm>(&Application(), text, type, buttons);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    // FreeObject frees the form when the pointer goes out of scope, even if ShowModal throws.
    std::unique_ptr<TMessageForm, FreeObject> dialog(CreateMessageDialog(text, type, buttons));
    dialog->HelpContext = helpContext;
    return dialog->ShowModal();
}

void ShowMessage(const std::string& text) {
    // mtCustom gives the dialog the application's title as its caption.
    std::unique_ptr<TMessageForm, FreeObject> dialog(CreateMessageDialog(text, TMsgDlgType::mtCustom, mbOKOnly));
    dialog->ShowModal();
}

}  // namespace zb
