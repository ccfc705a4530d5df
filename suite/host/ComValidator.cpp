#include "ComValidator.h"

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/remote/AutoObject.h"
#include "platform/remote/ComObj.h"

namespace zb::suite {

namespace {

struct KeyColumn {
    const char* column;
    bool anyCase;  // program codes are typed in any case
};

// Each (table, key) is one fixed statement: nothing the caller sends
// becomes SQL text, and the columns come in the order the callers read them.
struct Lookup {
    const char* table;
    const char* key;
    const char* select;
    std::vector<KeyColumn> keys;  // matched in order against the values given
};

const Lookup kLookups[] = {
    // A program as the job form opens it: name, code, kind, direct
    // processing forbidden, writes a run log, server class, Traditional
    // Chinese name, English name.
    {"ADMMB", "01", "SELECT MB002, MB001, MB003, MB004, MB006, MB005, MB008, MB007 FROM ADMMB", {{"MB001", true}}},
    // A program as the batch form checks direct processing: code, name,
    // kind, direct processing forbidden, server class.
    {"ADMMB", "11", "SELECT MB001, MB002, MB003, MB004, MB005 FROM ADMMB", {{"MB001", true}}},
    // A saved condition plan by name, creator and program.
    {"GENES",
     "01",
     "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION FROM GENES",
     {{"NCONDITION", false}, {"CREATOR", false}, {"PROGRAMME", false}}},
    // A customs handbook by number and company.
    {"CUSTA", "01", "SELECT TA001, TA002, TA003, TA004, TA005 FROM CUSTA", {{"TA001", false}, {"TA002", false}}},
    // A user by ID.
    {"ZEBMA", "01", "SELECT MA001, MA002, MA003, MA004 FROM ZEBMA", {{"MA001", false}}},
};

const Lookup& FindLookup(const std::string& table, const std::string& key) {
    for (const auto& l : kLookups)
        if (SameText(table, l.table) && Trim(key) == l.key) return l;
    throw EOleError("no validation for the table \"" + table + "\" with the key \"" + key + "\"");
}

std::vector<std::string> KeyValues(const Variant& params) {
    std::vector<std::string> values;
    if (!VarIsArray(params)) {
        values.push_back(VarToStr(params));
        return values;
    }
    if (VarArrayDimCount(params) != 1) throw EOleError("the key values must be one value or a list of values");
    for (std::int32_t i = VarArrayLowBound(params, 1); i <= VarArrayHighBound(params, 1); ++i)
        values.push_back(VarToStr(params[i]));
    return values;
}

// The row whose leading key columns hold `params` (one value or a list, in
// column order; fewer values than key columns match on those given).
// Result := the row; the answer tells whether there was one.
bool FindRow(TSuiteDatabase& db, const std::string& table, const std::string& key, const Variant& params,
             Variant& result) {
    const Lookup& lookup = FindLookup(table, key);
    result = Variant();
    std::vector<std::string> values = KeyValues(params);
    if (values.empty() || values.size() > lookup.keys.size()) return false;
    std::string sql = lookup.select;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const KeyColumn& k = lookup.keys[i];
        std::string column = k.anyCase ? std::string("UPPER(") + k.column + ")" : k.column;
        sql += std::string(i ? " AND " : " WHERE ") + column + " = :K" + std::to_string(i);
    }
    TZbADOQuery q(&db.Connection());
    q.SetSQLText(sql);
    for (std::size_t i = 0; i < values.size(); ++i)
        q.ParamByName("K" + std::to_string(i)).SetAsString(lookup.keys[i].anyCase ? UpperCase(values[i]) : values[i]);
    q.Open();
    if (q.IsEmpty()) return false;
    result = CurrentRow(q);
    return true;
}

}  // namespace

DispatchPtr NewValidator(std::shared_ptr<TSuiteDatabase> db, DispatchPtr owner) {
    auto* validator = new TAutoObject("TComValidator");
    auto lookup = [db](TAutoObject::Args& a) {
        Variant result;
        bool found = FindRow(*db, VarToStr(a[0]), VarToStr(a[1]), a[3], result);
        if (a.size() > 4) a[4] = result;
        return Variant(found);
    };
    // ProductID and BaseLimited are written by the form before every query;
    // they are kept for the caller, the reference lookups do not narrow by them.
    validator->Method("CheckValue", lookup, 4)
        .Method("QueryData", lookup, 4)
        .Value("ProductID", Variant(3))
        .Value("BaseLimited", Variant(""));
    return KeepOwnerAlive(validator, std::move(owner));
}

}  // namespace zb::suite
