/*
 * Renders one THostReport in three forms. WriteWords and WriteVerbose share WriteHead; the verbose
 * form adds the dialog kinds, the trace, the raw result values, the agent lines and the
 * diagnostics. WriteJson builds a single JSON object by hand, passing every text through
 * JsonString. OutcomeWords turns the result code, run mode and request result into one sentence,
 * which both the head and the JSON "words" field use. OneLine flattens texts only for the
 * line-based output; the JSON keeps captions, dialog texts and messages as they are.
 */
#include "HostReport.h"

#include <ostream>

#include "JsonText.h"
#include "platform/core/Variant.h"
#include "util/JobParams.h"

namespace zb::suite {

namespace {

// Dialog texts and messages may run over several lines; each stays one here.
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair becomes a single space: the CR is skipped here and the LF becomes the space
        // on the next pass. A lone CR or LF becomes one space each, so "a\r\nb" gives "a b" and
        // "a\n\nb" gives "a  b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    return line;
}

// The job's number as the server answered it; none when the answer is no
// single value (a job that hands back something else).
std::optional<std::string> JobNumber(const Variant& answer) {
    // Only a text or an integer answer counts as a job number. Any other type gives none, and
    // OutcomeWords then says the answer is not a job number.
    if (answer.IsText() || answer.Type() == VarType::Integer) return VarToStr(answer);
    return std::nullopt;
}

void WriteStrings(std::ostream& out, const std::vector<std::string>& items) {
    out << '[';
    // A comma goes before every item except the first, so an empty list is written as "[]".
    for (std::size_t i = 0; i < items.size(); ++i) out << (i ? "," : "") << JsonString(items[i]);
    out << ']';
}

template <class T>
void WriteOptional(std::ostream& out, const std::optional<T>& value) {
    // An absent value is written as the JSON literal null. T must be streamable as it is (here
    // std::int32_t).
    if (value)
        out << *value;
    else
        out << "null";
}

void WriteShownControl(std::ostream& out, const TShownControl& c) {
    // The keys text, check, down and open are left out entirely when absent rather than written as
    // null. The keys enabled, depth, name and kind are always present.
    out << "{\"depth\":" << c.Depth << ",\"name\":" << JsonString(c.Name) << ",\"kind\":" << JsonString(c.Kind);
    if (c.Text) out << ",\"text\":" << JsonString(*c.Text);
    if (c.Check) out << ",\"check\":" << JsonString(*c.Check);
    if (c.Down) out << ",\"down\":" << (*c.Down ? "true" : "false");
    out << ",\"enabled\":" << (c.Enabled ? "true" : "false");
    if (c.PageOpen) out << ",\"open\":" << (*c.PageOpen ? "true" : "false");
    out << '}';
}

void WriteForm(std::ostream& out, const THostReport& r) {
    out << "  \"form\": ";
    // The caller only calls this when Form is set, and Form is dereferenced without a check. An
    // empty outline gives "form": null, while an unset Form leaves the key out of the document
    // altogether.
    if (r.Form->empty()) {
        out << "null,\n";
        return;
    }
    out << "[\n";
    for (std::size_t i = 0; i < r.Form->size(); ++i) {
        out << "    ";
        WriteShownControl(out, (*r.Form)[i]);
        // Each entry except the last ends with a comma. A trailing comma always follows the
        // closing bracket because "dialogs" comes next.
        out << (i + 1 < r.Form->size() ? ",\n" : "\n");
    }
    out << "  ],\n";
}

void WriteDialogs(std::ostream& out, const THostReport& r) {
    out << "  \"dialogs\": [";
    for (std::size_t i = 0; i < r.Dialogs.size(); ++i)
        out << (i ? "," : "") << "\n    {\"kind\":" << JsonString(r.Dialogs[i].Kind)
            << ",\"caption\":" << JsonString(r.Dialogs[i].Caption) << ",\"text\":" << JsonString(r.Dialogs[i].Text)
            << '}';
    // An empty list closes on the same line as "[],"; otherwise the bracket goes on its own line.
    // "messages" below uses the same layout.
    out << (r.Dialogs.empty() ? "],\n" : "\n  ],\n");
}

void WriteMessages(std::ostream& out, const THostReport& r) {
    out << "  \"messages\": [";
    for (std::size_t i = 0; i < r.Messages.size(); ++i)
        out << (i ? "," : "") << "\n    {\"code\":" << JsonString(r.Messages[i].Code)
            << ",\"text\":" << JsonString(r.Messages[i].Text) << '}';
    out << (r.Messages.empty() ? "],\n" : "\n  ],\n");
}

// The caption, plan names, dialogs and message texts go through OneLine so that each item stays on
// one output line. An empty Form prints only the "not shown" note, because the outline loop then
// has nothing to write.
void WriteHead(std::ostream& out, const THostReport& r, bool withKinds) {
    if (!r.Caption.empty()) out << "job: " << OneLine(r.Caption) << '\n';
    if (r.Form) {
        if (r.Form->empty()) out << "form: not shown (the job was done before it was shown)\n";
        if (!r.Form->empty()) out << "form:\n";
        for (const TShownControl& c : *r.Form) out << "  " << OutlineLine(c) << '\n';
    }
    out << "outcome: " << OutcomeWords(r) << '\n';
    if (!r.FirstRun.empty()) out << "first run: " << r.FirstRun << '\n';
    if (!r.PlanOpened.empty()) out << "plan opened: " << OneLine(r.PlanOpened) << '\n';
    if (!r.PlanSaved.empty()) out << "plan saved: " << OneLine(r.PlanSaved) << '\n';
    for (const TShownDialog& d : r.Dialogs)
        out << "dialog " << (withKinds ? d.Kind + " " : "") << JsonString(OneLine(d.Caption)) << ": " << OneLine(d.Text)
            << '\n';
    for (const TLookedUpMessage& m : r.Messages)
        out << "message " << m.Code << ' ' << (m.Text.empty() ? "(not in the message table)" : OneLine(m.Text)) << '\n';
}

}  // namespace

