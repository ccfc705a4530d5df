/*
 * Implements forms, the screen and the application for a windowless UI driven by a message queue
 * and a user agent. TCustomForm tracks its own visibility, activation and the chain of focused
 * controls, and tells TScreen when any of these change. TScreen keeps the forms front-most first,
 * along with the active form. TApplication hands out window handles, queues posted messages and
 * delivers them in ProcessMessages. Run and TCustomForm::ShowModal alternate message processing
 * with turns of the user agent until a result, termination or a turn limit ends them. Exceptions
 * from handlers go to HandleException, which reports them through the dialog service.
 */
#include "platform/ui/Forms.h"

#include <algorithm>

#include "platform/core/Published.h"
#include "platform/core/ScopedValue.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UserAgent.h"

namespace zb {

// Name lists for the enum and set properties of forms.
const EnumNames WindowStateNames = {"wsNormal", "wsMinimized", "wsMaximized"};
const EnumNames PositionNames = {"poDesigned",     "poDefault",       "poDefaultPosOnly", "poDefaultSizeOnly",
                                 "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};
const EnumNames FormStyleNames = {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
const EnumNames CloseActionNames = {"caNone", "caHide", "caFree", "caMinimize"};
const EnumNames BorderIconNames = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};

namespace {
// Shared by SetActiveControl and FocusControl.
const char* const kCannotFocus = "Cannot focus a disabled or invisible window";
}  // namespace

ZB_PUBLISHED(TCustomForm){
    prop::String("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption, "TCaption"),
    prop::Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth),
    prop::Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight),
    prop::Class("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl),
    prop::Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview),
    prop::Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, WindowStateNames,
               "TWindowState"),
    prop::Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, BorderStyleNames,
               "TFormBorderStyle"),
    prop::Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons, BorderIconNames, "TBorderIcons"),
    prop::Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, PositionNames, "TPosition"),
    prop::Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, FormStyleNames, "TFormStyle"),
    prop::Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled),
    prop::Bool("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll),
    prop::Integer("ModalResult", &TCustomForm::ModalResult, &TCustomForm::SetModalResult, "TModalResult"),
    prop::Event("OnCreate", &TCustomForm::OnCreate),
    prop::Event("OnShow", &TCustomForm::OnShow),
    prop::Event("OnHide", &TCustomForm::OnHide),
    prop::Event("OnClose", &TCustomForm::OnClose, "TCloseEvent"),
    prop::Event("OnCloseQuery", &TCustomForm::OnCloseQuery, "TCloseQueryEvent"),
    prop::Event("OnDestroy", &TCustomForm::OnDestroy),
    prop::Event("OnActivate", &TCustomForm::OnActivate),
    prop::Event("OnDeactivate", &TCustomForm::OnDeactivate),
};
ZB_PUBLISHED(TForm){};

// --- TCustomForm -----------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(new TCanvas) {
    // A new form is hidden and marked fsCreating until AfterConstruction. It joins the screen's
    // list at once, so Screen().Forms sees it before OnCreate runs.
    SetVisibleFlag(false);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    formState_ = fsCreating;
    Screen().AddForm(this);
}

// Clearing the shared flag lets loops that hold a copy of alive_, such as ShowModal and
// SetFocusedControl, notice that the form is gone.
TCustomForm::~TCustomForm() {
    *alive_ = false;
    Screen().RemoveForm(this);
    canvas_->Free();
}

// created_ makes OnCreate fire once even if this is called again.
void TCustomForm::AfterConstruction() {
    if (created_) return;
    created_ = true;
    formState_ &= ~fsCreating;
    OnCreate(this);
}

// RemoveForm also clears the screen's active form if it is this one. Clearing the two control
// pointers keeps later code from reaching children that are being destroyed.
void TCustomForm::BeforeDestruction() {
    *alive_ = false;
    // Marked first, so a handler of OnDestroy that asks to free the form again
    // sees it going.
    Destroying();
    OnDestroy(this);
    // No further events once OnDestroy has run: the form leaves the screen quietly.
    active_ = false;
    Screen().RemoveForm(this);
    activeControl_ = nullptr;
    focusedControl_ = nullptr;
    TWinControl::BeforeDestruction();
}

// Drops the form's pointers to a component that is being removed, so focus never points at a freed
// control.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != TOperation::opRemove || !component) return;
    if (component == activeControl_) activeControl_ = nullptr;
    if (component == focusedControl_) focusedControl_ = nullptr;
}

