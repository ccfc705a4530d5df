/*
 * Turns the overview's summaries, runs and coming runs into text for a person or JSON for a
 * program. The text forms pad each cell to a fixed width with Pad and flatten messages with
 * OneLine, so one job or run stays on one line under its heading row. The JSON forms write members
 * by hand: Member writes an empty text as null, JobJson and RunJson nest inside each document, and
 * JsonLines puts each array item on its own line.
 */
#include "JobReport.h"

#include <sstream>

#include "JsonOut.h"
#include "util/JobParamsText.h"

namespace zb::suite {

namespace {

// A message on one line of a table.
std::string OneLine(std::string text) {
    // Newlines, carriage returns and tabs become spaces so a message cannot break or shift a table
    // row.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

// Pads to `width`, and a text at or past the width still gets one space. So Pad("ABC", 5) is "ABC
// " and Pad("ABCDEF", 5) is "ABCDEF ", and a long cell pushes the rest of its row right.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

// A text member, or null when empty.
void Member(std::ostream& out, const char* name, const std::string& text, bool first = false) {
    // `first` leaves out the comma that separates a member from the one before it.
    if (!first) out << ',';
    out << '"' << name << "\":";
    if (text.empty())
        out << "null";
    else
        JsonQuoted(out, text);
}

void RunJson(std::ostream& out, const TRunRecord& r) {
    out << "{\"job\":";
    JsonQuoted(out, r.JobID);
    out << ",\"run\":" << r.RunNo;
    // Occurrence is written 1-based, and only for a run with a due time, so Occurrence 0 appears
    // as 1.
    if (!r.Due.empty()) out << ",\"occurrence\":" << r.Occurrence + 1;
    Member(out, "due", r.Due);
    Member(out, "run_date", r.RunDate);
    Member(out, "server", r.Server);
    Member(out, "started", r.Started);
    Member(out, "finished", r.Finished);
    Member(out, "state", r.State);
    Member(out, "message", r.Message);
    Member(out, "notice", r.Notice);
    // The values the run worked with, as Variant JSON.
    out << ",\"conditions\":" << (r.Conditions.empty() ? "null" : r.Conditions) << '}';
}

// The job member comes first, so only it is written without a leading comma; runs is written as a
// bare number.
void JobJson(std::ostream& out, const TJobSummary& j) {
    out << '{';
    Member(out, "job", j.JobID, true);
    Member(out, "program", j.Program);
    Member(out, "user", j.User);
    Member(out, "company", j.Company);
    Member(out, "kind", j.Kind);
    Member(out, "state", j.State);
    Member(out, "schedule", j.Schedule);
    Member(out, "created", j.Created);
    Member(out, "next_run", j.NextRun);
    out << ",\"runs\":" << j.Runs << ",\"last_run\":";
    if (j.LastRun)
        RunJson(out, *j.LastRun);
    else
        out << "null";
    out << '}';
}

// The time shown is when the run finished, or when it started while it has not finished.
std::string LastRunText(const TJobSummary& j) {
    if (!j.LastRun) return "-";
    const TRunRecord& r = *j.LastRun;
    const std::string when = r.Finished.empty() ? r.Started : r.Finished;
    std::string text = OrDash(when) + " " + r.State;
    if (!r.Message.empty()) text += ": " + OneLine(r.Message);
    return text;
}

// Reads like "job J1 (P1, periodic, <schedule>): scheduled"; the schedule part is left out when
// empty.
std::string Heading(const TJobSummary& j) {
    std::string text = "job " + j.JobID + " (" + j.Program + ", " + j.Kind;
    if (!j.Schedule.empty()) text += ", " + j.Schedule;
    return text + "): " + j.State;
}

// The widths 5, 21, 21, 21, 13 and 13 match the heading row in RunsText.
std::string RunRow(const TRunRecord& r) {
    return Pad(std::to_string(r.RunNo), 5) + Pad(OrDash(r.Due), 21) + Pad(OrDash(r.Started), 21) +
           Pad(OrDash(r.Finished), 21) + Pad(r.State, 13) + Pad(OrDash(r.Server), 13) + OneLine(r.Message);
}

// A JSON array of `items` one to a line, each written by `write`.
template <class Item, class Write>
void JsonLines(std::ostream& out, const std::vector<Item>& items, Write write) {
    out << '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Every item starts a new line indented by two spaces; an empty vector gives [].
        out << (i ? ",\n  " : "\n  ");
        write(out, items[i]);
    }
    out << ']';
}

std::string RunsJsonArray(const std::vector<TRunRecord>& runs) {
    std::ostringstream out;
    JsonLines(out, runs, RunJson);
    return out.str();
}

void ComingRunJson(std::ostream& out, const TComingRun& c) {
    out << "{\"run\":" << c.Number;
    Member(out, "due", c.Due);
    Member(out, "run_date", c.RunDate);
    out << ",\"conditions\":{";
    for (std::size_t k = 0; k < c.Conditions.size(); ++k) {
        if (k) out << ',';
        JsonQuoted(out, c.Conditions[k].first);
        out << ':';
        JsonQuoted(out, c.Conditions[k].second);
    }
    out << "}}";
}

}  // namespace

// The header widths match the row widths below; a direct job shows - for its run count.
std::string JobsText(const std::vector<TJobSummary>& jobs) {
    if (jobs.empty()) return "no jobs\n";
    std::ostringstream out;
    out << Pad("JOB", 16) << Pad("PROGRAM", 9) << Pad("KIND", 10) << Pad("STATE", 11) << Pad("NEXT RUN", 21)
        << Pad("RUNS", 6) << "LAST RUN\n";
    for (const TJobSummary& j : jobs)
        out << Pad(j.JobID, 16) << Pad(j.Program, 9) << Pad(j.Kind, 10) << Pad(j.State, 11)
            << Pad(OrDash(j.NextRun), 21) << Pad(j.Kind == "direct" ? "-" : std::to_string(j.Runs), 6) << LastRunText(j)
            << '\n';
    return out.str();
}

std::string JobsJson(const std::vector<TJobSummary>& jobs) {
    std::ostringstream out;
    out << "{\"jobs\":";
    JsonLines(out, jobs, JobJson);
    out << "}\n";
    return out.str();
}

std::string RunsText(const TJobSummary& job, const std::vector<TRunRecord>& runs) {
    std::ostringstream out;
    out << Heading(job) << '\n';
    if (runs.empty()) return out.str() + "no runs yet\n";
    out << Pad("RUN", 5) << Pad("DUE", 21) << Pad("STARTED", 21) << Pad("FINISHED", 21) << Pad("STATE", 13)
        << Pad("SERVER", 13) << "MESSAGE\n";
    for (const TRunRecord& r : runs) out << RunRow(r) << '\n';
    return out.str();
}

// The whole job summary leads the document under "job", before its runs.
std::string RunsJson(const TJobSummary& job, const std::vector<TRunRecord>& runs) {
    std::ostringstream out;
    out << "{\"job\":";
    JobJson(out, job);
    out << ",\"runs\":";
    JsonLines(out, runs, RunJson);
    out << "}\n";
    return out.str();
}

std::string ComingRunsText(const TJobSummary& job, const std::vector<TComingRun>& runs) {
    std::ostringstream out;
    out << Heading(job) << '\n';
    if (runs.empty()) return out.str() + "no coming runs\n";
    out << Pad("RUN", 7) << Pad("DUE", 21) << "CONDITIONS\n";
    for (const TComingRun& c : runs) {
        // Conditions are joined as "name value" pairs separated by commas; a run without any shows
        // -.
        std::string conditions;
        for (const auto& [name, value] : c.Conditions)
            conditions += (conditions.empty() ? "" : ", ") + name + " " + value;
        out << Pad(std::to_string(c.Number), 7) << Pad(c.Due, 21) << OrDash(conditions) << '\n';
    }
    return out.str();
}

std::string ComingRunsJson(const TJobSummary& job, const std::vector<TComingRun>& runs) {
    std::ostringstream out;
    out << "{\"job\":";
    JobJson(out, job);
    out << ",\"coming_runs\":";
    JsonLines(out, runs, ComingRunJson);
    out << "}\n";
    return out.str();
}

std::string ShowText(const TJobSummary& job, const Variant& params) {
    std::string text = Heading(job) + "\n";
    for (const std::string& line : DescribeJobParams(params)) text += "  " + line + "\n";
    return text;
}

std::string ShowJson(const TJobSummary& job, const Variant& params) {
    std::ostringstream out;
    out << "{\"job\":";
    JobJson(out, job);
    // The parameters go out as stored, through Variant's JSON, next to the description lines
    // DescribeJobParams makes of them.
    out << ",\"params\":" << params.ToJson() << ",\"description\":[";
    const std::vector<std::string> lines = DescribeJobParams(params);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out << ',';
        JsonQuoted(out, lines[i]);
    }
    out << "]}\n";
    return out.str();
}

