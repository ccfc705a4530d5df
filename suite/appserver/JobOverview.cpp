/*
 * Reads the server's job tables for the overview commands and cancels queued jobs, on a connection
 * the constructor opens. Read builds every summary from two queries: the latest ZBQUEUERUNS row of
 * each job, then the ZBJOBS rows. From these it tells queued jobs (JOBKIND Q) from direct ones and
 * derives state, schedule and last run. Jobs and Job wrap Read, and Runs lets a summary's Kind
 * pick its table. Cancel reads the job through Job before and after its guarded update.
 */
#include "JobOverview.h"

#include <map>

#include "JobSchedule.h"
#include "ServerClock.h"
#include "ServerTables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb::suite {

namespace {

constexpr const char* kRunColumns =
    "JOBID, RUNNO, OCCURRENCE, DUE, RUNDATE, SERVER, STARTED, FINISHED, STATE, MESSAGE, NOTICE, CONDITIONS";

// Copies one ZBQUEUERUNS row; STATE is lowercased so queue runs use the same state words as the
// summaries.
TRunRecord ReadRun(TZbADOQuery& q) {
    TRunRecord r;
    r.JobID = q.FieldByName("JOBID").AsString();
    r.RunNo = q.FieldByName("RUNNO").AsInteger();
    r.Occurrence = q.FieldByName("OCCURRENCE").AsInteger();
    r.Due = q.FieldByName("DUE").AsString();
    r.RunDate = q.FieldByName("RUNDATE").AsString();
    r.Server = q.FieldByName("SERVER").AsString();
    r.Started = q.FieldByName("STARTED").AsString();
    r.Finished = q.FieldByName("FINISHED").AsString();
    r.State = LowerCase(q.FieldByName("STATE").AsString());
    r.Message = q.FieldByName("MESSAGE").AsString();
    r.Notice = q.FieldByName("NOTICE").AsString();
    r.Conditions = q.FieldByName("CONDITIONS").AsString();
    return r;
}

// NEXTRUN and Stamp(now) are compared as text. A queued job due later than now is scheduled; one
// due now, earlier or with an empty NEXTRUN (which sorts first) is waiting. Other statuses are
// lowercased, so CANCELLED reads cancelled.
std::string QueuedState(const std::string& status, const std::string& nextRun, double now) {
    if (status == "QUEUED") return nextRun > Stamp(now) ? "scheduled" : "waiting";
    return LowerCase(status);
}

// A direct job is run by its client: registered, it is running there.
std::string DirectState(const std::string& status) {
    // Any status other than REGISTERED or FAILED counts as finished.
    if (status == "REGISTERED") return "running";
    if (status == "FAILED") return "failed";
    return "finished";
}

[[noreturn]] void NoSuchJob(const std::string& jobId) { throw EOleError("there is no job \"" + jobId + "\""); }

// The moving date conditions of a run's values, by the definitions' names.
std::vector<std::pair<std::string, std::string>> MovingConditions(const Variant& params, const Variant& values) {
    // Element 0 of the condition map is skipped. Each later entry names a 1-based slot of
    // `values`, so slot 3 reads values[2]; a slot that is no number or lies outside values is left
    // out.
    std::vector<std::pair<std::string, std::string>> out;
    const Variant map = ArrayElement(params, jobparams::ConditionMap);
    for (int i = 1; i < ArrayCount(map); ++i) {
        const std::string def = VarToStr(ArrayElement(map, i));
        const bool range = IsRangeCondition(def);
        const std::string slot = ConditionField(def, range ? condfield::RangeFields + 1 : condfield::SingleFields + 1);
        int index = 0;
        if (!TryStrToInt(slot, index) || index < 1 || index > ArrayCount(values)) continue;
        const Variant value = ArrayElement(values, index - 1);
        std::string text;
        if (const auto r = ReadRangeValue(value))
            text = r->From + ".." + r->To;
        else
            text = VarToStr(value);
        out.emplace_back(ConditionField(def, condfield::Name), text);
    }
    return out;
}

}  // namespace

TJobOverview::TJobOverview(const std::string& connectionString) {
    conn_.SetConnectionString(connectionString);
    conn_.SetLoginPrompt(false);
    conn_.Open();
    CreateTables(conn_);
}