// Showing an already visible form only activates it again. A form being shown is placed and gets
// OnShow while showing_ is set and before its visible flag turns on. Hiding it runs OnHide first.
// If the form was active, the first other visible form in the screen's list, which is front-most
// first, is activated.
void TCustomForm::SetVisible(bool visible) {
    if (visible == Visible()) {
        if (visible) Activate();
        return;
    }
    if (visible) {
        {
            ScopedValue showing(showing_, true);
            PlaceOnShow();
            DoShow();
        }
        formState_ |= fsVisible;
        SetVisibleFlag(true);
        Changed("Visible");
        Activate();
    } else {
        DoHide();
        formState_ &= ~fsVisible;
        SetVisibleFlag(false);
        Changed("Visible");
        if (active_) {
            Deactivate();
            for (TCustomForm* f : Screen().FormList())
                if (f != this && f->Visible()) {
                    f->Activate();
                    break;
                }
        }
    }
}

void TCustomForm::Show() { SetVisible(true); }

void TCustomForm::Hide() { SetVisible(false); }

// Runs once per form, guarded by placed_. On a screen 800 by 600, a 320 by 240 form centred on the
// screen goes to (240, 180). Centring on the main or owner form falls back to the screen when
// there is no such form or it is this one. Every other position keeps the current bounds.
void TCustomForm::PlaceOnShow() {
    if (placed_) return;
    placed_ = true;
    TCustomForm* center = nullptr;
    switch (position_) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(), Height());
        return;
    case TPosition::poMainFormCenter: center = Application().MainForm(); break;
    case TPosition::poOwnerFormCenter: center = dyn_cast<TCustomForm>(Owner()); break;
    default: return;
    }
    if (!center || center == this) {
        SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(), Height());
        return;
    }
    SetBounds(center->Left() + (center->Width() - Width()) / 2, center->Top() + (center->Height() - Height()) / 2,
              Width(), Height());
}

void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction& action) { OnClose(this, action); }

// Hidden or disabled forms are not activated. Activation deactivates the previous active form,
// makes this one active and front-most, and fires OnActivate. If a handler deactivates the form
// again, focus is left alone.
void TCustomForm::Activate() {
    if (!Visible() || !Enabled()) return;
    if (!active_) {
        TCustomForm* previous = Screen().ActiveForm();
        if (previous && previous != this) previous->Deactivate();
        Screen().SetActiveForm(this);
        Screen().MoveToFront(this);
        active_ = true;
        formState_ |= fsActivated;
        OnActivate(this);
        if (!active_) return;
    }
    // Focus goes to the remembered active control if it can still take focus, else to the first
    // focusable control found by FindNextControl, else to the form itself. It is set only when it
    // would change.
    TWinControl* target = activeControl_;
    if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
    if (!focusedControl_ || focusedControl_ != (target ? target : this)) SetFocusedControl(target);
}

// Clears the screen's active form only if it is still this one, since Activate of another form may
// already have replaced it.
void TCustomForm::Deactivate() {
    if (!active_) return;
    active_ = false;
    if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
    OnDeactivate(this);
}

void TCustomForm::SetWindowState(TWindowState state) {
    if (state == windowState_) return;
    windowState_ = state;
    Changed("WindowState");
}

// Null is allowed and means the form itself. A control that is the form, belongs to another form
// or cannot take focus throws. On an active, visible form focus moves at once. Otherwise the
// control is only remembered for the next Activate.
void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    if (control && (control == this || control->ParentForm() != this || !control->CanFocus()))
        throw EInvalidOperation(kCannotFocus);
    if (active_ && Visible()) {
        SetFocusedControl(control);
        return;
    }
    activeControl_ = control;
}

// Passing the form itself clears the active control. Focusing a control on a visible, inactive
// form also activates that form.
void TCustomForm::FocusControl(TWinControl* control) {
    if (!control) return;
    if (control != this && !control->CanFocus()) throw EInvalidOperation(kCannotFocus);
    bool wasActive = active_;
    SetActiveControl(control == this ? nullptr : control);
    // A hidden form keeps the control for when it is shown.
    if (!wasActive && Visible()) Activate();
}

