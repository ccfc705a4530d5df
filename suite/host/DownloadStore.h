// The download store as the client shell answers GetFileList: which version
// of a package file the server holds, so a client can bring its copy up to
// date before loading it.
//
// The store is the folder named by "FileStore" under the upgrader's key
// HKEY_LOCAL_MACHINE\Software\Plor\Pelwin, the place the download library
// fetches from. It mirrors the server's folders in lower case and holds each
// file as "<name>.zip": "s_pkg/vtaj52s.so.zip" is the server's
// S_PKG/VTAJ52S.so. The archive's modification time is the file's version,
// so publishing a newer file is putting its archive into the store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zb::suite {

// "<Path>s_pkg/vtaj52s.so</Path><Modify>yyyy-mm-dd hh:nn:ss</Modify>" for the
// file `name` (no folder; any case), the shallowest archive of that name in
// the store; the empty text when the store does not hold it. The answer is
// read by searching for its markers, not parsed, so a path that would hold
// one of "<>'" is never answered.
std::string FileInformation(const std::filesystem::path& store, std::string_view name);

// The store folder from the registry; empty when none is set up or it is an
// address on the network, which the shell cannot look into.
std::filesystem::path DownloadStoreFolder();

}  // namespace zb::suite
