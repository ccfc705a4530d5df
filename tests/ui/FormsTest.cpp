// Focus order, keys, messages, closing with close actions and deferred
// destruction, and modal loops turned by the user agent.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UserAgent.h"

namespace zb {
namespace {

using Log = std::vector<std::string>;

// A small job-like form: two panels, edits in each, OK and Cancel.
class TfrmSample : public TForm {
    ZB_CLASS(TfrmSample, TForm)

public:
    // Builds the control tree: both panels are parented to the form, and each edit or button is
    // parented to its panel, with the form as owner of all six. Every windowed control gets enter
    // and exit handlers that write to the log, so tests can compare the exact order of focus
    // events.
    explicit TfrmSample(TComponent* owner) : TForm(owner) {
        SetName("frmSample");
        SetBounds(0, 0, 400, 300);
        pnlTop = Make<TPanel>(this, this, "pnlTop", 0, 0, 400, 100);
        edA = Make<TEdit>(this, pnlTop, "edA", 8, 8, 100, 21);
        edB = Make<TEdit>(this, pnlTop, "edB", 8, 40, 100, 21);
        pnlBottom = Make<TPanel>(this, this, "pnlBottom", 0, 200, 400, 100);
        btnOk = Make<TButton>(this, pnlBottom, "btnOk", 8, 8, 75, 25, "OK");
        btnCancel = Make<TButton>(this, pnlBottom, "btnCancel", 90, 8, 75, 25, "Cancel");
        // Clicking a button that carries a modal result ends a modal loop with that value, as
        // ModalLoopEndsWithTheAgentsClick expects for btnOk and mrOk.
        btnOk->SetModalResult(mrOk);
        btnCancel->SetModalResult(mrCancel);
        // The lambdas capture c by value, so each handler names its own control. A test that
        // replaces a control's OnExit loses that control's log entry, which is why later tests
        // push "exit edA" themselves.
        for (TWinControl* c : std::initializer_list<TWinControl*>{pnlTop, edA, edB, pnlBottom, btnOk, btnCancel}) {
            c->OnEnter = [this, c](TObject*) { Note("enter " + c->Name()); };
            c->OnExit = [this, c](TObject*) { Note("exit " + c->Name()); };
        }
    }
    // Records nothing until the fixture sets log, so events raised during construction and before
    // SetUp never show up in a test's expectations.
    void Note(const std::string& what) {
        if (log) log->push_back(what);
    }
    // WM_QUICKPICK is answered here and never reaches the base handler. LParam holds a control
    // made by ControlParam, a null one is logged as "-", and 42 becomes the SendMessage result.
    // CM_FOCUSCHANGED is only noted and then handed on.
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_QUICKPICK) {
            auto* target = reinterpret_cast<TControl*>(m.LParam);
            Note("quickpick " + (target ? target->Name() : std::string("-")));
            m.Result = 42;
            return;
        }
        // The tests expect this entry after the enter events, so the focus-changed message arrives
        // once the whole move has finished.
        if (m.Msg == CM_FOCUSCHANGED) Note("focus changed to " + reinterpret_cast<TControl*>(m.LParam)->Name());
        inherited::WndProc(m);
    }

    // Not owned: SetUp points it at the fixture's own Log.
    Log* log = nullptr;
    // Raw pointers to controls the form owns; a test that frees one of them sets the field to
    // null.
    TPanel *pnlTop, *pnlBottom;
    TEdit *edA, *edB;
    TButton *btnOk, *btnCancel;
};
ZB_PUBLISHED(TfrmSample){};

class FormsTest : public ::testing::Test {
protected:
    // Application() and HeadlessDialogs() are shared by all tests, so their diagnostics,
    // terminated flag and scripted answers are reset before each one. The form has no owner, so
    // TearDown frees it.
    void SetUp() override {
        Application().ClearDiagnostics();
        Application().ResetTerminated();
        HeadlessDialogs().Clear();
        form = TCustomForm::Create<TfrmSample>(nullptr);
        form->log = &log;
    }
    // A test that destroyed the form has already set form to null. ProcessMessages then flushes
    // posted messages and deferred frees, so nothing queued carries over into the next test.
    void TearDown() override {
        if (form) form->Free();
        Application().ProcessMessages();
        Application().SetUserAgent(nullptr);
    }
    // Frees the form now and forgets it.
    TfrmSample* form = nullptr;
    Log log;
};