// A null jobId reads every job, otherwise only that one; the answer is ordered by JOBID and is
// empty for an unknown job.
std::vector<TJobSummary> TJobOverview::Read(const std::string* jobId, double now) {
    std::map<std::string, TRunRecord> lastRuns;
    {
        TZbADOQuery q(&conn_);
        // The correlated subquery keeps only the row with the highest RUNNO among each job's runs.
        std::string sql = std::string("SELECT ") + kRunColumns +
                          " FROM ZBQUEUERUNS R WHERE RUNNO = (SELECT MAX(RUNNO) FROM ZBQUEUERUNS L WHERE L.JOBID = "
                          "R.JOBID)";
        if (jobId) sql += " AND JOBID = :ID";
        q.SetSQLText(sql);
        if (jobId) q.ParamByName("ID").SetAsString(*jobId);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            TRunRecord r = ReadRun(q);
            lastRuns[r.JobID] = std::move(r);
        }
    }
    TZbADOQuery q(&conn_);
    std::string sql =
        "SELECT JOBID, JOBKIND, PROGRAMME, USERID, COMPANY, RUNMODE, RUNTIME, PARAMS, STATUS, MESSAGES,"
        " CREATE_DATE, FINISH_DATE, NEXTRUN, RUNCOUNT FROM ZBJOBS";
    if (jobId) sql += " WHERE JOBID = :ID";
    q.SetSQLText(sql + " ORDER BY JOBID");
    if (jobId) q.ParamByName("ID").SetAsString(*jobId);
    q.Open();
    std::vector<TJobSummary> jobs;
    for (q.First(); !q.Eof(); q.Next()) {
        TJobSummary j;
        j.JobID = q.FieldByName("JOBID").AsString();
        j.Program = q.FieldByName("PROGRAMME").AsString();
        j.User = q.FieldByName("USERID").AsString();
        j.Company = q.FieldByName("COMPANY").AsString();
        j.Created = q.FieldByName("CREATE_DATE").AsString();
        const std::string status = q.FieldByName("STATUS").AsString();
        // Any JOBKIND other than Q is direct: it gets no schedule or next run, and its last run is
        // built from FINISH_DATE and MESSAGES once FINISH_DATE is set.
        if (q.FieldByName("JOBKIND").AsString() != "Q") {
            j.Kind = "direct";
            j.State = DirectState(status);
            if (!q.FieldByName("FINISH_DATE").IsNull()) {
                TRunRecord r;
                r.JobID = j.JobID;
                r.Finished = q.FieldByName("FINISH_DATE").AsString();
                r.State = j.State;
                r.Message = q.FieldByName("MESSAGES").AsString();
                j.LastRun = std::move(r);
            }
            jobs.push_back(std::move(j));
            continue;
        }
        j.NextRun = q.FieldByName("NEXTRUN").AsString();
        j.State = QueuedState(status, j.NextRun, now);
        // Only a QUEUED job shows a next run; a running or ended one shows none.
        if (status != "QUEUED") j.NextRun.clear();
        j.Runs = q.FieldByName("RUNCOUNT").AsInteger();
        // A stored schedule that does not read leaves the listing whole: the job is listed as
        // queued, with the error's text as its schedule.
        try {
            const TJobSchedule s =
                StoredJobSchedule(Variant::FromJson(q.FieldByName("PARAMS").AsString()),
                                  q.FieldByName("RUNMODE").AsInteger(), q.FieldByName("RUNTIME").AsString(), j.Created);
            j.Kind = s.Periodic() ? "periodic" : "queued";
            j.Schedule = s.Describe();
        } catch (const Exception& e) {
            j.Kind = "queued";
            j.Schedule = e.what();
        }
        if (auto it = lastRuns.find(j.JobID); it != lastRuns.end()) j.LastRun = it->second;
        jobs.push_back(std::move(j));
    }
    return jobs;
}

std::vector<TJobSummary> TJobOverview::Jobs(double now) { return Read(nullptr, now); }

TJobSummary TJobOverview::Job(const std::string& jobId, double now) {
    std::vector<TJobSummary> jobs = Read(&jobId, now);
    if (jobs.empty()) NoSuchJob(jobId);
    return jobs.front();
}

std::vector<TRunRecord> TJobOverview::Runs(const TJobSummary& job) {
    const std::string& jobId = job.JobID;
    std::vector<TRunRecord> runs;
    TZbADOQuery q(&conn_);
    // Any kind but direct, including a job whose schedule did not read, is listed from ZBQUEUERUNS
    // by RUNNO.
    if (job.Kind != "direct") {
        q.SetSQLText(std::string("SELECT ") + kRunColumns + " FROM ZBQUEUERUNS WHERE JOBID = :ID ORDER BY RUNNO");
        q.ParamByName("ID").SetAsString(jobId);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) runs.push_back(ReadRun(q));
        return runs;
    }
    // What the job library recorded of each run its client asked for.
    q.SetSQLText("SELECT STARTED, FINISHED, RESULT, MESSAGE FROM ZBJOBRUNS WHERE JOBID = :ID ORDER BY STARTED");
    q.ParamByName("ID").SetAsString(jobId);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TRunRecord r;
        r.JobID = jobId;
        // Direct runs have no run number of their own, so they are numbered 1, 2, 3 in STARTED
        // order; a RESULT other than OK reads failed.
        r.RunNo = static_cast<std::int64_t>(runs.size()) + 1;
        r.Started = q.FieldByName("STARTED").AsString();
        r.Finished = q.FieldByName("FINISHED").AsString();
        r.State = q.FieldByName("RESULT").AsString() == "OK" ? "finished" : "failed";
        r.Message = q.FieldByName("MESSAGE").AsString();
        runs.push_back(std::move(r));
    }
    return runs;
}

