/*
 * Turns notification definitions from TMCMD/TMCMC into rows of ADMTC and writes them, choosing
 * each statement by the dialect DialectOf derives from the driver's DBMS name.
 * MessageFromDefinition splits a definition's "||" fields into a TQueueMessage, Definitions lists
 * a program's non-blank definitions of one kind, and ServerStamp reads the database's clock as 17
 * digits. Write takes its day from the first eight characters of the stamp it is given. It then
 * runs Begin, NextNumber, Insert and Commit as one transaction, rolling back and pausing a short
 * random time after any EDatabaseError, for up to kAttempts tries. The queue holds only a
 * reference to the connection, so the connection must outlive it.
 */
#include "env/MessageQueue.h"

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/DateTime.h"
#include "platform/core/TextUtils.h"
#include "platform/xml/XmlDom.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// A definition text is written by a person; a longer one is not a definition.
constexpr std::size_t kMaxDefinition = 1 << 20;
// Every occurrence of this text is deleted from the message body in MessageFromDefinition.
constexpr const char* kPlaceholder = "[**********]";
// Put in front of the receivers' XML so that TC003 holds a whole document; the encoding it names
// is only text here, and nothing is converted.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

// SQL Server form. Qualified replaces $$ with the company database and "..". A NULL MD007 reads as
// '', so Definitions skips it as blank.
constexpr const char* kDefinitionsSql =
    " SELECT MD001, MD002, MD003, MD006, ISNULL(MD007, '') MD007  FROM $$TMCMD  LEFT JOIN $$TMCMC ON MC001 = MD001 "
    "AND MC002 = MD002  WHERE UPPER(MC005) = :MC005  AND MD004 = :MD004 ";
// The same query for SQLite and PostgreSQL: COALESCE and AS replace ISNULL, and Qualified drops
// $$, so the tables are named bare.
constexpr const char* kPortableDefinitionsSql =
    " SELECT MD001, MD002, MD003, MD006, COALESCE(MD007, '') AS MD007  FROM $$TMCMD  LEFT JOIN $$TMCMC ON MC001 = "
    "MD001 AND MC002 = MD002  WHERE UPPER(MC005) = :MC005  AND MD004 = :MD004 ";

// Never passed through Qualified, so ADMTC is named without the company database in every dialect.
constexpr const char* kInsertSql =
    " INSERT INTO ADMTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009,  COMPANY, CREATOR, "
    "CREATE_DATE, FLAG)  VALUES (:TC001, :TC002, :TC003, :TC004, :TC005, :TC006, :TC007, :TC008, :TC009,:COMPANY, "
    ":CREATOR, :CREATE_DATE, :FLAG) ";

// The largest number of the day in either table plus one, or the day's first.
// The day travels as a parameter: the statement is the same every day.
constexpr const char* kPortableSequenceSql =
    " SELECT CASE WHEN MAX(TC001) IS NULL THEN :FIRST ELSE CAST(CAST(MAX(TC001) AS BIGINT) + 1 AS VARCHAR(14)) END "
    "AS SEQX FROM (SELECT MAX(TC001) AS TC001 FROM ADMTC WHERE TC004 LIKE :DAY UNION SELECT MAX(TD001) AS TD001 "
    "FROM ADMTD WHERE TD004 LIKE :DAY) B ";

// The suite's own statement for SQL Server; `day` is eight digits of the
// server's own clock, never a value from outside.
std::string SqlServerSequenceSql(const std::string& day) {
    // For day D, the day's first number is D followed by 000001, 14 characters. A later number is
    // the largest TC001 or TD001 of the day, cast to BIGINT, plus one, then converted back to
    // CHAR(14).
    return std::string(" SELECT (SELECT CASE WHEN MAX(TC001) IS NULL THEN '") + day + "000001" + "' " +
           " ELSE CONVERT(CHAR(14), CAST(MAX(TC001) AS BIGINT) + 1) END " + " FROM " +
           " (SELECT MAX(TC001) TC001 FROM ADMTC WHERE TC004 LIKE '" + day + "%' " + " UNION " +
           " SELECT MAX(TD001) TD001 FROM ADMTD WHERE TD004 LIKE '" + day + "%') B) SEQX ";
}

// Gives the query that returns the database's current time in column DATEX. SQLite and PostgreSQL
// return digit text, and SQL Server returns GETDATE's value, which StampOf formats.
const char* StampSql(TSqlDialect dialect) {
    switch (dialect) {
    // %f is seconds with three decimals, so the text has 18 characters including one point;
    // StampOf keeps its 17 digits.
    case TSqlDialect::SQLite: return " SELECT strftime('%Y%m%d%H%M%f', 'now', 'localtime') AS DATEX ";
    // Seconds followed by milliseconds give 17 digits at once, which StampOf returns as they are.
    case TSqlDialect::PostgreSQL: return " SELECT to_char(clock_timestamp(), 'YYYYMMDDHH24MISSMS') AS DATEX ";
    case TSqlDialect::SqlServer: break;
    }
    // SqlServer, and any value outside the three cases, ends here.
    return " SELECT GETDATE() DATEX ";
}

