// Rectangular Variant arrays: bounds per dimension, element storage with the
// first index varying fastest, and growth of the last dimension.
#include "platform/core/Variant.h"

#include <limits>

#include "platform/core/Exceptions.h"

namespace zb {

namespace {

// Arrays larger than this are a fault of the caller (or of hostile input),
// not something the system builds.
constexpr std::int64_t kMaxElements = std::int64_t{1} << 28;

// Raised for an empty bound list, for a dimension whose high bound lies more than one below its
// low bound, and by Bound for a dimension number outside 1..DimCount.
[[noreturn]] void BoundsError() { throw EVariantError("Variant array bounds error"); }

// Starting value of each cell by element type: Variant cells start Empty and Dispatch cells hold a
// null object pointer. Empty, Null and Array are refused, so an array never has one of those as
// its element type.
Variant ZeroValue(VarType t) {
    switch (t) {
    case VarType::Variant: return Variant();
    case VarType::Boolean: return Variant(false);
    case VarType::Integer: return Variant(0);
    case VarType::Float: return Variant(0.0);
    case VarType::DateTime: return Variant::Date(0);
    case VarType::String: return Variant(std::string());
    case VarType::WideString: return Variant::Wide(std::string());
    case VarType::Dispatch: return Variant(DispatchPtr());
    default: break;
    }
    throw EVariantError(std::string("Invalid element type for a variant array: ") + VarTypeName(t));
}

// Multiplies the per-dimension counts and checks the limit after each step. A count is at most
// 2^32 and the running total at most 2^28 before it, so no product overflows int64. A dimension
// with high = low - 1 counts zero and empties the whole array; bounds {1,3},{0,1} give 3 * 2 = 6.
std::int64_t ElementCount(const std::vector<ArrayBound>& bounds) {
    std::int64_t total = 1;
    for (const ArrayBound& b : bounds) {
        const std::int64_t count = std::int64_t{b.high} - b.low + 1;
        if (count < 0) BoundsError();
        total *= count;
        if (total > kMaxElements) throw EVariantError("Variant array too large");
    }
    return total;
}

}  // namespace

VarArray::VarArray(std::vector<ArrayBound> bounds, VarType elementType)
    : bounds_(std::move(bounds)), elementType_(elementType) {
    if (bounds_.empty()) BoundsError();
    const Variant zero = ZeroValue(elementType_);
    items_.assign(static_cast<std::size_t>(ElementCount(bounds_)), zero);
}

ArrayBound VarArray::Bound(int dim) const {
    if (dim < 1 || dim > DimCount()) BoundsError();
    return bounds_[static_cast<std::size_t>(dim - 1)];
}

// Column-major offset: each index adds (index - low) times the product of the counts of the
// dimensions before it. For bounds {1,3},{0,1}, indexes (2,1) give (2-1)*1 + (1-0)*3 = 4.
std::size_t VarArray::Offset(std::span<const std::int32_t> indexes) const {
    if (indexes.size() != bounds_.size())
        throw EVariantError("Variant array index count " + std::to_string(indexes.size()) + " does not match its " +
                            std::to_string(bounds_.size()) + " dimension(s)");
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t k = 0; k < bounds_.size(); ++k) {
        const ArrayBound& b = bounds_[k];
        if (indexes[k] < b.low || indexes[k] > b.high) throw EVariantError("Variant or safe array index out of bounds");
        offset += static_cast<std::size_t>(std::int64_t{indexes[k]} - b.low) * stride;
        stride *= static_cast<std::size_t>(b.Count());
    }
    return offset;
}

Variant& VarArray::At(std::span<const std::int32_t> indexes) { return items_[Offset(indexes)]; }

const Variant& VarArray::At(std::span<const std::int32_t> indexes) const { return items_[Offset(indexes)]; }

// The new bounds are counted first, so a high bound more than one below the low bound, or a size
// over the limit, throws before items_ or bounds_ change.
void VarArray::Redim(std::int32_t newHigh) {
    std::vector<ArrayBound> bounds = bounds_;
    bounds.back().high = newHigh;
    const auto count = static_cast<std::size_t>(ElementCount(bounds));
    // The last dimension varies slowest, so growing or cutting it keeps every
    // surviving element at its offset.
    items_.resize(count, ZeroValue(elementType_));
    bounds_ = std::move(bounds);
}

bool VarArray::operator==(const VarArray& other) const { return bounds_ == other.bounds_ && items_ == other.items_; }

}  // namespace zb
