// The reference web portal's service: a SOAP call of "PORTAL.getAllUser"
// answered with the portal users the suite database keeps for the
// organization the request names (table ZEBPU: PU001 user number, PU002 name,
// PU003 company). The answer text is
//
//   <?xml version="1.0" encoding="UTF-8"?><Response><Status code="0" Description=""/>
//   <Record><Field name="Id" value=".."/><Field name="Name" value=".."/></Record>...</Response>
//
// and, for a request that cannot be served (or a portal told to fail), a
// Status with another code and the reason in Description.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace zb {
class TZbADOConnection;
}

namespace zb::suite {

inline constexpr const char* kPortalMethod = "PORTAL.getAllUser";
// Where the portal answers on its host, and the address a suite home
// registers for a portal started with the defaults.
inline constexpr const char* kPortalPath = "/portal";
inline constexpr int kPortalDefaultPort = 8788;
std::string PortalAddress(const std::string& host, int port);

// What the HTTP side sends back.
struct TSoapReply {
    int Status = 200;
    std::string Body;
};

class TPortalService {
public:
    // `failWith`: when not empty every call is answered with a failing Status
    // carrying this description. Throws EDatabaseError when the database
    // cannot be opened.
    TPortalService(const std::string& connectionString, std::string failWith = "");
    ~TPortalService();

    // The reply to a SOAP request body; calls from several threads take turns.
    TSoapReply Call(const std::string& body);
    // The answer text for a request text.
    std::string Answer(const std::string& request);

private:
    std::string failWith_;
    std::unique_ptr<TZbADOConnection> conn_;
    std::mutex mutex_;
};

// Switches the site's portal on in the suite database: StartupPortal "Y" and
// Portal WS the given address.
void RegisterPortal(const std::string& connectionString, const std::string& address);

}  // namespace zb::suite