// An empty text gives false, so a stamp shorter than eight characters or a blank one fails Write's
// day check.
bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A date-time value, or its text as a driver may give it, as 17 characters.
std::string StampOf(const Variant& value) {
    // A value typed as DateTime is formatted straight to year, month, day, hour, minute, second
    // and milliseconds.
    if (value.Type() == VarType::DateTime) return FormatDateTime("YYYYMMDDHHNNSSZZZ", value.ToDate());
    std::string text = VarToStr(value);
    if (AllDigits(text) && text.size() == 17) return text;
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // "yyyymmddhhnnss.zzz" from SQLite's clock: the fraction's point goes.
    if (digits.size() == 17) return digits;
    // The last resort is any text the platform's parser reads as a date. Anything else raises an
    // error rather than inventing a time, because the stamp decides the day whose numbers are
    // drawn.
    double date = 0;
    if (TryParseDateTime(text, date)) return FormatDateTime("YYYYMMDDHHNNSSZZZ", date);
    throw EDatabaseError("the database's clock gave no time: \"" + text + "\"");
}

// The random back-off grows with the attempt. The range is 2 + 2·attempt, capped at 40, plus one:
// attempt 1 sleeps 1–4 ms, and attempt 19 and later sleep 1–40 ms.
void Pause(int attempt) {
    // Each thread has one generator, seeded once from random_device, so concurrent writers draw
    // their delays independently and share no state.
    static thread_local std::minstd_rand random(std::random_device{}());
    const int most = std::min(2 + attempt * 2, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(random() % most)));
}

}  // namespace

// Looks for a substring in the lower-cased name, so any name containing "sqlite" or "postgres"
// matches. Empty or unknown names get SqlServer.
TSqlDialect DialectOf(const std::string& dbmsName) {
    const std::string name = LowerCase(dbmsName);
    if (name.find("sqlite") != std::string::npos) return TSqlDialect::SQLite;
    if (name.find("postgres") != std::string::npos) return TSqlDialect::PostgreSQL;
    return TSqlDialect::SqlServer;
}

// The name is pasted, not bound, into statement text by Qualified, so only identifier characters
// pass. For example, "Co_1" passes, while "1Co" and "a.b" fail.
bool IsCompanyDatabaseName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '$' && c != '#' && c != '@') return false;
    return true;
}

// Rejects oversized input before parsing. Field 1 is XML whose MD007 element holds Receiver and
// Title, field 2 is the body and field 3 the extra text. `message` is written only after every
// check passes.
bool MessageFromDefinition(const std::string& definition, TQueueMessage& message, std::string& reason) {
    if (definition.size() > kMaxDefinition) {
        reason = "the definition is longer than " + std::to_string(kMaxDefinition) + " characters";
        return false;
    }
    XmlDocument doc;
    if (!doc.LoadXML(GetDelimitedField(definition, "||", 1))) {
        reason = "its XML does not read: " + doc.ParseErrorReason();
        return false;
    }
    const XmlNode receivers = doc.SelectSingleNode("//MD007/Receiver");
    if (!receivers) {
        reason = "it names no Receiver";
        return false;
    }
    const XmlNode title = doc.SelectSingleNode("//MD007/Title/@Value");
    if (!title) {
        reason = "its Title has no Value";
        return false;
    }
    // Replacing "Receiver>" turns tags written as <Receiver> and </Receiver> into <Root> and
    // </Root>. The declaration goes in front, and the whole is trimmed.
    message.Receivers = Trim(kDeclaration + ReplaceAllText(receivers.Xml(), "Receiver>", "Root>", false));
    message.Title = title.Text();
    message.Extra = GetDelimitedField(definition, "||", 3);
    message.Text = ReplaceAllText(GetDelimitedField(definition, "||", 2), kPlaceholder, "", true);
    return true;
}

// The dialect is fixed here, once, from the connection's DBMS name; a bad company name throws
// before the queue is usable.
TMessageQueue::TMessageQueue(TZbADOConnection& connection, const std::string& companyDB)
    : connection_(connection), companyDB_(companyDB), dialect_(DialectOf(connection.DbmsName())) {
    if (!IsCompanyDatabaseName(companyDB))
        throw EDatabaseError("the company database name \"" + companyDB + "\" is no database name");
}

// SQL Server reaches the company's tables through its database; the other
// databases are the company's database themselves.
std::string TMessageQueue::Qualified(const std::string& sql) const {
    // For example, company database "Co" turns "$$TMCMD" into "Co..TMCMD" on SQL Server and into
    // plain "TMCMD" on the others.
    return ReplaceAllText(sql, "$$", dialect_ == TSqlDialect::SqlServer ? companyDB_ + ".." : "", true);
}

