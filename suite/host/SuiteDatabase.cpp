/*
 * Keeps one open connection and reads the message table ZEBMS and the system-information table
 * ZEBSYS. Each method builds its own parameterised query on that shared connection.
 */
#include "SuiteDatabase.h"

#include <vector>

#include "platform/core/TextUtils.h"

namespace zb::suite {

TSuiteDatabase::TSuiteDatabase(std::string connectionString) : connectionString_(std::move(connectionString)) {
    conn_.SetConnectionString(connectionString_);
    // With the login prompt off, opening never stops to show a login dialog.
    conn_.SetLoginPrompt(false);
    conn_.Open();
}

std::string TSuiteDatabase::Message(const std::string& kind, const std::string& number) {
    return FindMessage(kind, number).value_or("[" + kind + ";" + number + "]");
}

std::optional<std::string> TSuiteDatabase::FindMessage(const std::string& kind, const std::string& number) {
    TZbADOQuery q(&conn_);
    q.SetSQLText("SELECT MS003 FROM ZEBMS WHERE MS001 = :K AND MS002 = :N");
    // The kind is trimmed and upper-cased, while the number is only trimmed, so " w" and "000014 "
    // look up W and 000014.
    q.ParamByName("K").SetAsString(UpperCase(Trim(kind)));
    q.ParamByName("N").SetAsString(Trim(number));
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    return q.FieldByName("MS003").AsString();
}

std::string TSuiteDatabase::SysInfoValue(const std::string& key, const std::string& fallback) {
    TZbADOQuery q(&conn_);
    q.SetSQLText("SELECT SY002 FROM ZEBSYS WHERE SY001 = :K");
    q.ParamByName("K").SetAsString(key);
    q.Open();
    return q.IsEmpty() ? fallback : q.Fields(0).AsString();
}

Variant TSuiteDatabase::SysInfo() {
    TZbADOQuery q(&conn_);
    q.SetSQLText("SELECT SY001, SY002 FROM ZEBSYS ORDER BY SY001");
    q.Open();
    int n = q.RecordCount();
    // Three rows give bounds [0..1, 0..2]. With no rows, the bounds are still [0..1, 0..0], and
    // that column is left unset.
    Variant r = VarArrayCreate({0, 1, 0, n > 0 ? n - 1 : 0});
    int i = 0;
    for (q.First(); !q.Eof(); q.Next(), ++i) {
        r.At({0, i}) = Variant(q.Fields(0).AsString());
        r.At({1, i}) = Variant(q.Fields(1).AsString());
    }
    return r;
}

Variant CurrentRow(TZbADOQuery& query) {
    std::vector<Variant> row;
    row.reserve(static_cast<std::size_t>(query.FieldCount()));
    for (int i = 0; i < query.FieldCount(); ++i) row.push_back(Variant(query.Fields(i).AsString()));
    return VarArrayOf(std::move(row));
}

}  // namespace zb::suite
