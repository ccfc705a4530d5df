// PlanRequest: condition plans asked for on the shell's command line — a
// saved plan opened before the run request's settings are applied (--plan),
// the conditions saved as a plan once they are (--save-plan, with --move for
// the plan's date conditions and --replace for a plan of that name) — done as
// the user would, on the job's plan list and in the plan dialog.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DateMoves.h"
#include "platform/core/Variant.h"
#include "platform/ui/UserAgent.h"

namespace zb::suite {

class TPlanRequest {
public:
    // --plan, --save-plan and --replace; --move too when the command line
    // saves a plan (otherwise it belongs to --every).
    static bool IsOption(std::string_view option, bool savesPlan);
    static bool TakesValue(std::string_view option) { return option != "--replace"; }
    static bool SavesPlan(int argc, char** argv);
    // The options' part of the shell's --help.
    static const char* Usage();
    // Takes one option (`value` empty for --replace); the error line when it does not read.
    std::optional<std::string> Take(const std::string& option, const std::string& value);
    // The options as a whole; the error line when they do not fit.
    std::optional<std::string> Check(bool periodic, long runMode) const;
    bool Opens() const { return !open_.empty(); }
    bool Saves() const { return !save_.empty(); }

    // The first step on the job form: the plan opened from the list, then
    // `request` hands over the run request's settings (false: refused).
    void AddOpenStep(TScriptedAgent& agent, const Variant& hostObject, std::function<bool()> request);
    // The steps that save the conditions: the save button, then the plan
    // dialog filled and confirmed.
    void AddSaveSteps(TScriptedAgent& agent, const Variant& hostObject);

    // Once the job is closed: the error line when a plan asked for was not
    // opened or not saved.
    std::optional<std::string> Failure() const;
    // The plan opened, and the plan saved; empty when none was.
    std::string OpenedPlan() const { return state_->Opened ? open_ : std::string(); }
    std::string SavedPlan() const { return state_->Saved ? save_ : std::string(); }

private:
    std::string open_, save_;
    bool replace_ = false;
    std::vector<TDateMove> moves_;
    std::vector<std::string> taken_;
    // Filled by the steps.
    struct TState {
        std::string Stopped;  // why the plan could not be opened or saved
        bool Saving = false;  // the stop happened while saving
        bool Opened = false;
        bool DialogShown = false;
        bool Saved = false;
    };
    std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

}  // namespace zb::suite