// Moves focus in two passes. First it walks up from the current focused control, sending CM_EXIT
// to each control that does not contain the target. Then it walks down from the common ancestor,
// sending CM_ENTER on each level. Going from Edit1 in Panel1 to Edit2 in Panel2, it exits Edit1
// and Panel1, then enters Panel2 and Edit2. It returns false for a control of another form, and
// when a handler frees the form or starts another focus change.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
    TWinControl* target = control ? control : this;
    if (target != this && target->ParentForm() != this) return false;
    // Each call takes a new generation number. An exit or enter handler that refocuses raises the
    // number, and this call then stops so the newer change wins.
    unsigned generation = ++focusGeneration_;
    // The new control is the active control before any exit handler runs, so
    // an exit check can see where the focus is going.
    activeControl_ = target == this ? nullptr : target;
    // A copy of the shared flag outlives the form, so it can still be read after a handler frees
    // the form.
    auto alive = alive_;
    if (!focusedControl_) focusedControl_ = this;
    if (focusedControl_ == target) return true;
    while (focusedControl_ && !focusedControl_->ContainsControl(target)) {
        TWinControl* leaving = focusedControl_;
        focusedControl_ = leaving->Parent();
        leaving->Perform(CM_EXIT);
        if (!*alive || generation != focusGeneration_) return false;
    }
    if (!focusedControl_) focusedControl_ = this;
    // Finds the child of the current level that leads toward the target. If the target's parent
    // chain never reaches that level, the walk gives up.
    while (focusedControl_ != target) {
        TWinControl* entering = target;
        while (entering->Parent() && entering->Parent() != focusedControl_) entering = entering->Parent();
        if (entering->Parent() != focusedControl_) return false;
        focusedControl_ = entering;
        entering->Perform(CM_ENTER);
        if (!*alive || generation != focusGeneration_) return false;
    }
    // CM_FOCUSCHANGED carries the new target and is swallowed by WndProc. The screen is told only
    // when this is its active form.
    Perform(CM_FOCUSCHANGED, 0, ControlParam(target));
    Screen().ActiveControlChanged(this);
    return true;
}

// Called when control is hidden or removed. If it contains the active control, that is forgotten.
// If it contains the focused control, focus moves to its parent, or to the form when the parent
// belongs to another form.
void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    if (!control) return;
    if (control->ContainsControl(activeControl_)) activeControl_ = nullptr;
    if (control->ContainsControl(focusedControl_)) {
        TWinControl* parent = control->Parent();
        focusedControl_ = (removing || !parent) ? (parent ? parent : nullptr) : parent;
        if (focusedControl_ && focusedControl_->ParentForm() != this) focusedControl_ = this;
        Screen().ActiveControlChanged(this);
    }
}

// Tab without Ctrl or Alt moves to the next control, or to the previous one with Shift, and
// consumes the key.
void TCustomForm::DialogKey(Word& key, TShiftState shift) {
    if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
        SelectNext(activeControl_, !(shift & ssShift), true);
        key = 0;
        return;
    }
    // Offered to every enabled control that shows, the way the default and
    // cancel buttons hear Enter and Esc.
    std::vector<TControl*> pending(ControlList().rbegin(), ControlList().rend());
    while (!pending.empty()) {
        TControl* c = pending.back();
        pending.pop_back();
        if (!c->Visible() || !c->Enabled()) continue;
        if (c->HandleDialogKey(key, shift)) {
            key = 0;
            return;
        }
        if (c->IsWindowed()) {
            auto& kids = static_cast<TWinControl*>(c)->ControlList();
            pending.insert(pending.end(), kids.rbegin(), kids.rend());
        }
    }
}

// A form without an OnCloseQuery handler can always close.
bool TCustomForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

// A modal form only sets mrCancel here; its loop then runs CloseModal. Otherwise an MDI child
// minimizes by default and any other form hides. A handler may change that action, and hiding or
// freeing the main form also terminates the application.
void TCustomForm::Close() {
    if (Modal()) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = formStyle_ == TFormStyle::fsMDIChild ? TCloseAction::caMinimize : TCloseAction::caHide;
    DoClose(action);
    switch (action) {
    case TCloseAction::caNone: return;
    case TCloseAction::caHide:
        if (Application().MainForm() == this) Application().Terminate();
        Hide();
        return;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); return;
    case TCloseAction::caFree:
        if (Application().MainForm() == this) Application().Terminate();
        Release();
        return;
    }
}