std::string CancelText(const TCancelOutcome& outcome) {
    // A run that is let finish is named by its number and start time.
    std::string text = "job " + outcome.Job.JobID + " cancelled";
    if (outcome.Running)
        text += "; its run " + std::to_string(outcome.Running->RunNo) + ", started " + outcome.Running->Started +
                ", is let finish";
    return text + "\n";
}

std::string CancelJson(const TCancelOutcome& outcome) {
    std::ostringstream out;
    out << "{\"job\":";
    JobJson(out, outcome.Job);
    // cancelled is always true here, since Cancel throws instead of returning when it cannot
    // cancel.
    out << ",\"cancelled\":true,\"running\":";
    if (outcome.Running)
        RunJson(out, *outcome.Running);
    else
        out << "null";
    out << "}\n";
    return out.str();
}

std::string RunLogLine(const TRunRecord& r) {
    // Gives lines such as "run 3 of job J1 failed: text", with the message flattened to one line.
    std::string line = "run " + std::to_string(r.RunNo) + " of job " + r.JobID + " " + r.State;
    if (!r.Message.empty()) line += ": " + OneLine(r.Message);
    return line;
}

// Interrupted runs are listed before the runs of this pass; with neither, one line says no job was
// due.
std::string RunnerText(const std::vector<TRunRecord>& interrupted, const std::vector<TRunRecord>& ran) {
    std::ostringstream out;
    for (const TRunRecord& r : interrupted) out << RunLogLine(r) << '\n';
    for (const TRunRecord& r : ran) out << RunLogLine(r) << '\n';
    if (interrupted.empty() && ran.empty()) out << "no job was due\n";
    return out.str();
}

std::string RunnerJson(const std::vector<TRunRecord>& interrupted, const std::vector<TRunRecord>& ran) {
    // Both arrays are always present, as [] when empty.
    return "{\"interrupted\":" + RunsJsonArray(interrupted) + ",\n\"ran\":" + RunsJsonArray(ran) + "}\n";
}

}  // namespace zb::suite