// Moving from edA in pnlTop to btnCancel in pnlBottom: ActiveControl already names the target
// while the exit handlers run. Exits go from the innermost control out to the container being
// left, enters go from the outermost container in, and the focus-changed note comes last.
TEST_F(FormsTest, FocusMovesActiveControlFirstThenExitsInnermostAndEntersOutermost) {
    form->Show();
    EXPECT_EQ(form->ActiveControl(), form->edA) << "showing focuses the first control in tab order";
    EXPECT_TRUE(form->edA->Focused());
    log.clear();
    TWinControl* activeDuringExit = nullptr;
    form->edA->OnExit = [&](TObject*) {
        activeDuringExit = form->ActiveControl();
        log.push_back("exit edA");
    };
    form->btnCancel->SetFocus();
    EXPECT_EQ(activeDuringExit, form->btnCancel);
    EXPECT_EQ(log,
              (Log{"exit edA", "exit pnlTop", "enter pnlBottom", "enter btnCancel", "focus changed to btnCancel"}));
    EXPECT_TRUE(form->btnCancel->Focused());
    EXPECT_EQ(Screen().ActiveControl(), form->btnCancel);

    // Within one container only the controls themselves change.
    log.clear();
    // Both buttons share pnlBottom, so no panel exit or enter is logged.
    form->btnOk->SetFocus();
    EXPECT_EQ(log, (Log{"exit btnCancel", "enter btnOk", "focus changed to btnOk"}));
}

// An exit handler that refocuses the control it is leaving cancels the pending move, so btnOk is
// never entered.
TEST_F(FormsTest, ExitHandlerThatTakesTheFocusBackAbandonsTheMove) {
    form->Show();
    form->edA->OnExit = [&](TObject*) {
        log.push_back("exit edA (refocus)");
        form->edA->SetFocus();
    };
    log.clear();
    form->btnOk->SetFocus();
    EXPECT_TRUE(form->edA->Focused());
    EXPECT_EQ(form->ActiveControl(), form->edA);
    for (const auto& line : log) EXPECT_NE(line, "enter btnOk");
}

TEST_F(FormsTest, FocusRulesForHiddenDisabledAndRemovedControls) {
    // On a hidden form the control is kept for when it shows; no events yet.
    form->edB->SetFocus();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(form->edB->Focused());
    form->Show();
    EXPECT_TRUE(form->edB->Focused());

    form->edA->SetEnabled(false);
    EXPECT_FALSE(form->edA->CanFocus());
    // Focusing a control that cannot take focus throws instead of being ignored.
    EXPECT_THROW(form->edA->SetFocus(), EInvalidOperation);
    form->pnlBottom->SetVisible(false);
    EXPECT_FALSE(form->btnOk->CanFocus()) << "a hidden parent hides its children";
    form->pnlBottom->SetVisible(true);

    // A control that goes leaves no dangling active control.
    form->edB->Free();
    form->edB = nullptr;
    EXPECT_EQ(form->ActiveControl(), nullptr);
    form->btnOk->SetFocus();
    EXPECT_TRUE(form->btnOk->Focused());

    // A control with no parent and no form can never take focus.
    TEdit orphan;
    EXPECT_FALSE(orphan.CanFocus());
    EXPECT_THROW(orphan.SetFocus(), EInvalidOperation);
}

