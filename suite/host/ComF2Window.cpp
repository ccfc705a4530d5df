/*
 * Serves the host's lookup window, stored phrases and date picker through one automation object
 * made by NewF2Window. F2GetData maps (table, key) to a fixed PickList, then builds a WHERE clause
 * from the company, a scripted pick or the typed filter, all passed as parameters. Without a
 * screen it answers the matching rows itself; with a screen it loads every row and lets a person
 * choose through PickFromScreen. TLookupPicks is the shared queue of scripted codes that single
 * selections use up, one code per call, when no screen is given.
 */
#include "ComF2Window.h"

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/remote/AutoObject.h"
#include "platform/remote/ComObj.h"

namespace zb::suite {

namespace {

// Each (table, key) is one fixed statement; the caller's values only ever
// reach it as parameters.
struct PickList {
    const char* table;
    const char* key;
    const char* select;      // the code first, then the descriptions
    const char* company;     // the column holding the company ID, or null when rows are not per company
    const char* codeColumn;  // the filter looks into these two
    const char* nameColumn;
    const char* title;    // the window's title and column headings, for a person
    const char* columns;  // ";"-separated
};

// The first column of each select must be the codeColumn, since callers and the ORDER BY treat it
// as the row's code.
const PickList kPickLists[] = {
    // The company's customs handbooks: number, name, valid from, valid to, customs office.
    {"CUSTA", "01", "SELECT TA001, TA003, TA004, TA005, TA006 FROM CUSTA", "TA002", "TA001", "TA003", "海关手册",
     "手册编号;手册名称;生效日期;失效日期;海关"},
    // The suite's users to notify: ID, name, mobile number, e-mail address.
    {"ZEBMA", "04", "SELECT MA001, MA002, MA005, MA006 FROM ZEBMA", nullptr, "MA001", "MA002", "用户",
     "用户代号;用户名称;手机;电子邮件"},
};

// The table name matches in any case and the key only after trimming, so ("custa", " 01") finds
// CUSTA; an unknown pair throws EOleError.
const PickList& FindPickList(const std::string& table, const std::string& key) {
    for (const auto& p : kPickLists)
        if (SameText(table, p.table) && Trim(key) == p.key) return p;
    throw EOleError("no lookup window for the table \"" + table + "\" with the key \"" + key + "\"");
}

// A LIKE pattern matching `text` anywhere, its own wildcards taken literally.
std::string ContainsPattern(const std::string& text) {
    // The text is upper-cased to match the UPPER() columns, and each %, _ and ! gets "!", the
    // ESCAPE character of the SQL; "a_b" becomes "%A!_B%".
    std::string pattern = "%";
    for (char c : UpperCase(text)) {
        if (c == '%' || c == '_' || c == '!') pattern += '!';
        pattern += c;
    }
    return pattern + "%";
}

// Empty and Null count as false and are never converted.
bool AsFlag(const Variant& v) { return !VarIsEmpty(v) && !VarIsNull(v) && v.ToBool(); }

constexpr int kQueryElements = 7;  // up to the company database; the rest serve a window we do not show

// Unlike FieldList, empty parts are kept, so "a;;b" gives three headings, and "" gives one empty
// heading.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t semi = text.find(';', start);
        parts.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) return parts;
        start = semi + 1;
    }
}

// A person picks from every row of the list, filtered at first by what was typed.
Variant PickFromScreen(THostScreen& screen, const PickList& list, const std::vector<Variant>& rows, bool multi,
                       const std::string& filter) {
    TLookupRows request;
    request.Title = list.title;
    request.Columns = Split(list.columns);
    request.Multi = multi;
    request.Filter = filter;
    for (const Variant& row : rows) {
        std::vector<std::string> cells;
        // Each row's own bounds are read, so rows need not share a base index.
        for (std::int32_t i = VarArrayLowBound(row, 1); i <= VarArrayHighBound(row, 1); ++i)
            cells.push_back(VarToStr(row[i]));
        request.Rows.push_back(std::move(cells));
    }
    // A cancel (no value) and an empty choice both give Null; indices past the rows are skipped.
    const std::optional<std::vector<size_t>> picked = screen.PickRows(request);
    if (!picked || picked->empty()) return Variant(Null);
    std::vector<Variant> chosen;
    for (size_t i : *picked)
        if (i < rows.size()) chosen.push_back(rows[i]);
    return chosen.empty() ? Variant(Null) : VarArrayOf(std::move(chosen));
}

