// The reference web portal's service: SOAP in, the portal's user list out.
#include "PortalService.h"

#include <vector>

#include "platform/data/ZbADO.h"
#include "platform/xml/XmlDom.h"

namespace zb::suite {

namespace {

// The SOAP 1.1 envelope namespace, bound to the soap prefix in every reply and fault.
constexpr const char* kSoapNs = "http://schemas.xmlsoap.org/soap/envelope/";
// A request text beyond this is no user-list request.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// Status codes of a failing answer.
constexpr const char* kFailing = "1";
// Code 2 covers both an oversized and an unparsable request. Success is the literal "0" in Answer.
constexpr const char* kUnreadable = "2";
constexpr const char* kNoOrganization = "3";

// One ZEBPU row as Answer reads it: PU001 as Id and PU002 as Name, both as strings.
struct TPortalUserRow {
    std::string Id, Name;
};

// The body goes in as raw text, so Call and Fault escape what is not markup before passing it.
std::string Envelope(const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") + kSoapNs +
           "\"><soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// Every fault is an HTTP 500. code gets the soap prefix, so "Client" becomes "soap:Client".
TSoapReply Fault(const std::string& code, const std::string& reason) {
    return {500, Envelope("<soap:Fault><faultcode>soap:" + code + "</faultcode><faultstring>" + XmlEscape(reason) +
                          "</faultstring></soap:Fault>")};
}

// The answer document with its Status and one Record per user.
std::string ResponseText(const std::string& code, const std::string& description,
                         const std::vector<TPortalUserRow>& users) {
    XmlDocument doc;
    doc.AppendChild(doc.CreateProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    XmlNode response = doc.AppendChild(doc.CreateElement("Response"));
    XmlNode status = response.AppendChild(doc.CreateElement("Status"));
    status.SetAttribute("code", code);
    status.SetAttribute("Description", description);
    // Each user gives one Record with two Fields, Id then Name. With no users, only Status
    // remains.
    for (const TPortalUserRow& user : users) {
        XmlNode record = response.AppendChild(doc.CreateElement("Record"));
        for (const auto& [name, value] : {std::pair{"Id", user.Id}, std::pair{"Name", user.Name}}) {
            XmlNode field = record.AppendChild(doc.CreateElement("Field"));
            field.SetAttribute("name", name);
            field.SetAttribute("value", value);
        }
    }
    return doc.Xml();
}

// The local part of an element's name ("soap:Body" -> "Body").
std::string LocalName(const XmlNode& node) {
    // Only the first colon splits, and a name without one comes back whole.
    const std::string name = node.NodeName();
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

}  // namespace

std::string PortalAddress(const std::string& host, int port) {
    return "http://" + host + ":" + std::to_string(port) + kPortalPath;
}

TPortalService::TPortalService(const std::string& connectionString, std::string failWith)
    : failWith_(std::move(failWith)), conn_(std::make_unique<TZbADOConnection>()) {
    conn_->SetConnectionString(connectionString);
    conn_->SetLoginPrompt(false);
    conn_->Open();
}

// Defined here because the header only declares TZbADOConnection, and unique_ptr needs the
// complete type where it is destroyed.
TPortalService::~TPortalService() = default;

// Requests that are not XML, have no element in Body, or name another method get 500 faults.
// Everything that reaches Answer, a failing Status included, is a 200 whose return element holds
// the answer document as escaped text.
TSoapReply TPortalService::Call(const std::string& body) {
    XmlDocument doc;
    if (!doc.LoadXML(body)) return Fault("Client", "the request is no XML: " + doc.ParseErrorReason());
    // local-name() ignores prefixes, and *[1] takes the first element inside Body as the call.
    const XmlNode call = doc.SelectSingleNode("/*[local-name()='Envelope']/*[local-name()='Body']/*[1]");
    if (!call) return Fault("Client", "the request is no SOAP call");
    const std::string method = LocalName(call);
    if (method != kPortalMethod) return Fault("Client", "the portal has no method " + method);
    const XmlNode request = call.SelectSingleNode("*[local-name()='request']");
    // Without a request child, the call's own text is read as the request document.
    const std::string answer = Answer(request ? request.Text() : call.Text());
    return {200,
            Envelope("<" + method + "Response><return>" + XmlEscape(answer) + "</return></" + method + "Response>")};
}

std::string TPortalService::Answer(const std::string& request) {
    // Order matters: a failing portal answers code 1 even to unreadable requests, size is checked
    // before parsing, and the organization is checked last.
    if (!failWith_.empty()) return ResponseText(kFailing, failWith_, {});
    if (request.size() > kMaxRequestBytes) return ResponseText(kUnreadable, "The request is too large", {});
    XmlDocument doc;
    if (!doc.LoadXML(request))
        return ResponseText(kUnreadable, "The request cannot be read: " + doc.ParseErrorReason(), {});
    const std::string organization = doc.SelectSingleNode("/Request/Access/Organization/@name").Text();
    if (organization.empty()) return ResponseText(kNoOrganization, "The request names no organization", {});

    std::vector<TPortalUserRow> users;
    {
        // All threads share the one connection, so only the query runs under the lock. Parsing and
        // building the answer stay outside it.
        std::lock_guard lock(mutex_);
        TZbADOQuery q(conn_.get());
        // The organization goes in as a bound parameter, and ORDER BY PU001 puts the Records in
        // user-number order.
        q.SetSQLText("SELECT PU001, PU002 FROM ZEBPU WHERE PU003 = :COMPANY ORDER BY PU001");
        q.ParamByName("COMPANY").SetAsString(organization);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) users.push_back({q.Fields(0).AsString(), q.Fields(1).AsString()});
    }
    return ResponseText("0", "", users);
}

// Opens its own connection. For each key it updates MA003, and inserts a row only when no row was
// updated.
void RegisterPortal(const std::string& connectionString, const std::string& address) {
    TZbADOConnection conn;
    conn.SetConnectionString(connectionString);
    conn.SetLoginPrompt(false);
    conn.Open();
    for (const auto& [key, value] : {std::pair{"StartupPortal", std::string("Y")}, std::pair{"Portal WS", address}}) {
        TZbADOQuery q(&conn);
        q.SetSQLText("UPDATE ZEBINTMA SET MA003 = :VALUE WHERE MA001 = :KEY");
        q.ParamByName("VALUE").SetAsString(value);
        q.ParamByName("KEY").SetAsString(key);
        if (q.ExecSQL() > 0) continue;
        // The insert writes the key into both MA001 and MA002. The parameters are bound again for
        // the new SQL text.
        q.SetSQLText("INSERT INTO ZEBINTMA (MA001, MA002, MA003) VALUES (:KEY, :KEY, :VALUE)");
        q.ParamByName("VALUE").SetAsString(value);
        q.ParamByName("KEY").SetAsString(key);
        q.ExecSQL();
    }
}

}  // namespace zb::suite