// SetTabOrder(0) on edB pushes edA to 1. GetTabOrderList walks depth first, listing each container
// before its children, and it includes the panels even though Tab skips them.
TEST_F(FormsTest, TabOrderSelectNextAndKeys) {
    form->Show();
    form->edB->SetTabOrder(0);
    EXPECT_EQ(form->edA->TabOrder(), 1);
    std::vector<TWinControl*> order;
    form->GetTabOrderList(order);
    EXPECT_EQ(order, (std::vector<TWinControl*>{form->pnlTop, form->edB, form->edA, form->pnlBottom, form->btnOk,
                                                form->btnCancel}));
    form->edB->SetFocus();
    form->edB->PressKey(VK_TAB);
    EXPECT_TRUE(form->edA->Focused());
    form->edA->PressKey(VK_TAB);
    EXPECT_TRUE(form->btnOk->Focused()) << "panels have no tab stop";
    form->btnOk->SetEnabled(false);
    // Starting at btnCancel, the last entry, and moving forward wraps to the start. pnlTop is
    // skipped because it has no tab stop, so edB is chosen; btnOk would have been skipped as
    // disabled anyway.
    form->SelectNext(form->btnCancel, true, true);
    EXPECT_TRUE(form->edB->Focused()) << "wraps around, skipping the disabled button";
    // Shift+Tab walks backward: from edB it passes over pnlTop and wraps to btnCancel.
    form->edB->PressKey(VK_TAB, ssShift);
    EXPECT_TRUE(form->btnCancel->Focused());

    // WM_NEXTDLGCTL, posted, moves when the queue is processed.
    form->edB->SetFocus();
    // Posting to the form object itself is accepted; focus stays put until the queue is drained.
    EXPECT_TRUE(PostMessage(form, WM_NEXTDLGCTL, 0, 0));
    EXPECT_TRUE(form->edB->Focused());
    Application().ProcessMessages();
    EXPECT_TRUE(form->edA->Focused());
}

// With KeyPreview on, the form's OnKeyDown sees each key before the edit, and zeroing the key
// stops it there. F2 (113) reaches only the form. Shift+A gives down 65 in the form and then the
// edit, then press 'A', which the edit inserts. Plain X gives down 88 twice, then press 'x', which
// the form zeroes, so the text stays "A".
TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndCanConsumeThem) {
    form->Show();
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject* sender, Word& key, TShiftState) {
        log.push_back("form down " + std::to_string(key));
        if (key == VK_F2) key = 0;
    };
    form->OnKeyPress = [&](TObject*, char& key) {
        log.push_back(std::string("form press ") + key);
        if (key == 'x') key = 0;
    };
    form->edA->OnKeyDown = [&](TObject*, Word& key, TShiftState) { log.push_back("edit down " + std::to_string(key)); };
    form->edA->SetText("");
    log.clear();
    form->edA->PressKey(VK_F2);
    form->edA->PressKey('A', ssShift);
    form->edA->PressKey('X');
    EXPECT_EQ(log, (Log{"form down 113", "form down 65", "edit down 65", "form press A", "form down 88", "edit down 88",
                        "form press x"}));
    EXPECT_EQ(form->edA->Text(), "A");
}

// Return and Escape pressed in an edit click the default and cancel buttons of the form; a
// disabled default button is not clicked.
TEST_F(FormsTest, EnterAndEscPressDefaultAndCancelButtons) {
    int ok = 0, cancel = 0;
    form->btnOk->SetDefault(true);
    form->btnCancel->SetCancel(true);
    form->btnOk->OnClick = [&](TObject*) { ++ok; };
    form->btnCancel->OnClick = [&](TObject*) { ++cancel; };
    form->Show();
    form->edA->PressKey(VK_RETURN);
    form->edA->PressKey(VK_ESCAPE);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
    form->btnOk->SetEnabled(false);
    form->edA->PressKey(VK_RETURN);
    EXPECT_EQ(ok, 1) << "a disabled default button hears nothing";
}

// SendMessage dispatches at once and returns the handler's Result. PostMessage only queues until
// ProcessMessages, so the log stays at one entry until then.
TEST_F(FormsTest, SendDispatchesAtOncePostWaitsAndGoneWindowsDropMessages) {
    HWND wnd = form->Handle();
    EXPECT_EQ(FindControl(wnd), form);
    EXPECT_EQ(SendMessage(wnd, WM_QUICKPICK, 0, ControlParam(form->edA)), 42);
    EXPECT_EQ(log, (Log{"quickpick edA"}));
    EXPECT_TRUE(PostMessage(wnd, WM_QUICKPICK, 0, ControlParam(form->edB)));
    EXPECT_EQ(log.size(), 1u);
    Application().ProcessMessages();
    EXPECT_EQ(log.back(), "quickpick edB");

    // Once the edit is freed, its handle no longer maps to a control. Its queued WM_CHAR is
    // dropped, a post to the handle fails, a send returns 0, and a post to handle 0 also fails.
    HWND edit = form->edA->Handle();
    EXPECT_NE(edit, wnd);
    EXPECT_TRUE(PostMessage(edit, WM_CHAR, 'q'));
    form->edA->Free();
    form->edA = nullptr;
    EXPECT_EQ(FindControl(edit), nullptr);
    Application().ProcessMessages();  // the queued message for the gone edit is dropped
    EXPECT_FALSE(PostMessage(edit, WM_CLOSE));
    EXPECT_EQ(SendMessage(edit, WM_CLOSE), 0);
    EXPECT_FALSE(PostMessage(HWND{0}, WM_CLOSE));
}

