// Encoding and decoding of the remote protocol's values and frames.
#include "platform/remote/Protocol.h"

#include <bit>
#include <cstring>
#include <optional>

#include "platform/core/TextUtils.h"

namespace zb {

namespace {

// The four bytes every frame header starts with. DecodeFrameHeader compares them byte by byte
// before reading anything else.
constexpr char kSignature[4] = {'Z', 'B', 'R', 'F'};

// Every structural error in received data goes through here, so all such errors share the
// "Malformed frame: " prefix.
[[noreturn]] void Malformed(const std::string& why) { throw EFrameError("Malformed frame: " + why); }

void PutU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

void PutU32(std::string& out, std::uint32_t v) {
    // Low byte first: 0x01020304 is written as 04 03 02 01, the order TFrameReader::U32 reads
    // back.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v) {
    // The same low-byte-first order, over eight bytes.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
    // The length is checked before anything is appended, so a throw here adds nothing to out.
    if (text.size() > 0xFFFFFFFEu) throw EFrameError("Text too long for a frame");
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// These are the types an array may declare for its cells; Empty, Null and Array are refused. Each
// cell still carries its own tag when decoded.
bool ValidElementType(VarType t) {
    switch (t) {
    case VarType::Variant:
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Float:
    case VarType::DateTime:
    case VarType::String:
    case VarType::WideString:
    case VarType::Dispatch: return true;
    default: return false;
    }
}

void Encode(std::string& out, const Variant& v, IObjectRefs* refs, int depth) {
    // Every value starts with its type byte. The payload that follows depends on the type, and
    // Empty and Null have none.
    PutU8(out, static_cast<std::uint8_t>(v.Type()));
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return;
    case VarType::Boolean: PutU8(out, v.ToBool() ? 1 : 0); return;
    // Negative numbers go as two's complement, so -1 becomes eight 0xFF bytes.
    case VarType::Integer: PutU64(out, static_cast<std::uint64_t>(v.ToInt())); return;
    case VarType::Float:
    // DateTime shares the Float encoding, the raw bits of the double.
    case VarType::DateTime: PutU64(out, std::bit_cast<std::uint64_t>(v.ToFloat())); return;
    case VarType::String:
    case VarType::WideString: PutText(out, v.Text()); return;
    case VarType::Dispatch: {
        const DispatchPtr obj = v.ToDispatch();
        if (!obj) {
            // A null object is sent as kNoObject and needs no refs.
            PutU32(out, kNoObject);
            return;
        }
        if (!refs) throw EFrameError("An automation object cannot be sent over this connection");
        // A live object is sent as the id that refs hands out. Without refs, as for standalone
        // values, it cannot be sent at all.
        PutU32(out, refs->Export(obj));
        return;
    }
    case VarType::Array: {
        // depth counts the arrays enclosing this one. Decode applies the same limit, so nothing
        // sent here is refused there for depth.
        if (depth >= kMaxNesting) throw EFrameError("Variant arrays nested too deeply to be sent");
        const VarArray& a = v.Array();
        PutU8(out, static_cast<std::uint8_t>(a.ElementType()));
        if (a.DimCount() > kMaxArrayDims) throw EFrameError("Variant array has too many dimensions to be sent");
        PutU8(out, static_cast<std::uint8_t>(a.DimCount()));
        for (const ArrayBound& b : a.Bounds()) {
            // Bounds go as 32 bits each, and the reader reads them back as signed I32.
            PutU32(out, static_cast<std::uint32_t>(b.low));
            PutU32(out, static_cast<std::uint32_t>(b.high));
        }
        // Cells follow in Items order, each with its own type byte, one level deeper.
        for (const Variant& item : a.Items()) Encode(out, item, refs, depth + 1);
        return;
    }
    case VarType::Variant: break;
    }
    // Types without a case of their own, VarType::Variant among them, end here.
    throw EFrameError(std::string("A variant of type ") + VarTypeName(v.Type()) + " cannot be sent");
}

Variant Decode(TFrameReader& in, IObjectRefs* refs, int depth) {
    // A value at the top of a message is charged here; array cells are
    // charged all at once before their array is made.
    if (depth == 0) in.Charge(sizeof(Variant));
    const std::uint8_t tag = in.U8();
    switch (static_cast<VarType>(tag)) {
    case VarType::Empty: return Variant();
    case VarType::Null: return Variant(Null);
    case VarType::Boolean: {
        const std::uint8_t b = in.U8();
        // Only 0 and 1 are accepted, so each boolean has exactly one encoding.
        if (b > 1) Malformed("Boolean value " + std::to_string(b));
        return Variant(b == 1);
    }
    case VarType::Integer: return Variant(in.I64());
    case VarType::Float: return Variant(in.F64());
    case VarType::DateTime: return Variant::Date(in.F64());
    case VarType::String: return Variant(in.Text());
    case VarType::WideString: {
        std::string text = in.Text();
        // WideString text must be valid UTF-8, while String accepts any bytes.
        if (!IsValidUtf8(text)) Malformed("wide text that is not UTF-8");
        return Variant::Wide(std::move(text));
    }
    case VarType::Dispatch: {
        const std::uint32_t ref = in.U32();
        if (ref == kNoObject) return Variant(DispatchPtr());
        // Any reference other than kNoObject needs a connection to resolve it.
        if (!refs) Malformed("object reference outside a connection");
        return Variant(refs->Import(ref));
    }
    case VarType::Array: {
        if (depth >= kMaxNesting) Malformed("variant arrays nested too deeply");
        const auto elementType = static_cast<VarType>(in.U8());
        if (!ValidElementType(elementType)) Malformed("invalid array element type");
        const int dims = in.U8();
        // Zero dimensions are refused here, as is any count above kMaxArrayDims.
        if (dims < 1 || dims > kMaxArrayDims) Malformed("array with " + std::to_string(dims) + " dimensions");
        std::vector<ArrayBound> bounds;
        std::int64_t count = 1;
        for (int d = 0; d < dims; ++d) {
            ArrayBound b;
            b.low = in.I32();
            b.high = in.I32();
            // Bounds are inclusive: low 1 and high 3 give 3 cells, and high equal to low-1 gives
            // an empty dimension. Anything lower is malformed.
            const std::int64_t n = std::int64_t{b.high} - b.low + 1;
            if (n < 0) Malformed("array bounds " + std::to_string(b.low) + ".." + std::to_string(b.high));
            count *= n;
            // Every element takes at least its type byte, so a count beyond
            // what is left cannot be real; checked before anything is allocated.
            if (count > static_cast<std::int64_t>(in.Remaining())) Malformed("array larger than its frame");
            bounds.push_back(b);
        }
        // The whole array is charged before VarArray is built, so a huge declared size exhausts
        // the budget instead of memory.
        in.Charge(sizeof(VarArray) + static_cast<std::size_t>(count) * sizeof(Variant));
        // The element type is kept as sent; each cell holds the value sent for it.
        std::optional<VarArray> array;
        try {
            array.emplace(std::move(bounds), elementType);
        } catch (const EVariantError& e) {
            // Errors from VarArray's constructor are rethrown as malformed frames, so the caller
            // sees a frame error.
            Malformed(e.what());
        }
        // Cells are filled in order from the stream. Each may hold any type, whatever the declared
        // element type.
        for (Variant& item : array->Items()) item = Decode(in, refs, depth + 1);
        return Variant(std::move(*array));
    }
    case VarType::Variant: break;
    }
    // Tags beyond the known types, and Variant, which may appear only as an element type, end
    // here.
    Malformed("unknown variant type " + std::to_string(tag));
}

void ExpectEnd(const TFrameReader& in) { in.ExpectEnd(); }

}  // namespace

// ---- reader -----------------------------------------------------------------

std::string_view TFrameReader::Take(std::size_t n) {
    // The check comes before the substr, so pos_ stays put when the frame is truncated.
    if (n > Remaining()) throw EFrameError("Truncated frame");
    std::string_view part = data_.substr(pos_, n);
    pos_ += n;
    return part;
}

std::uint8_t TFrameReader::U8() { return static_cast<std::uint8_t>(Take(1)[0]); }

std::uint32_t TFrameReader::U32() {
    std::string_view b = Take(4);
    std::uint32_t v = 0;
    // Bytes 04 03 02 01 assemble to 0x01020304, the inverse of PutU32.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    return v;
}

// The 32 bits are reinterpreted as two's complement, so 0xFFFFFFFF reads as -1.
std::int32_t TFrameReader::I32() { return static_cast<std::int32_t>(U32()); }

std::int64_t TFrameReader::I64() {
    const std::uint64_t low = U32();
    const std::uint64_t high = U32();
    // The low word comes first, matching PutU64.
    return static_cast<std::int64_t>((high << 32) | low);
}

double TFrameReader::F64() { return std::bit_cast<double>(static_cast<std::uint64_t>(I64())); }

std::string TFrameReader::Text() {
    const std::uint32_t n = U32();
    std::string_view text = Take(n);
    // The text bytes are charged because the copy below allocates them. Take has already checked
    // that the bytes exist.
    Charge(n);
    return std::string(text);
}

void TFrameReader::Charge(std::size_t bytes) {
    // A charge that fails throws without reducing budget_.
    if (bytes > budget_) Malformed("its values would take more than the decoding limit of memory");
    budget_ -= bytes;
}

void TFrameReader::ExpectEnd() const {
    // The message gives the leftover count, for example "3 bytes after the message".
    if (pos_ != data_.size()) Malformed(std::to_string(data_.size() - pos_) + " bytes after the message");
}

// ---- values and messages ------------------------------------------------------

void EncodeVariant(std::string& out, const Variant& value, IObjectRefs* refs) { Encode(out, value, refs, 0); }

Variant DecodeVariant(TFrameReader& in, IObjectRefs* refs) { return Decode(in, refs, 0); }

std::string EncodeVariant(const Variant& value) {
    std::string out;
    // With no refs, a value holding a live object throws instead of encoding.
    EncodeVariant(out, value, nullptr);
    return out;
}

Variant DecodeVariant(std::string_view payload, std::size_t maxDecoded) {
    TFrameReader in(payload, maxDecoded);
    Variant v = DecodeVariant(in, nullptr);
    // A value followed by extra bytes is rejected.
    ExpectEnd(in);
    return v;
}

std::string EncodeCall(const CallMessage& call, IObjectRefs* refs) {
    std::string out;
    PutU32(out, call.object);
    PutU8(out, static_cast<std::uint8_t>(call.kind));
    PutText(out, call.name);
    PutU32(out, static_cast<std::uint32_t>(call.args.size()));
    for (const Variant& arg : call.args) EncodeVariant(out, arg, refs);
    return out;
}

CallMessage DecodeCall(std::string_view payload, IObjectRefs* refs, std::size_t maxDecoded) {
    TFrameReader in(payload, maxDecoded);
    CallMessage call;
    // Fields are read in EncodeCall's order: object id, invoke kind, name, argument count, then
    // the arguments.
    call.object = in.U32();
    const std::uint8_t kind = in.U8();
    // Only kinds up to PropertyPut are accepted.
    if (kind > static_cast<std::uint8_t>(InvokeKind::PropertyPut)) Malformed("invoke kind " + std::to_string(kind));
    call.kind = static_cast<InvokeKind>(kind);
    call.name = in.Text();
    const std::uint32_t count = in.U32();
    // Each argument takes at least its type byte, so a count larger than the remaining bytes is
    // refused before anything is reserved.
    if (count > in.Remaining()) Malformed("more arguments than bytes");
    // The argument slots are charged before reserve allocates them.
    in.Charge(std::size_t{count} * sizeof(Variant));
    call.args.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) call.args.push_back(DecodeVariant(in, refs));
    ExpectEnd(in);
    return call;
}

