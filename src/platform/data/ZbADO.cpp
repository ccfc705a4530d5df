// ODBC connections and parameterised queries over unixODBC.
#include "platform/data/ZbADO.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <sql.h>
#include <sqlext.h>

#include "platform/core/DateTime.h"
#include "platform/core/TextUtils.h"

namespace zb {

// ---- statement texts ----------------------------------------------------------

namespace {

// Only ASCII letters, digits and '_' continue a ":NAME" parameter, so a name may also start with a
// digit (":1" is a parameter named "1"), and a ':' followed by anything else stays as text.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// One left-to-right pass: quoted parts, comments and "::" are copied unchanged, and each ":NAME"
// becomes "?". For example, "a=:id AND b=':x' AND c=:ID" gives the text "a=? AND b=':x' AND c=?"
// and the names ["id", "ID"]. Case is kept here; merging names is left to the query.
ParsedSql ParseSqlParameters(std::string_view sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    std::size_t i = 0;
    // Appends sql[i, end) and moves i to end, so the read position and the output stay in step for
    // every span that is copied unchanged.
    auto copyUntil = [&](std::size_t end) {
        out.text.append(sql.substr(i, end - i));
        i = end;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            // Quoted: up to the closing quote; a doubled quote stays inside.
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            for (;;) {
                j = sql.find(close, j);
                // An unclosed quote runs to the end of the text, so nothing after it is taken as a
                // parameter.
                if (j == std::string_view::npos) {
                    j = sql.size();
                    break;
                }
                // In 'it''s' the first closing quote is followed by another, so both are skipped
                // and the search goes on. A ']' is never doubled here: the first one ends a
                // bracketed name.
                if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            copyUntil(j);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // The comment is copied up to, not including, the newline; the plain-character branch
            // then copies the newline.
            const std::size_t j = sql.find('\n', i);
            copyUntil(j == std::string_view::npos ? sql.size() : j);
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t j = sql.find("*/", i + 2);
            copyUntil(j == std::string_view::npos ? sql.size() : j + 2);
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            // Both colons are copied together, so in "x::int" the second colon is not read as the
            // start of a parameter named "int".
            copyUntil(i + 2);
        } else if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            std::size_t j = i + 1;
            while (j < sql.size() && IsNameChar(sql[j])) ++j;
            out.names.emplace_back(sql.substr(i + 1, j - i - 1));
            out.text.push_back('?');
            i = j;
        } else {
            out.text.push_back(c);
            ++i;
        }
    }
    return out;
}

// The error_code keeps filesystem errors from throwing: an unreadable path counts as absent. An
// environment value that is empty or not a regular file falls back to the folder list instead of
// failing.
std::string FindSqliteOdbcDriver() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("ZB_SQLITE_ODBC_DRIVER"); env && *env && fs::is_regular_file(env, ec)) return env;
    // Folders are tried in this order and the first libsqlite3odbc.so found wins, so the
    // architecture-specific odbc folders come before the generic ones.
    static const char* const folders[] = {
        "/usr/lib/x86_64-linux-gnu/odbc",
        "/usr/lib/aarch64-linux-gnu/odbc",
        "/usr/lib/i386-linux-gnu/odbc",
        "/usr/lib/odbc",
        "/usr/lib64/odbc",
        "/usr/local/lib/odbc",
        "/usr/lib/x86_64-linux-gnu",
        "/usr/lib64",
        "/usr/lib",
        "/usr/local/lib",
    };
    for (const char* folder : folders) {
        const fs::path candidate = fs::path(folder) / "libsqlite3odbc.so";
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

// Examples: "a}b" becomes "{a}}b}", " x" becomes "{ x}", "abc" stays as it is, and an empty value
// stays empty without braces.
std::string OdbcConnectionValue(std::string_view value) {
    const bool plain = value.find_first_of(";{}") == std::string_view::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) return std::string(value);
    std::string out = "{";
    for (char c : value) {
        out.push_back(c);
        if (c == '}') out.push_back('}');
    }
    out.push_back('}');
    return out;
}