// Each case posts WM_CLOSE. OnCloseQuery decides whether closing goes on; OnClose sees caHide and
// swaps in the case's action. A refused query leaves the form visible whatever the action.
// caMinimize keeps the form visible but minimized, and only caFree destroys it while messages are
// processed.
TEST_F(FormsTest, CloseActions) {
    struct Case {
        TCloseAction action;
        bool canClose;
        bool visibleAfter;
        bool existsAfterProcessing;
    };
    for (Case c : {Case{TCloseAction::caHide, true, false, true}, Case{TCloseAction::caNone, true, true, true},
                   Case{TCloseAction::caHide, false, true, true}, Case{TCloseAction::caMinimize, true, true, true},
                   Case{TCloseAction::caFree, true, true, false}}) {
        // Created without an owner, so every surviving form is freed at the end of its case.
        auto* f = TCustomForm::Create<TForm>(nullptr);
        bool destroyed = false;
        f->OnDestroy = [&](TObject*) { destroyed = true; };
        f->OnCloseQuery = [&](TObject*, bool& can) { can = c.canClose; };
        f->OnClose = [&](TObject*, TCloseAction& a) {
            EXPECT_EQ(a, TCloseAction::caHide);
            a = c.action;
        };
        f->Show();
        PostMessage(f, WM_CLOSE);
        Application().ProcessMessages();
        EXPECT_EQ(destroyed, !c.existsAfterProcessing) << static_cast<int>(c.action);
        if (!destroyed) {
            EXPECT_EQ(f->Visible(), c.visibleAfter) << static_cast<int>(c.action);
            if (c.action == TCloseAction::caMinimize) {
                EXPECT_EQ(f->WindowState(), TWindowState::wsMinimized);
            }
            f->Free();
        }
    }
}

// caFree set during a click does not destroy the form inside Close. The form stays usable and
// stays at Screen index 0 until ProcessMessages runs, then it is gone. form is set to null so
// TearDown does not free it twice.
TEST_F(FormsTest, FreeActionDestroysTheFormOnlyAfterTheClosingHandlerReturned) {
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    form->btnCancel->OnClick = [&](TObject*) {
        form->Close();
        EXPECT_FALSE(destroyed);
        form->edA->SetText("still whole");  // the form is usable until the handler ends
    };
    form->Show();
    form->btnCancel->Click();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(Screen().IndexOf(form), 0);
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Screen().IndexOf(form), -1);
    form = nullptr;
}

// Steps name the form either by Name ("frmSample") or by class name ("TfrmSample"); the agent log
// uses the form's Name for both. Once the loop ends the form is hidden, and no diagnostic is
// recorded.
TEST_F(FormsTest, ModalLoopEndsWithTheAgentsClick) {
    TScriptedAgent agent;
    agent.SetText("frmSample", "edA", "typed").Click("TfrmSample", "btnOk");
    TUserAgentScope scope(&agent);
    log.clear();
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->edA->Text(), "typed");
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(agent.Pending(), 0u);
    EXPECT_EQ(agent.Log(), (Log{"frmSample: set text of edA", "frmSample: click btnOk"}));
    EXPECT_TRUE(Application().Diagnostics().empty());
}

// With no agent, ShowModal gives mrCancel and records a diagnostic naming the form. A step
// addressed to another form does not match, so the step is left pending and a second diagnostic
// follows.
TEST_F(FormsTest, IdleOrMismatchedAgentEndsTheLoopWithCancelAndADiagnostic) {
    EXPECT_EQ(form->ShowModal(), mrCancel);  // no agent at all
    ASSERT_EQ(Application().Diagnostics().size(), 1u);
    EXPECT_NE(Application().Diagnostics()[0].find("frmSample"), std::string::npos);

    TScriptedAgent agent;
    agent.Answer("frmOther", mrOk);
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(agent.Pending(), 1u) << "a step for another form stays";
    EXPECT_EQ(Application().Diagnostics().size(), 2u);
}