// Runs when the modal loop sees a result. A refusal, caNone or EAbort resets the result to mrNone,
// so the loop goes on and the form stays open. caFree is only noted and carried out when ShowModal
// finishes. Any other exception is reported and keeps the form open.
void TCustomForm::CloseModal() {
    TCloseAction action = TCloseAction::caNone;
    try {
        if (CloseQuery()) {
            action = TCloseAction::caHide;
            DoClose(action);
        }
    } catch (const EAbort&) {
        // Abort in a close handler keeps the form open, like caNone.
        action = TCloseAction::caNone;
    } catch (const std::exception& e) {
        modalResult_ = mrNone;
        Application().HandleException(e);
        return;
    }
    if (action == TCloseAction::caNone)
        modalResult_ = mrNone;
    else if (action == TCloseAction::caFree)
        releasePending_ = true;
}

// Freeing goes through a posted CM_RELEASE, so the form is freed by the message loop after the
// current handler has returned. A modal form waits until its loop ends.
void TCustomForm::Release() {
    if (Modal()) {
        releasePending_ = true;
        return;
    }
    PostMessage(Handle(), CM_RELEASE);
}

// Throws for a form that is visible, disabled or already modal. The loop ends when the form is
// freed, when CloseModal accepts a result, or when a result is forced. A forced mrCancel comes
// from termination, an idle user agent or MaxModalTurns acting turns; it skips CloseQuery and
// OnClose. With a limit of 50, the 50th acting turn without a result forces mrCancel.
TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || Modal()) throw EInvalidOperation("Cannot make a visible window modal");
    TApplication& app = Application();
    auto alive = alive_;
    TCustomForm* previous = Screen().ActiveForm();
    formState_ |= fsModal;
    modalResult_ = mrNone;
    ++app.modalLevel_;
    // Runs on both the normal and the exception path. It undoes the modal level even if the form
    // is gone, but touches the form only while it lives.
    auto finish = [&] {
        --app.modalLevel_;
        if (!*alive) return;
        formState_ &= ~fsModal;
        if (Visible()) Hide();
        // The previous form may have gone meanwhile: look it up before touching it.
        if (previous && previous != this && Screen().IndexOf(previous) >= 0 && previous->Visible())
            previous->Activate();
        // A release asked for during the loop is carried out now, after fsModal is cleared, so
        // Release posts CM_RELEASE.
        if (releasePending_) {
            releasePending_ = false;
            Release();
        }
    };
    try {
        Show();
        int turns = 0;
        bool forced = false;
        while (*alive) {
            app.ProcessMessages();
            if (!*alive) break;
            if (modalResult_ != mrNone) {
                // A forced result ends the loop on the next pass without asking the form.
                if (forced) break;
                CloseModal();
                if (!*alive || modalResult_ != mrNone) break;
            }
            if (app.Terminated()) {
                modalResult_ = mrCancel;
                forced = true;
                continue;
            }
            // An exception raised by the agent counts as an acting turn, so a failing agent is
            // stopped by the turn limit.
            bool acted = app.AgentTurn(this);
            if (!*alive) break;
            if (modalResult_ != mrNone) continue;
            std::string who = Name().empty() ? ClassName() : Name() + " (" + ClassName() + ")";
            if (!acted) {
                app.AddDiagnostic("Modal loop of " + who + " ended with Cancel: the user agent had nothing to do");
                modalResult_ = mrCancel;
                forced = true;
            } else if (++turns >= app.MaxModalTurns()) {
                app.AddDiagnostic("Modal loop of " + who + " ended with Cancel after " + std::to_string(turns) +
                                  " turns of the user agent");
                modalResult_ = mrCancel;
                forced = true;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    // The form may have been destroyed by a handler of its own loop.
    TModalResult result = *alive ? modalResult_ : mrCancel;
    finish();
    return result;
}

// WM_CLOSE runs the usual close logic, and CM_RELEASE frees a form that is not modal.
// WM_NEXTDLGCTL with a nonzero LParam focuses the control whose handle is in WParam. With LParam
// zero, a WParam of 0 selects the next control and anything else the previous one.
void TCustomForm::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_CLOSE: Close(); return;
    case CM_RELEASE:
        if (Modal()) {
            releasePending_ = true;
            return;
        }
        Free();
        return;
    case WM_NEXTDLGCTL:
        if (message.LParam) {
            if (TWinControl* c = FindControl(static_cast<HWND>(message.WParam)); c && c->CanFocus()) c->SetFocus();
        } else {
            SelectNext(activeControl_, message.WParam == 0, true);
        }
        return;
    case CM_FOCUSCHANGED: return;
    default: TWinControl::WndProc(message);
    }
}

// --- TScreen ---------------------------------------------------------------