// Walks "key=value;" pairs. Keys and unbraced values are trimmed. A braced value is taken
// literally with "}}" turned into "}", and anything after its closing brace up to the next ';' is
// dropped. Example: in "DSN=x;PWD={a;}}b};Port=5", "pwd" gives "a;}b". The walk stops at the first
// segment without '='.
std::string OdbcConnectionAttribute(std::string_view text, std::string_view name) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) break;
        const std::string key = Trim(text.substr(i, eq - i));
        std::string value;
        std::size_t next = eq + 1;
        while (next < text.size() && text[next] == ' ') ++next;
        if (next < text.size() && text[next] == '{') {
            // Braced: up to the closing brace; a doubled one stands for itself.
            for (++next; next < text.size(); ++next) {
                if (text[next] != '}') {
                    value.push_back(text[next]);
                } else if (next + 1 < text.size() && text[next + 1] == '}') {
                    value.push_back('}');
                    ++next;
                } else {
                    ++next;
                    break;
                }
            }
            // Moves past any text left between the closing brace and the next ';'.
            const std::size_t semi = text.find(';', next);
            next = semi == std::string_view::npos ? text.size() : semi + 1;
        } else {
            const std::size_t semi = text.find(';', next);
            const std::size_t end = semi == std::string_view::npos ? text.size() : semi;
            value = Trim(text.substr(next, end - next));
            next = semi == std::string_view::npos ? text.size() : semi + 1;
        }
        // The first key that matches wins. A key that is present with an empty value returns the
        // same empty string as a key that is absent.
        if (SameText(key, name)) return value;
        i = next;
    }
    return {};
}

std::string DescribeDatabase(std::string_view text) {
    std::string name = OdbcConnectionAttribute(text, "Database");
    if (name.empty()) name = OdbcConnectionAttribute(text, "DBQ");
    const std::string dsn = OdbcConnectionAttribute(text, "DSN");
    std::string server = OdbcConnectionAttribute(text, "Server");
    if (server.empty()) server = OdbcConnectionAttribute(text, "Servername");
    const std::string port = OdbcConnectionAttribute(text, "Port");
    if (!server.empty() && !port.empty()) server += ":" + port;
    std::string where = !server.empty() ? server : (dsn.empty() ? std::string() : "data source " + dsn);
    if (name.empty()) return where.empty() ? "the database" : where;
    return where.empty() ? name : name + " on " + where;
}

std::string SqliteConnectionString(const std::string& databaseFile, TSqliteCommit commit) {
    const std::string driver = FindSqliteOdbcDriver();
    if (driver.empty()) throw EDatabaseError("The SQLite ODBC driver (libsqlite3odbc.so) is not installed");
    // The SQLite driver reads its own attributes and knows no braces, so a
    // file name it would cut short is refused here rather than opening some other file.
    if (databaseFile.find_first_of(";{}") != std::string::npos)
        throw EDatabaseError("The SQLite database file name may not contain ';', '{' or '}': " + databaseFile);
    // Only the driver path goes through OdbcConnectionValue (for example, braces if it holds ';').
    // The file name is appended bare, which is why it was screened for those characters just
    // above.
    std::string text = "DRIVER=" + OdbcConnectionValue(driver) + ";Database=" + databaseFile + ";";
    // Durable adds nothing and leaves the driver's own defaults in force.
    if (commit == TSqliteCommit::Fast) text += "JournalMode=WAL;SyncPragma=NORMAL;";
    return text;
}

// ---- diagnostics --------------------------------------------------------------

namespace {

// Reads diagnostic records from 1 upward, at most 10, and stops at the first call that fails,
// which is how the end of the list shows. Output looks like "[state] message; [state] message".
// Messages are limited by the 1024-byte buffer.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::string text;
    for (SQLSMALLINT rec = 1; rec <= 10; ++rec) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, handle, rec, state, &native, message, sizeof message, &len);
        if (!SQL_SUCCEEDED(rc)) break;
        if (!text.empty()) text += "; ";
        text += "[" + std::string(reinterpret_cast<char*>(state)) + "] " + reinterpret_cast<char*>(message);
    }
    return text.empty() ? "no diagnostics" : text;
}

// SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so warnings pass without notice. SQL_NO_DATA
// counts as failure, so callers that expect it must test for it first, as Run does.
void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const std::string& what) {
    if (SQL_SUCCEEDED(rc)) return;
    throw EDatabaseError(what + ": " + Diagnostics(type, handle));
}

}  // namespace

// ---- connection ---------------------------------------------------------------

struct TZbADOConnection::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // True only after SQLDriverConnect succeeded; the destructor relies on it to decide whether to
    // disconnect.
    bool connected = false;

    // Releases in the reverse order of acquisition, each step guarded, so a Handles left
    // half-built by a failed Open is released correctly.
    ~Handles() {
        if (connected) SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

TZbADOConnection::TZbADOConnection() = default;

TZbADOConnection::~TZbADOConnection() { Close(); }

bool TZbADOConnection::Connected() const { return handles_ && handles_->connected; }

// Everything is built in the local h and moved into handles_ only after the connect succeeds. Any
// throw leaves the object unconnected, and h's destructor frees what was allocated. When already
// connected, a changed connection string has no effect until Close.
void TZbADOConnection::Open() {
    if (Connected()) return;
    if (connectionString_.empty()) throw EDatabaseError("Missing ConnectionString");
    auto h = std::make_unique<Handles>();
    // With no environment handle there is nothing to ask for diagnostics, hence the plain message.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h->env)))
        throw EDatabaseError("Cannot allocate an ODBC environment");
    // ODBC 3 behaviour has to be set on the environment before a connection handle is allocated
    // from it.
    Check(SQLSetEnvAttr(h->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
          h->env, "ODBC version");
    Check(SQLAllocHandle(SQL_HANDLE_DBC, h->env, &h->dbc), SQL_HANDLE_ENV, h->env, "ODBC connection");
    // Receives the completed connection string; its contents are not used.
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    // A copy is made because SQLDriverConnect takes a non-const buffer.
    std::string text = connectionString_;
    const SQLRETURN rc =
        SQLDriverConnect(h->dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    // Drivers often say no more than "connect failed": the database named
    // here tells a person where to look.
    Check(rc, SQL_HANDLE_DBC, h->dbc, "Cannot connect to the database " + DescribeDatabase(connectionString_));
    h->connected = true;
    handles_ = std::move(h);
    // A new connection starts in autocommit mode, so no transaction is carried over.
    inTransaction_ = false;
}

void TZbADOConnection::Close() {
    // An open transaction is rolled back before the handles go, and the result is ignored.
    // Resetting handles_ then disconnects and frees through ~Handles.
    if (handles_ && handles_->connected && inTransaction_) SQLEndTran(SQL_HANDLE_DBC, handles_->dbc, SQL_ROLLBACK);
    inTransaction_ = false;
    handles_.reset();
}

TZbADOConnection::Handles& TZbADOConnection::Native() {
    if (!Connected()) throw EDatabaseError("The connection is not open");
    return *handles_;
}

std::string TZbADOConnection::DbmsName() {
    Handles& h = Native();
    // The name is cut to what fits in 255 bytes plus the terminating zero.
    SQLCHAR name[256] = {};
    SQLSMALLINT len = 0;
    Check(SQLGetInfo(h.dbc, SQL_DBMS_NAME, name, sizeof name, &len), SQL_HANDLE_DBC, h.dbc, "DBMS name");
    return reinterpret_cast<char*>(name);
}

// True when the name the driver reports begins with this text, as decided by StartsText.
bool TZbADOConnection::IsSqlServer() { return StartsText("Microsoft SQL Server", DbmsName()); }

// A temporary query parses the text, so a ':' inside quotes or comments does not count as a
// parameter. Statements with parameters are refused because Execute has no way to give them
// values.
std::int64_t TZbADOConnection::Execute(std::string_view sql) {
    TZbADOQuery q(this);
    q.SetSQLText(std::string(sql));
    if (q.ParamCount() > 0) throw EDatabaseError("Execute takes no parameters; use a query");
    return q.ExecSQL();
}

void TZbADOConnection::BeginTrans() {
    Handles& h = Native();
    if (inTransaction_) throw EDatabaseError("A transaction is already active");
    // Switching autocommit off begins the transaction implicitly. inTransaction_ is set only after
    // the driver accepts the switch.
    Check(SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, h.dbc, "Begin transaction");
    inTransaction_ = true;
}

void TZbADOConnection::CommitTrans() {
    Handles& h = Native();
    if (!inTransaction_) throw EDatabaseError("No transaction is active");
    Check(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_COMMIT), SQL_HANDLE_DBC, h.dbc, "Commit");
    inTransaction_ = false;
    // Autocommit is turned back on without checking the result; the flag was already cleared once
    // the commit succeeded.
    SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

void TZbADOConnection::RollbackTrans() {
    Handles& h = Native();
    if (!inTransaction_) throw EDatabaseError("No transaction is active");
    Check(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK), SQL_HANDLE_DBC, h.dbc, "Rollback");
    inTransaction_ = false;
    SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

// ---- query --------------------------------------------------------------------

namespace {

struct Statement {
    // Frees the statement handle on every exit from Run, including throws.
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~Statement() {
        if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// Storage for one bound parameter; lives until the statement has run.
struct BoundValue {
    std::string text;
    SQLBIGINT integer = 0;
    double real = 0;
    SQL_TIMESTAMP_STRUCT stamp{};
    SQLLEN indicator = 0;
};

void Bind(SQLHSTMT stmt, SQLUSMALLINT position, const TParameter& p, BoundValue& b) {
    const Variant& v = p.Value();
    SQLRETURN rc = SQL_SUCCESS;
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null:
        // A null is sent as a one-character VARCHAR with the null indicator and no data buffer.
        b.indicator = SQL_NULL_DATA;
        rc = SQLBindParameter(stmt, position, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.indicator);
        break;
    case VarType::Boolean:
    case VarType::Integer:
        // A Boolean is sent as a BIGINT 1 or 0.
        b.integer = v.Type() == VarType::Boolean ? (v.ToBool() ? 1 : 0) : v.ToInt();
        rc = SQLBindParameter(stmt, position, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0, nullptr);
        break;
    case VarType::Float:
        b.real = v.ToFloat();
        rc = SQLBindParameter(stmt, position, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0, nullptr);
        break;
    case VarType::DateTime: {
        // The Variant's day count is split into calendar parts. The fraction is in nanoseconds, so
        // 250 ms becomes 250000000. Column size 23 with 3 digits matches "yyyy-mm-dd
        // hh:mm:ss.fff".
        const DateParts d = DecodeDateTime(v.ToFloat());
        b.stamp.year = static_cast<SQLSMALLINT>(d.year);
        b.stamp.month = static_cast<SQLUSMALLINT>(d.month);
        b.stamp.day = static_cast<SQLUSMALLINT>(d.day);
        b.stamp.hour = static_cast<SQLUSMALLINT>(d.hour);
        b.stamp.minute = static_cast<SQLUSMALLINT>(d.minute);
        b.stamp.second = static_cast<SQLUSMALLINT>(d.second);
        b.stamp.fraction = static_cast<SQLUINTEGER>(d.millisecond) * 1000000u;
        rc = SQLBindParameter(stmt, position, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                              &b.stamp, sizeof b.stamp, nullptr);
        break;
    }
    case VarType::String:
    case VarType::WideString:
        b.text = v.Text();
        // The indicator holds the byte length, so no terminating zero is needed. An empty string
        // is bound with column size 1 and length 0, which sends an empty value rather than a null.
        b.indicator = static_cast<SQLLEN>(b.text.size());
        rc = SQLBindParameter(stmt, position, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                              b.text.empty() ? 1 : b.text.size(), 0, b.text.data(), static_cast<SQLLEN>(b.text.size()),
                              &b.indicator);
        break;
    // Other Variant types throw before the statement is run.
    default: throw EDatabaseError("Parameter " + p.Name() + " cannot take a value of type " + VarTypeName(v.Type()));
    }
    Check(rc, SQL_HANDLE_STMT, stmt, "Parameter " + p.Name());
}

// The C type used to read a column is chosen from its SQL type. In every branch, an indicator of
// SQL_NULL_DATA gives Null.
Variant ReadColumn(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT sqlType) {
    SQLLEN ind = 0;
    switch (sqlType) {
    case SQL_BIT: {
        unsigned char b = 0;
        Check(SQLGetData(stmt, col, SQL_C_BIT, &b, sizeof b, &ind), SQL_HANDLE_STMT, stmt, "Read");
        return ind == SQL_NULL_DATA ? Variant(Null) : Variant(b != 0);
    }
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
        SQLBIGINT i = 0;
        Check(SQLGetData(stmt, col, SQL_C_SBIGINT, &i, sizeof i, &ind), SQL_HANDLE_STMT, stmt, "Read");
        return ind == SQL_NULL_DATA ? Variant(Null) : Variant(static_cast<std::int64_t>(i));
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        double d = 0;
        Check(SQLGetData(stmt, col, SQL_C_DOUBLE, &d, sizeof d, &ind), SQL_HANDLE_STMT, stmt, "Read");
        return ind == SQL_NULL_DATA ? Variant(Null) : Variant(d);
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT ts{};
        Check(SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind), SQL_HANDLE_STMT, stmt, "Read");
        if (ind == SQL_NULL_DATA) return Variant(Null);
        double date = 0;
        // A date that TryEncodeDate refuses reads as Null instead of throwing. TIME columns skip
        // the date part, so they give a fraction of a day; DATE columns skip the time part.
        if (sqlType != SQL_TYPE_TIME && !TryEncodeDate(ts.year, ts.month, ts.day, date)) return Variant(Null);
        if (sqlType != SQL_TYPE_DATE)
            date += EncodeTime(ts.hour, ts.minute, ts.second, static_cast<int>(ts.fraction / 1000000u));
        return Variant::Date(date);
    }
    default: break;
    }
    // Any other type is read in pieces. The driver returns SQL_SUCCESS_WITH_INFO while more
    // remains, SQL_SUCCESS on the last piece, and SQL_NO_DATA once nothing is left.
    const bool binary = sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
    std::string value;
    char buf[4096];
    for (;;) {
        const SQLRETURN rc = SQLGetData(stmt, col, cType, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt, "Read");
        if (ind == SQL_NULL_DATA) return Variant(Null);
        // Text parts end in a terminating zero that is not part of the value.
        const std::size_t room = binary ? sizeof buf : sizeof buf - 1;
        // ind is the length still to come, or SQL_NO_TOTAL. For 10000 bytes of text, room is 4095:
        // the first call gives ind 10000 and 4095 bytes are kept, the second gives ind 5905 and
        // 4095 are kept, and the third gives 1810, all kept, with SQL_SUCCESS ending the loop.
        const std::size_t got =
            (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(room)) ? room : static_cast<std::size_t>(ind);
        value.append(buf, got);
        if (rc == SQL_SUCCESS) break;
    }
    // Wide columns are still fetched as SQL_C_CHAR, so the driver converts them; only the Variant
    // is marked wide.
    if (sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_WLONGVARCHAR)
        return Variant::Wide(std::move(value));
    return Variant(std::move(value));
}

}  // namespace

// Both constructors mark the data set read-only, since its rows are held client-side.
TZbADOQuery::TZbADOQuery() { SetReadOnly(true); }

TZbADOQuery::TZbADOQuery(TZbADOConnection* connection) : connection_(connection) { SetReadOnly(true); }

TZbADOQuery::~TZbADOQuery() = default;

// Rebuilds one parameter per distinct name, compared without regard to case, and the first
// spelling wins. A value is carried over from the old parameter of the same name. Example: old
// :id=5, new text with :ID and :name gives ID=5 and name Empty.
void TZbADOQuery::SetSQLText(std::string sql) {
    Close();
    sql_ = std::move(sql);
    parsed_ = ParseSqlParameters(sql_);
    std::vector<std::unique_ptr<TParameter>> params;
    for (const std::string& name : parsed_.names) {
        bool seen = false;
        for (const auto& p : params) seen = seen || SameText(p->Name(), name);
        if (seen) continue;
        auto param = std::make_unique<TParameter>(name);
        if (TParameter* old = FindParam(name)) param->SetValue(old->Value());
        params.push_back(std::move(param));
    }
    // The swap comes after the loop, so FindParam above still searches the old list.
    params_ = std::move(params);
}

TParameter* TZbADOQuery::FindParam(std::string_view name) {
    for (auto& p : params_)
        if (SameText(p->Name(), name)) return p.get();
    return nullptr;
}

TParameter& TZbADOQuery::ParamByName(std::string_view name) {
    if (TParameter* p = FindParam(name)) return *p;
    throw EDatabaseError("Parameter '" + std::string(name) + "' not found");
}

void TZbADOQuery::Open() {
    // An active query is not run again, so new parameter values take effect only after Close.
    if (Active()) return;
    Run(true);
}

std::int64_t TZbADOQuery::ExecSQL() {
    // Closing first drops earlier rows; no rows are loaded for ExecSQL.
    Close();
    return Run(false);
}

std::int64_t TZbADOQuery::Run(bool fetch) {
    if (!connection_) throw EDatabaseError("Missing Connection");
    if (Trim(sql_).empty()) throw EDatabaseError("No SQL statement");
    auto& native = connection_->Native();
    Statement stmt;
    // The statement is freed when Run returns, so every row is read before then; this is the
    // client-side cursor.
    Check(SQLAllocHandle(SQL_HANDLE_STMT, native.dbc, &stmt.h), SQL_HANDLE_DBC, native.dbc, "ODBC statement");
    std::string text = parsed_.text;
    Check(SQLPrepare(stmt.h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())),
          SQL_HANDLE_STMT, stmt.h, "Prepare");
    // One BoundValue per marker, so a name used twice is bound twice from the same parameter.
    // ParamByName finds each name because SetSQLText made one parameter per distinct name.
    std::vector<BoundValue> bound(parsed_.names.size());
    for (std::size_t i = 0; i < parsed_.names.size(); ++i)
        Bind(stmt.h, static_cast<SQLUSMALLINT>(i + 1), ParamByName(parsed_.names[i]), bound[i]);
    const SQLRETURN rc = SQLExecute(stmt.h);
    // SQL_NO_DATA from SQLExecute is taken to mean no rows were affected, and is counted as
    // success with 0.
    if (rc != SQL_NO_DATA) Check(rc, SQL_HANDLE_STMT, stmt.h, "Execute");
    SQLLEN count = -1;
    if (rc == SQL_NO_DATA)
        count = 0;
    else if (!SQL_SUCCEEDED(SQLRowCount(stmt.h, &count)))
        count = -1;
    rowsAffected_ = count;
    if (!fetch) return rowsAffected_;

    SQLSMALLINT cols = 0;
    Check(SQLNumResultCols(stmt.h, &cols), SQL_HANDLE_STMT, stmt.h, "Result columns");
    std::vector<std::string> names;
    std::vector<SQLSMALLINT> types;
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeCol(stmt.h, c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable), SQL_HANDLE_STMT,
              stmt.h, "Describe column");
        std::string n = reinterpret_cast<char*>(name);
        // A column without a name (an expression) gets one, so that every field can be reached.
        if (n.empty()) n = "COLUMN" + std::to_string(c);
        for (const std::string& other : names)
            if (SameText(other, n)) n += "_" + std::to_string(c);
        names.push_back(std::move(n));
        types.push_back(type);
    }
    std::vector<std::vector<Variant>> rows;
    // With no result columns (an update, say), nothing is fetched, and Load gets empty names and
    // rows.
    if (cols > 0) {
        for (;;) {
            const SQLRETURN f = SQLFetch(stmt.h);
            if (f == SQL_NO_DATA) break;
            Check(f, SQL_HANDLE_STMT, stmt.h, "Fetch");
            std::vector<Variant> row;
            row.reserve(static_cast<std::size_t>(cols));
            // Columns are read in ascending order, which SQLGetData commonly requires.
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c)
                row.push_back(ReadColumn(stmt.h, c, types[c - 1]));
            rows.push_back(std::move(row));
        }
    }
    Load(std::move(names), std::move(rows));
    return rowsAffected_;
}

}  // namespace zb