std::string EncodeResult(const ResultMessage& result, IObjectRefs* refs) {
    std::string out;
    EncodeVariant(out, result.result, refs);
    PutU32(out, static_cast<std::uint32_t>(result.args.size()));
    for (const Variant& arg : result.args) EncodeVariant(out, arg, refs);
    return out;
}

ResultMessage DecodeResult(std::string_view payload, IObjectRefs* refs, std::size_t maxDecoded) {
    TFrameReader in(payload, maxDecoded);
    ResultMessage result;
    // The result comes first and the arguments follow, matching EncodeResult.
    result.result = DecodeVariant(in, refs);
    const std::uint32_t count = in.U32();
    if (count > in.Remaining()) Malformed("more arguments than bytes");
    in.Charge(std::size_t{count} * sizeof(Variant));
    result.args.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) result.args.push_back(DecodeVariant(in, refs));
    ExpectEnd(in);
    return result;
}

std::string EncodeText(std::string_view text) {
    std::string out;
    PutText(out, text);
    return out;
}

std::string DecodeText(std::string_view payload) {
    TFrameReader in(payload);
    std::string text = in.Text();
    ExpectEnd(in);
    return text;
}

// ---- frames -------------------------------------------------------------------

FrameHeader DecodeFrameHeader(std::string_view header, std::uint32_t maxFrameSize) {
    if (header.size() < kFrameHeaderSize) throw EFrameError("Truncated frame");
    // The signature is compared first, before the version or kind is read.
    if (std::memcmp(header.data(), kSignature, sizeof kSignature) != 0) Malformed("wrong signature");
    // After the signature come the version, the kind, two reserved bytes and the 32-bit payload
    // length.
    TFrameReader in(header.substr(4, kFrameHeaderSize - 4));
    const std::uint8_t version = in.U8();
    if (version != kProtocolVersion) Malformed("protocol version " + std::to_string(version));
    const std::uint8_t kind = in.U8();
    if (kind < static_cast<std::uint8_t>(FrameKind::Open) || kind > static_cast<std::uint8_t>(FrameKind::Error))
        Malformed("frame kind " + std::to_string(kind));
    // Both reserved bytes must be zero.
    if (in.U8() != 0 || in.U8() != 0) Malformed("reserved bytes set");
    FrameHeader h;
    h.kind = static_cast<FrameKind>(kind);
    h.length = in.U32();
    // An oversized length throws a plain EFrameError rather than a malformed one, and is detected
    // from the header before any payload is read.
    if (h.length > maxFrameSize)
        throw EFrameError("Frame of " + std::to_string(h.length) + " bytes exceeds the limit of " +
                          std::to_string(maxFrameSize) + " bytes");
    return h;
}

std::string EncodeFrame(FrameKind kind, std::string_view payload, std::uint32_t maxFrameSize) {
    if (payload.size() > maxFrameSize)
        throw EFrameError("Frame of " + std::to_string(payload.size()) + " bytes exceeds the limit of " +
                          std::to_string(maxFrameSize) + " bytes");
    // The header is written in the same order that DecodeFrameHeader reads it.
    std::string out(kSignature, sizeof kSignature);
    PutU8(out, kProtocolVersion);
    PutU8(out, static_cast<std::uint8_t>(kind));
    PutU8(out, 0);
    PutU8(out, 0);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    return out;
}

Frame DecodeFrame(std::string_view bytes, std::uint32_t maxFrameSize) {
    const FrameHeader h = DecodeFrameHeader(bytes, maxFrameSize);
    const std::string_view rest = bytes.substr(kFrameHeaderSize);
    // bytes must hold exactly one frame: too few bytes give "Truncated frame", and extra bytes are
    // malformed.
    if (rest.size() < h.length) throw EFrameError("Truncated frame");
    if (rest.size() > h.length) Malformed(std::to_string(rest.size() - h.length) + " bytes after the frame");
    return Frame{h.kind, std::string(rest)};
}

}  // namespace zb
