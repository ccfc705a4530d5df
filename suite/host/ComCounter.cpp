/*
 * Serves the counter service: NewCounter builds an automation object whose GetSysInfo and
 * GetCounter calls share one suite database, held through a shared pointer. GetCounter trims and
 * upper-cases the counter name and dispatches it, so " simplesql" and "SimpleSQL" reach the same
 * lookup. RESULTCONNECTSTRING answers the database's connection string, and SIMPLESQL runs one
 * read-only SELECT through SimpleSql. Any other name throws EOleError.
 */
#include "ComCounter.h"

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/remote/AutoObject.h"
#include "platform/remote/ComObj.h"

namespace zb::suite {

namespace {

// Appending ";" gives the last field a closing separator, so one loop finds every field; parts
// that trim to nothing are dropped, so "A; B;;" gives A and B.
std::vector<std::string> FieldList(const std::string& text) {
    std::vector<std::string> fields;
    std::string list = text + ";";
    for (std::size_t start = 0, end; (end = list.find(';', start)) != std::string::npos; start = end + 1)
        if (std::string f = Trim(list.substr(start, end - start)); !f.empty()) fields.push_back(f);
    return fields;
}

// "SimpleSQL": [statement, field list "A;B"] -> rows, each an array of the
// listed fields. Only a single SELECT is run: the lookup serves the job
// forms' fixed statements and must not become a way to change data.
Variant SimpleSql(TSuiteDatabase& db, const Variant& params) {
    // A high bound less than one above the low bound means fewer than two elements, so the field
    // list would be missing.
    if (!VarIsArray(params) || VarArrayHighBound(params, 1) - VarArrayLowBound(params, 1) < 1)
        throw EOleError("SimpleSQL needs [statement, fields]");
    std::int32_t lo = VarArrayLowBound(params, 1);
    std::string sql = Trim(VarToStr(params[lo]));
    // The statement must begin with "SELECT " and a space, in any case, and hold no ';' anywhere,
    // even inside a quoted text; "SELECT 1; DELETE FROM X" is turned away.
    if (UpperCase(sql).rfind("SELECT ", 0) != 0 || sql.find(';') != std::string::npos)
        throw EOleError("SimpleSQL runs one SELECT statement only");
    TZbADOQuery q(&db.Connection());
    q.SetSQLText(sql);
    q.Open();
    std::vector<std::string> fields = FieldList(VarToStr(params[lo + 1]));
    std::vector<Variant> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        std::vector<Variant> row;
        for (const auto& f : fields) row.push_back(Variant(q.FieldByName(f).AsString()));
        rows.push_back(VarArrayOf(std::move(row)));
    }
    // No rows gives an empty Variant rather than an empty array.
    return rows.empty() ? Variant() : VarArrayOf(std::move(rows));
}

Variant Counter(TSuiteDatabase& db, const std::string& name, const Variant& params) {
    std::string key = UpperCase(Trim(name));
    if (key == "RESULTCONNECTSTRING") return Variant(db.ConnectionString());
    if (key == "SIMPLESQL") return SimpleSql(db, params);
    throw EOleError("unknown counter \"" + name + "\"");
}

}  // namespace

// Each lambda holds its own copy of the shared pointer, so the database lives as long as the
// object; GetCounter needs one argument, and the second is read through OptionalArg.
DispatchPtr NewCounter(std::shared_ptr<TSuiteDatabase> db, DispatchPtr owner) {
    auto* counter = new TAutoObject("TComCounter");
    counter->Method("GetSysInfo", [db](TAutoObject::Args&) { return db->SysInfo(); })
        .Method(
            "GetCounter", [db](TAutoObject::Args& a) { return Counter(*db, VarToStr(a[0]), OptionalArg(a, 1)); }, 1);
    return KeepOwnerAlive(counter, std::move(owner));
}

}  // namespace zb::suite
