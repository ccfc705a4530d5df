// JSON string literals for the shell's machine-readable output.
#pragma once

#include <string>
#include <string_view>

namespace zb::suite {

// `text` as a quoted JSON string. A byte that is not part of well-formed UTF-8
// (8-bit text in a code page) is written as the character of the same number
// (\u0080..\u00ff), so the document stays valid and the byte can be told.
std::string JsonString(std::string_view text);

}  // namespace zb::suite
