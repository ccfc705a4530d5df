// FormSteps: the hands of the person the shell plays on a job form — moving
// into a control, typing, picking, choosing, checking, giving up — each of
// which stops the whole request (EStopped) when the form does not let it.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Variant.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UserAgent.h"

namespace zb::suite {

// Why a request made on the form could not go on; the steps after it are skipped.
class EStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The component of that name and class on the form, or EStopped.
template <class T>
T& Find(TCustomForm& form, const std::string& name) {
    auto* found = dyn_cast<T>(form.FindComponent(name));
    if (!found) throw EStopped("the job form has no control " + name);
    return *found;
}

// The user moves into a control; a field left behind that refuses to let the
// focus go stops everything.
void Enter(TCustomForm& form, TWinControl& control);
void Type(TCustomForm& form, const std::string& name, const std::string& text);
void Pick(TCustomForm& form, const std::string& name, int index);
// Clicks a radio button, which must be chosen then.
void Choose(TCustomForm& form, const std::string& name);
void SetCheck(TCustomForm& form, const std::string& name, bool on);
bool Checked(TComponent& control);
// The user gives up: Cancel, which closes the form without submitting.
void Cancel(TCustomForm& form);
// Whether the shell's message log holds a message whose code starts so.
bool LogHolds(const Variant& host, std::string_view prefix);

// Queues one step of a request on the agent, for the form that is active on
// its turn. Once a step has stopped the request (its reason in
// state->Stopped) the later ones do nothing; the step that stops it records
// why, lets `onStop` mark the state and gives the form up.
template <class State>
void AddStep(TScriptedAgent& agent, std::shared_ptr<State> state, std::string description,
             std::function<void(TCustomForm&)> act, std::function<void(State&)> onStop = {}) {
    agent.Then(
        "",
        [state, act = std::move(act), onStop = std::move(onStop)](TCustomForm& form) {
            if (!state->Stopped.empty()) return;
            try {
                act(form);
            } catch (const EStopped& e) {
                state->Stopped = e.what();
                if (onStop) onStop(*state);
                Cancel(form);
            }
        },
        std::move(description));
}

}  // namespace zb::suite
