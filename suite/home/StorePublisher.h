// Puts a server file into the download store, the way the download library
// expects to find it: "<store>/<server folder>/<file name>.zip", folder and
// name in lower case, the archive holding the file under its own name.
#pragma once

#include <filesystem>
#include <string>

namespace zb::suite {

// `serverFolder`: the file's folder below the server root ("S_PKG").
// Throws zb::Exception when the file cannot be read or the archive written;
// an archive half written is removed.
void PublishToStore(const std::filesystem::path& store, const std::string& serverFolder,
                    const std::filesystem::path& file);

}  // namespace zb::suite
