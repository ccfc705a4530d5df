/*
 * Implements the application server object: it opens its connection and creates the tables on
 * construction, then publishes methods through an automation object whose lambdas share one
 * instance. Store writes queued and registered jobs to ZBJOBS and SetStatus records their
 * outcomes. Plan calls read and write GENES rows keyed by name, creator and program, and GetPower
 * reads ZBRIGHTS. The plan provider serves whatever user and program LoadTable last chose on the
 * same object. Three wrappers decide how failures reach a caller: an "ERROR" answer, a reason
 * text, or a raised EOleError.
 */
#include "ReportCounter.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "DbTransaction.h"
#include "JobLibrary.h"
#include "JobSchedule.h"
#include "JsonOut.h"
#include "ServerClock.h"
#include "ServerTables.h"
#include "env/OrkelINI.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/data/ZbADO.h"
#include "platform/os/Paths.h"
#include "platform/remote/AutoObject.h"
#include "platform/remote/ClientDataSet.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb::suite {

namespace {

// The provider name under which Plans is published; clients reach the condition plans through it.
constexpr const char* kProvider = "pvdConSave";
// The answer Guard gives on failure; the reason is then read with ErrorDescript.
constexpr const char* kErrorAnswer = "ERROR";
// A job is a form's conditions: far below this. A larger one is refused
// before it reaches the database, where every listing would carry it.
constexpr std::size_t kMaxStoredJob = 4u << 20;

// An element of an array by its position from the low bound.
const Variant& Element(const Variant& array, int position) { return array[VarArrayLowBound(array, 1) + position]; }

// The element count of a one-dimensional array, e.g. bounds 1..3 give 3; a non-array or a
// multi-dimensional one gives -1, so every minimum check against it fails for those.
int ElementCount(const Variant& v) {
    if (!VarIsArray(v) || VarArrayDimCount(v) != 1) return -1;
    return VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1;
}

// A plan key [name, user, program] (or with more elements, as InsertConTable sends).
void CheckArgArray(const Variant& v, int minCount, const char* call) {
    // A non-array counts -1, so it is refused with the same message as an array that is too short.
    if (ElementCount(v) < minCount)
        throw EOleError(std::string(call) + ": expected an array of at least " + std::to_string(minCount) +
                        " elements");
}

// The list is wrapped in ';' and the name is uppercased, so "PARAMS;SCHEDULE" becomes
// ";PARAMS;SCHEDULE;" and the field "params" is searched as ";PARAMS;". A name that is only part
// of an entry does not match, the list must be written in capitals, and a null list matches
// nothing.
bool IsJsonField(const char* jsonFields, const std::string& name) {
    return jsonFields && (std::string(";") + jsonFields + ";").find(";" + UpperCase(name) + ";") != std::string::npos;
}

// The server writes these columns as JSON itself, but a site may have filled
// one by hand (the rights' limits): only what reads back is embedded as is.
bool IsVariantJson(const std::string& text) {
    // Empty text is not embedded, so an empty column is written as a quoted empty string rather
    // than as nothing.
    if (text.empty()) return false;
    try {
        // Only the parse's success counts; the parsed value is dropped and the original text is
        // what gets written.
        Variant::FromJson(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// One instance per published object: the connection, the last error and the plan selection all
// belong to it, so separate objects do not see each other's LoadTable.
class TdmReportCounter {
public:
    // The connection opens and the missing tables are created right here, so an unreachable
    // database fails construction rather than the first call.
    TdmReportCounter(const std::string& connectionString, TQueuedHandler onQueued) : onQueued_(std::move(onQueued)) {
        conn_.SetConnectionString(connectionString);
        conn_.SetLoginPrompt(false);
        conn_.Open();
        CreateTables(conn_);
    }

    static TAutoObject* Publish(const std::shared_ptr<TdmReportCounter>& self) {
        auto* obj = new TAutoObject("TdmReportCounter");
        // The object keeps its state alive as long as any caller holds it.
        obj->Property("SQLType", [self] { return Variant(self->SQLType()); })
            .Method(
                "GetPower", [self](TAutoObject::Args& a) { return self->GetPower(a[0]); }, 1)
            .Method(
                "Request",
                [self](TAutoObject::Args& a) {
                    // The queued handler runs only after Store returned an identifier, so the
                    // runner is never woken for a job whose insert failed.
                    return self->Guard([&] {
                        // Queued jobs are kind "Q" with status QUEUED and an empty workstation;
                        // Store also works out their first run.
                        std::string id = self->Store(a[0], "Q", "QUEUED", "");
                        if (self->onQueued_) self->onQueued_();
                        return id;
                    });
                },
                1)
            .Method(
                "Request1",
                [self](TAutoObject::Args& a) {
                    // Registered jobs are kind "R" with status REGISTERED, and the optional second
                    // argument is kept as the workstation; no handler is told for them.
                    return self->Guard(
                        [&] { return self->Store(a[0], "R", "REGISTERED", VarToStr(OptionalArg(a, 1))); });
                },
                1)
            .Method("ErrorDescript", [self](TAutoObject::Args&) { return Variant(self->lastError_); })
            .Method(
                "ExecSvrDLL", [self](TAutoObject::Args& a) { return self->ExecSvrDLL(a); }, 12)
            .Method(
                "UpdateStatus1", [self](TAutoObject::Args& a) { return self->UpdateStatus1(a); }, 3)
            .Method(
                "LoadTable", [self](TAutoObject::Args& a) { return self->Answer([&] { self->LoadTable(a[0]); }); }, 1)
            .Method(
                "InsertConTable",
                [self](TAutoObject::Args& a) { return self->Answer([&] { self->InsertConTable(a[0]); }); }, 1)
            .Method(
                "DeleteConTable",
                [self](TAutoObject::Args& a) { return self->Answer([&] { self->DeleteConTable(a[0]); }); }, 1)
            .Method(
                "ChangeConName",
                [self](TAutoObject::Args& a) { return self->Answer([&] { self->ChangeConName(a[0], a[1]); }); }, 2);
        // The provider table publishes Plans under kProvider on the same object, beside the
        // methods above.
        TProviderTable providers;
        providers.Add(kProvider, [self] { return self->Plans(); });
        providers.PublishOn(*obj);
        return obj;
    }

private:
    // Queue calls answer "ERROR" on any failure and keep the reason for ErrorDescript.
    template <class F>
    Variant Guard(F&& f) {
        try {
            // Cleared first, so ErrorDescript after a success reports nothing from an earlier
            // failure.
            lastError_.clear();
            return Variant(f());
        } catch (const std::exception& e) {
            lastError_ = e.what();
            return Variant(kErrorAnswer);
        }
    }
    // Plan calls answer an empty text on success and the reason otherwise.
    template <class F>
    Variant Answer(F&& f) {
        try {
            f();
            return Variant(std::string());
        } catch (const std::exception& e) {
            std::string why = e.what();
            // An exception with no text still gives a non-empty answer, because an empty answer
            // means success.
            return Variant(why.empty() ? std::string("failed") : why);
        }
    }

    // 0 when the connection is to SQL Server, 1 for any other database.
    int SQLType() { return conn_.IsSqlServer() ? 0 : 1; }

    // [CompanyDB, UserID, ProgramCode, ""] -> the rights record, indexed 1..5.
    // A user's own row wins over the row for every user ("*"); without
    // either the user gets no rights at all.
    Variant GetPower(const Variant& key) {
        // The key needs three elements, but only the user (1) and the program (2) are read here.
        CheckArgArray(key, 3, "GetPower");
        // The program is uppercased before matching; the user is matched as given.
        std::string user = VarToStr(Element(key, 1)), program = UpperCase(VarToStr(Element(key, 2)));
        TZbADOQuery q(&conn_);
        // The sort puts a user's own rows before "*" rows, and within each group a named program
        // before "*". With rows (U, P), (U, *) and (*, P) the order is (U, P), (U, *), (*, P), so
        // the user's own row for every program beats the every-user row for this program, and only
        // the first row is read.
        q.SetSQLText(
            "SELECT RIGHTS, RIGHT2, RIGHT3, LIMITBASE, LIMITS, USERID FROM ZBRIGHTS"
            " WHERE (USERID = :U OR USERID = '*') AND (PROGRAMME = :P OR PROGRAMME = '*')"
            " ORDER BY CASE WHEN USERID = '*' THEN 1 ELSE 0 END, CASE WHEN PROGRAMME = '*' THEN 1 ELSE 0 END");
        q.ParamByName("U").SetAsString(user);
        q.ParamByName("P").SetAsString(program);
        q.Open();
        // The record is indexed 1..5 whichever way the query went.
        Variant record = VarArrayCreate({1, 5});
        if (q.IsEmpty()) {
            // No matching row gives this fixed rights text, empty texts in slots 2 to 4 and [0] as
            // the limits.
            record[1] = Variant("N,N,N,NNNNNNNN,,");
            record[2] = record[3] = record[4] = Variant(std::string());
            record[5] = VarArrayOf({Variant(0)});
            return record;
        }
        record[1] = Variant(q.FieldByName("RIGHTS").AsString());
        record[2] = Variant(q.FieldByName("RIGHT2").AsString());
        record[3] = Variant(q.FieldByName("RIGHT3").AsString());
        record[4] = Variant(q.FieldByName("LIMITBASE").AsString());
        std::string limits = q.FieldByName("LIMITS").AsString();
        // Stored limits are parsed as Variant JSON, and text that does not parse makes the call
        // fail. An empty column gives the same [0] as having no rights row.
        record[5] = limits.empty() ? VarArrayOf({Variant(0)}) : Variant::FromJson(limits);
        return record;
    }

    // The job's identifier: its day as "yyyymmdd" and a six-digit number of the day.
    std::string NextJobId(double now) {
        // The day comes from the caller's time, so Store's single now decides both the id's prefix
        // and the created stamp.
        std::string day = FormatDateTime("yyyymmdd", now);
        TZbADOQuery q(&conn_);
        // A range on the key, not LIKE: the number is drawn from the index
        // however many jobs the table holds.
        q.SetSQLText("SELECT MAX(JOBID) AS LASTID FROM ZBJOBS WHERE JOBID >= :FIRST AND JOBID <= :LAST");
        q.ParamByName("FIRST").SetAsString(day + "000000");
        q.ParamByName("LAST").SetAsString(day + "999999");
        q.Open();
        // MAX over an empty range gives no text, so a day's first job gets number 1; a last id
        // ending in 000041 gives 42. Only a 14-character id is parsed.
        std::string last = q.FieldByName("LASTID").AsString();
        long next = 1;
        if (last.size() == 14) next = std::strtol(last.c_str() + 8, nullptr, 10) + 1;
        // After 999999 jobs in one day the store fails rather than spill into seven digits.
        if (next > 999999) throw EOleError("no job numbers left for " + day);
        char buf[24];
        // Zero-padded to six digits so the ids of a day sort as text in numeric order, e.g. 42
        // becomes 000042.
        std::snprintf(buf, sizeof buf, "%06ld", next);
        return day + buf;
    }

    // Stores a job with its whole parameter array; the answer is its identifier.
    std::string Store(const Variant& params, const char* kind, const char* status, const std::string& workstation) {
        // The array must hold at least environment, captions and values; whatever lies beyond them
        // is the schedule.
        if (ElementCount(params) < 3)
            throw EOleError("the job parameters are not an array of environment, captions and values");
        const Variant& env = Element(params, 0);
        // At least nine environment slots are required; the slot lambda below still checks each
        // index against the bounds.
        if (ElementCount(env) < 9) throw EOleError("the job's environment array has fewer than 9 slots");
        std::int32_t lo = VarArrayLowBound(env, 1), hi = VarArrayHighBound(env, 1);
        // Reads an environment slot by its absolute index and gives a shared empty Variant outside
        // the bounds instead of indexing past them.
        auto slot = [&](int i) -> const Variant& {
            static const Variant none;
            return (i >= lo && i <= hi) ? env[i] : none;
        };
        std::string program = UpperCase(VarToStr(slot(envslot::ProgramCode)));
        // A program made only of spaces is refused as well.
        if (Trim(program).empty()) throw EOleError("the job names no program");
        int runMode = 0;
        // An empty or null run mode counts as 0.
        if (!IsEmptyOrNull(slot(envslot::RunMode))) runMode = static_cast<int>(slot(envslot::RunMode).ToInt());
        const double now = ServerNow();
        double due = now;
        // A carried run time is used only when it is a date or a number; otherwise the job is due
        // now.
        if (const Variant& at = slot(envslot::RunTime); at.Type() == VarType::DateTime || at.IsNumeric())
            due = at.ToDate();
        // The stamp is taken before the run mode is applied, so RUNTIME keeps the time the job
        // carried even when the job is due now.
        const std::string runTime = Stamp(due);
        // Only the at-time mode keeps the carried time as the due time; every other mode is due
        // now.
        if (runMode != static_cast<int>(TQueueMode::AtTime)) due = now;
        // Whatever follows the three parts (the periodic schedule) is kept as it came.
        std::string schedule;
        int count = ElementCount(params);
        // Elements 3 onwards are stored as a JSON array in SCHEDULE; with exactly three elements
        // SCHEDULE stays empty.
        if (count > 3) {
            std::vector<Variant> rest;
            for (int i = 3; i < count; ++i) rest.push_back(Element(params, i));
            schedule = VarArrayOf(std::move(rest)).ToJson();
        }
        // The whole array, schedule included, goes to PARAMS. Its size is checked against 4 MiB
        // (4194304 bytes) before any database work.
        std::string json = params.ToJson();
        if (json.size() > kMaxStoredJob)
            throw EOleError("the job is too large to keep: its parameters take " + std::to_string(json.size()) +
                            " bytes, a job may take " + std::to_string(kMaxStoredJob));
        // A queued job is refused now, with the reason, when it could never run.
        const bool queued = std::string(kind) == "Q";
        Variant nextRun;
        // Only queued jobs get a NEXTRUN: run 0 of the schedule built from the parameters, the due
        // time and now. FromParams itself throws for an unreadable schedule record, and registered
        // jobs keep nextRun empty.
        if (queued) {
            const auto first = TJobSchedule::FromParams(params, due, now).RunAt(0);
            if (!first) throw EOleError("the job's schedule has no run within its cycle range");
            nextRun = Variant(Stamp(*first));
        }
        // Each attempt draws a new number with NextJobId. After kWriteAttempts failures the
        // database error reaches the caller, where Guard turns it into ERROR.
        for (int attempt = 1;; ++attempt) {
            std::string id = NextJobId(now);
            TZbADOQuery q(&conn_);
            // MESSAGES starts empty and both RUNSEQ and RUNCOUNT start at 0 for every new job.
            q.SetSQLText(
                "INSERT INTO ZBJOBS (JOBID, JOBKIND, PROGRAMME, COMPANY, USERID, COMPANYDB, WORKSTATION,"
                " RUNMODE, RUNTIME, SCHEDULE, PARAMS, STATUS, MESSAGES, CREATE_DATE, NEXTRUN, RUNSEQ, RUNCOUNT)"
                " VALUES (:ID, :KIND, :PROG, :COMP, :USR, :CDB, :WS, :MODE, :RT, :SCH, :PAR, :ST, '', :CD,"
                " :NR, 0, 0)");
            q.ParamByName("ID").SetAsString(id);
            q.ParamByName("KIND").SetAsString(kind);
            q.ParamByName("PROG").SetAsString(program);
            q.ParamByName("COMP").SetAsString(VarToStr(slot(envslot::CompanyID)));
            q.ParamByName("USR").SetAsString(VarToStr(slot(envslot::UserID)));
            q.ParamByName("CDB").SetAsString(VarToStr(slot(envslot::CompanyDB)));
            q.ParamByName("WS").SetAsString(workstation);
            q.ParamByName("MODE").SetAsInteger(runMode);
            q.ParamByName("RT").SetAsString(runTime);
            q.ParamByName("SCH").SetAsString(schedule);
            q.ParamByName("PAR").SetAsString(json);
            q.ParamByName("ST").SetAsString(status);
            q.ParamByName("CD").SetAsString(Stamp(now));
            // SetValue passes nextRun as given, so a registered job's empty Variant reaches
            // NEXTRUN as it is.
            q.ParamByName("NR").SetValue(nextRun);
            try {
                q.ExecSQL();
                return id;
            } catch (const EDatabaseError&) {
                // Another writer drew the same number first: draw again.
                if (attempt >= kWriteAttempts) throw;
                PauseBeforeRetry(attempt);
            }
        }
    }

    // (var Answer, ProgramCode, Extra, CompanyID, UserID, ServerClass,
    // ProgramKind, CompanyDB, var Values, Count, NumberText, ProductID):
    // runs the program's job library from the server's package folders for a
    // job registered here. The outcome is kept with the job.
    Variant ExecSvrDLL(TAutoObject::Args& a) {
        // Raising reports a failure as a raised EOleError, unlike the queue calls, which answer
        // "ERROR".
        return Raising([&] {
            std::string answer = VarToStr(a[0]);
            // The answer must name a stored job before the library runs, so a call for an unknown
            // id runs nothing and changes nothing.
            if (!JobExists(answer)) throw EOleError(NoSuchJob(answer));
            std::string message;
            try {
                // The library's returned text becomes the job's messages.
                message = RunJobLibrary(LibraryCallOf(a));
            } catch (const std::exception& e) {
                // A failure is recorded as FAILED with its reason before it is rethrown, so the
                // job row shows it even though the caller sees an error.
                SetStatus(answer, "FAILED", e.what(), ServerNow());
                throw;
            }
            // Success marks the job EXECUTED, with the finish time taken after the run.
            SetStatus(answer, "EXECUTED", message, ServerNow());
        });
    }

    // Run and status calls fail as exceptions the caller sees; ErrorDescript
    // keeps the reason for a caller that asks afterwards.
    template <class F>
    Variant Raising(F&& f) {
        try {
            lastError_.clear();
            f();
            return Variant();
        } catch (const std::exception& e) {
            lastError_ = e.what();
            // Every failure is rethrown as EOleError carrying the same text ErrorDescript returns.
            throw EOleError(lastError_);
        }
    }

    static std::string NoSuchJob(const std::string& answer) { return "the job \"" + answer + "\" does not exist"; }

    bool JobExists(const std::string& answer) {
        TZbADOQuery q(&conn_);
        q.SetSQLText("SELECT COUNT(*) AS N FROM ZBJOBS WHERE JOBID = :ID");
        q.ParamByName("ID").SetAsString(answer);
        q.Open();
        // Counting answers only whether the id exists, without fetching the row.
        return q.FieldByName("N").AsInteger() > 0;
    }

    static TJobLibraryCall LibraryCallOf(TAutoObject::Args& a) {
        TJobLibraryCall c;
        c.Answer = VarToStr(a[0]);
        c.ProgramCode = VarToStr(a[1]);
        c.Extra = VarToStr(a[2]);
        c.CompanyID = VarToStr(a[3]);
        c.UserID = VarToStr(a[4]);
        c.ServerClass = VarToStr(a[5]);
        c.ProgramKind = VarToStr(a[6]);
        c.CompanyDB = VarToStr(a[7]);
        c.Values = a[8];
        // Count and ProductID are read as integers and Values is copied as a Variant; every other
        // argument is taken as text.
        c.Count = a[9].ToInt();
        c.NumberText = VarToStr(a[10]);
        c.ProductID = a[11].ToInt();
        return c;
    }

    // (var Answer, Messages, When): the outcome of a job run directly.
    Variant UpdateStatus1(TAutoObject::Args& a) {
        return Raising([&] {
            std::string answer = VarToStr(a[0]);
            double when = ServerNow();
            // A caller-given time is used only when it is a date or a number; otherwise the finish
            // time is now.
            if (a[2].Type() == VarType::DateTime || a[2].IsNumeric()) when = a[2].ToDate();
            // Zero changed rows means no job has that id, so the update doubles as the existence
            // check.
            if (SetStatus(answer, "FINISHED", VarToStr(a[1]), when) == 0) throw EOleError(NoSuchJob(answer));
        });
    }

    // The rows changed: 0 when no job has that identifier.
    std::int64_t SetStatus(const std::string& answer, const char* status, const std::string& messages, double when) {
        TZbADOQuery q(&conn_);
        // Status, messages and finish time are overwritten together, so a later call replaces an
        // earlier outcome.
        q.SetSQLText("UPDATE ZBJOBS SET STATUS = :ST, MESSAGES = :MSG, FINISH_DATE = :FD WHERE JOBID = :ID");
        q.ParamByName("ST").SetAsString(status);
        q.ParamByName("MSG").SetAsString(messages);
        q.ParamByName("FD").SetAsString(Stamp(when));
        q.ParamByName("ID").SetAsString(answer);
        // Returns the number of rows changed, which callers use to detect an unknown id.
        return q.ExecSQL();
    }

    void LoadTable(const Variant& key) {
        CheckArgArray(key, 2, "LoadTable");
        // Element 0 is the user and element 1 the program, unlike the three-part plan key; nothing
        // is checked against the table here.
        planUser_ = VarToStr(Element(key, 0));
        planProgram_ = VarToStr(Element(key, 1));
        // The selection stays until the next LoadTable on this object, and every later Plans call
        // reads it.
        planSelected_ = true;
    }

    // The provider delivers the plans of the user and program LoadTable chose.
    Variant Plans() {
        std::vector<std::vector<Variant>> rows;
        // Before any LoadTable the provider answers an empty packet that still carries the six
        // columns.
        if (planSelected_) {
            TZbADOQuery q(&conn_);
            q.SetSQLText(
                "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION FROM GENES"
                " WHERE CREATOR = :U AND PROGRAMME = :P ORDER BY NCONDITION");
            q.ParamByName("U").SetAsString(planUser_);
            q.ParamByName("P").SetAsString(planProgram_);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                std::vector<Variant> row;
                // Every field goes out as text, in the order of the SELECT, which matches the
                // column names given to the packet.
                for (int i = 0; i < q.FieldCount(); ++i) row.push_back(Variant(q.Fields(i).AsString()));
                rows.push_back(std::move(row));
            }
        }
        return MakeDataPacket({"NCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE", "SCONDITION", "VCONDITION"}, rows);
    }

    bool PlanExists(const std::string& name, const std::string& user, const std::string& program) {
        TZbADOQuery q(&conn_);
        q.SetSQLText("SELECT COUNT(*) AS N FROM GENES WHERE NCONDITION = :N AND CREATOR = :U AND PROGRAMME = :P");
        q.ParamByName("N").SetAsString(name);
        q.ParamByName("U").SetAsString(user);
        q.ParamByName("P").SetAsString(program);
        q.Open();
        return q.FieldByName("N").AsInteger() > 0;
    }

    // [name, user, date "yyyymmdd", program, control list, value text, Replace]
    void InsertConTable(const Variant& plan) {
        // Seven elements: name, user, date, program, control list, value text and the replace
        // flag.
        CheckArgArray(plan, 7, "InsertConTable");
        std::string name = VarToStr(Element(plan, 0)), user = VarToStr(Element(plan, 1)),
                    program = VarToStr(Element(plan, 3));
        if (Trim(name).empty()) throw EOleError("a plan needs a name");
        // Without the replace flag an existing plan is refused; with it the row is updated in
        // place and keeps its key.
        bool replace = Element(plan, 6).ToBool();
        bool exists = PlanExists(name, user, program);
        if (exists && !replace) throw EOleError("the plan \"" + name + "\" exists already");
        TZbADOQuery q(&conn_);
        // The write chooses UPDATE or INSERT from the existence check made just before.
        q.SetSQLText(exists ? "UPDATE GENES SET CREATE_DATE = :D, SCONDITION = :S, VCONDITION = :V"
                              " WHERE NCONDITION = :N AND CREATOR = :U AND PROGRAMME = :P"
                            : "INSERT INTO GENES (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION)"
                              " VALUES (:N, :U, :P, :D, :S, :V)");
        q.ParamByName("N").SetAsString(name);
        q.ParamByName("U").SetAsString(user);
        q.ParamByName("P").SetAsString(program);
        // The date is stored as the caller gave it, not as server time.
        q.ParamByName("D").SetAsString(VarToStr(Element(plan, 2)));
        q.ParamByName("S").SetAsString(VarToStr(Element(plan, 4)));
        q.ParamByName("V").SetAsString(VarToStr(Element(plan, 5)));
        q.ExecSQL();
    }

    void DeleteConTable(const Variant& key) {
        // The key is name, user and program; zero rows deleted is reported as a missing plan.
        CheckArgArray(key, 3, "DeleteConTable");
        TZbADOQuery q(&conn_);
        q.SetSQLText("DELETE FROM GENES WHERE NCONDITION = :N AND CREATOR = :U AND PROGRAMME = :P");
        q.ParamByName("N").SetAsString(VarToStr(Element(key, 0)));
        q.ParamByName("U").SetAsString(VarToStr(Element(key, 1)));
        q.ParamByName("P").SetAsString(VarToStr(Element(key, 2)));
        if (q.ExecSQL() == 0) throw EOleError("the plan \"" + VarToStr(Element(key, 0)) + "\" does not exist");
    }

    void ChangeConName(const Variant& from, const Variant& to) {
        // Both keys are name, user and program, so the new key may change any of the three and
        // move a plan to another user or program.
        CheckArgArray(from, 3, "ChangeConName");
        CheckArgArray(to, 3, "ChangeConName");
        std::string newName = VarToStr(Element(to, 0));
        if (Trim(newName).empty()) throw EOleError("a plan needs a name");
        // A target key that is already in use is refused first, so a rename never produces a
        // duplicate key.
        if (PlanExists(newName, VarToStr(Element(to, 1)), VarToStr(Element(to, 2))))
            throw EOleError("the plan \"" + newName + "\" exists already");
        TZbADOQuery q(&conn_);
        q.SetSQLText(
            "UPDATE GENES SET NCONDITION = :NN, CREATOR = :NU, PROGRAMME = :NP"
            " WHERE NCONDITION = :N AND CREATOR = :U AND PROGRAMME = :P");
        q.ParamByName("NN").SetAsString(newName);
        q.ParamByName("NU").SetAsString(VarToStr(Element(to, 1)));
        q.ParamByName("NP").SetAsString(VarToStr(Element(to, 2)));
        q.ParamByName("N").SetAsString(VarToStr(Element(from, 0)));
        q.ParamByName("U").SetAsString(VarToStr(Element(from, 1)));
        q.ParamByName("P").SetAsString(VarToStr(Element(from, 2)));
        // Zero rows updated means the source plan did not exist.
        if (q.ExecSQL() == 0) throw EOleError("the plan \"" + VarToStr(Element(from, 0)) + "\" does not exist");
    }

    // The connection opened in the constructor and used by every query of this object.
    TZbADOConnection conn_;
    // Called after each successful queue request; it may be empty.
    TQueuedHandler onQueued_;
    // The reason of the last failed Guard or Raising call, cleared at the start of each of those
    // calls; Answer calls leave it untouched.
    std::string lastError_;
    // The user and program LoadTable chose; read only once planSelected_ is set.
    std::string planUser_, planProgram_;
    bool planSelected_ = false;
};

}  // namespace

std::string ServerDatabaseFile() {
    // When ZB_SUITE_CONNECT names a connection there is no file, and the empty result says so.
    if (const char* c = std::getenv("ZB_SUITE_CONNECT"); c && *c) return {};
    if (const char* f = std::getenv("ZB_SUITE_DB"); f && *f) return f;
    TOrkelIniS ini;
    // ServerPath and "suite.db" are joined without adding a separator.
    if (!ini.ServerPath.empty()) return ini.ServerPath + "suite.db";
    throw EDatabaseError("no suite database: set ZB_SUITE_CONNECT or ZB_SUITE_DB, or install the server (ServerPath)");
}

std::string ServerConnectionString(TSqliteCommit commit) {
    // A connection string from the environment is used as it stands, so `commit` applies only when
    // a SQLite file is opened.
    if (const char* c = std::getenv("ZB_SUITE_CONNECT"); c && *c) return c;
    return SqliteConnectionString(ServerDatabaseFile(), commit);
}

void EnsureServerTables(const std::string& connectionString, bool indexes) {
    TZbADOConnection conn;
    conn.SetConnectionString(connectionString);
    conn.SetLoginPrompt(false);
    conn.Open();
    // A connection of its own is opened just to create the tables, with the indexes checked when
    // asked.
    CreateTables(conn, indexes);
}

IDispatch* NewReportCounter(const std::string& connectionString, TQueuedHandler onQueued) {
    // The instance is held by shared pointers inside the published object's lambdas, so it lives
    // as long as that object.
    auto self = std::make_shared<TdmReportCounter>(connectionString, std::move(onQueued));
    return TdmReportCounter::Publish(self);
}

DispatchPtr CreateReportCounter(const std::string& connectionString, TQueuedHandler onQueued) {
    return DispatchPtr(NewReportCounter(connectionString, std::move(onQueued)));
}

std::string ListServerData(const std::string& connectionString) {
    TZbADOConnection conn;
    conn.SetConnectionString(connectionString);
    conn.SetLoginPrompt(false);
    conn.Open();
    // Listing creates the missing tables first, so an empty database lists three empty arrays
    // rather than failing.
    CreateTables(conn);
    std::ostringstream out;
    // Writes one table as a named array of row objects with lowercased column names. Columns named
    // in jsonFields are embedded as raw JSON when their text parses; every other value is written
    // as a quoted string.
    auto dump = [&](const char* name, const char* sql, const char* jsonFields) {
        TZbADOQuery q(&conn);
        q.SetSQLText(sql);
        q.Open();
        out << '"' << name << "\":[";
        bool firstRow = true;
        for (q.First(); !q.Eof(); q.Next()) {
            // Rows are separated by a comma, a newline and two spaces, so each row sits on its own
            // line.
            out << (firstRow ? "\n  {" : ",\n  {");
            firstRow = false;
            for (int i = 0; i < q.FieldCount(); ++i) {
                TField& f = q.Fields(i);
                if (i) out << ',';
                JsonQuoted(out, LowerCase(f.FieldName()));
                out << ':';
                std::string text = f.AsString();
                // E.g. a PARAMS column holding a parsable array is embedded as that array, while
                // text that does not parse is written quoted.
                if (IsJsonField(jsonFields, f.FieldName()) && IsVariantJson(text))
                    out << text;
                else
                    JsonQuoted(out, text);
            }
            out << '}';
        }
        out << "]";
    };
    out << "{";
    // Jobs are listed in id order, which for these day-and-counter ids is also the order they were
    // stored; PARAMS and SCHEDULE may be embedded.
    dump("jobs",
         "SELECT JOBID, JOBKIND, PROGRAMME, COMPANY, USERID, COMPANYDB, WORKSTATION, RUNMODE, RUNTIME,"
         " SCHEDULE, STATUS, MESSAGES, CREATE_DATE, FINISH_DATE, PARAMS FROM ZBJOBS ORDER BY JOBID",
         "PARAMS;SCHEDULE");
    out << ",\n";
    // Plans have no JSON columns, so every value is quoted.
    dump("plans",
         "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION FROM GENES"
         " ORDER BY PROGRAMME, CREATOR, NCONDITION",
         nullptr);
    out << ",\n";
    // Only LIMITS may be embedded; the other rights columns are plain text.
    dump("rights",
         "SELECT USERID, PROGRAMME, RIGHTS, RIGHT2, RIGHT3, LIMITBASE, LIMITS FROM ZBRIGHTS ORDER BY USERID, PROGRAMME",
         "LIMITS");
    out << "}\n";
    return out.str();
}

}  // namespace zb::suite
