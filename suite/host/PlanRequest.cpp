/*
 * Parses the command-line options for condition plans and checks them, then queues steps on a
 * scripted agent that act on the job form. One step opens a saved plan from the job's plan list
 * before the run request's settings are applied. The other steps save the current conditions
 * through the plan dialog. Every step lambda captures the same shared TState, so Failure,
 * OpenedPlan and SavedPlan can read the outcome once the job is closed. The steps copy open_,
 * save_, moves_ and replace_ when AddOpenStep or AddSaveSteps is called, so every Take must come
 * before those calls.
 */
#include "PlanRequest.h"

#include "FormSteps.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zb::suite {

namespace {

// A plan's name has at most this many bytes, a Chinese character counting 2.
constexpr std::size_t kPlanNameBytes = 20;
// The message of a run request naming controls the job does not have.
constexpr const char* kRequestRefused = "W;000014";
// The message of a plan whose values do not go into the job's controls.
constexpr const char* kPlanDoesNotFit = "R;200235";

// Answers the plan dialog's question whether to replace a plan as --replace
// says; every request still goes to the shell's own service, which records it.
class TReplaceAnswer : public TDialogService {
public:
    // It installs itself as the dialog service for its lifetime and keeps the previous service, so
    // every request still reaches the shell's own service.
    explicit TReplaceAnswer(bool replace) : replace_(replace), previous_(&DialogService()) { SetDialogService(this); }
    // It puts the previous service back, but passes nullptr instead of the headless service's
    // address.
    ~TReplaceAnswer() override { SetDialogService(previous_ == &HeadlessDialogs() ? nullptr : previous_); }
    TReplaceAnswer(const TReplaceAnswer&) = delete;
    TReplaceAnswer& operator=(const TReplaceAnswer&) = delete;

    // The previous service always sees the request first, so it records it. Only a confirmation
    // has its answer overridden: mrOk replaces the plan and mrCancel keeps it. The override also
    // notes that the question was asked.
    TModalResult Execute(const TDialogRequest& request) override {
        const TModalResult answer = previous_->Execute(request);
        if (request.Type != TMsgDlgType::mtConfirmation) return answer;
        asked_ = true;
        return replace_ ? mrOk : mrCancel;
    }
    bool Asked() const { return asked_; }

private:
    bool replace_;
    TDialogService* previous_;
    bool asked_ = false;
};

// It compares item captions with == against the exact name. It is used after saving, to confirm
// that the plan actually appeared in the list.
bool Listed(TCustomForm& form, const std::string& name) {
    for (const TListItem* item : Find<TListView>(form, "lstCondition").Items()->List())
        if (item->Caption() == name) return true;
    return false;
}

// A job that keeps no plans hides pnlCondition. Throwing EStopped lets the calling step record the
// reason and cancel the form.
void NeedsPlans(TCustomForm& form) {
    if (!Find<TControl>(form, "pnlCondition").Visible()) throw EStopped("the job keeps no plans");
}

}  // namespace

// ---- the command line -----------------------------------------------------------------

bool TPlanRequest::IsOption(std::string_view option, bool savesPlan) {
    // --move belongs to the plan only when --save-plan is on the command line; otherwise it is
    // left to --every.
    if (savesPlan && option == "--move") return true;
    return option == "--plan" || option == "--save-plan" || option == "--replace";
}

// It scans the raw arguments before any parsing, because IsOption must know in advance whom --move
// belongs to. argv[0] is skipped.
bool TPlanRequest::SavesPlan(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--save-plan") return true;
    return false;
}

const char* TPlanRequest::Usage() {
    return "\n"
           "condition plans (a plan's name has at most 20 bytes, a Chinese character 2):\n"
           "  --plan NAME        open the user's plan NAME of the job before the settings\n"
           "                     are applied\n"
           "  --save-plan NAME   save the conditions as the plan NAME once the settings are\n"
           "                     applied, before any --click; the job is not submitted\n"
           "                     unless a --click submits it (prints \"plan saved: NAME\")\n"
           "  --move NAME=RULE   with --save-plan: how the date condition NAME moves as the\n"
           "                     plan is saved, as for --every (a date range takes FROM,TO)\n"
           "  --replace          with --save-plan: replace a plan of that name\n";
}

// Each option may appear once, except --move. --move may repeat, but each date condition name only
// once, compared with SameText. For example, "--plan A --plan B" returns "--plan is given twice".
std::optional<std::string> TPlanRequest::Take(const std::string& option, const std::string& value) {
    if (option != "--move") {
        for (const std::string& seen : taken_)
            if (seen == option) return option + " is given twice";
    }
    taken_.push_back(option);
    if (option == "--replace") {
        replace_ = true;
    } else if (option == "--move") {
        TDateMove move;
        if (auto error = ParseMove(value, move)) return error;
        for (const TDateMove& other : moves_)
            if (SameText(other.Name, move.Name)) return "--move " + move.Name + " is given twice";
        moves_.push_back(std::move(move));
    } else {
        // Bytes are counted in code page 936, where a Chinese character takes 2. So ten Chinese
        // characters pass and eleven fail. A blank name is refused, but the name is stored
        // untrimmed.
        if (Trim(value).empty() || ByteLength(value, 936) > kPlanNameBytes)
            return option + " needs a name of at most 20 bytes (a Chinese character counts 2)";
        (option == "--plan" ? open_ : save_) = value;
    }
    return std::nullopt;
}

