/*
 * Claims, runs and settles the jobs queued in ZBJOBS, and keeps one row in ZBQUEUERUNS for each
 * run. RunOne calls four steps in a fixed order. ClaimDue locks the first due job and, in one
 * write transaction, marks it running and inserts its run row. Run calls the job library, Finish
 * records the outcome and moves the job to its next occurrence, and Notify writes a message-queue
 * notice. Each later update is conditioned on the state and run number the claim wrote, so a row
 * someone else has changed is left as it stands. Recover first gives jobs stored without a run
 * time their first one, then settles runs that a gone process of this server name left running.
 */
#include "JobRunner.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "DbTransaction.h"
#include "JobLibrary.h"
#include "JobSchedule.h"
#include "ServerClock.h"
#include "ServerTables.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/os/SysInfo.h"
#include "platform/xml/XmlDom.h"
#include "util/JobParams.h"

namespace zb::suite {

namespace {

// The states as stored; the overview shows them in lower case.
constexpr const char* kQueued = "QUEUED";
constexpr const char* kRunning = "RUNNING";
constexpr const char* kFinished = "FINISHED";
constexpr const char* kFailed = "FAILED";
constexpr const char* kInterrupted = "INTERRUPTED";

constexpr const char* kJobColumns =
    "JOBID, PROGRAMME, COMPANY, USERID, COMPANYDB, RUNMODE, RUNTIME, PARAMS, CREATE_DATE, NEXTRUN, RUNSEQ, RUNCOUNT";
constexpr const char* kDueCondition =
    " FROM ZBJOBS WHERE STATUS = 'QUEUED' AND JOBKIND = 'Q' AND NEXTRUN <= :NOW ORDER BY NEXTRUN, JOBID";

// The first due job, locked for this transaction; a job another server holds
// locked is passed over, not waited for.
std::string DueJobSql(TSqlDialect dialect) {
    const std::string columns = kJobColumns;
    switch (dialect) {
    // PostgreSQL holds the chosen row until the claim's transaction ends, and skips rows other
    // transactions hold.
    case TSqlDialect::PostgreSQL: return "SELECT " + columns + kDueCondition + " LIMIT 1 FOR UPDATE SKIP LOCKED";
    case TSqlDialect::SqlServer:
        // SQL Server puts its locking as table hints after FROM, so the whole text is built here:
        // UPDLOCK holds the chosen row and READPAST skips locked ones.
        return "SELECT TOP 1 " + columns +
               " FROM ZBJOBS WITH (UPDLOCK, READPAST, ROWLOCK) WHERE STATUS = 'QUEUED' AND JOBKIND = 'Q'"
               " AND NEXTRUN <= :NOW ORDER BY NEXTRUN, JOBID";
    case TSqlDialect::SQLite: break;
    }
    // SQLite's transaction holds the whole database already.
    return "SELECT " + columns + kDueCondition + " LIMIT 1";
}

// Signal 0 sends nothing and only checks that the process exists. EPERM means it exists under
// another user, so it counts as alive. The pid > 0 test keeps 0 and negative numbers from
// addressing process groups.
bool ProcessAlive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

std::string Lower(std::string text) { return LowerCase(text); }

// The run's number of the job library: the job's day and the run, as the
// batch form numbers its direct run ("yyyymmdd0001").
std::string NumberText(const std::string& jobId, std::int64_t runNo) {
    char run[24];
    std::snprintf(run, sizeof run, "%04lld", static_cast<long long>(runNo));
    return jobId.substr(0, 8) + run;
}

std::string ProgramTitle(TMessageQueue& queue, const std::string& program) {
    // The program's own notification definition names its message; without
    // one the program code does.
    try {
        // Tries the definitions in order and returns the first title that is not blank.
        // Definitions that do not parse are skipped.
        for (const auto& d : queue.Definitions(program, "6")) {
            TQueueMessage m;
            std::string why;
            if (MessageFromDefinition(d.Definition, m, why) && !Trim(m.Title).empty()) return m.Title;
        }
    } catch (const EDatabaseError&) {
        // A database without the definition tables still takes the message.
    }
    return program;
}

// Why a receivers text is no list to notify; empty when it is one.
std::string ReceiversFault(const std::string& receivers) {
    // The size is checked before parsing, so oversized text is never loaded.
    if (receivers.size() > TJobRunner::kMaxReceivers)
        return "the receivers take more than " + std::to_string(TJobRunner::kMaxReceivers) + " bytes";
    XmlDocument doc;
    if (!doc.LoadXML(receivers)) return "the receivers do not read: " + doc.ParseErrorReason();
    const XmlNode root = doc.DocumentElement();
    // Any element child of the root is enough; text or comment children do not count. With no root
    // the loop is not entered, and the result is "name nobody".
    for (XmlNode child = root ? root.FirstChild() : XmlNode(); child; child = child.NextSibling())
        if (child.NodeType() == XmlNodeType::Element) return {};
    return "the receivers name nobody";
}

// Who a job's slot 12 tells: the receivers XML the full form sends, or, for
// the number of a notification group, the user who queued the job with the
// group's boxes as the message and short-message flags ("B.B.CALL" is a
// pager call). Empty for nobody.
std::string ReceiversOf(const Variant& slot, const std::string& user) {
    const std::optional<TAlarmChoice> choice = ReadAlarmSlot(slot);
    // A slot that is not a group number is taken as receivers XML, trimmed, exactly as stored.
    if (!choice) return Trim(VarToStr(slot));
    if (*choice == TAlarmChoice::Nobody) return {};
    const bool message = *choice == TAlarmChoice::Message || *choice == TAlarmChoice::MessageAndPager;
    const bool pager = *choice == TAlarmChoice::Pager || *choice == TAlarmChoice::MessageAndPager;
    // Three flag characters: message, pager, and a third that is always N. MessageAndPager gives
    // "YYN"; Pager alone gives "NYN".
    const std::string flags = std::string(message ? "Y" : "N") + (pager ? "Y" : "N") + "N";
    // The user ID is escaped so that a quote or ampersand in it cannot break the attribute.
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"" + XmlEscape(user) +
           "\" Name=\"\" Type=\"5\" Msg=\"" + flags + "\"/></Root>";
}

}  // namespace

TRunnerIdentity TRunnerIdentity::ThisProcess(const std::string& name) {
    TRunnerIdentity me;
    me.Host = GetComputerName();
    // Unnamed runners on one machine share the host name; Recover tells them apart by pid.
    me.Name = name.empty() ? me.Host : name;
    me.Pid = static_cast<long>(getpid());
    return me;
}

struct TJobRunner::Claim {
    std::string program, company, user, companyDB;
    Variant params;
    std::optional<TJobSchedule> schedule;
    // When this is set, the claim still goes through. Run fails at once, and Finish drops the
    // schedule, so the job ends FAILED with no next run.
    std::string problem;  // why the job cannot run, found while claiming it
    TRunRecord run;
};

TJobRunner::TJobRunner(const std::string& connectionString, TRunnerIdentity me) : me_(std::move(me)) {
    conn_.SetConnectionString(connectionString);
    conn_.SetLoginPrompt(false);
    conn_.Open();
    // The dialect is read from the open connection and picks the claim query's locking form.
    dialect_ = DialectOf(conn_);
}

TJobRunner::~TJobRunner() = default;

std::optional<double> TJobRunner::NextDue() {
    TZbADOQuery q(&conn_);
    // With no queued job, MIN yields NULL.
    q.SetSQLText("SELECT MIN(NEXTRUN) AS NEXTRUN FROM ZBJOBS WHERE STATUS = 'QUEUED' AND JOBKIND = 'Q'");
    q.Open();
    return ReadStamp(q.FieldByName("NEXTRUN").AsString());
}

std::optional<TRunRecord> TJobRunner::RunOne(double now) {
    // Run catches every std::exception, so a failing program still reaches Finish. An exception
    // from ClaimDue, Finish or Notify leaves RunOne.
    std::optional<Claim> c = ClaimDue(now);
    if (!c) return std::nullopt;
    Run(*c);
    Finish(*c);
    Notify(*c);
    return c->run;
}

std::optional<TJobRunner::Claim> TJobRunner::ClaimDue(double now) {
    // The locking select, the status update and the run-row insert commit together or not at all.
    return InWriteTransaction(conn_, dialect_, [&]() -> std::optional<Claim> {
        TZbADOQuery q(&conn_);
        q.SetSQLText(DueJobSql(dialect_));
        q.ParamByName("NOW").SetAsString(Stamp(now));
        q.Open();
        if (q.IsEmpty()) return std::nullopt;
        Claim c;
        TRunRecord& r = c.run;
        r.JobID = q.FieldByName("JOBID").AsString();
        c.program = q.FieldByName("PROGRAMME").AsString();
        c.company = q.FieldByName("COMPANY").AsString();
        c.user = q.FieldByName("USERID").AsString();
        c.companyDB = q.FieldByName("COMPANYDB").AsString();
        // The run count as read. The update below succeeds only while the count is unchanged, and
        // the new run is numbered one above it.
        const std::int64_t seen = q.FieldByName("RUNCOUNT").AsInteger();
        r.RunNo = seen + 1;
        // These stored values stand when the schedule cannot be read; otherwise they are replaced
        // below.
        r.Occurrence = q.FieldByName("RUNSEQ").AsInteger();
        r.Due = q.FieldByName("NEXTRUN").AsString();
        try {
            c.params = Variant::FromJson(q.FieldByName("PARAMS").AsString());
            c.schedule =
                StoredJobSchedule(c.params, q.FieldByName("RUNMODE").AsInteger(), q.FieldByName("RUNTIME").AsString(),
                                  q.FieldByName("CREATE_DATE").AsString());
            // Catches up to the latest occurrence already due. A daily job at occurrence 3 whose
            // occurrences 3 to 6 are all due now runs once as 6.
            r.Occurrence = c.schedule->LatestDue(r.Occurrence, now);
            const auto due = c.schedule->RunAt(r.Occurrence);
            // Thrown when there is no run left, for example when the run limit is used up or the
            // end date has passed.
            if (!due) throw EOleError("the job's schedule has no run left");
            r.Due = Stamp(*due);
            // The run's day as yyyymmdd; Run uses it to move a periodic job's date conditions.
            r.RunDate = FormatDateTime("yyyymmdd", *due);
        } catch (const Exception& e) {
            c.problem = e.what();
        }
        r.Server = me_.Name;
        r.Started = Stamp(ServerNow());
        r.State = Lower(kRunning);

        q.SetSQLText(
            "UPDATE ZBJOBS SET STATUS = 'RUNNING', RUNSEQ = :SEQ, RUNCOUNT = :RUNNO"
            " WHERE JOBID = :ID AND STATUS = 'QUEUED' AND COALESCE(RUNCOUNT, 0) = :SEEN");
        q.ParamByName("SEQ").SetAsInteger(r.Occurrence);
        q.ParamByName("RUNNO").SetAsInteger(r.RunNo);
        q.ParamByName("ID").SetAsString(r.JobID);
        q.ParamByName("SEEN").SetAsInteger(seen);
        // Another server was first after all: look again, as when another
        // writer held the database.
        if (q.ExecSQL() != 1) throw EDatabaseError("the job " + r.JobID + " was claimed by another server");
        // The run row is keyed by job ID and run number; Finish, Interrupt and Notify address it
        // by that pair.
        q.SetSQLText(
            "INSERT INTO ZBQUEUERUNS (JOBID, RUNNO, OCCURRENCE, DUE, RUNDATE, SERVER, HOST, PID, STARTED, STATE)"
            " VALUES (:ID, :RUNNO, :SEQ, :DUE, :RD, :SRV, :HOST, :PID, :ST, 'RUNNING')");
        q.ParamByName("ID").SetAsString(r.JobID);
        q.ParamByName("RUNNO").SetAsInteger(r.RunNo);
        q.ParamByName("SEQ").SetAsInteger(r.Occurrence);
        q.ParamByName("DUE").SetAsString(r.Due);
        q.ParamByName("RD").SetAsString(r.RunDate);
        q.ParamByName("SRV").SetAsString(me_.Name);
        q.ParamByName("HOST").SetAsString(me_.Host);
        // Stored so that Recover can check whether the claiming process still lives.
        q.ParamByName("PID").SetAsInteger(me_.Pid);
        q.ParamByName("ST").SetAsString(r.Started);
        q.ExecSQL();
        return c;
    });
}

void TJobRunner::Run(Claim& c) {
    TRunRecord& r = c.run;
    try {
        // Rethrowing sends a claim-time problem through the same catch, so it becomes the run's
        // message and a failed state.
        if (!c.problem.empty()) throw EOleError(c.problem);
        // An empty problem means StoredJobSchedule succeeded, so schedule is set here. Periodic
        // jobs get their date conditions recomputed for this run's day; one-time jobs use the
        // stored values as they are.
        const Variant values =
            c.schedule->Periodic() ? ValuesForRun(c.params, r.RunDate) : ArrayElement(c.params, jobparams::Values);
        // The values actually used; Finish stores them in the run row.
        r.Conditions = values.ToJson();
        TJobLibraryCall call;
        call.Answer = r.JobID;
        call.ProgramCode = c.program;
        call.CompanyID = c.company;
        call.UserID = c.user;
        call.CompanyDB = c.companyDB;
        call.ServerClass = VarToStr(EnvironmentSlot(c.params, envslot::ServerClass));
        call.ProgramKind = UpperCase(VarToStr(EnvironmentSlot(c.params, envslot::ProgramKind)));
        call.NumberText = NumberText(r.JobID, r.RunNo);
        call.Values = values;
        // The library's returned text becomes the run's message.
        r.Message = RunJobLibrary(call);
        r.State = Lower(kFinished);
    } catch (const std::exception& e) {
        r.Message = e.what();
        r.State = Lower(kFailed);
    }
}

// Moves a job on from the run it just had: to its next run, or to its end.
// Only while the job is still the one this run claimed: a job cancelled in
// the meantime stays cancelled.
std::string TJobRunner::MoveOnSql() const {
    // Shared by Finish and Interrupt; both bind it through BindMoveOn, whose parameter names must
    // match these.
    return "UPDATE ZBJOBS SET STATUS = :ST, NEXTRUN = :NR, RUNSEQ = :SEQ, MESSAGES = :MSG, FINISH_DATE = :FD"
           " WHERE JOBID = :ID AND STATUS = 'RUNNING' AND RUNCOUNT = :RUNNO";
}

namespace {

struct NextStep {
    const char* status;
    Variant nextRun;  // Null at the end
    std::int64_t occurrence;
};

// There are three outcomes. If a next occurrence exists, the job is queued for it with occurrence
// + 1. If a periodic schedule is used up, it ends FINISHED. Otherwise, with no schedule or a
// one-time one, it ends FAILED or FINISHED by the run's outcome. A job limited to five runs, at
// occurrence 4, finds no RunAt(5) and so finishes.
NextStep AfterRun(const std::optional<TJobSchedule>& schedule, std::int64_t occurrence, bool failed) {
    if (schedule) {
        if (const auto next = schedule->RunAt(occurrence + 1)) return {kQueued, Variant(Stamp(*next)), occurrence + 1};
        // A periodic job has run its cycle; its last run tells how that went.
        if (schedule->Periodic()) return {kFinished, Variant(Null), occurrence};
    }
    return {failed ? kFailed : kFinished, Variant(Null), occurrence};
}

void BindMoveOn(TZbADOQuery& q, const NextStep& step, const TRunRecord& r) {
    q.ParamByName("ST").SetAsString(step.status);
    q.ParamByName("NR").SetValue(step.nextRun);
    q.ParamByName("SEQ").SetAsInteger(step.occurrence);
    q.ParamByName("MSG").SetAsString(r.Message);
    q.ParamByName("FD").SetAsString(r.Finished);
    q.ParamByName("ID").SetAsString(r.JobID);
    q.ParamByName("RUNNO").SetAsInteger(r.RunNo);
}

}  // namespace

void TJobRunner::Finish(Claim& c) {
    TRunRecord& r = c.run;
    // Stamped once, before the transaction, so both tables get the same finish time.
    r.Finished = Stamp(ServerNow());
    const NextStep step =
        AfterRun(c.problem.empty() ? c.schedule : std::nullopt, r.Occurrence, r.State != Lower(kFinished));
    InWriteTransaction(conn_, dialect_, [&] {
        TZbADOQuery q(&conn_);
        q.SetSQLText(
            "UPDATE ZBQUEUERUNS SET STATE = :ST, FINISHED = :FI, MESSAGE = :MSG, CONDITIONS = :CND"
            " WHERE JOBID = :ID AND RUNNO = :RUNNO AND STATE = 'RUNNING'");
        // Kept in lower case in the record, stored in upper case as the constants are.
        q.ParamByName("ST").SetAsString(UpperCase(r.State));
        q.ParamByName("FI").SetAsString(r.Finished);
        q.ParamByName("MSG").SetAsString(r.Message);
        q.ParamByName("CND").SetAsString(r.Conditions);
        q.ParamByName("ID").SetAsString(r.JobID);
        q.ParamByName("RUNNO").SetAsInteger(r.RunNo);
        // A server of this name that started meanwhile took this run for
        // one of a process gone: its record stands.
        if (q.ExecSQL() != 1) return;
        q.SetSQLText(MoveOnSql());
        BindMoveOn(q, step, r);
        q.ExecSQL();
    });
}

void TJobRunner::Notify(Claim& c) {
    TRunRecord& r = c.run;
    const std::string receivers = ReceiversOf(EnvironmentSlot(c.params, envslot::Receivers), c.user);
    // An "N" slot also means nobody is told.
    if (receivers.empty() || receivers == "N") return;
    // The reason is worked out before the queue is opened, so a list that cannot be used is
    // reported without touching the queue.
    std::string fault = ReceiversFault(receivers);
    try {
        if (fault.empty()) {
            TMessageQueue queue(conn_, c.companyDB);
            TQueueMessage m;
            m.Receivers = receivers;
            m.Title = ProgramTitle(queue, c.program);
            m.Extra = r.JobID;
            m.Text = r.Message;
            m.UserID = c.user;
            m.CompanyID = c.company;
            r.Notice = queue.Write(m, FormatDateTime("YYYYMMDDHHNNSSZZZ", ServerNow()));
        }
    } catch (const Exception& e) {
        fault = e.what();
    }
    // The run has ended already; what became of its notice is added to its record.
    if (!fault.empty())
        r.Message += (r.Message.empty() ? "" : "; ") + std::string("the receivers were not told: ") + fault;
    // Addressed by job and run number alone. It stores the notice number, which is empty when none
    // was written, and the message as extended.
    TZbADOQuery q(&conn_);
    q.SetSQLText("UPDATE ZBQUEUERUNS SET NOTICE = :N, MESSAGE = :MSG WHERE JOBID = :ID AND RUNNO = :RUNNO");
    q.ParamByName("N").SetAsString(r.Notice);
    q.ParamByName("MSG").SetAsString(r.Message);
    q.ParamByName("ID").SetAsString(r.JobID);
    q.ParamByName("RUNNO").SetAsInteger(r.RunNo);
    q.ExecSQL();
}

std::vector<TRunRecord> TJobRunner::Recover() {
    // Runs first, so that jobs stored without a run time have one before this server starts
    // claiming.
    AdoptStoredJobs();
    std::vector<TRunRecord> left;
    {
        // The block ends the reading query's scope before Interrupt runs its own queries and
        // transactions.
        TZbADOQuery q(&conn_);
        q.SetSQLText(
            "SELECT JOBID, RUNNO, OCCURRENCE, DUE, RUNDATE, HOST, PID, STARTED FROM ZBQUEUERUNS"
            " WHERE STATE = 'RUNNING' AND SERVER = :ME ORDER BY JOBID, RUNNO");
        q.ParamByName("ME").SetAsString(me_.Name);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const long pid = static_cast<long>(q.FieldByName("PID").AsInteger());
            // Another process of this name on this machine is still at it.
            if (q.FieldByName("HOST").AsString() == me_.Host && pid != me_.Pid && ProcessAlive(pid)) continue;
            TRunRecord r;
            r.JobID = q.FieldByName("JOBID").AsString();
            r.RunNo = q.FieldByName("RUNNO").AsInteger();
            r.Occurrence = q.FieldByName("OCCURRENCE").AsInteger();
            r.Due = q.FieldByName("DUE").AsString();
            r.RunDate = q.FieldByName("RUNDATE").AsString();
            r.Started = q.FieldByName("STARTED").AsString();
            r.Server = me_.Name;
            left.push_back(std::move(r));
        }
    }
    // Only runs that Interrupt actually marked are returned; a run settled elsewhere in the
    // meantime is dropped.
    std::vector<TRunRecord> interrupted;
    for (TRunRecord& r : left) {
        Interrupt(r);
        if (r.State == Lower(kInterrupted)) interrupted.push_back(r);
    }
    return interrupted;
}

