// VTAJ52S.so: the job library of the customs data-capture program VTAJ52.
// A run captures the customs transactions (CUSTB) of the job's company that
// its conditions name into CUSTC under the job's identifier, tells how many
// in the suite's own words and records itself in ZBJOBRUNS.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "DbTransaction.h"
#include "ReportCounter.h"
#include "ServerTables.h"
#include "platform/core/CodePage.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TextUtils.h"
#include "platform/data/ZbADO.h"
#include "platform/remote/SvrController.h"
#include "util/JobParams.h"

namespace {

using zb::Variant;

// The job's option values, numbered from 1 as the job form fills them.
namespace slot {
constexpr int DataDates = 1;  // range of "yyyymmdd" texts, either side may be empty
constexpr int Handbooks = 2;  // range of handbook numbers or a list of picked handbooks
constexpr int FirstKind = 3;  // "Y"/"N" for the six transaction kinds, in the order of kKindCodes
constexpr int Required = 8;   // the log flag (9) and the work date (10) are not needed here
}  // namespace slot

// The transaction kinds of CUSTB.TB005 in the order of the kind slots:
// bonded import, bonded export, approved scrapping, domestic sale, factory
// transfer in, factory transfer out.
constexpr const char* kKindCodes[] = {"1", "2", "3", "4", "5", "6"};
constexpr int kKindCount = static_cast<int>(std::size(kKindCodes));

// The suite's message "I" 100220: how many transactions a run captured.
constexpr const char* kCapturedKind = "I";
constexpr const char* kCapturedNumber = "100220";

// Code page of 8-bit texts in the parameters when the caller does not name
// one: the batch form converts its parameters to 936 before a run.
constexpr int kParamsCodePage = zb::CP_GBK;

// A text from the parameters as UTF-8: callers convert their values to a code
// page before a run, but a text that already is UTF-8 stays as it is.
std::string FromParams(const std::string& text, int codePage) {
    return zb::IsValidUtf8(text) ? text : zb::DecodeFromCodePage(text, codePage);
}
std::string TextOf(const Variant& v, int codePage) { return FromParams(zb::VarToStr(v), codePage); }

struct RunArgs {
    std::string answer, company, user, companyDB, numberText;
    std::int64_t productId = 0;
    int codePage = kParamsCodePage;
    Variant values;
};

int CodePageOf(const Variant& v) {
    std::string text = zb::Trim(zb::VarToStr(v));
    int page = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || page > 99999) return kParamsCodePage;
        page = page * 10 + (c - '0');
    }
    return page > 0 ? page : kParamsCodePage;
}

// [Answer, CompanyID, UserID, Values, CompanyDB, NumberText, ProductID] for
// batch programs; [Answer, Extra, CompanyID, UserID, CompanyDB, Values, Count,
// ProgramKind, NumberText, ProductID, CaptionsCollected, UI code page] else.
RunArgs ReadArgs(const Variant& params) {
    RunArgs r;
    auto at = [&](int position) { return zb::ArrayElement(params, position); };
    int n = zb::ArrayCount(params);
    if (n == 7) {
        r.values = at(3);
        r.answer = TextOf(at(0), r.codePage);
        r.company = TextOf(at(1), r.codePage);
        r.user = TextOf(at(2), r.codePage);
        r.companyDB = TextOf(at(4), r.codePage);
        r.numberText = TextOf(at(5), r.codePage);
        r.productId = at(6).ToInt();
    } else if (n == 12) {
        r.codePage = CodePageOf(at(11));
        r.values = at(5);
        r.answer = TextOf(at(0), r.codePage);
        r.company = TextOf(at(2), r.codePage);
        r.user = TextOf(at(3), r.codePage);
        r.companyDB = TextOf(at(4), r.codePage);
        r.numberText = TextOf(at(8), r.codePage);
        r.productId = at(9).ToInt();
    } else {
        throw zb::EOleError("VTAJ52S: the job parameters must be an array of 7 or 12 elements");
    }
    if (zb::Trim(r.answer).empty()) throw zb::EOleError("VTAJ52S: the job has no identifier");
    return r;
}

bool IsDate(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    double d;
    return zb::TryParseDateTime(text, d);
}

// What a run captures. Empty bounds are open; `list` is used when `isList`.
struct Conditions {
    std::string dateFrom, dateTo;
    bool isList = false;
    std::string handbookFrom, handbookTo;
    std::set<std::string> list;  // a handbook picked twice is captured once
    bool kinds[kKindCount] = {};
};