// An empty form name matches whichever form is modal. The first answer, mrYes, is refused by
// CloseQuery (asked becomes 1), so the loop takes the next step; mrNo is accepted (asked becomes
// 2).
TEST_F(FormsTest, ModalLoopRefusedCloseAndTurnLimit) {
    // CloseQuery refuses once: the loop goes on until the agent answers again.
    int asked = 0;
    form->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
    TScriptedAgent agent;
    agent.Answer("", mrYes).Answer("", mrNo);
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrNo);
    EXPECT_EQ(asked, 2);

    // An agent that keeps busy without ever answering is cut off.
    form->OnCloseQuery.Clear();
    // Turn reports work done on each call but never sets a result, so only the turn limit can end
    // the loop.
    struct Busy : TUserAgent {
        bool Turn(TCustomForm&) override { return true; }
    } busy;
    TUserAgentScope busyScope(&busy);
    Application().SetMaxModalTurns(50);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // The limit is put back at once because Application() carries it into later tests.
    Application().SetMaxModalTurns(10000);
    EXPECT_NE(Application().Diagnostics().back().find("50 turns"), std::string::npos);
    // ShowModal on a form that is already visible throws. Hide then leaves the form in its usual
    // state for TearDown.
    EXPECT_THROW(
        {
            form->Show();
            form->ShowModal();
        },
        EInvalidOperation);
    form->Hide();
}

// With caFree, the form survives ShowModal's return so the caller can read it, and it is destroyed
// at the next ProcessMessages.
TEST_F(FormsTest, ModalFormFreedByItsCloseActionGoesAfterTheLoop) {
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    TScriptedAgent agent;
    agent.Click("", "btnOk");
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(destroyed) << "the caller may still read the form";
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    form = nullptr;
}

// On the first click the dialog service answers mrNo, so the handler resets the modal result to
// mrNone and the loop goes on. The second click gets mrYes, so btnOk's mrOk stands. The
// confirmation request gets the default caption "Confirm", with Yes first and No second.
TEST_F(FormsTest, NestedDialogInsideAModalLoop) {
    // The agent's click opens a confirmation; the dialog service answers it.
    form->btnOk->OnClick = [&](TObject*) {
        if (MessageDlg("Save?", TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) form->SetModalResult(mrNone);
    };
    HeadlessDialogs().Script({mrNo, mrYes});
    TScriptedAgent agent;
    agent.Click("", "btnOk").Click("", "btnOk");
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrOk);
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 2u);
    const TDialogRequest& r = HeadlessDialogs().Last();
    EXPECT_EQ(r.Text, "Save?");
    EXPECT_EQ(r.Caption, "Confirm");
    ASSERT_EQ(r.Buttons.size(), 2u);
    EXPECT_EQ(r.Buttons[0].Caption, "&Yes");
    EXPECT_EQ(r.Buttons[1].Result, mrNo);
}

// The exception thrown by the click is caught inside the loop, recorded as "Exception: bad value"
// and shown as an error dialog, not rethrown from ShowModal. The step for the unknown control
// "nosuch" adds a diagnostic naming it, and the loop still ends with mrCancel.
TEST_F(FormsTest, ExceptionsInPostedHandlersAndAgentStepsAreHandledNotPropagated) {
    form->btnOk->SetModalResult(mrNone);
    form->btnOk->OnClick = [](TObject*) { throw EConvertError("bad value"); };
    TScriptedAgent agent;
    agent.Click("", "btnOk").Click("", "nosuch");
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    const auto& d = Application().Diagnostics();
    ASSERT_GE(d.size(), 3u);
    EXPECT_EQ(d[0], "Exception: bad value");
    EXPECT_NE(d[1].find("nosuch"), std::string::npos);
    EXPECT_EQ(HeadlessDialogs().Requests().size(), 2u);
    EXPECT_EQ(HeadlessDialogs().Requests()[0].Type, TMsgDlgType::mtError);
}