ZB_PUBLISHED(TScreen){};

// The font list is a fixed set of names and does not reflect any system. The screen owns the four
// objects made here and frees them in its destructor.
TScreen::TScreen() : fonts_(new TStringList), iconFont_(new TFont), hintFont_(new TFont), menuFont_(new TFont) {
    for (const char* f :
         {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman", "宋体", "新细明体", "細明體"})
        fonts_->Add(f);
}

TScreen::~TScreen() {
    fonts_->Free();
    iconFont_->Free();
    hintFont_->Free();
    menuFont_->Free();
}

// Index 0 is the front-most form.
TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount())
        throw EComponentError("Form index out of bounds (" + std::to_string(index) + ")");
    return forms_[static_cast<size_t>(index)];
}

// Null when there is no active form or when focus rests on the form itself.
TWinControl* TScreen::ActiveControl() const {
    if (!activeForm_) return nullptr;
    TWinControl* c = activeForm_->FocusedControl();
    return c == activeForm_ ? nullptr : c;
}

int TScreen::IndexOf(const TCustomForm* form) const {
    auto it = std::find(forms_.begin(), forms_.end(), form);
    return it == forms_.end() ? -1 : static_cast<int>(it - forms_.begin());
}

// A form is listed at most once.
void TScreen::AddForm(TCustomForm* form) {
    if (IndexOf(form) < 0) forms_.push_back(form);
}

// Leaving the screen also ends being its active form, which fires OnActiveFormChange.
void TScreen::RemoveForm(TCustomForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (activeForm_ == form) SetActiveForm(nullptr);
}

// OnActiveFormChange fires only on a real change.
void TScreen::SetActiveForm(TCustomForm* form) {
    if (form == activeForm_) return;
    activeForm_ = form;
    OnActiveFormChange(this);
}

// Changes of focus in a background form raise no event.
void TScreen::ActiveControlChanged(const TCustomForm* form) {
    if (form && form == activeForm_) OnActiveControlChange(this);
}

// Moves the form to index 0. This changes the indexes of every form that was in front of it.
void TScreen::MoveToFront(TCustomForm* form) {
    auto it = std::find(forms_.begin(), forms_.end(), form);
    if (it == forms_.end()) return;
    forms_.erase(it);
    forms_.insert(forms_.begin(), form);
}

// --- TApplication ----------------------------------------------------------

ZB_PUBLISHED(TApplication){
    prop::String("Title", &TApplication::Title, &TApplication::SetTitle),
    prop::Bool("ShowHint", &TApplication::ShowHint, &TApplication::SetShowHint),
};

TApplication::TApplication() = default;

// The queue is cleared after the forms go, because freeing a form may still post messages.
TApplication::~TApplication() {
    // The forms go while the queue and the handle table still exist.
    DestroyComponents();
    queue_.clear();
}

// Forgets the main form when it is removed, so Run and Close never use a freed form.
void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component && component == mainForm_) mainForm_ = nullptr;
}

// A free notification is registered only for a form the application does not own. The same rule
// decides whether the old main form's notification is removed.
void TApplication::SetMainForm(TCustomForm* form) {
    if (form == mainForm_) return;
    if (mainForm_ && mainForm_->Owner() != this) RemoveFreeNotification(mainForm_);
    mainForm_ = form;
    if (form && form->Owner() != this) FreeNotification(form);
}

// Handles are numbers taken in sequence from nextHandle_, each mapped to its control until
// ReleaseHandle.
HWND TApplication::AllocateHandle(TWinControl* control) {
    HWND wnd = nextHandle_++;
    windows_[wnd] = control;
    return wnd;
}

void TApplication::ReleaseHandle(HWND wnd) { windows_.erase(wnd); }

TWinControl* TApplication::FindWindow(HWND wnd) const {
    auto it = windows_.find(wnd);
    return it == windows_.end() ? nullptr : it->second;
}

// Posting to an unknown handle fails and queues nothing.
bool TApplication::Post(HWND wnd, const TMessage& message) {
    if (!FindWindow(wnd)) return false;
    queue_.push_back({wnd, message});
    return true;
}

