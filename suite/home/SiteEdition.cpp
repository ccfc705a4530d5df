/*
 * Turns the build's comma lists of editions into names and checks names against them. It also
 * joins them into a choice for messages. It writes and reads the Edition value under the client
 * shell's registry key, and forms the path of an edition's plug-in. EditionNames builds its list
 * once, on the first call. EditionFetchesJobLibraries splits its list again on each call.
 */
#include "SiteEdition.h"

#include <algorithm>

#include "platform/core/TextUtils.h"
#include "platform/os/Registry.h"

namespace zb::suite {

namespace {

// The reference client shell's settings.
constexpr const char* kShellKey = "\\Software\\ZEB\\WorkCenter";
constexpr const char* kEditionValue = "Edition";

// The build's list of names ("a,b,c").
std::vector<std::string> Names(const std::string& list) {
    // A split at each comma: "a,b,c" gives a, b and c; "" gives none; "a," gives only a, because
    // the rest after the last comma is empty; ",a" gives an empty name, then a.
    std::vector<std::string> names;
    std::string rest = list;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        names.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    return names;
}

}  // namespace

const std::vector<std::string>& EditionNames() {
    static const std::vector<std::string> names = Names(ZB_EDITION_NAMES);
    return names;
}

bool IsEditionName(const std::string& name) {
    const auto& names = EditionNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string EditionChoice() {
    const auto& names = EditionNames();
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

bool EditionFetchesJobLibraries(const std::string& edition) {
    const std::vector<std::string> without = Names(ZB_EDITIONS_WITHOUT_DOWNLOAD);
    // Any name not in the list, an unknown one included, counts as fetching.
    return std::find(without.begin(), without.end(), edition) == without.end();
}

std::string EditionRegistryEntry(const std::string& edition) {
    // The section names the same key and value that RegisteredEdition reads back.
    return "[HKEY_LOCAL_MACHINE" + std::string(kShellKey) + "]\n" + kEditionValue + "=" + edition + "\n";
}

std::string RegisteredEdition() {
    TRegistry registry(HKEY_LOCAL_MACHINE);
    // A missing key reads as no edition, like an empty value; the value is trimmed.
    if (!registry.OpenKeyReadOnly(kShellKey)) return {};
    return Trim(registry.ReadString(kEditionValue));
}

std::filesystem::path EditionPlugin(const std::filesystem::path& libraryFolder, const std::string& edition) {
    // For example "<libs>/editions/basic/VTAJ52C.so"; nothing here checks that the file exists.
    return libraryFolder / "editions" / edition / "VTAJ52C.so";
}

}  // namespace zb::suite
