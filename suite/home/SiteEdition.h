// SiteEdition: which edition of the plug-in a site runs. The build makes one
// VTAJ52C.so per edition, each in a folder of its own below the suite's
// library folder; a suite home records its site's edition in the registry,
// and the client shell loads that edition unless told another.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zb::suite {

// The editions the build makes, the full one first.
const std::vector<std::string>& EditionNames();
bool IsEditionName(const std::string& name);
// "full, basic or minimal", for messages.
std::string EditionChoice();
// Whether the edition brings job libraries up to date itself (the new-file
// download); a site without it puts them into the package folder.
bool EditionFetchesJobLibraries(const std::string& edition);

// The registry section a suite home writes for its site's edition.
std::string EditionRegistryEntry(const std::string& edition);
// The edition the registry names for this site; empty when it names none.
std::string RegisteredEdition();

// The edition's plug-in below a folder of libraries.
std::filesystem::path EditionPlugin(const std::filesystem::path& libraryFolder, const std::string& edition);

}  // namespace zb::suite