// Steps are used in order, each on the modal form it names. The outer click opens the child's own
// loop, which takes the next two steps; then the outer loop resumes and btnCancel ends it. The
// child has no owner, so it is freed here.
TEST_F(FormsTest, NestedModalFormsAreAnsweredByName) {
    auto* child = TCustomForm::Create<TfrmSample>(nullptr);
    child->SetName("frmChild");
    TModalResult childResult = mrNone;
    form->btnOk->SetModalResult(mrNone);
    form->btnOk->OnClick = [&](TObject*) { childResult = child->ShowModal(); };
    TScriptedAgent agent;
    agent.Click("frmSample", "btnOk")
        .SetText("frmChild", "edB", "in child")
        .Click("frmChild", "btnOk")
        .Click("frmSample", "btnCancel");
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(childResult, mrOk);
    EXPECT_EQ(child->edB->Text(), "in child");
    EXPECT_TRUE(form->Active() || !form->Visible());
    EXPECT_TRUE(Application().Diagnostics().empty());
    child->Free();
}

// A step frees the form from inside its own modal loop; ShowModal still returns mrCancel, and the
// form counts as destroyed.
TEST_F(FormsTest, FormFreedOutrightInsideItsOwnModalLoop) {
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    TScriptedAgent agent;
    agent.Then(
        "", [](TCustomForm& f) { f.Free(); }, "free");
    TUserAgentScope scope(&agent);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(destroyed);
    form = nullptr;
}

// Run returns once the main form closes. btnCancel's click posts WM_CLOSE, the default close hides
// the form, and Terminated is set. ResetTerminated keeps the flag from carrying into later tests.
TEST_F(FormsTest, ApplicationRunEndsWhenTheMainFormCloses) {
    Application().SetMainForm(form);
    form->btnCancel->OnClick = [&](TObject*) { PostMessage(form, WM_CLOSE); };
    TScriptedAgent agent;
    agent.Click("", "btnCancel");
    TUserAgentScope scope(&agent);
    Application().Run();
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(Application().Terminated());
    form->Free();
    form = nullptr;
    EXPECT_EQ(Application().MainForm(), nullptr) << "free notification clears the main form";
    Application().ResetTerminated();
}

TEST(DialogsTest, MessageDialogFormCarriesChangedCaptionsAndFontToTheService) {
    HeadlessDialogs().Clear();
    // FreeObject lets unique_ptr release the dialog through the framework's own free.
    std::unique_ptr<TMessageForm, FreeObject> dlg(CreateMessageDialog("删除?", TMsgDlgType::mtWarning, mbYesNoCancel));
    ASSERT_EQ(dlg->Buttons().size(), 3u);
    // The dialog's buttons are components named after their results, so "Yes" finds the first one.
    auto* yes = dyn_cast<TButton>(dlg->FindComponent("Yes"));
    ASSERT_NE(yes, nullptr);
    yes->SetCaption("是(&Y)");
    dlg->Font()->SetName("宋体");
    dlg->Font()->SetCharset(GB2312_CHARSET);
    // Caption and font changes made on the dialog form travel in the request given to the headless
    // service. With no script, the first button's result comes back.
    EXPECT_EQ(dlg->ShowModal(), mrYes) << "unscripted: the first button";
    const TDialogRequest& r = HeadlessDialogs().Last();
    EXPECT_EQ(r.Buttons[0].Caption, "是(&Y)");
    EXPECT_EQ(r.Buttons[2].Caption, "Cancel");
    EXPECT_EQ(r.FontName, "宋体");
    EXPECT_EQ(r.FontCharset, GB2312_CHARSET);
    EXPECT_EQ(r.Type, TMsgDlgType::mtWarning);

    // MB_YESNO | MB_ICONQUESTION is recorded as a "MessageBox" request of confirmation type, and
    // it returns the scripted IDNO.
    HeadlessDialogs().Answer(IDNO);
    EXPECT_EQ(Application().MessageBox("text", "caption", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(HeadlessDialogs().Last().Kind, "MessageBox");
    EXPECT_EQ(HeadlessDialogs().Last().Type, TMsgDlgType::mtConfirmation);
    HeadlessDialogs().Clear();
}

// f owns panel, inner and edit, so the count is 3; the unowned edit has a parent but no owner and
// is not counted. Freeing panel destroys its children as well, removes them from the owner's list
// and clears the form's active control.
TEST(ControlsTest, DestroyingAContainerDestroysItsChildrenAndUpdatesTheOwner) {
    auto* f = TCustomForm::Create<TForm>(nullptr);
    auto* panel = Make<TPanel>(f, f, "panel", 0, 0, 100, 100);
    auto* inner = Make<TPanel>(f, panel, "inner", 0, 0, 50, 50);
    auto* edit = Make<TEdit>(f, inner, "edit", 0, 0, 40, 21);
    auto* unowned = Make<TEdit>(nullptr, panel, "", 0, 30, 40, 21);
    (void)unowned;
    f->Show();
    edit->SetFocus();
    EXPECT_EQ(f->ComponentCount(), 3);
    panel->Free();
    EXPECT_EQ(f->ComponentCount(), 0);
    EXPECT_EQ(f->ControlCount(), 0);
    EXPECT_EQ(f->ActiveControl(), nullptr);
    EXPECT_EQ(f->FindComponent("edit"), nullptr);
    f->Free();
}

// Aligned controls fill the 400×300 client area in turn. top takes height 40 at y 0 and bottom
// takes 30 at y 270. left gets the height between them (300−40−30=230) from y 40. client gets the
// rest, 350×230 at (50,40).
TEST(ControlsTest, AlignmentLaysOutInTheClientArea) {
    auto* f = TCustomForm::Create<TForm>(nullptr);
    f->SetBounds(0, 0, 400, 300);
    auto* top = Make<TPanel>(f, f, "top", 0, 0, 10, 40);
    top->SetAlign(TAlign::alTop);
    auto* bottom = Make<TPanel>(f, f, "bottom", 0, 0, 10, 30);
    bottom->SetAlign(TAlign::alBottom);
    auto* left = Make<TPanel>(f, f, "left", 0, 0, 50, 10);
    left->SetAlign(TAlign::alLeft);
    auto* client = Make<TPanel>(f, f, "client", 0, 0, 1, 1);
    client->SetAlign(TAlign::alClient);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 40));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 270, 400, 30));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 50, 230));
    EXPECT_EQ(client->BoundsRect(), Bounds(50, 40, 350, 230));
    int resized = 0;
    client->OnResize = [&](TObject*) { ++resized; };
    // Widening to 500 gives client 450 wide and fires OnResize once. Hiding top lets left rise to
    // y 0 with height 300−30=270.
    f->SetWidth(500);
    EXPECT_EQ(client->BoundsRect(), Bounds(50, 40, 450, 230));
    EXPECT_EQ(resized, 1);
    top->SetVisible(false);
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 0, 50, 270));
    f->Free();
}

