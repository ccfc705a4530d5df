/*
 * TNotifyRequest gathers receiver picks through Take, refuses a repeated ID of the same kind, and
 * lets Check allow only run mode 1. AddSteps queues a "give the receivers" step on the scripted
 * agent and, unless told otherwise, a "press btnOk" step. The give step builds a TReceiversAgent
 * and installs it as the user agent for the duration of the btnNotify click. Any form shown
 * modally during that click is therefore handed to its Turn: the receivers dialog is filled and
 * confirmed, and the portal picker is answered. The steps hold state_, a shared pointer, so
 * Failure and Log can read what they recorded after they have run.
 */
#include "NotifyRequest.h"

#include "FormSteps.h"

#include <stdexcept>

#include "platform/core/TextUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"

namespace zb::suite {

namespace {

// Appended to the option name, so the message reads "--notify needs ID or ...".
constexpr const char* kPickUsage =
    " needs ID or ID:CHANNELS, CHANNELS three letters Y or N for message, short message and e-mail (for example "
    "YNY)";
constexpr const char* kDialog = "frmNotify";
constexpr const char* kPicker = "frmPortalUser";
constexpr const char* kChecked = "Y";
constexpr int kIdColumn = 0;
// The receivers grid's layout: the ID is in column 0, the pick items of column 4 tell which kind
// of user the dialog offers, and the three channel flags are in columns 5 to 7.
constexpr int kKindColumn = 4;
constexpr const char* kPortalKind = "5";
constexpr int kFirstFlagColumn = 5;  // message, then short message and e-mail
constexpr int kFlagCount = 3;

void Press(TWinControl& control, Word key, TShiftState shift = 0) {
    // A press is KeyDown followed by KeyUp on the same control with the same shift state. KeyUp
    // gets a local copy of the key.
    control.KeyDown(key, shift);
    Word up = key;
    control.KeyUp(up, shift);
}

// Leaves a dialog without taking anything: its cancel button, or its close box.
void CancelDialog(TCustomForm& form, const char* cancelName) {
    // A missing or disabled cancel button is skipped. If the form still has no modal result, it is
    // given mrCancel so it closes either way.
    auto* cancel = dyn_cast<TButton>(form.FindComponent(cancelName));
    if (cancel && cancel->Enabled()) cancel->Click();
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
}

// The person at the receivers dialog and at the portal's picker it opens.
class TReceiversAgent : public TUserAgent {
public:
    TReceiversAgent(const std::vector<TReceiverPick>& picks, Variant host, std::vector<std::string>& log)
        : picks_(picks), host_(std::move(host)), log_(log) {}

    bool Opened() const { return opened_; }
    bool Confirmed() const { return confirmed_; }
    const std::string& Why() const { return why_; }

    bool Turn(TCustomForm& form) override {
        // The portal picker may appear several times, once per portal pick. The receivers dialog
        // is handled only the first time it appears, and any other form is left unhandled (false).
        if (SameText(form.Name(), kPicker)) return ChoosePortalUser(form);
        if (!SameText(form.Name(), kDialog) || opened_) return false;
        // opened_ is set before filling, so a second showing of the dialog is not filled again.
        opened_ = true;
        try {
            Fill(form);
            Note(form, "click BitBtn1");
            Find<TButton>(form, "BitBtn1").Click();
            confirmed_ = form.ModalResult() == mrOk;
            if (!confirmed_) why_ = "the receivers dialog did not take OK";
        } catch (const EStopped& e) {
            why_ = e.what();
            Note(form, "click BitBtn2");
            CancelDialog(form, "BitBtn2");
        }
        return true;
    }

private:
    void Note(const TCustomForm& form, const std::string& what) { log_.push_back(form.Name() + ": " + what); }

    void Fill(TCustomForm& form) {
        auto& grid = Find<TStringAlignGrid>(form, "grReceive");
        Enter(form, grid);
        Clear(form, grid);
        // The first pick uses the single empty row left by Clear. Each later pick first adds a row
        // with Down on the last row.
        for (std::size_t i = 0; i < picks_.size(); ++i) Pick(form, grid, picks_[i], i == 0);
    }

    // Ctrl+Delete on the first row until the list holds one empty row.
    void Clear(TCustomForm& form, TStringAlignGrid& grid) {
        // The attempts are bounded by the starting row count. A grid that stops shrinking
        // therefore ends in EStopped instead of an endless loop.
        for (int left = grid.RowCount(); left > 0; --left) {
            const int first = grid.FixedRows();
            // The list is clear when exactly one row follows the fixed rows and its ID cell is
            // empty.
            if (grid.RowCount() == first + 1 && grid.Cells(kIdColumn, first).empty()) return;
            grid.SetRow(first);
            Note(form, "Ctrl+Delete on row " + std::to_string(first));
            Press(grid, VK_DELETE, ssCtrl);
        }
        throw EStopped("the receivers list could not be cleared");
    }