// The program code is upper-cased to match UPPER(MC005), so the lookup ignores case. Rows whose
// MD007 is blank after trimming are dropped, and each key joins MD001, MD002 and MD003 with "/".
std::vector<TNotifyDefinition> TMessageQueue::Definitions(const std::string& programCode, const std::string& kind) {
    TZbADOQuery q(&connection_);
    q.SetSQLText(Qualified(dialect_ == TSqlDialect::SqlServer ? kDefinitionsSql : kPortableDefinitionsSql));
    q.ParamByName("MC005").SetAsString(UpperCase(programCode));
    q.ParamByName("MD004").SetAsString(kind);
    q.Open();
    std::vector<TNotifyDefinition> definitions;
    for (q.First(); !q.Eof(); q.Next()) {
        std::string text = q.FieldByName("MD007").AsString();
        if (Trim(text).empty()) continue;
        definitions.push_back({q.FieldByName("MD001").AsString() + "/" + q.FieldByName("MD002").AsString() + "/" +
                                   q.FieldByName("MD003").AsString(),
                               std::move(text)});
    }
    return definitions;
}

// The time comes from the database's clock, not from this machine's.
std::string TMessageQueue::ServerStamp() {
    TZbADOQuery q(&connection_);
    q.SetSQLText(StampSql(dialect_));
    q.Open();
    return StampOf(q.FieldByName("DATEX").Value());
}

// Runs inside Write's transaction, between Begin and Insert. It gives the day's largest number
// plus one at the moment it reads.
std::string TMessageQueue::NextNumber(const std::string& day) {
    TZbADOQuery q(&connection_);
    if (dialect_ == TSqlDialect::SqlServer) {
        q.SetSQLText(SqlServerSequenceSql(day));
    } else {
        q.SetSQLText(kPortableSequenceSql);
        // The day is bound as parameters: FIRST is D followed by 000001, and DAY is D followed by
        // %, so LIKE matches TC004 and TD004 values that start with the day.
        q.ParamByName("FIRST").SetAsString(day + "000001");
        q.ParamByName("DAY").SetAsString(day + "%");
    }
    q.Open();
    // Trimmed because the number arrives as fixed or variable character text that may carry
    // padding.
    return Trim(q.FieldByName("SEQX").AsString());
}

// TC004 and CREATE_DATE both get the stamp, and TC002 and CREATOR both get the user. TC005 "N",
// TC009 "4" and FLAG 1 are the same for every row.
void TMessageQueue::Insert(const TQueueMessage& m, const std::string& number, const std::string& stamp) {
    TZbADOQuery q(&connection_);
    q.SetSQLText(kInsertSql);
    // Pointers into `m` and the arguments let one loop bind every text parameter; they are valid
    // only during this call.
    const std::pair<const char*, const std::string*> texts[] = {
        {"TC001", &number},     {"TC002", &m.UserID},   {"TC003", &m.Receivers}, {"TC004", &stamp},
        {"TC006", &m.Title},    {"TC007", &m.Extra},    {"TC008", &m.Text},      {"COMPANY", &m.CompanyID},
        {"CREATOR", &m.UserID}, {"CREATE_DATE", &stamp}};
    for (const auto& [name, value] : texts) q.ParamByName(name).SetAsString(*value);
    q.ParamByName("TC005").SetAsString("N");
    q.ParamByName("TC009").SetAsString("4");
    q.ParamByName("FLAG").SetAsInteger(1);
    q.ExecSQL();
}

std::string TMessageQueue::Write(const TQueueMessage& message, const std::string& stamp) {
    // substr accepts a stamp shorter than eight characters, and the size check below then rejects
    // it. For a 17-digit stamp, the day is its first eight digits.
    const std::string day = stamp.substr(0, 8);
    if (!AllDigits(day) || day.size() != 8) throw EDatabaseError("not a day: \"" + day + "\"");
    for (int attempt = 1;; ++attempt) {
        // Stays false when Begin itself throws, so no rollback is sent for a transaction that
        // never opened.
        bool begun = false;
        try {
            Begin();
            begun = true;
            const std::string number = NextNumber(day);
            Insert(message, number, stamp);
            Commit();
            return number;
        } catch (const EDatabaseError&) {
            // Another writer took the number (or holds the table): draw again.
            if (begun) Rollback();
            // After kAttempts failures, the last database error propagates unchanged.
            if (attempt >= kAttempts) throw;
            Pause(attempt);
        }
    }
}

// SQLite takes the write lock when the transaction begins: two writers that
// both read first and then wrote would each wait for the other's lock.
void TMessageQueue::Begin() {
    if (dialect_ == TSqlDialect::SQLite)
        connection_.Execute("BEGIN IMMEDIATE");
    else
        connection_.BeginTrans();
}

void TMessageQueue::Commit() {
    if (dialect_ == TSqlDialect::SQLite)
        connection_.Execute("COMMIT");
    else
        connection_.CommitTrans();
}

// SQLite's ROLLBACK is sent every time, while other dialects roll back only when the connection
// reports an open transaction. Errors are swallowed here so that Write's catch rethrows the first
// error, not the rollback's.
void TMessageQueue::Rollback() {
    try {
        if (dialect_ == TSqlDialect::SQLite)
            connection_.Execute("ROLLBACK");
        else if (connection_.InTransaction())
            connection_.RollbackTrans();
    } catch (const EDatabaseError&) {
        // A connection that cannot roll back has already ended the transaction.
    }
}

}  // namespace zb