TEST(ControlsTest, ParentFontAndPublishedNames) {
    auto* f = TCustomForm::Create<TForm>(nullptr);
    f->Font()->SetName("宋体");
    f->Font()->SetHeight(-13);
    // A label made with zero size sizes itself to its caption using the inherited font. At height
    // −13 each double-byte character counts 13 and the pair "ab" together adds 13.
    auto* label = Make<TLabel>(f, f, "lbl", 8, 8, 0, 0, "日期ab");
    EXPECT_EQ(label->Font()->Name(), "宋体");
    EXPECT_EQ(label->Width(), 13 + 13 + 13);  // two double-byte characters and two single-byte ones
    EXPECT_EQ(label->Height(), 13);
    // Setting the label's own font size clears ParentFont, so later changes to the form's font no
    // longer reach it.
    label->Font()->SetSize(12);
    EXPECT_FALSE(label->ParentFont());
    f->Font()->SetName("Arial");
    EXPECT_EQ(label->Font()->Name(), "宋体") << "no longer follows the form";

    // Captioned controls publish Caption, value controls Text.
    auto* edit = Make<TEdit>(f, f, "ed", 0, 0, 10, 10);
    EXPECT_TRUE(IsPublishedProp(label, "Caption"));
    EXPECT_FALSE(IsPublishedProp(label, "Text"));
    EXPECT_TRUE(IsPublishedProp(edit, "Text"));
    EXPECT_FALSE(IsPublishedProp(edit, "Caption"));
    // The published Font property returns the font object, whose own published Name can then be
    // set by name through the type info.
    TObject* font = GetObjectProp(*edit, *GetPropInfo(edit, "Font"));
    SetPropValue(*font, "Name", Variant(std::string("Tahoma")));
    EXPECT_EQ(edit->Font()->Name(), "Tahoma");
    SetPropValue(*edit, "Text", Variant(std::string("x")));
    EXPECT_EQ(edit->Text(), "x");
    EXPECT_EQ(GetPropValue(*f, "KeyPreview").ToBool(), false);
    f->Free();
}

}  // namespace
}  // namespace zb