    void Pick(TCustomForm& form, TStringAlignGrid& grid, const TReceiverPick& pick, bool first) {
        if (!first) {
            grid.SetRow(grid.RowCount() - 1);
            Note(form, "Down on the last row");
            Press(grid, VK_DOWN);
        }
        const int row = grid.Row();
        RequireKind(grid, pick);
        grid.SetCol(kIdColumn);
        // For a system user, the lookup window's answer is placed on the host object as a one-item
        // LookupPicks list before F2. wanted_ tells ChoosePortalUser which ID to select while F2
        // runs.
        if (!pick.Portal) host_.Put("LookupPicks", VarArrayOf({Variant(pick.Id)}));
        wanted_ = &pick;
        pickerShown_ = false;
        Note(form, "F2 on row " + std::to_string(row) + " for " + (pick.Portal ? "portal user " : "user ") + pick.Id);
        Press(grid, VK_F2);
        wanted_ = nullptr;
        // An emptied LookupPicks (high bound below 0) means the lookup window consumed the pick.
        // This is read before LookupPicks is reset below.
        const bool looked = !pick.Portal && VarArrayHighBound(host_.Get("LookupPicks"), 1) < 0;
        if (!pick.Portal) host_.Put("LookupPicks", Variant());  // a pick the window did not use goes too
        // The ID cell not showing the wanted ID is explained per kind. For a system user, the
        // lookup window either did not open or had no such user; for a portal user, the picker was
        // either not shown or had no matching row.
        if (grid.Cells(kIdColumn, row) != pick.Id) {
            if (!pick.Portal && !looked) throw EStopped("the receivers dialog did not open the lookup window");
            if (!pick.Portal) throw EStopped("the lookup window has no user " + pick.Id);
            if (!pickerShown_) throw EStopped("the portal offered no users to pick " + pick.Id + " from");
            throw EStopped("the portal has no user " + pick.Id);
        }
        for (int k = 0; k < kFlagCount; ++k) {
            // Only channels whose cell state differs from the wanted state are toggled. For
            // example, with "YNY" and cells "Y", "Y", "" in columns 5 to 7, column 6 is cleared,
            // column 7 is ticked and column 5 is left as it is.
            const bool wanted = pick.Channels[static_cast<std::size_t>(k)] == 'Y';
            if ((grid.Cells(kFirstFlagColumn + k, row) == kChecked) == wanted) continue;
            grid.SetCol(kFirstFlagColumn + k);
            Note(form, std::string(wanted ? "tick" : "clear") + " column " + std::to_string(kFirstFlagColumn + k) +
                           " of row " + std::to_string(row));
            if (!grid.ToggleCheck()) throw EStopped("the receivers dialog refused the channels of " + pick.Id);
        }
    }

    // The dialog offers one kind of user, as the site's portal settings have it.
    static void RequireKind(const TStringAlignGrid& grid, const TReceiverPick& pick) {
        const std::vector<std::string> kinds = grid.ColumnEditor(kKindColumn).PickItems;
        // A first pick item starting with "5" marks the portal kind. An empty pick list counts as
        // the system kind.
        const bool portalKind = !kinds.empty() && kinds.front().rfind(kPortalKind, 0) == 0;
        if (pick.Portal && !portalKind)
            throw EStopped("--notify-portal " + pick.Id +
                           ": the site's portal is off (or has no address), so the receivers dialog offers system "
                           "users only");
        if (!pick.Portal && portalKind)
            throw EStopped("--notify " + pick.Id +
                           ": the site's portal is on, so the receivers dialog offers portal users only");
    }

    bool ChoosePortalUser(TCustomForm& form) {
        // A picker shown outside an F2 pick has no wanted_ and is cancelled.
        if (!wanted_) {
            CancelDialog(form, "BitBtn2");  // a picker nobody asked for
            return true;
        }
        pickerShown_ = true;
        auto& users = Find<TStringAlignGrid>(form, "grUser");
        for (int row = users.FixedRows(); row < users.RowCount(); ++row) {
            // The first row whose column 0 equals the ID exactly is chosen. If no row matches, the
            // picker is cancelled, and Pick then reports the missing user from the unchanged cell.
            if (users.Cells(0, row) != wanted_->Id) continue;
            users.SetRow(row);
            Note(form, "choose row " + std::to_string(row) + ", click BitBtn1");
            Find<TButton>(form, "BitBtn1").Click();
            return true;
        }
        Note(form, "no row " + wanted_->Id + ", click BitBtn2");
        CancelDialog(form, "BitBtn2");
        return true;
    }

