/*
 * Implements the class-info lookup. Each ClassInfo walks its parent chain for inheritance tests
 * and ancestor names. On first use it builds a name index under one process-wide lock: the
 * parent's index is copied, then the class's own properties are folded in. FindProperty and
 * Properties both read that index, so the first lookup on a class also builds the index of every
 * ancestor. A separate registry maps lower-cased class names to infos, and a registration is
 * removed only while the entry still points at the same info.
 */
#include "platform/core/ClassInfo.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/TextUtils.h"

namespace zb {

const EnumNames BooleanNames = {"False", "True"};

// A value outside the listed kinds falls through the switch to "tkUnknown".
const char* TypeKindName(TypeKind kind) {
    switch (kind) {
    case TypeKind::Integer: return "tkInteger";
    case TypeKind::Char: return "tkChar";
    case TypeKind::Enumeration: return "tkEnumeration";
    case TypeKind::Set: return "tkSet";
    case TypeKind::Float: return "tkFloat";
    case TypeKind::String: return "tkLString";
    case TypeKind::Class: return "tkClass";
    case TypeKind::Method: return "tkMethod";
    case TypeKind::Variant: return "tkVariant";
    }
    return "tkUnknown";
}

// A property counts as writable when the setter that matches its kind holds a target. The four
// ordinal kinds share SetOrd, and a kind outside the list is never writable.
bool PropInfo::IsWritable() const {
    switch (Kind) {
    case TypeKind::Integer:
    case TypeKind::Char:
    case TypeKind::Enumeration:
    case TypeKind::Set: return static_cast<bool>(SetOrd);
    case TypeKind::Float: return static_cast<bool>(SetFloat);
    case TypeKind::String: return static_cast<bool>(SetStr);
    case TypeKind::Class: return static_cast<bool>(SetObject);
    case TypeKind::Method: return static_cast<bool>(SetMethod);
    case TypeKind::Variant: return static_cast<bool>(SetVariant);
    }
    return false;
}

// The lookup table of a class: every property of the chain by its name in
// lower case, a class's own properties hiding its ancestors' of the same name.
struct ClassInfo::Index {
    std::vector<const PropInfo*> all;
    std::unordered_map<std::string, const PropInfo*> byName;
};

ClassInfo::ClassInfo(std::string_view name, const ClassInfo* parent, const PropTable* props)
    : name_(name), parent_(parent), props_(props) {}

ClassInfo::~ClassInfo() = default;

// The comparison is by address and starts at this class, so a class inherits from itself.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (c == &other) return true;
    return false;
}

// This is the same walk by name, so a class's own name also matches, in any case.
bool ClassInfo::InheritsFrom(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (SameText(c->name_, className)) return true;
    return false;
}

std::vector<std::string> ClassInfo::AncestorNames() const {
    std::vector<std::string> names;
    // A chain T -> P -> TObject yields {"T", "P", "TObject"}.
    for (const ClassInfo* c = this; c; c = c->parent_) names.push_back(c->name_);
    return names;
}

const ClassInfo::PropTable& ClassInfo::OwnProperties() const {
    // A class built with a null table reads as empty, and the static keeps the returned reference
    // valid.
    static const PropTable none;
    return props_ ? *props_ : none;
}

const ClassInfo::Index& ClassInfo::GetIndex() const {
    // Class infos are shared by the whole process; the index is built once,
    // the parent's first (under the same lock, hence recursive).
    static std::recursive_mutex mutex;
    std::lock_guard lock(mutex);
    // The check happens under the lock, so two threads never both build the index.
    if (index_) return *index_;
    auto index = std::make_unique<Index>();
    if (parent_) {
        const Index& up = parent_->GetIndex();
        // The index starts as a copy of the parent's lists, which keeps ancestors' properties
        // first in `all`.
        index->all = up.all;
        index->byName = up.byName;
    }
    for (const PropInfo& p : OwnProperties()) {
        std::string key = LowerCase(p.Name);
        auto it = index->byName.find(key);
        if (it != index->byName.end()) {
            // A redeclared name replaces the inherited pointer in place, keeping the ancestor's
            // position. With parent [Name, Tag] and a child that declares "tag", the result is
            // [Name, child's Tag]. A repeat within the class's own table replaces its earlier
            // entry the same way.
            std::replace(index->all.begin(), index->all.end(), it->second, &p);
            it->second = &p;
        } else {
            index->byName.emplace(std::move(key), &p);
            index->all.push_back(&p);
        }
    }
    index_ = std::move(index);
    return *index_;
}

const PropInfo* ClassInfo::FindProperty(std::string_view name) const {
    // An empty name returns at once, without building the index.
    if (name.empty()) return nullptr;
    const Index& index = GetIndex();
    auto it = index.byName.find(LowerCase(name));
    return it == index.byName.end() ? nullptr : it->second;
}

const std::vector<const PropInfo*>& ClassInfo::Properties() const { return GetIndex().all; }

namespace {
struct ClassTable {
    std::mutex mutex;
    std::unordered_map<std::string, const ClassInfo*> byName;
};
ClassTable& Classes() {
    static ClassTable* table = new ClassTable;  // outlives every registrar at exit
    return *table;
}
}  // namespace

void RegisterClassInfo(const ClassInfo& info) {
    ClassTable& t = Classes();
    std::lock_guard lock(t.mutex);
    // Registering a name that is already present overwrites it, so the last registration wins.
    t.byName[LowerCase(info.Name())] = &info;
}

void UnregisterClassInfo(const ClassInfo& info) {
    ClassTable& t = Classes();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(LowerCase(info.Name()));
    // A stale registrar leaves alone an entry that now belongs to another info of the same name.
    if (it != t.byName.end() && it->second == &info) t.byName.erase(it);
}

const ClassInfo* FindClassInfo(std::string_view name) {
    ClassTable& t = Classes();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(LowerCase(name));
    return it == t.byName.end() ? nullptr : it->second;
}

}  // namespace zb
