#include "util/JobParams.h"

namespace zb {

int ArrayCount(const Variant& v) {
    if (!v.IsArray() || VarArrayDimCount(v) != 1) return 0;
    return v.Array().Bound(1).Count();
}

Variant ArrayElement(const Variant& v, int position) {
    if (position < 0 || position >= ArrayCount(v)) return Variant();
    return v[VarArrayLowBound(v, 1) + position];
}

Variant EnvironmentSlot(const Variant& params, int slot) {
    const Variant env = ArrayElement(params, jobparams::Environment);
    if (ArrayCount(env) == 0) return Variant();
    const int low = VarArrayLowBound(env, 1), high = VarArrayHighBound(env, 1);
    return slot >= low && slot <= high ? env[slot] : Variant();
}

const std::string& RangeMarkText() {
    static const std::string mark(1, RangeMark);
    return mark;
}

const std::string& ListMarkText() {
    static const std::string mark(1, ListMark);
    return mark;
}

Variant RangeValue(const std::string& from, const std::string& to) {
    return VarArrayOf({Variant(RangeMarkText()), Variant(from), Variant(to)});
}

Variant ListValue(const TListRows& rows) {
    Variant list = VarArrayCreate({0, static_cast<std::int32_t>(rows.size())});
    list[0] = Variant(ListMarkText());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<Variant> row;
        row.reserve(rows[i].size());
        for (const std::string& text : rows[i]) row.emplace_back(text);
        list[static_cast<std::int32_t>(i + 1)] = VarArrayOf(std::move(row));
    }
    return list;
}

namespace {

bool MarkedBy(const Variant& v, const std::string& mark) {
    const Variant first = ArrayElement(v, 0);
    return first.IsText() && first.Text() == mark;
}

}  // namespace

bool IsRangeValue(const Variant& v) { return ArrayCount(v) == 3 && MarkedBy(v, RangeMarkText()); }

bool IsListValue(const Variant& v) { return ArrayCount(v) >= 1 && MarkedBy(v, ListMarkText()); }

std::optional<TRangeValue> ReadRangeValue(const Variant& v) {
    if (!IsRangeValue(v)) return std::nullopt;
    const Variant from = ArrayElement(v, 1), to = ArrayElement(v, 2);
    if (!from.IsText() || !to.IsText()) return std::nullopt;
    return TRangeValue{from.Text(), to.Text()};
}

std::optional<TListRows> ReadListValue(const Variant& v) {
    if (!IsListValue(v)) return std::nullopt;
    TListRows rows;
    const int count = ArrayCount(v);
    rows.reserve(count - 1);
    for (int i = 1; i < count; ++i) {
        const Variant row = ArrayElement(v, i);
        const int cells = ArrayCount(row);
        if (cells == 0) return std::nullopt;
        std::vector<std::string>& texts = rows.emplace_back();
        texts.reserve(cells);
        for (int k = 0; k < cells; ++k) {
            const Variant cell = ArrayElement(row, k);
            if (!cell.IsText()) return std::nullopt;
            texts.push_back(cell.Text());
        }
    }
    return rows;
}

Variant CaptionPair(const std::string& caption, const std::string& componentName) {
    return VarArrayOf({Variant(caption), Variant(componentName)});
}

std::string CaptionPairName(const Variant& pair) {
    const Variant name = ArrayElement(pair, 1);
    return name.IsText() ? name.Text() : std::string();
}

std::string CaptionPairCaption(const Variant& pair) {
    const Variant caption = ArrayElement(pair, 0);
    return caption.IsText() ? caption.Text() : std::string();
}

Variant LoginArray(const TLogin& login) {
    return VarArrayOf({Variant(login.UserID), Variant(login.CompanyID), Variant(login.CompanyDB),
                       Variant(login.HostWindow), login.Extra});
}

Variant RunRequestBlock(int mode, const std::vector<TRequestSetting>& settings) {
    std::vector<Variant> pairs, values;
    pairs.reserve(settings.size());
    values.reserve(settings.size());
    for (const TRequestSetting& s : settings) {
        pairs.push_back(CaptionPair(s.Name, s.Name));
        values.push_back(s.Value);
    }
    const Variant request = VarArrayOf({VarArrayOf(std::move(pairs)), VarArrayOf(std::move(values))});
    return VarArrayOf({Variant(mode), VarArrayOf({Variant(true), request})});
}

}  // namespace zb