std::string OutcomeWords(const THostReport& r) {
    // No ResultCode means the controller never gave an outcome. After that, 2 means cancelled, any
    // other value except 1 means nothing submitted, and only 1 goes on to the run mode.
    if (!r.ResultCode) return "unknown (the job did not finish)";
    if (*r.ResultCode == 2) return "cancelled";
    if (*r.ResultCode != 1) return "nothing submitted";
    // The run counts as direct only when the run request itself closed the job, its mode was
    // runmode::Direct and SetParams returned 0. An absent RequestResult compares unequal to 0, so
    // it gives "queued".
    const bool direct = r.ClosedByRequest && r.RunMode == runmode::Direct && r.RequestResult == 0;
    const std::string done = direct ? "ran directly" : "queued";
    if (r.ResultData.IsEmpty() || r.ResultData.IsNull()) return done;
    // For example, ResultCode 1 with an integer ResultData of 123 and no direct run gives "queued
    // as job 123". Empty or null data gives just "queued".
    if (std::optional<std::string> number = JobNumber(r.ResultData)) return done + " as job " + *number;
    return done + " (the answer is not a job number; --verbose shows it)";
}

void WriteWords(std::ostream& out, const THostReport& r) { WriteHead(out, r, false); }

void WriteVerbose(std::ostream& out, const THostReport& r) {
    WriteHead(out, r, true);
    for (const std::string& line : r.Trace) out << line << '\n';
    // ResultCode and ResultData appear only once the job finished, while Results is written in
    // every case.
    if (r.ResultCode) out << "ResultCode " << *r.ResultCode << "\nResultData " << r.ResultData.ToJson() << '\n';
    out << "Results " << r.Results.ToJson() << '\n';
    for (const std::string& line : r.Agent) out << "agent " << line << '\n';
    for (const std::string& line : r.Diagnostics) out << "diagnostic " << OneLine(line) << '\n';
}

// Notifications are written as bare numbers. The job caption is written under the key "job", and
// empty FirstRun or plan names become null.
void WriteJson(std::ostream& out, const THostReport& r) {
    out << "{\n  \"plugin\": " << JsonString(r.Plugin) << ",\n  \"job\": " << JsonString(r.Caption)
        << ",\n  \"notifications\": [";
    for (std::size_t i = 0; i < r.Notifications.size(); ++i) out << (i ? "," : "") << r.Notifications[i];
    out << "],\n  \"openJob\": ";
    WriteOptional(out, r.Opened);
    out << ",\n  \"request\": ";
    if (r.RunMode) {
        out << "{\"runMode\":" << *r.RunMode << ",\"result\":";
        WriteOptional(out, r.RequestResult);
        out << ",\"closedTheJob\":" << (r.ClosedByRequest ? "true" : "false") << '}';
    } else {
        out << "null";
    }
    // A RunModal that never returned is written as null.
    out << ",\n  \"runModal\": " << (r.Shown ? r.Shown->ToJson() : "null") << ",\n  \"outcome\": ";
    if (r.ResultCode)
        out << "{\"resultCode\":" << *r.ResultCode << ",\"resultData\":" << r.ResultData.ToJson()
            << ",\"words\":" << JsonString(OutcomeWords(r)) << '}';
    else
        out << "null";
    out << ",\n  \"firstRun\": " << (r.FirstRun.empty() ? "null" : JsonString(r.FirstRun));
    out << ",\n  \"planOpened\": " << (r.PlanOpened.empty() ? "null" : JsonString(r.PlanOpened));
    out << ",\n  \"planSaved\": " << (r.PlanSaved.empty() ? "null" : JsonString(r.PlanSaved));
    out << ",\n  \"results\": " << r.Results.ToJson() << ",\n";
    if (r.Form) WriteForm(out, r);
    WriteDialogs(out, r);
    WriteMessages(out, r);
    out << "  \"agent\": ";
    WriteStrings(out, r.Agent);
    out << ",\n  \"diagnostics\": ";
    WriteStrings(out, r.Diagnostics);
    out << ",\n  \"failures\": ";
    WriteStrings(out, r.Failures);
    out << "\n}\n";
}

}  // namespace zb::suite
