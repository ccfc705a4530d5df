/*
 * Finds which archive in the store stands for a package file and when that archive was last
 * modified. FileInformation walks the whole store tree for "<name>.zip" in lower case and keeps
 * the shallowest match according to Before. It then builds the answer from that match's folder,
 * the lower-case name and ModifyStamp's local time. DownloadStoreFolder supplies the store path
 * from the registry.
 */
#include "DownloadStore.h"

#include <sys/stat.h>

#include <ctime>
#include <system_error>

#include "platform/core/TextUtils.h"
#include "platform/os/Registry.h"

namespace zb::suite {

namespace fs = std::filesystem;

namespace {

bool HasMarkup(std::string_view text) { return text.find_first_of("<>'") != std::string_view::npos; }

std::string ModifyStamp(const fs::path& file) {
    struct stat st {};
    // A file that stat cannot read gives an empty Modify element rather than an error.
    if (stat(file.c_str(), &st) != 0) return {};
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[32];
    // strftime returns 0 when the text does not fit, which gives an empty stamp.
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : std::string();
}

// Shallower first, then by name, so the answer does not depend on the
// order the file system lists folders in.
bool Before(const fs::path& a, const fs::path& b) {
    auto depth = [](const fs::path& p) { return std::distance(p.begin(), p.end()); };
    return depth(a) != depth(b) ? depth(a) < depth(b) : a < b;
}

}  // namespace

std::string FileInformation(const fs::path& store, std::string_view name) {
    const std::string archiveName = LowerCase(name) + ".zip";
    std::error_code ec;
    // A missing store, or one that is not a folder, is answered with empty text, just like an
    // absent file.
    if (store.empty() || !fs::is_directory(store, ec)) return {};
    fs::path found;
    // A traversal error ends the search, and the answer uses whatever was found so far.
    for (fs::recursive_directory_iterator it(store, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code entryError;  // an unreadable entry is skipped, it does not end the search
        if (it->path().filename() != archiveName || !it->is_regular_file(entryError)) continue;
        fs::path relative = it->path().lexically_relative(store);
        // A path holding markup characters is passed over, so a deeper path without them can still
        // be the answer.
        if (!HasMarkup(relative.generic_string()) && (found.empty() || Before(relative, found))) found = relative;
    }
    if (found.empty()) return {};
    // The answer drops ".zip": a match at "a/b.so.zip" is answered as "a/b.so".
    const std::string path = (found.parent_path() / LowerCase(name)).generic_string();
    return "<Path>" + path + "</Path><Modify>" + ModifyStamp(store / found) + "</Modify>";
}

fs::path DownloadStoreFolder() {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly("Software\\Plor\\Pelwin")) return {};
    std::string store = Trim(reg.ReadString("FileStore"));
    // A value containing "://" is treated as an address and gives an empty path.
    if (store.empty() || store.find("://") != std::string::npos) return {};
    return fs::path(store);
}

}  // namespace zb::suite
