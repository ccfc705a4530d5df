// NotifyRequest: the receivers of a submission asked for on the shell's
// command line (--notify ID[:CHANNELS], --notify-portal ID[:CHANNELS]),
// given as the user gives them: tick the job form's notify box, open the
// receivers dialog, clear its list, pick each receiver with F2 (the lookup
// window for a system user, the portal's picker for a portal user), set the
// channels, confirm; then press OK on the job form.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/ui/UserAgent.h"

namespace zb::suite {

// One receiver: a system or a portal user, with the message, short message
// and e-mail flags ("YNN").
struct TReceiverPick {
    std::string Id;
    bool Portal = false;
    std::string Channels = "YNN";
};
// "ID" or "ID:CHANNELS"; none when it does not read.
std::optional<TReceiverPick> ParseReceiverPick(std::string_view text, bool portal);

class TNotifyRequest {
public:
    static bool IsOption(std::string_view option);
    // The options' part of the shell's --help.
    static const char* Usage();
    // Takes one option's value; the error line when it does not read.
    std::optional<std::string> Take(const std::string& option, const std::string& value);
    // The options as a whole, with the shell's run mode; the error line when they do not fit.
    std::optional<std::string> Check(long runMode) const;
    bool Requested() const { return !picks_.empty(); }
    const std::vector<TReceiverPick>& Picks() const { return picks_; }

    // The user's steps on the job form: the receivers, then OK unless
    // `pressOk` is false (another request presses it after further steps).
    // `hostObject` is the shell's automation object (its lookup window).
    void AddSteps(TScriptedAgent& agent, const Variant& hostObject, bool pressOk);
    // Why the receivers could not be given; none when they were.
    std::optional<std::string> Failure() const;
    // What was done in the receivers dialog and the portal's picker, one line each.
    const std::vector<std::string>& Log() const { return state_->Log; }

private:
    std::vector<TReceiverPick> picks_;
    struct TState {
        std::string Stopped;
        bool Given = false;
        std::vector<std::string> Log;
    };
    std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

}  // namespace zb::suite