    // picks_ and log_ are references, so the agent must not outlive the vector and log it was
    // built with. AddSteps builds it inside the step, where both are alive.
    const std::vector<TReceiverPick>& picks_;
    Variant host_;
    std::vector<std::string>& log_;
    const TReceiverPick* wanted_ = nullptr;
    bool pickerShown_ = false;
    bool opened_ = false;
    bool confirmed_ = false;
    std::string why_;
};

// The job form's notify switch on, its receivers dialog played by `agent`.
void GiveReceivers(TCustomForm& form, TReceiversAgent& agent) {
    auto& pages = Find<TPageControl>(form, "pgOption");
    auto& systemPage = Find<TTabSheet>(form, "tsOption2");
    // SelectTab is only tried when the system page is not already active.
    if (pages.ActivePage() != &systemPage && !pages.SelectTab(systemPage.TabIndex()))
        throw EStopped("the system page did not open");
    SetCheck(form, "chkNotify", true);
    auto& button = Find<TControl>(form, "btnNotify");
    if (!button.Enabled()) throw EStopped("btnNotify is not enabled");
    {
        // The scope covers only the click, so the dialogs that the click opens are played by this
        // agent.
        TUserAgentScope scope(&agent);
        button.Click();
    }
    if (!agent.Opened()) throw EStopped("the receivers dialog did not open");
    if (!agent.Confirmed()) throw EStopped(agent.Why());
}

}  // namespace

// The last colon splits ID from channels, and with no colon the whole text is the ID and the
// channels stay "YNN". The ID is trimmed but the channels are only uppercased. So "u1:yny" reads
// as "u1" with "YNY", while "u1: YNY" fails because " YNY" is four characters; "u1:" fails too.
std::optional<TReceiverPick> ParseReceiverPick(std::string_view text, bool portal) {
    TReceiverPick pick;
    pick.Portal = portal;
    const std::size_t colon = text.rfind(':');
    pick.Id = Trim(std::string(text.substr(0, colon)));
    if (colon != std::string_view::npos) pick.Channels = UpperCase(std::string(text.substr(colon + 1)));
    if (pick.Id.empty() || pick.Channels.size() != kFlagCount ||
        pick.Channels.find_first_not_of("YN") != std::string::npos)
        return std::nullopt;
    return pick;
}

bool TNotifyRequest::IsOption(std::string_view option) { return option == "--notify" || option == "--notify-portal"; }

const char* TNotifyRequest::Usage() {
    return "\n"
           "receivers told when the job has finished (the notify box is ticked, the receivers\n"
           "dialog filled and confirmed, then OK pressed):\n"
           "  --notify ID[:CHANNELS]\n"
           "                     the system user ID, picked in the lookup window (repeatable)\n"
           "  --notify-portal ID[:CHANNELS]\n"
           "                     the portal user ID, picked from the portal's users (repeatable)\n"
           "                     CHANNELS: three letters Y or N for message, short message and\n"
           "                     e-mail (default YNN). The dialog offers portal users while the\n"
           "                     site's portal is on (vtaj52-portal --register), system users otherwise.\n";
}

std::optional<std::string> TNotifyRequest::Take(const std::string& option, const std::string& value) {
    const bool portal = option == "--notify-portal";
    const std::optional<TReceiverPick> pick = ParseReceiverPick(value, portal);
    if (!pick) return option + kPickUsage;
    // Duplicates are compared exactly and only within one kind, so the same ID may be given once
    // with --notify and once with --notify-portal.
    for (const TReceiverPick& other : picks_)
        if (other.Portal == portal && other.Id == pick->Id) return option + " " + pick->Id + " is given twice";
    picks_.push_back(*pick);
    return std::nullopt;
}

std::optional<std::string> TNotifyRequest::Check(long runMode) const {
    // Any receiver at all requires run mode 1, the submission made with OK.
    if (Requested() && runMode != 1)
        return "--run-mode cannot be used with --notify: the receivers go with a submission made with OK";
    return std::nullopt;
}

void TNotifyRequest::AddSteps(TScriptedAgent& agent, const Variant& hostObject, bool pressOk) {
    AddStep<TState>(agent, state_, "give the receivers",
                    [state = state_, picks = picks_, hostObject](TCustomForm& form) {
                        TReceiversAgent receivers(picks, hostObject, state->Log);
                        GiveReceivers(form, receivers);
                        state->Given = true;
                    });
    // With pressOk false, pressing OK is left to another request's later steps.
    if (!pressOk) return;
    AddStep<TState>(agent, state_, "press btnOk", [](TCustomForm& form) {
        auto& ok = Find<TButton>(form, "btnOk");
        Enter(form, ok);
        ok.Click();
    });
}

std::optional<std::string> TNotifyRequest::Failure() const {
    // The checks run in order: no receivers asked for, a stop reason recorded in the state, then
    // Given. If none applies, the job closed before the step ran.
    if (!Requested()) return std::nullopt;
    if (!state_->Stopped.empty()) return "the receivers were not given: " + state_->Stopped;
    if (state_->Given) return std::nullopt;
    return "the receivers were not given: the job closed before its receivers dialog was opened";
}

}  // namespace zb::suite
