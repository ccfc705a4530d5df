// Tests of the web-service call: the real CallWebService library against a
// small HTTP server on the loopback address, run by the test itself.
#include "env/XmlFunc.h"

#include "LoopbackHttpServer.h"
#include "env/UserPrompt.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// The POSIX environment, handed unchanged to the spawned child.
extern char** environ;

namespace zb {
namespace {

using test::HttpResponse;
using test::LoopbackHttpServer;

// Wraps a body fragment in a SOAP 1.1 envelope with an XML declaration.
std::string SoapAnswer(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           inner + "</soap:Body></soap:Envelope>";
}

// The temporary folder of the call, so the answer file can be seen to go away.
class WebServiceTest : public ::testing::Test {
protected:
    // tmp_ is declared first, so the guard can point TMPDIR at it. Members are destroyed in
    // reverse order, so TMPDIR is restored before the folder is removed.
    test::TempDir tmp_;
    test::EnvGuard tmpdir_{"TMPDIR", tmp_.Path().string()};

    bool TempFolderEmpty() const { return std::filesystem::is_empty(tmp_.Path()); }
};

TEST_F(WebServiceTest, PostsTheRequestAndReturnsTheAnswerLines) {
    LoopbackHttpServer server(HttpResponse(
        "200 OK", SoapAnswer("<getAllUserResponse><return>&lt;Users&gt;\n&lt;U ID=\"1\"/&gt;\r\n\xE4\xB8\xAD"
                             "</return></getAllUserResponse>")));
    const std::string request = "<?xml version=\"1.0\" encoding=\"GB2312\"?><Q a=\"x&y\">\xE6\x9D\x8E</Q>";
    const std::string answer = CallWebService(server.Url(), "PORTAL.getAllUser", request);
    // The escaped return text comes back unescaped, the UTF-8 bytes pass through unchanged, and
    // every line, including the last, ends in CR LF.
    EXPECT_EQ(answer, "<Users>\r\n<U ID=\"1\"/>\r\n\xE4\xB8\xAD\r\n");
    EXPECT_TRUE(TempFolderEmpty()) << "the answer file is removed";

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& http = requests[0];
    EXPECT_TRUE(http.starts_with("POST /portal HTTP/1.1\r\n")) << http;
    EXPECT_NE(http.find("SOAPAction: \"PORTAL.getAllUser\"\r\n"), std::string::npos) << http;
    // The request text travels escaped, and the service reads it back as it was.
    XmlDocument sent = LoadXmlText(http.substr(http.find("\r\n\r\n") + 4));
    ASSERT_FALSE(sent.DocumentElement().IsNull()) << http;
    // Body is matched by local name, so any envelope prefix works. Below it, the element named
    // after the method holds the request element.
    const XmlNodeList calls = sent.DocumentElement().SelectNodes("*[local-name()='Body']/PORTAL.getAllUser/request");
    ASSERT_EQ(calls.size(), 1u) << http;
    EXPECT_EQ(calls[0].Text(), request);
}

TEST_F(WebServiceTest, FailuresReachTheCaller) {
    struct Case {
        std::string response, reason;
    } cases[] = {
        {HttpResponse("500 Internal Server Error",
                      SoapAnswer("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>no such user</faultstring>"
                                 "</soap:Fault>")),
         "SOAP fault: no such user"},
        {HttpResponse("404 Not Found", "gone"), "HTTP 404"},
        {HttpResponse("200 OK", "<plain/>"), "without a SOAP envelope"},
        {HttpResponse("200 OK",
                      "<!DOCTYPE soap:Envelope [<!ENTITY x \"y\">]>" + SoapAnswer("<r><return>&x;</return></r>")),
         "document type declaration"},
    };
    // Each failure, whether a SOAP fault string, an HTTP status, a missing envelope or a document
    // type declaration, must be raised as Exception naming its reason and must leave no answer
    // file behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        LoopbackHttpServer server(c.response);
        try {
            CallWebService(server.Url(), "getAllUser", "<Q/>");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_TRUE(TempFolderEmpty());
    }
    // Nothing but http and https is called; a method must be an element name.
    EXPECT_THROW(CallWebService("file:///etc/passwd", "m", "<Q/>"), Exception);
    LoopbackHttpServer server(HttpResponse("200 OK", SoapAnswer("<r><return>x</return></r>")));
    EXPECT_THROW(CallWebService(server.Url(), "<bad>", "<Q/>"), Exception);
    // The method name is refused before any request is sent.
    EXPECT_TRUE(server.Requests().empty());
}

// Entities that grow a small answer into hundreds of megabytes are never
// read: the document type declaring them is refused, and the client stays small.
TEST_F(WebServiceTest, AnEntityBombIsRefusedWithoutGrowing) {
    // e0 is 1000 characters, and each of six levels repeats the one before ten times, so e6 would
    // expand to 1000 × 10^6 = 10^9 characters.
    std::string bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE soap:Envelope [<!ENTITY e0 \"" + std::string(1000, 'x') + "\">";
    for (int level = 1; level <= 6; ++level) {
        bomb += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int k = 0; k < 10; ++k) bomb += "&e" + std::to_string(level - 1) + ";";
        bomb += "\">";
    }
    // The envelope's own XML declaration is cut off, because the document type must follow the
    // bomb's declaration.
    bomb += "]>" + SoapAnswer("<r><return>&e6;</return></r>")
                       .substr(std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>").size());
    LoopbackHttpServer server(HttpResponse("200 OK", bomb));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    try {
        CallWebService(server.Url(), "getAllUser", "<Q/>");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("document type declaration"), std::string::npos) << e.what();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // On Linux, ru_maxrss is the peak resident size in kilobytes, so the peak may rise by less
    // than 64 MiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(WebServiceTest, AnAnswerBeyondTheBoundIsRefused) {
    // One character past the bound is enough to be refused.
    const std::string text(kMaxWebServiceAnswer + 1, 'a');
    LoopbackHttpServer server(HttpResponse("200 OK", SoapAnswer("<r><return>" + text + "</return></r>")));
    try {
        CallWebService(server.Url(), "getAllUser", "<Q/>");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 16 MiB"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(TempFolderEmpty()) << "the answer file goes all the same";
}

TEST_F(WebServiceTest, WithoutTheLibraryTheAnswerIsEmptyAndNobodyIsAsked) {
    LoopbackHttpServer server(HttpResponse("200 OK", SoapAnswer("<r><return>x</return></r>")));
    int asked = 0;
    const TAskUserHandler previous = SetAskUserHandler([&](const TUserQuestion&) {
        ++asked;
        return TUserAnswer::Ok;
    });
    // A library that cannot be loaded yields an empty answer without any request being sent. The
    // default library then makes the single request counted below.
    EXPECT_EQ(CallWebService(server.Url(), "getAllUser", "<Q/>", "NoSuchWebService.dll"), "");
    EXPECT_EQ(CallWebService(server.Url(), "getAllUser", "<Q/>"), "x\r\n");
    // The previous handler is restored so that later tests are not affected by this counter.
    SetAskUserHandler(previous);
    EXPECT_EQ(asked, 0) << "the trace pause is only for a program started with T";
    EXPECT_EQ(server.Requests().size(), 1u);
}

// The pause is asked for only when the program's last argument is "T", so it
// is seen in a child of this test program started that way.
TEST_F(WebServiceTest, DISABLED_TracePauseChild) {
    LoopbackHttpServer server(HttpResponse("200 OK", SoapAnswer("<r><return>x</return></r>")));
    std::vector<TUserQuestion> questions;
    // Starts at a nonzero value, so the check below passes only if the handler ran before any
    // request.
    size_t requestsWhenAsked = 99;
    const TAskUserHandler previous = SetAskUserHandler([&](const TUserQuestion& q) {
        questions.push_back(q);
        requestsWhenAsked = server.Requests().size();
        return TUserAnswer::Ok;
    });
    EXPECT_EQ(CallWebService(server.Url(), "getAllUser", "<Q/>"), "x\r\n");
    SetAskUserHandler(previous);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Text, "跟踪测试中断!可在此时设置Dll之Modules。点\"OK\"继续。");
    EXPECT_EQ(questions[0].Buttons, std::vector<TUserAnswer>{TUserAnswer::Ok});
    EXPECT_EQ(requestsWhenAsked, 0u) << "the pause comes before the call";
}

TEST_F(WebServiceTest, TracePauseAsksBeforeTheCall) {
    // Linux path to this test program, which is started again as the child.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string all = "--gtest_also_run_disabled_tests",
                filter = "--gtest_filter=WebServiceTest.DISABLED_TracePauseChild", trace = "t";
    char* argv[] = {self.data(), all.data(), filter.data(), trace.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // The child's output goes to /dev/null so it does not mix with this test's output.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // gtest exits with 0 only when every selected test passes, so a nonzero status means the
    // child's checks failed.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's test failed; run it with the arguments above to see why";
}

}  // namespace
}  // namespace zb