std::vector<TComingRun> TJobOverview::ComingRuns(const std::string& jobId, std::int64_t count, double now) {
    TZbADOQuery q(&conn_);
    q.SetSQLText("SELECT JOBKIND, PARAMS, RUNMODE, RUNTIME, CREATE_DATE, STATUS, RUNSEQ FROM ZBJOBS WHERE JOBID = :ID");
    q.ParamByName("ID").SetAsString(jobId);
    q.Open();
    if (q.IsEmpty()) NoSuchJob(jobId);
    const std::string status = q.FieldByName("STATUS").AsString();
    std::vector<TComingRun> coming;
    // A direct job, or one neither QUEUED nor RUNNING, has no coming runs, so the answer is empty
    // rather than an error.
    if (q.FieldByName("JOBKIND").AsString() != "Q" || (status != "QUEUED" && status != "RUNNING")) return coming;
    const Variant params = Variant::FromJson(q.FieldByName("PARAMS").AsString());
    const TJobSchedule s =
        StoredJobSchedule(params, q.FieldByName("RUNMODE").AsInteger(), q.FieldByName("RUNTIME").AsString(),
                          q.FieldByName("CREATE_DATE").AsString());
    std::int64_t run = q.FieldByName("RUNSEQ").AsInteger();
    // A running job's coming runs begin after the one it is at; of runs
    // missed, the runner takes the latest only.
    run = s.LatestDue(status == "RUNNING" ? run + 1 : run, now);
    // Stops at `count` runs or where RunAt finds no further time; a count of 0 or less yields
    // none.
    for (; static_cast<std::int64_t>(coming.size()) < count; ++run) {
        const auto at = s.RunAt(run);
        if (!at) break;
        TComingRun c;
        // run counts from 0 in the schedule and Number from 1, so run 0 is shown as run 1.
        c.Number = run + 1;
        c.Due = Stamp(*at);
        // Takes the digits of a Due of the form YYYY-MM-DD...: characters 0-3, 5-6 and 8-9 give
        // YYYYMMDD.
        c.RunDate = c.Due.substr(0, 4) + c.Due.substr(5, 2) + c.Due.substr(8, 2);
        // Conditions are worked out only for a periodic schedule, from the values ValuesForRun
        // gives for that run date.
        if (s.Periodic()) c.Conditions = MovingConditions(params, ValuesForRun(params, c.RunDate));
        coming.push_back(std::move(c));
    }
    return coming;
}

Variant TJobOverview::StoredParams(const std::string& jobId) {
    TZbADOQuery q(&conn_);
    q.SetSQLText("SELECT PARAMS FROM ZBJOBS WHERE JOBID = :ID");
    q.ParamByName("ID").SetAsString(jobId);
    q.Open();
    if (q.IsEmpty()) NoSuchJob(jobId);
    return Variant::FromJson(q.FieldByName("PARAMS").AsString());
}

// Job throws for an unknown job first; the checks below reject a direct job and any state but
// scheduled, waiting or running.
TCancelOutcome TJobOverview::Cancel(const std::string& jobId, double now) {
    TCancelOutcome out;
    out.Job = Job(jobId, now);
    if (out.Job.Kind == "direct")
        throw EOleError("the job \"" + jobId + "\" runs directly in its client; there is nothing queued to cancel");
    const std::string before = out.Job.State;
    if (before != "scheduled" && before != "waiting" && before != "running")
        throw EOleError("the job \"" + jobId + "\" has ended (" + before + "); there is nothing to cancel");
    TZbADOQuery q(&conn_);
    // The WHERE repeats the checks in the database, so a job that ended after Job read it is left
    // as it ended.
    q.SetSQLText(
        "UPDATE ZBJOBS SET STATUS = 'CANCELLED', NEXTRUN = NULL, FINISH_DATE = :FD"
        " WHERE JOBID = :ID AND JOBKIND = 'Q' AND STATUS IN ('QUEUED', 'RUNNING')");
    q.ParamByName("FD").SetAsString(Stamp(now));
    q.ParamByName("ID").SetAsString(jobId);
    // Ended between the reading and the cancelling: say how.
    if (q.ExecSQL() != 1) return Cancel(jobId, now);
    // The run in progress comes from the summary read before the update and is only reported, not
    // stopped; the job is then read again for its cancelled state.
    if (before == "running" && out.Job.LastRun && out.Job.LastRun->State == "running") out.Running = out.Job.LastRun;
    out.Job = Job(jobId, now);
    return out;
}

}  // namespace zb::suite
