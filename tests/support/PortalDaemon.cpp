/*
 * Starts vtaj52-portal with --port 0 on a suite database plus any extra options, and builds its
 * web-service address from the port the portal reports.
 */
#include "support/PortalDaemon.h"

#include "support/TestSupport.h"

namespace zb::test {

PortalDaemon::PortalDaemon(const std::filesystem::path& database, const std::vector<std::string>& options) {
    std::vector<std::string> args = {(BuildBinDir() / "vtaj52-portal").string(), "--port", "0", "--database",
                                     database.string()};
    args.insert(args.end(), options.begin(), options.end());
    process_.Start(std::move(args));
}

std::string PortalDaemon::Address() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/portal"; }

}  // namespace zb::test