void ReadDates(const Variant& value, Conditions& c) {
    auto range = zb::ReadRangeValue(value);
    if (!range) throw zb::EOleError("VTAJ52S: the data dates are not a range");
    c.dateFrom = zb::Trim(range->From);
    c.dateTo = zb::Trim(range->To);
    for (const std::string* date : {&c.dateFrom, &c.dateTo})
        if (!date->empty() && !IsDate(*date))
            throw zb::EOleError("VTAJ52S: the data dates must be given as yyyymmdd, not \"" + *date + "\"");
    if (!c.dateFrom.empty() && !c.dateTo.empty() && c.dateFrom > c.dateTo)
        throw zb::EOleError("VTAJ52S: the data dates end before they begin");
}

// A range [#4, begin, end] (an empty side is open) or a list
// [#5, [number, ...], ...] of the handbook panel.
void ReadHandbooks(const Variant& value, int codePage, Conditions& c) {
    if (auto range = zb::ReadRangeValue(value)) {
        c.handbookFrom = zb::Trim(FromParams(range->From, codePage));
        c.handbookTo = zb::Trim(FromParams(range->To, codePage));
        if (!c.handbookFrom.empty() && !c.handbookTo.empty() && c.handbookFrom > c.handbookTo)
            throw zb::EOleError("VTAJ52S: the customs handbooks end before they begin");
        return;
    }
    auto rows = zb::ReadListValue(value);
    if (!rows) throw zb::EOleError("VTAJ52S: the customs handbooks are neither a range nor a list");
    for (const auto& row : *rows)
        if (std::string number = zb::Trim(FromParams(row.front(), codePage)); !number.empty()) c.list.insert(number);
    // A list nobody filled sets no condition, as an untouched range does:
    // the job form offers the list first and does not require it.
    c.isList = !c.list.empty();
}

Conditions ReadConditions(const RunArgs& a) {
    const Variant& v = a.values;
    if (zb::ArrayCount(v) < slot::Required)
        throw zb::EOleError("VTAJ52S: the job's conditions must have at least " + std::to_string(slot::Required) +
                            " slots");
    auto value = [&](int number) { return zb::ArrayElement(v, number - 1); };
    Conditions c;
    ReadDates(value(slot::DataDates), c);
    ReadHandbooks(value(slot::Handbooks), a.codePage, c);
    bool any = false;
    for (int i = 0; i < kKindCount; ++i) {
        c.kinds[i] = zb::SameText(zb::Trim(zb::VarToStr(value(slot::FirstKind + i))), "Y");
        any = any || c.kinds[i];
    }
    if (!any) throw zb::EOleError("VTAJ52S: no transaction kind chosen");
    return c;
}

// The company's transactions inside the dates and of the chosen kinds; the
// caller adds the handbook condition. A kind not chosen is bound to a code
// no transaction has.
constexpr const char* kCaptureSql =
    "INSERT INTO CUSTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009, TC010, TC011, TC012,"
    " TC013)"
    " SELECT :JOB, TB001, TB002, TB003, TB004, TB005, TB006, TB007, TB008, TB009, TB010, TB011, TB012"
    " FROM CUSTB"
    " WHERE TB002 = :COMPANY AND (:DATEFROM = '' OR TB004 >= :DATEFROM) AND (:DATETO = '' OR TB004 <= :DATETO)"
    " AND TB005 IN (:K1, :K2, :K3, :K4, :K5, :K6)";

class TVTAJ52Controller : public zb::TSvrController {
public:
    std::string LastMessage() const override { return lastMessage_; }

    void Run(const Variant& params) override {
        lastMessage_.clear();
        std::string started = zb::FormatDateTime("yyyy-mm-dd hh:nn:ss", zb::Now());
        RunArgs args;
        try {
            args = ReadArgs(params);
            Conditions conditions = ReadConditions(args);
            lastMessage_ = CapturedMessage(Capture(args, conditions));
        } catch (const std::exception& e) {
            lastMessage_ = e.what();
            Record(args, params, started, "FAILED");
            throw;
        }
        Record(args, params, started, "OK");
    }

private:
    // Replaces an earlier capture of the same job in one transaction, so a
    // job run twice holds the rows of its last run only. The rows captured.
    std::int64_t Capture(const RunArgs& a, const Conditions& c) {
        zb::TZbADOConnection& conn = Connection();
        zb::suite::TDbTransaction t(conn, zb::suite::DialectOf(conn));
        zb::TZbADOQuery q(&conn);
        q.SetSQLText("DELETE FROM CUSTC WHERE TC001 = :JOB");
        q.ParamByName("JOB").SetAsString(a.answer);
        q.ExecSQL();
        if (c.isList) {
            q.SetSQLText(std::string(kCaptureSql) + " AND TB003 = :HANDBOOK");
            BindCapture(q, a, c);
            for (const std::string& number : c.list) {
                q.ParamByName("HANDBOOK").SetAsString(number);
                q.ExecSQL();
            }
        } else {
            q.SetSQLText(std::string(kCaptureSql) +
                         " AND (:HANDBOOKFROM = '' OR TB003 >= :HANDBOOKFROM)"
                         " AND (:HANDBOOKTO = '' OR TB003 <= :HANDBOOKTO)");
            BindCapture(q, a, c);
            q.ParamByName("HANDBOOKFROM").SetAsString(c.handbookFrom);
            q.ParamByName("HANDBOOKTO").SetAsString(c.handbookTo);
            q.ExecSQL();
        }
        q.SetSQLText("SELECT COUNT(*) AS N FROM CUSTC WHERE TC001 = :JOB");
        q.Open();
        std::int64_t rows = q.FieldByName("N").AsInteger();
        t.Commit();
        return rows;
    }

