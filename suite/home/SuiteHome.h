// The suite home: everything the plug-in, the client shell and the
// application server expect to find on one machine, made in one folder.
//
//   <home>/registry.ini            the registry file (ZB_REGISTRY names it)
//   <home>/env.sh                  sets ZB_REGISTRY for a shell
//   <home>/client/OrkelC.ini       client profile: server 127.0.0.1, code pages
//   <home>/client/C_PKG/           client package folder
//   <home>/client/MultiLanguage/CHS|CHT|ENG/   language folders
//   <home>/client/Log/, <home>/server/Log/
//   <home>/server/OrkelS.ini       server profile: the database, package folder
//   <home>/server/S_PKG/           server package folder (job libraries)
//   <home>/server/suite.db         the suite database (SQLite) with demo data
//   <home>/store/                  the download store (registered as the upgrader's
//                                  FileStore, switch on): the server's folders in lower
//                                  case with each file as "<name>.zip"; holds
//                                  s_pkg/vtaj52s.so.zip when the job library was found
//
// A home made for an edition of the plug-in names it in the registry file;
// for an edition without the new-file download the job library goes straight
// into the server's package folder.
#pragma once

#include <string>

namespace zb::suite {

// `libraryFolder`: where ReportCounterS.so and the other suite libraries
// are, for the ProgID registrations, and the job library VTAJ52S.so for the
// store. `languageFolder`: the framework's language files (CHS/, CHT/, ENG/
// holding .Lng files), copied into the client's language folder; empty for
// none. `edition`: the edition of the plug-in the site runs; empty for none
// named. Throws zb::Exception (with a reason a person can act on) when the
// folder holds a suite database already, the edition is none of the build's,
// or a part cannot be written.
void MakeSuiteHome(const std::string& home, const std::string& libraryFolder, const std::string& languageFolder = "",
                   const std::string& edition = "");

// The message codes the plug-in and the job library use, with their texts
// ("%s" for arguments).
struct MessageText {
    const char* kind;
    const char* number;
    const char* text;
};
extern const MessageText kMessageTexts[];
extern const int kMessageTextCount;

}  // namespace zb::suite