void TApplication::ProcessMessages() {
    // A handler that posts a message every time it handles one would keep
    // the queue full for ever.
    constexpr int kMaxMessages = 100000;
    // Messages posted while the queue is being processed are handled in the same call. After
    // 100000 messages the rest of the queue is dropped and a diagnostic is recorded.
    int handled = 0;
    while (!queue_.empty()) {
        if (++handled > kMaxMessages) {
            AddDiagnostic("Message processing stopped after " + std::to_string(kMaxMessages) +
                          " messages; the queue keeps filling");
            queue_.clear();
            return;
        }
        Posted p = queue_.front();
        queue_.pop_front();
        TWinControl* target = FindWindow(p.wnd);
        if (!target) continue;  // the window went before its message came up
        try {
            // Exceptions stay inside the loop, so one failing handler does not stop the messages
            // behind it.
            target->WndProc(p.message);
        } catch (const EAbort&) {
            // Abort ends the handler silently, as everywhere else.
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
}

// False when there is no agent or form, or when the agent reports it did nothing. An EAbort or
// other exception from the agent counts as a turn taken.
bool TApplication::AgentTurn(TCustomForm* form) {
    if (!agent_ || !form) return false;
    try {
        return agent_->Turn(*form);
    } catch (const EAbort&) {
        return true;
    } catch (const std::exception& e) {
        // What the user's action raised is reported as the application reports it.
        HandleException(e);
        return true;
    }
}

// Shows the main form and alternates messages with agent turns. It stops on Terminate, when the
// main form is gone or hidden, when the agent has nothing to do, or after maxModalTurns_ turns,
// the same limit used by modal loops. The last ProcessMessages delivers what the final turn
// posted.
void TApplication::Run() {
    terminated_ = false;
    if (mainForm_) mainForm_->Show();
    int turns = 0;
    while (!terminated_) {
        ProcessMessages();
        if (terminated_ || !mainForm_ || !mainForm_->Visible()) break;
        if (!AgentTurn(mainForm_)) {
            AddDiagnostic("Application run ended: the user agent had nothing to do");
            break;
        }
        if (++turns >= maxModalTurns_) {
            AddDiagnostic("Application run ended after " + std::to_string(turns) + " turns of the user agent");
            break;
        }
    }
    ProcessMessages();
}

// EAbort is never reported. Every other exception is recorded as a diagnostic. An OnException
// handler then replaces the error dialog.
void TApplication::HandleException(const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e)) return;
    AddDiagnostic(std::string("Exception: ") + e.what());
    if (OnException.Assigned()) {
        OnException(this, e);
        return;
    }
    ShowException(e);
}

// Shown through the dialog service with the application's title and a single OK button.
void TApplication::ShowException(const std::exception& e) {
    TDialogRequest r;
    r.Kind = "Exception";
    r.Caption = title_;
    r.Text = e.what();
    r.Type = TMsgDlgType::mtError;
    r.Buttons.push_back({mbOK, DefaultButtonCaption(mbOK), mrOk});
    DialogService().Execute(r);
}

// The low four bits choose the buttons and the next four bits the icon type. An unknown value
// gives OK alone and mtCustom. MB_YESNO combined with MB_ICONQUESTION gives Yes and No buttons
// with the Confirm caption type.
int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    TDialogRequest r;
    r.Kind = "MessageBox";
    r.Caption = caption;
    r.Text = text;
    switch (flags & 0xF0) {
    case MB_ICONERROR: r.Type = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: r.Type = TMsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: r.Type = TMsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: r.Type = TMsgDlgType::mtInformation; break;
    default: r.Type = TMsgDlgType::mtCustom;
    }
    std::vector<TMsgDlgBtn> kinds;
    switch (flags & 0xF) {
    case MB_OKCANCEL: kinds = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: kinds = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: kinds = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: kinds = {mbYes, mbNo}; break;
    case MB_RETRYCANCEL: kinds = {mbRetry, mbCancel}; break;
    default: kinds = {mbOK};
    }
    for (TMsgDlgBtn k : kinds) r.Buttons.push_back({k, DefaultButtonCaption(k), ButtonResult(k)});
    // Modal results and the box's answers share their numbers.
    return DialogService().Execute(r);
}

namespace {
// The application and the screen live and go together; the application
// goes first, so forms it owns still find the screen.
struct UiGlobals {
    // Members are destroyed in reverse order of declaration, so the application goes before the
    // screen.
    TScreen screen;
    TApplication application;
};
// Built on first use by either accessor, so the screen and the application always exist together.
UiGlobals& Globals() {
    static UiGlobals globals;
    return globals;
}
}  // namespace

TApplication& Application() { return Globals().application; }
TScreen& Screen() { return Globals().screen; }

}  // namespace zb