    static void BindCapture(zb::TZbADOQuery& q, const RunArgs& a, const Conditions& c) {
        q.ParamByName("JOB").SetAsString(a.answer);
        q.ParamByName("COMPANY").SetAsString(a.company);
        q.ParamByName("DATEFROM").SetAsString(c.dateFrom);
        q.ParamByName("DATETO").SetAsString(c.dateTo);
        for (int i = 0; i < kKindCount; ++i)
            q.ParamByName("K" + std::to_string(i + 1)).SetAsString(c.kinds[i] ? kKindCodes[i] : "");
    }

    // The suite's text for the count; the message code itself when the
    // suite has no usable text, so the count still reaches the caller.
    std::string CapturedMessage(std::int64_t rows) {
        const std::string count = std::to_string(rows);
        try {
            zb::TZbADOQuery q(&Connection());
            q.SetSQLText("SELECT MS003 FROM ZEBMS WHERE MS001 = :KIND AND MS002 = :NUMBER");
            q.ParamByName("KIND").SetAsString(kCapturedKind);
            q.ParamByName("NUMBER").SetAsString(kCapturedNumber);
            q.Open();
            std::string text = q.IsEmpty() ? std::string() : q.FieldByName("MS003").AsString();
            if (!zb::Trim(text).empty()) return zb::Format(text, {Variant(count)});
        } catch (const std::exception&) {
            // A missing message table or a broken text must not undo a capture already committed.
        }
        return std::string(kCapturedKind) + ";" + kCapturedNumber + ";" + count;
    }

    zb::TZbADOConnection& Connection() {
        if (!conn_.Connected()) {
            conn_.SetConnectionString(zb::suite::ServerConnectionString());
            conn_.SetLoginPrompt(false);
            conn_.Open();
        }
        return conn_;
    }

    void Record(const RunArgs& a, const Variant& params, const std::string& started, const char* result) {
        // A run that cannot be recorded must still report why it failed.
        try {
            zb::TZbADOConnection& conn = Connection();
            zb::suite::CreateTables(conn);
            zb::TZbADOQuery q(&conn);
            q.SetSQLText(
                "INSERT INTO ZBJOBRUNS (JOBID, NUMBERTEXT, PROGRAMME, COMPANY, USERID, COMPANYDB, PRODUCTID,"
                " PARAMS, STARTED, FINISHED, RESULT, MESSAGE)"
                " VALUES (:J, :NT, 'VTAJ52', :C, :U, :CDB, :PID, :PAR, :ST, :FI, :R, :M)");
            q.ParamByName("J").SetAsString(a.answer);
            q.ParamByName("NT").SetAsString(a.numberText);
            q.ParamByName("C").SetAsString(a.company);
            q.ParamByName("U").SetAsString(a.user);
            q.ParamByName("CDB").SetAsString(a.companyDB);
            q.ParamByName("PID").SetAsInteger(a.productId);
            q.ParamByName("PAR").SetAsString(params.ToJson());
            q.ParamByName("ST").SetAsString(started);
            q.ParamByName("FI").SetAsString(zb::FormatDateTime("yyyy-mm-dd hh:nn:ss", zb::Now()));
            q.ParamByName("R").SetAsString(result);
            q.ParamByName("M").SetAsString(lastMessage_);
            q.ExecSQL();
        } catch (const std::exception& e) {
            lastMessage_ += std::string("; the run could not be recorded: ") + e.what();
            if (std::string(result) == "OK") throw zb::EOleError(lastMessage_);
        }
    }

    std::string lastMessage_;
    zb::TZbADOConnection conn_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) zb::TSvrController* GetSvrController() {
    return new TVTAJ52Controller;
}
