/*
 * Implements a list of strings with one object per entry. TStrings builds its public operations
 * (checked indexing, name=value pairs, line and delimited text, files, moves and swaps) on a few
 * virtual primitives such as Get, GetObject, Put, Insert, Delete, Clear and Count. TStringList
 * supplies those primitives over a vector of text/object items. It adds a sorted mode kept by
 * binary search, duplicate rules, and optional ownership that frees objects as entries go. Outside
 * an update, each edit fires OnChanging before and OnChange after; nested BeginUpdate/EndUpdate
 * pairs collapse a batch into one such pair.
 */
#include "platform/core/StringList.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>

#include "platform/core/Published.h"
#include "platform/core/ScopedValue.h"
#include "platform/core/TextUtils.h"

namespace zb {

// Registers the published properties by name; Sorted and CaseSensitive are bound to their setters,
// so writing them this way resorts the list just as a direct call does.
ZB_PUBLISHED(TStrings){};
ZB_PUBLISHED(TStringList){
    prop::Bool("Sorted", &TStringList::Sorted, &TStringList::SetSorted),
    prop::Bool("CaseSensitive", &TStringList::CaseSensitive, &TStringList::SetCaseSensitive),
    prop::Event("OnChange", &TStringList::OnChange),
    prop::Event("OnChanging", &TStringList::OnChanging),
};

namespace {
// Every byte up to and including the space counts as blank; the unsigned cast keeps UTF-8 bytes of
// 0x80 and above out of it.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

// --- TStrings ---------------------------------------------------------------

void TStrings::IndexError(int index) const {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

TObject* TStrings::GetObject(int) const { return nullptr; }

// Keeps the entry's object by deleting and reinserting at the same index inside one update, so
// listeners see a single change.
void TStrings::Put(int index, const std::string& s) {
    TObject* object = GetObject(index);
    BeginUpdate();
    Delete(index);
    InsertObject(index, s, object);
    EndUpdate();
}

void TStrings::PutObject(int, TObject*) {}

std::string TStrings::Strings(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return Get(index);
}

void TStrings::SetStrings(int index, const std::string& s) {
    if (index < 0 || index >= Count()) IndexError(index);
    Put(index, s);
}

TObject* TStrings::Objects(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return GetObject(index);
}

void TStrings::SetObjects(int index, TObject* object) {
    if (index < 0 || index >= Count()) IndexError(index);
    PutObject(index, object);
}

int TStrings::Add(const std::string& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
    int index = Add(s);
    // The object is attached only at a position Add reports as existing; with a sorted list
    // ignoring duplicates that is the earlier equal entry, whose object is then replaced.
    if (index >= 0 && index < Count()) PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& other) {
    // Copy first: adding a list to itself must not walk a growing list.
    std::vector<std::pair<std::string, TObject*>> items;
    const int n = other.Count();
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) items.emplace_back(other.Get(i), other.GetObject(i));
    BeginUpdate();
    for (auto& [s, o] : items) AddObject(s, o);
    EndUpdate();
}

void TStrings::Exchange(int a, int b) {
    if (a < 0 || a >= Count()) IndexError(a);
    if (b < 0 || b >= Count()) IndexError(b);
    BeginUpdate();
    std::string sa = Get(a);
    TObject* oa = GetObject(a);
    Put(a, Get(b));
    PutObject(a, GetObject(b));
    Put(b, sa);
    PutObject(b, oa);
    EndUpdate();
}

void TStrings::Move(int from, int to) {
    // Returns before the index checks, so Move(i, i) never throws, even for a bad i.
    if (from == to) return;
    if (from < 0 || from >= Count()) IndexError(from);
    if (to < 0 || to >= Count()) IndexError(to);
    BeginUpdate();
    std::string s = Get(from);
    TObject* o = GetObject(from);
    // The insert index is read in the shortened list: with A, B, C, Move(0, 2) removes A and
    // inserts it at 2, giving B, C, A.
    Delete(from);
    InsertObject(to, s, o);
    EndUpdate();
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
    // Case-sensitive order is plain byte order folded to -1, 0 or 1; otherwise CompareText ignores
    // ASCII case.
    if (caseSensitive_) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return CompareText(a, b);
}

int TStrings::IndexOf(std::string_view s) const {
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(std::string_view name) const {
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        std::string s = Get(i);
        size_t eq = s.find('=');
        // The name is the text before the first '='; entries without '=' never match, and an empty
        // name matches only entries starting with '='.
        if (eq != std::string::npos && CompareStrings(std::string_view(s).substr(0, eq), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

std::string TStrings::Names(int index) const {
    std::string s = Strings(index);
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::Values(std::string_view name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(std::string_view name, const std::string& value) {
    int i = IndexOfName(name);
    // An empty value removes the pair rather than storing "name="; an empty value for a missing
    // name does nothing.
    if (!value.empty()) {
        std::string entry = std::string(name) + "=" + value;
        if (i < 0)
            Add(entry);
        else
            Put(i, entry);
    } else if (i >= 0) {
        Delete(i);
    }
}

std::string TStrings::ValueFromIndex(int index) const {
    std::string s = Strings(index);
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

std::string TStrings::Text() const {
    std::string out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        out += Get(i);
        // Every line, the last included, ends with CR LF, so an empty list gives an empty string.
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t pos = 0;
    // Lines end at CR, LF or CR LF, the pair counting once; a final break adds no empty entry, so
    // "a\r\nb\n" gives a, b while "a\n\nb" gives a, an empty line, b.
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(pos)));
            break;
        }
        Add(std::string(text.substr(pos, end - pos)));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    EndUpdate();
}

std::string TStrings::DelimitedText() const {
    const int n = Count();
    // A lone empty entry is written as two quote characters, because an empty text would read back
    // as no entries.
    if (n == 1 && Get(0).empty()) return std::string(2, quoteChar_);
    std::string out;
    for (int i = 0; i < n; ++i) {
        std::string s = Get(i);
        // Quoting happens when an entry holds a blank, control byte, quote or delimiter, with
        // inner quotes doubled: with ',' and '"', say "hi" becomes "say ""hi""". Other entries,
        // empty ones included, go out bare.
        bool quote = std::any_of(s.begin(), s.end(),
                                 [&](char c) { return IsBlankOrControl(c) || c == quoteChar_ || c == delimiter_; });
        if (quote) {
            std::string q(1, quoteChar_);
            for (char c : s) {
                q += c;
                if (c == quoteChar_) q += c;
            }
            q += quoteChar_;
            s = std::move(q);
        }
        if (i) out += delimiter_;
        out += s;
    }
    return out;
}

void TStrings::SetDelimitedText(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t p = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (p < n && IsBlankOrControl(text[p])) ++p;
    };
    // Blanks both end an unquoted item and separate items, so with ',' the text "a b,c" gives a, b
    // and c; only quoting keeps blanks inside an item.
    skipBlanks();
    while (p < n) {
        std::string item;
        if (text[p] == quoteChar_) {
            ++p;  // a doubled quote stands for one; an unclosed quote runs to the end
            while (p < n) {
                if (text[p] == quoteChar_) {
                    if (p + 1 < n && text[p + 1] == quoteChar_) {
                        item += quoteChar_;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            size_t start = p;
            while (p < n && !IsBlankOrControl(text[p]) && text[p] != delimiter_) ++p;
            item.assign(text.substr(start, p - start));
        }
        Add(item);
        skipBlanks();
        if (p < n && text[p] == delimiter_) {
            // A delimiter that is the last byte stands for one more, empty item, so "a," gives a
            // and an empty entry; "a, " gives only a.
            if (p + 1 >= n) Add("");
            do ++p;
            while (p < n && IsBlankOrControl(text[p]));
        }
    }
    EndUpdate();
}

std::string TStrings::CommaText() const {
    // With other settings the text is rendered from a fresh TStringList copy, so this list's own
    // delimiter and quote character stay as they are.
    if (delimiter_ == ',' && quoteChar_ == '"') return DelimitedText();
    TStringList copy;
    copy.Assign(this);
    return copy.DelimitedText();
}

void TStrings::SetCommaText(std::string_view text) {
    // ScopedValue restores the old delimiter and quote character on return, also when
    // SetDelimitedText throws, for example on a rejected duplicate.
    ScopedValue delimiter(delimiter_, ',');
    ScopedValue quoteChar(quoteChar_, '"');
    SetDelimitedText(text);
}

void TStrings::BeginUpdate() {
    // Told before counting, so the list still reports the change that begins.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // Only the outermost EndUpdate reports, and only after the count reaches zero, so
    // TStringList's Changed fires OnChange; an unmatched call at zero is ignored.
    if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

bool TStrings::Equals(const TStrings& other) const {
    const int n = Count();
    if (n != other.Count()) return false;
    for (int i = 0; i < n; ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

void TStrings::Assign(const TPersistent* source) {
    if (auto* other = dyn_cast<TStrings>(source)) {
        // A self-assignment returns early, since Clear would empty the source before copying;
        // sources that are not string lists go to the base class.
        if (other == this) return;
        BeginUpdate();
        Clear();
        AddStrings(*other);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::LoadFromFile(const std::filesystem::path& file) {
    // Binary mode keeps the original CR and LF bytes for SetText to split on.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EStringListError("Cannot open file " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    SetText(ss.str());
}

void TStrings::SaveToFile(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw EStringListError("Cannot create file " + file.string());
    out << Text();
    if (!out) throw EStringListError("Cannot write file " + file.string());
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> v;
    const int n = Count();
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v.push_back(Get(i));
    return v;
}

// --- TStringList ------------------------------------------------------------

TStringList::~TStringList() {
    OnChange.Clear();
    OnChanging.Clear();
    if (ownsObjects_)
        for (Item& item : items_) TObject::FreeAndNil(item.object);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::Put(int index, const std::string& s) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].text = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    TObject*& slot = items_[static_cast<size_t>(index)].object;
    // The old object is freed only when owned and different, so storing the same object again
    // keeps it alive.
    if (ownsObjects_ && slot != object) TObject::FreeAndNil(slot);
    slot = object;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    // Index may equal Count to append; InsertItem checks nothing, so callers validate first.
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s, nullptr);
}

void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    auto it = items_.begin() + index;
    // The object is taken before erase and freed after, so its entry is already gone when it is
    // destroyed.
    TObject* object = it->object;
    items_.erase(it);
    if (ownsObjects_) TObject::FreeAndNil(object);
    Changed();
}

void TStringList::Clear() {
    // An empty list fires no events; swapping the items out first leaves the list empty before any
    // owned object is freed.
    if (items_.empty()) return;
    Changing();
    std::vector<Item> old;
    old.swap(items_);
    if (ownsObjects_)
        for (Item& item : old) TObject::FreeAndNil(item.object);
    Changed();
}

int TStringList::Add(const std::string& s) {
    int index = Count();
    // In a sorted list Find supplies the position, the insertion point when absent or an equal
    // entry when present, and the duplicate rule decides; in a, c adding b gives index 1.
    if (sorted_ && Find(s, index)) {
        switch (duplicates_) {
        case TDuplicates::dupIgnore: return index;
        case TDuplicates::dupError: throw EStringListError("String list does not allow duplicates");
        case TDuplicates::dupAccept: break;
        }
    }
    InsertItem(index, s, nullptr);
    return index;
}

bool TStringList::Find(std::string_view s, int& index) const {
    // The first of equal entries, so duplicates accepted are found from the front.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != TDuplicates::dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TStringList::IndexOf(std::string_view s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

void TStringList::SetSorted(bool on) {
    // Sorting happens before the flag is set; turning it off keeps the current order.
    if (sorted_ == on) return;
    if (on) Sort();
    sorted_ = on;
}

void TStringList::SetCaseSensitive(bool on) {
    if (on == CaseSensitive()) return;
    TStrings::SetCaseSensitive(on);
    if (sorted_) Sort();
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.items_[static_cast<size_t>(a)].text, list.items_[static_cast<size_t>(b)].text);
    });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    if (items_.size() < 2) return;
    Changing();
    // Sorts a permutation of indices, not the items, so compare keeps seeing items_ unchanged at
    // the indices it gets; stable_sort keeps equal entries in order. Ignoring case, b, a, B gives
    // order 1, 0, 2, that is a, b, B.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sortedItems;
    sortedItems.reserve(items_.size());
    for (int i : order) sortedItems.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_ = std::move(sortedItems);
    Changed();
}

void TStringList::SetUpdateState(bool updating) {
    // These events fire only because TStrings calls this while its update count is zero.
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing() {
    if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

}  // namespace zb
