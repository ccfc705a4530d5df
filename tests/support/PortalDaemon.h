// The reference web portal (vtaj52-portal) on a free loopback port, serving
// the portal users of a suite database, stopped when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/DaemonProcess.h"

namespace zb::test {

class PortalDaemon {
public:
    // `options`: further options of the portal (--register, --fail TEXT).
    explicit PortalDaemon(const std::filesystem::path& database, const std::vector<std::string>& options = {});

    // 0 when the portal did not start.
    int Port() const { return process_.Port(); }
    // The web-service address of the portal.
    std::string Address() const;

private:
    DaemonProcess process_;
};

}  // namespace zb::test