void TJobRunner::Interrupt(TRunRecord& r) {
    r.Finished = Stamp(ServerNow());
    r.Message = "the server ended during the run";
    std::optional<TJobSchedule> schedule;
    {
        TZbADOQuery q(&conn_);
        // A missing job row, or a schedule that does not read, leaves schedule empty.
        q.SetSQLText("SELECT PARAMS, RUNMODE, RUNTIME, CREATE_DATE FROM ZBJOBS WHERE JOBID = :ID");
        q.ParamByName("ID").SetAsString(r.JobID);
        q.Open();
        try {
            if (!q.IsEmpty())
                schedule = StoredJobSchedule(Variant::FromJson(q.FieldByName("PARAMS").AsString()),
                                             q.FieldByName("RUNMODE").AsInteger(), q.FieldByName("RUNTIME").AsString(),
                                             q.FieldByName("CREATE_DATE").AsString());
        } catch (const Exception&) {
            // A job whose schedule no longer reads ends with this run.
        }
    }
    // An interrupted run counts as failed. A one-time job ends FAILED; a periodic job moves to its
    // next occurrence without repeating this one.
    const NextStep step = AfterRun(schedule, r.Occurrence, true);
    const bool mine = InWriteTransaction(conn_, dialect_, [&] {
        TZbADOQuery q(&conn_);
        q.SetSQLText(
            "UPDATE ZBQUEUERUNS SET STATE = 'INTERRUPTED', FINISHED = :FI, MESSAGE = :MSG"
            " WHERE JOBID = :ID AND RUNNO = :RUNNO AND STATE = 'RUNNING'");
        q.ParamByName("FI").SetAsString(r.Finished);
        q.ParamByName("MSG").SetAsString(r.Message);
        q.ParamByName("ID").SetAsString(r.JobID);
        q.ParamByName("RUNNO").SetAsInteger(r.RunNo);
        // The run is no longer running, so it was settled elsewhere. The job is not moved, and the
        // record's state is not set, so Recover leaves it out.
        if (q.ExecSQL() != 1) return false;
        q.SetSQLText(MoveOnSql());
        BindMoveOn(q, step, r);
        q.ExecSQL();
        return true;
    });
    if (mine) r.State = Lower(kInterrupted);
}

