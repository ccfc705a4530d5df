// Bounds on texts before they reach the XML parser. The parser compares each
// attribute of an element with every other one, so a text with tens of
// thousands of attributes would hold it for seconds or minutes; such a text
// is refused before parsing instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

// The most attribute pairs a text may make the parser compare: the sum over
// its elements of the square of their attribute counts. One element may have
// up to 2048 attributes, and no document of the system comes near.
inline constexpr std::uint64_t kMaxXmlAttributePairs = std::uint64_t{1} << 22;
// The largest XML file read from disk.
inline constexpr std::uintmax_t kMaxXmlFileBytes = std::uintmax_t{64} << 20;

// Why the text is refused before parsing; empty when it is within the bounds.
// Attributes are counted in start tags, and every character of a markup
// declaration that is or stands for "=" counts too, since an entity declared
// there can carry start tags of its own.
std::string XmlBoundsViolation(std::string_view text, std::uint64_t maxAttributePairs = kMaxXmlAttributePairs);

}  // namespace zb