std::optional<std::string> TPlanRequest::Check(bool periodic, long runMode) const {
    // Without --save-plan, the only possible error is a --replace that has nothing to replace.
    if (!Saves()) {
        for (const std::string& option : taken_)
            if (option == "--replace") return "--replace needs --save-plan";
        return std::nullopt;
    }
    // Saving a plan does not submit the job, so it cannot be combined with --every, and only run
    // mode 1 is accepted.
    if (periodic) return "--save-plan cannot be used with --every";
    if (runMode != 1) return "--run-mode cannot be used with --save-plan: the plan is saved, the job is not submitted";
    return std::nullopt;
}

// ---- the steps -------------------------------------------------------------------------

void TPlanRequest::AddOpenStep(TScriptedAgent& agent, const Variant& hostObject, std::function<bool()> request) {
    // A stop is recorded and the form is cancelled. On success, `request` applies the run
    // request's settings, and a false result also cancels the form.
    agent.Then(
        "",
        [state = state_, host = hostObject, name = open_, request = std::move(request)](TCustomForm& form) {
            try {
                NeedsPlans(form);
                auto& list = Find<TListView>(form, "lstCondition");
                TListItem* plan = nullptr;
                // The loop does not break, so when several items share the name, the last one is
                // opened.
                for (TListItem* item : list.Items()->List())
                    if (item->Caption() == name) plan = item;
                if (!plan) throw EStopped("the user has no plan of that name for this job");
                list.SetSelected(plan);
                Find<TControl>(form, "btnOpen").Click();
                // After btnOpen, the host's message log is searched for the message the job logs
                // when the plan's values do not fit.
                if (LogHolds(host, kPlanDoesNotFit)) throw EStopped("its values do not fit the job");
                state->Opened = true;
            } catch (const EStopped& e) {
                state->Stopped = e.what();
                Cancel(form);
                return;
            }
            // `request` runs outside the try, so an EStopped it throws is not handled here. Opened
            // is already true by then.
            if (!request()) Cancel(form);
        },
        "open the plan " + open_);
}

void TPlanRequest::AddSaveSteps(TScriptedAgent& agent, const Variant& hostObject) {
    // Each save step goes through AddStep with a hook that sets Saving on the shared state.
    // Failure uses that flag to word a stop as "not saved" rather than "not opened".
    auto step = [&agent, state = state_](std::string description, std::function<void(TCustomForm&)> act) {
        AddStep<TState>(agent, state, std::move(description), std::move(act), [](TState& s) { s.Saving = true; });
    };
    // The save button opens the plan dialog and returns once it is closed;
    // the dialog is filled by the step after this one, on its first turn.
    step("press btnInsert", [state = state_, host = hostObject, name = save_](TCustomForm& form) {
        // When the settings were refused, the run request's message is in the log, and saving
        // would store conditions the job did not take.
        if (LogHolds(host, kRequestRefused)) throw EStopped("the run request's settings were refused");
        NeedsPlans(form);
        // The click blocks while the dialog step runs. An EStopped from that step passes through,
        // EAbort means a condition failed its check, and any other exception keeps its text.
        try {
            Find<TControl>(form, "btnInsert").Click();
        } catch (const EStopped&) {
            throw;
        } catch (const EAbort&) {
            throw EStopped("a condition did not pass its check");
        } catch (const std::exception& e) {
            throw EStopped(e.what());  // the server's refusal
        }
        // The dialog step may already have stopped and recorded its reason during the click; then
        // the form is only cancelled.
        if (!state->Stopped.empty()) return Cancel(form);
        if (!state->DialogShown) throw EStopped("the plan dialog did not open");
        if (!Listed(form, name)) throw EStopped("it is not in the job's plan list");
        state->Saved = true;
    });
    step("name the plan " + save_,
         [state = state_, name = save_, moves = moves_, replace = replace_](TCustomForm& dialog) {
             // It checks that the turn really went to the plan dialog and not to some other form.
             if (dialog.Name() != "frmGeneCondition") throw EStopped("the plan dialog did not open");
             state->DialogShown = true;
             Type(dialog, "edConName", name);
             // Each --move rule is applied to its date condition in the dialog before OK is
             // pressed.
             for (const TDateMove& move : moves) MoveCondition(dialog, PlanDialogConditions, move);
             auto& ok = Find<TWinControl>(dialog, "btnOk");
             Enter(dialog, ok);
             // `answer` exists only around the OK click. It answers the replace question during
             // the click and restores the previous service when the lambda returns.
             TReplaceAnswer answer(replace);
             ok.Click();
             // A modal result other than mrNone means the dialog closed. Otherwise it stayed open
             // because the replacement was declined or because of some other refusal; for the
             // latter, the last headless dialog text is appended.
             if (dialog.ModalResult() != mrNone) return;
             if (answer.Asked()) throw EStopped("a plan of that name exists already (--replace replaces it)");
             const auto& said = HeadlessDialogs().Requests();
             throw EStopped("the plan dialog did not take it" + (said.empty() ? "" : ": " + said.back().Text));
         });
}

// A recorded stop comes first. For example, --plan A stopped with "its values do not fit the job"
// gives `the plan "A" was not opened: its values do not fit the job`. After that, a plan that was
// asked for but never reached means the job closed first.
std::optional<std::string> TPlanRequest::Failure() const {
    if (!state_->Stopped.empty())
        return "the plan \"" + (state_->Saving ? save_ : open_) + "\" was not " +
               (state_->Saving ? "saved: " : "opened: ") + state_->Stopped;
    if (Opens() && !state_->Opened) return "the plan \"" + open_ + "\" was not opened: the job closed before it";
    if (Saves() && !state_->Saved) return "the plan \"" + save_ + "\" was not saved: the job closed before it";
    return std::nullopt;
}

}  // namespace zb::suite