Variant F2GetData(TSuiteDatabase& db, TLookupPicks& picks, const Variant& query, THostScreen* screen) {
    // At least seven elements are required, though only the first six are read.
    if (!VarIsArray(query) || VarArrayDimCount(query) != 1 ||
        VarArrayHighBound(query, 1) - VarArrayLowBound(query, 1) + 1 < kQueryElements)
        throw EOleError(
            "F2GetData needs the query [table, key, arguments, multi selection, filter, company, "
            "company database, ...]");
    const std::int32_t lo = VarArrayLowBound(query, 1);
    const PickList& list = FindPickList(VarToStr(query[lo]), VarToStr(query[lo + 1]));
    const bool multi = AsFlag(query[lo + 3]);
    const std::string typed = Trim(VarToStr(query[lo + 4]));
    // A person filters in the window; the list holds every row.
    const std::string filter = screen ? std::string() : typed;
    // A scripted code is taken only for a single selection without a screen; an empty code cancels
    // at once, without a query, and a used-up script falls back to the typed filter.
    const std::optional<std::string> pick = multi || screen ? std::nullopt : picks.Next();
    if (pick && pick->empty()) return Variant(Null);

    std::vector<std::string> where;
    if (list.company) where.push_back(std::string(list.company) + " = :COMPANY");
    if (pick) where.push_back(std::string(list.codeColumn) + " = :PICK");
    if (!filter.empty())
        where.push_back(std::string("(UPPER(") + list.codeColumn + ") LIKE :PATTERN ESCAPE '!' OR UPPER(" +
                        list.nameColumn + ") LIKE :PATTERN ESCAPE '!')");
    std::string sql = list.select;
    // For CUSTA with the pick "H1": "... FROM CUSTA WHERE TA002 = :COMPANY AND TA001 = :PICK ORDER
    // BY TA001".
    for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
    sql += std::string(" ORDER BY ") + list.codeColumn;

    TZbADOQuery q(&db.Connection());
    q.SetSQLText(sql);
    if (list.company) q.ParamByName("COMPANY").SetAsString(VarToStr(query[lo + 5]));
    if (!filter.empty()) q.ParamByName("PATTERN").SetAsString(ContainsPattern(filter));
    if (pick) q.ParamByName("PICK").SetAsString(*pick);
    q.Open();
    std::vector<Variant> rows;
    // A single selection without a screen stops after the first row, the lowest code.
    for (q.First(); !q.Eof() && (multi || screen || rows.empty()); q.Next()) rows.push_back(CurrentRow(q));
    if (screen) return PickFromScreen(*screen, list, rows, multi, typed);
    return rows.empty() ? Variant(Null) : VarArrayOf(std::move(rows));
}

std::string Phrase(TSuiteDatabase& db, const std::string& user, const std::string& companyDB) {
    TZbADOQuery q(&db.Connection());
    q.SetSQLText("SELECT PH003 FROM ZEBPH WHERE PH001 = :U AND PH002 = :D");
    q.ParamByName("U").SetAsString(user);
    q.ParamByName("D").SetAsString(companyDB);
    q.Open();
    // No stored phrase gives the empty text; only the first row is read.
    return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
}

std::string InputDay(TInputDayPicker& picker, const Variant& request) {
    // Two elements are needed, but only the proposed day at index 1 is used.
    if (!VarIsArray(request) || VarArrayDimCount(request) != 1 ||
        VarArrayHighBound(request, 1) - VarArrayLowBound(request, 1) < 1)
        throw EOleError("ShowInputDay needs [Minguo years, \"yyyymmdd\", company database]");
    const Variant& proposal = request[VarArrayLowBound(request, 1) + 1];
    // A proposal that is no text (a number, a list) is no day to confirm.
    return picker.Pick(proposal.IsText() ? proposal.Text() : std::string());
}

}  // namespace

std::optional<std::string> TLookupPicks::Next() {
    // An empty queue gives no value, unlike the empty text, which is a cancelled pick.
    if (script_.empty()) return std::nullopt;
    std::string code = script_.front();
    script_.pop_front();
    return code;
}

void TLookupPicks::SetScript(const Variant& codes) {
    // Codes go into a local queue that replaces script_ only once every element has passed, so a
    // throw leaves the old script in place; Empty or Null clears it.
    std::deque<std::string> script;
    auto take = [&script](const Variant& code) {
        if (!code.IsText()) throw EOleError("a lookup pick is the code of a row, or the empty text to cancel");
        script.push_back(Trim(code.Text()));
    };
    if (VarIsArray(codes)) {
        if (VarArrayDimCount(codes) != 1) throw EOleError("the lookup picks must be a list of texts");
        for (std::int32_t i = VarArrayLowBound(codes, 1); i <= VarArrayHighBound(codes, 1); ++i) take(codes[i]);
    } else if (!VarIsEmpty(codes) && !VarIsNull(codes)) {
        take(codes);
    }
    script_ = std::move(script);
}

// The codes still unused, in the order Next will hand them out.
Variant TLookupPicks::Script() const { return VarArrayOf(std::vector<Variant>(script_.begin(), script_.end())); }

DispatchPtr NewF2Window(std::shared_ptr<TSuiteDatabase> db, std::shared_ptr<TInputDayPicker> picker,
                        std::shared_ptr<TLookupPicks> picks, DispatchPtr owner, std::shared_ptr<THostScreen> screen) {
    // The lambdas copy the shared pointers, keeping database, picker, picks and screen alive with
    // the object; screen.get() is null when no person is at the screen.
    auto* window = new TAutoObject("TComF2Window");
    window
        ->Method(
            "F2GetData",
            [db, picks, screen](TAutoObject::Args& a) { return F2GetData(*db, *picks, a[0], screen.get()); }, 1)
        .Method(
            "GetPhrase", [db](TAutoObject::Args& a) { return Variant(Phrase(*db, VarToStr(a[0]), VarToStr(a[1]))); }, 2)
        .Method(
            "ShowInputDay", [picker](TAutoObject::Args& a) { return Variant(InputDay(*picker, a[0])); }, 1);
    return KeepOwnerAlive(window, std::move(owner));
}

}  // namespace zb::suite
