// A PostgreSQL server of the test's own: a cluster made with initdb in a
// fresh folder and started on a free loopback port, reached through the
// PostgreSQL ODBC driver, stopped and removed with the object. PostgreSQL's
// tools refuse to run as root, so under root they run as the user "postgres".
#pragma once

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace zb::test {

// The PostgreSQL ODBC driver library (psqlodbca.so); empty when none is installed.
std::string FindPostgresOdbcDriver();

class TempPostgres {
public:
    TempPostgres();
    ~TempPostgres();
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    // False when the server binaries or the driver are missing or the server
    // did not start; Error() tells why.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }

    // Makes an empty database and returns an ODBC connection string to it.
    std::string NewDatabase(const std::string& name) const;
    std::string ConnectionString(const std::string& database) const;

private:
    bool Start();
    std::vector<std::string> AsOwner(std::vector<std::string> args) const;

    TempDir dir_;
    // Debian registers the driver with its communication log on, a file in
    // /tmp for every process that connects: the tests' drivers go by path
    // and need no registration, so none is read.
    TempDir odbcIni_;
    EnvGuard noDriverLog_{"ODBCSYSINI", odbcIni_.Path().string()};
    std::string bin_, runuser_, driver_;
    bool root_ = false;
    int port_ = 0;
    bool ready_ = false;
    std::string error_;
};

}  // namespace zb::test
