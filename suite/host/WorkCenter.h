// The client shell's automation object "PilvoWorkCenter.Manager": what a job
// form asks its host for — version, product, message texts from the suite's
// message table, help, the version of a package file in the download store,
// and the service objects for system information and counters
// (Com_Counter), validation (Com_Validator) and the lookup window, stored
// phrases and date picker (Com_F2Window).
//
// MessageLog lists every message the job looked up, in order, as pairs
// [code "K;NNNNNN", text] (the text as the table holds it, before its
// arguments are filled in; empty when the table holds none): what the job
// showed and what it only logged.
//
// InputDayAnswers, a list of "yyyymmdd" texts (the empty text cancels), tells
// the date picker what to pick in a scripted run, one answer per call.
// LookupPicks, a list of codes (the empty text cancels), does the same for
// the lookup window's single selections.
#pragma once

#include <string>

#include <memory>

#include "HostScreen.h"
#include "platform/core/Dispatch.h"

namespace zb::suite {

inline constexpr const char* kWorkCenterProgID = "PilvoWorkCenter.Manager";

// The object on the suite database named by the connection string; with a
// screen, a person picks in its lookup window and date picker.
// Throws EDatabaseError when the database cannot be opened.
IDispatch* NewWorkCenter(const std::string& connectionString, std::shared_ptr<THostScreen> screen = nullptr);

}  // namespace zb::suite