// Jobs queued by a server that kept no run times wait for their first run
// like any other.
void TJobRunner::AdoptStoredJobs() {
    TZbADOQuery q(&conn_);
    q.SetSQLText(
        "SELECT JOBID, PARAMS, RUNMODE, RUNTIME, CREATE_DATE FROM ZBJOBS"
        " WHERE STATUS = 'QUEUED' AND JOBKIND = 'Q' AND NEXTRUN IS NULL");
    q.Open();
    // A second query object keeps q's result set open while rows are updated; each update stands
    // on its own, outside a transaction.
    TZbADOQuery u(&conn_);
    for (q.First(); !q.Eof(); q.Next()) {
        std::string status = kQueued, message;
        Variant nextRun;
        try {
            const TJobSchedule s = StoredJobSchedule(
                Variant::FromJson(q.FieldByName("PARAMS").AsString()), q.FieldByName("RUNMODE").AsInteger(),
                q.FieldByName("RUNTIME").AsString(), q.FieldByName("CREATE_DATE").AsString());
            // Occurrence 0 is the job's first run.
            const auto first = s.RunAt(0);
            if (!first) throw EOleError("the job's schedule has no run within its cycle range");
            nextRun = Variant(Stamp(*first));
        } catch (const Exception& e) {
            // The job is failed with the reason as its message; its next run stays Null.
            status = kFailed;
            message = e.what();
        }
        // The condition on status and NEXTRUN leaves alone a row that another server adopted
        // meanwhile.
        u.SetSQLText(
            "UPDATE ZBJOBS SET STATUS = :ST, NEXTRUN = :NR, RUNSEQ = 0, RUNCOUNT = 0, MESSAGES = :MSG"
            " WHERE JOBID = :ID AND STATUS = 'QUEUED' AND NEXTRUN IS NULL");
        u.ParamByName("ST").SetAsString(status);
        u.ParamByName("NR").SetValue(nextRun);
        u.ParamByName("MSG").SetAsString(message);
        u.ParamByName("ID").SetAsString(q.FieldByName("JOBID").AsString());
        u.ExecSQL();
    }
}

}  // namespace zb::suite
