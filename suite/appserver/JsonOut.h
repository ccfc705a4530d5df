// JSON text for the server's listings and its job overview.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace zb::suite {

// `text` as a quoted JSON string. Text that is not UTF-8 (bytes a client
// stored in a code page) still gives valid JSON: each byte of it is written
// as the character of that number.
void JsonQuoted(std::ostream& out, std::string_view text);
std::string JsonQuoted(std::string_view text);

}  // namespace zb::suite
