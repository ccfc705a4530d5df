// A suite home made by the suite's own command in a fresh folder, for tests
// that run against the reference client shell's object and the in-process
// application server: registry file, profiles, package folders and a SQLite
// suite database with the demo company.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "support/TestSupport.h"

namespace zb::test {

// What a program started by a test did.
struct ProgramRun {
    int status = -1;  // as waitpid reports it
    std::string out, err;
    bool Succeeded() const;
};

// Runs args[0] with the arguments that follow, in the test's environment,
// and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& args);

class TempSuiteHome {
public:
    // Makes the home with vtaj52-suite-home and names its registry file in
    // ZB_REGISTRY while the object lives; the database overrides of the
    // environment are cleared so the home's own database is the one used.
    TempSuiteHome();

    // False when the machine has no SQLite ODBC driver or the home could not
    // be made (Error() tells why); tests skip then.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    std::filesystem::path Home() const { return home_; }
    std::filesystem::path ClientFolder() const { return home_ / "client"; }
    std::filesystem::path ServerFolder() const { return home_ / "server"; }
    std::filesystem::path Database() const { return home_ / "server" / "suite.db"; }
    std::string ConnectionString() const;

    // The client shell's automation object, made by its ProgID.
    Variant HostObject() const;

private:
    TempDir dir_;
    std::filesystem::path home_;
    EnvGuard registry_;
    EnvGuard noDb_{"ZB_SUITE_DB", std::nullopt};
    EnvGuard noConnect_{"ZB_SUITE_CONNECT", std::nullopt};
    bool ready_ = false;
    std::string error_;
};

}  // namespace zb::test
