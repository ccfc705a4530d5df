// JobReport: the job overview as a person reads it (aligned columns, one
// line per job or run) and as one JSON document for programs.
#pragma once

#include <string>
#include <vector>

#include "JobOverview.h"
#include "JobRunner.h"

namespace zb::suite {

std::string JobsText(const std::vector<TJobSummary>& jobs);
std::string JobsJson(const std::vector<TJobSummary>& jobs);

std::string RunsText(const TJobSummary& job, const std::vector<TRunRecord>& runs);
std::string RunsJson(const TJobSummary& job, const std::vector<TRunRecord>& runs);

std::string ComingRunsText(const TJobSummary& job, const std::vector<TComingRun>& runs);
std::string ComingRunsJson(const TJobSummary& job, const std::vector<TComingRun>& runs);

// A job with what it was queued with: its parameters in words, or as stored.
std::string ShowText(const TJobSummary& job, const Variant& params);
std::string ShowJson(const TJobSummary& job, const Variant& params);

std::string CancelText(const TCancelOutcome& outcome);
std::string CancelJson(const TCancelOutcome& outcome);

// What one pass of the runner did (the runs it interrupted and ran).
std::string RunnerText(const std::vector<TRunRecord>& interrupted, const std::vector<TRunRecord>& ran);
std::string RunnerJson(const std::vector<TRunRecord>& interrupted, const std::vector<TRunRecord>& ran);
// One line for the serving runner's log.
std::string RunLogLine(const TRunRecord& run);

}  // namespace zb::suite
