// What one run of the client shell saw, and the three ways it tells it: in
// words for a person, with the controller's raw calls and values (verbose),
// and as one JSON document for programs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "FormOutline.h"
#include "platform/core/Variant.h"

namespace zb::suite {

struct TShownDialog {
    std::string Kind;  // "MessageDlg", "MessageBox", "ShowMessage", "Exception"
    std::string Caption;
    std::string Text;
};

struct TLookedUpMessage {
    std::string Code;  // "K;NNNNNN"
    std::string Text;  // as the message table holds it; empty when it holds none
};

struct THostReport {
    std::string Plugin;
    std::string Caption;  // the job form's caption as shown, or as opened when never shown
    std::vector<std::int32_t> Notifications;
    std::optional<std::int32_t> Opened;  // OpenJob's result
    // The run request sent with SetParams: its run mode and SetParams' result.
    std::optional<int> RunMode;
    std::optional<std::int32_t> RequestResult;
    bool ClosedByRequest = false;  // the request finished the job before it was shown
    std::optional<Variant> Shown;  // RunModal's result
    // The controller's outcome, once its form is gone.
    std::optional<std::int32_t> ResultCode;
    Variant ResultData;
    Variant Results;                    // the last GetResults the form answered
    std::string FirstRun;               // a periodic submission's first run date, "yyyymmdd"
    std::string PlanOpened, PlanSaved;  // the names of the condition plans opened and saved
    // With --print-form: the form as it was first shown; empty inside when
    // the job was done before it was shown.
    std::optional<std::vector<TShownControl>> Form;
    std::vector<TShownDialog> Dialogs;
    std::vector<TLookedUpMessage> Messages;
    std::vector<std::string> Agent;
    std::vector<std::string> Diagnostics;
    std::vector<std::string> Failures;  // each also went to stderr as it happened
    // The controller's calls and notifications in the order they happened:
    // "notify 256", "OpenJob 0", "SetParams 0", "RunModal 2".
    std::vector<std::string> Trace;
};

// The outcome in words, from the controller's outcome alone: "queued as job
// N" (N the answer), "ran directly as job N" when a run request in run mode
// 5 finished the job, "cancelled", or "nothing submitted".
std::string OutcomeWords(const THostReport& report);

void WriteWords(std::ostream& out, const THostReport& report);
void WriteVerbose(std::ostream& out, const THostReport& report);
void WriteJson(std::ostream& out, const THostReport& report);

}  // namespace zb::suite
