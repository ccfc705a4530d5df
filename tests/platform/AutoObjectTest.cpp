// Automation objects published through TAutoObject, and their creation by
// ProgID from a library registered in the registry file.
#include "platform/core/Exceptions.h"
#include "platform/remote/AutoObject.h"
#include "platform/remote/ComObj.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

std::shared_ptr<TAutoObject> Sample() {
    auto obj = std::make_shared<TAutoObject>("TSample");
    auto level = std::make_shared<int>(1);
    obj->Method(
           "Swap",
           [](TAutoObject::Args& a) {
               std::swap(a[0], a[1]);
               return Variant("swapped");
           },
           2)
        .Method("SQLType", [](TAutoObject::Args&) { return Variant(2); })
        .Method("Optional", [](TAutoObject::Args& a) { return Variant(OptionalArg(a, 3).IsEmpty()); })
        .Property(
            "Level", [level] { return Variant(*level); }, [level](const Variant& v) { *level = int(v.ToInt()); })
        .Property("Version", [] { return Variant("1.0"); })
        .Value("ProductID", 3);
    return obj;
}

// Methods, properties and values are all matched by name regardless of case, and Get and Call each
// accept either a method or a property.
TEST(AutoObject, MembersAreReachedByNameWithoutRegardToCase) {
    const Variant obj{DispatchPtr(Sample())};
    std::vector<Variant> args{Variant("a"), Variant(1)};
    // After this call args holds 1 then "a", which is what the next two checks read.
    EXPECT_EQ(obj.CallRef("swap", args).ToString(), "swapped");
    EXPECT_EQ(args[0].ToInt(), 1);  // written back
    EXPECT_EQ(args[1].ToString(), "a");

    // A method read as a property, and a property called as a method.
    EXPECT_EQ(obj.Get("SQLTYPE").ToInt(), 2);
    // Version takes no parameters, so calling it like a method yields its getter's result.
    EXPECT_EQ(obj.Call("version").ToString(), "1.0");

    // Goes through the Level setter, which stores 5 in the shared int that Get reads back next.
    obj.Put("level", Variant(5));
    EXPECT_EQ(obj.Get("Level").ToInt(), 5);
    EXPECT_EQ(obj.Get("ProductID").ToInt(), 3);
    // ProductID was declared with Value, so it takes a Put, while a getter-only property such as
    // Version rejects one.
    obj.Put("productid", Variant(5));
    EXPECT_EQ(obj.Get("PRODUCTID").ToInt(), 5);
    // Only one argument is passed, so index 3 has no slot and OptionalArg yields an empty variant,
    // which makes the result true.
    EXPECT_TRUE(obj.Call("Optional", {Variant(1)}).ToBool());
}

// Each failure surfaces as EOleError, whose text names the member and, depending on the case, the
// object's class name or the argument counts.
TEST(AutoObject, FailuresAreOleErrorsThatNameTheMember) {
    const Variant obj{DispatchPtr(Sample())};
    // Returns the text of an EOleError thrown by call, or "no error" if nothing is thrown; other
    // exception types escape and fail the test.
    auto message = [&](auto call) {
        try {
            call();
        } catch (const EOleError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { obj.Call("Missing"); }), "Method 'Missing' not supported by automation object TSample");
    // The arity check runs before the lambda does: one argument given against the two declared.
    EXPECT_EQ(message([&] { obj.Call("Swap", {Variant(1)}); }),
              "Invalid number of parameters for 'Swap': 1 given, 2 expected");
    EXPECT_EQ(message([&] { obj.Put("Version", Variant("2")); }), "Property 'Version' of TSample is read-only");
    // A variant holding an integer fails before any member lookup, so no object or member name
    // appears in the text.
    EXPECT_EQ(message([&] { Variant(5).Call("Swap"); }), "Variant does not reference an automation object");
}

// Each Register appends one section to content_ and rewrites the whole temporary registry, so
// every earlier ProgID stays registered for the rest of the test.
class ProgIDTest : public ::testing::Test {
protected:
    void Register(const std::string& progId, const std::string& entries) {
        content_ += "[HKEY_CLASSES_ROOT\\" + progId + "]\n" + entries + "\n";
        registry_.Write(content_);
    }
    // Returns the message of the EOleError thrown by CreateOleObject, or "no error" if creation
    // succeeds.
    std::string Error(const std::string& progId) {
        try {
            CreateOleObject(progId);
        } catch (const EOleError& e) {
            return e.what();
        }
        return "no error";
    }

    test::TempRegistry registry_;
    // Text of every section registered so far, in registration order.
    std::string content_;
};

TEST_F(ProgIDTest, CreatesTheObjectFromTheRegisteredLibrary) {
    Register("ZbTest.Counter", "Library=zbtestobject.dll");  // the Windows name finds zbtestobject.so
    // ProgID lookup ignores case and returns the Library entry exactly as written.
    EXPECT_EQ(ProgIDLibrary("zbtest.counter"), "zbtestobject.dll");
    Variant counter = CreateOleObject("ZbTest.Counter");
    std::vector<Variant> args{Variant(5)};
    // Add returns the running total and writes it back into its argument, as the second call
    // shows: 5 + 2 = 7.
    EXPECT_EQ(counter.CallRef("Add", args).ToInt(), 5);
    args = {Variant(2)};
    counter.CallRef("add", args);
    EXPECT_EQ(args[0].ToInt(), 7);
    EXPECT_EQ(counter.Get("Total").ToInt(), 7);
    EXPECT_EQ(counter.Get("Caption").Type(), VarType::WideString);

    // Each creation is a new object; the library stays loaded while either lives.
    Variant other = CreateOleObject("ZbTest.Counter");
    // Releasing the first counter must not unload the library, because other still calls into it
    // below.
    counter = Variant();
    EXPECT_EQ(other.Get("Total").ToInt(), 0);
    EXPECT_EQ(other.ToDispatch()->DispatchClassName(), "TZbTestCounter");
}

// Each ProgID below fails at a different stage, from lookup through loading to the factory's own
// failure.
TEST_F(ProgIDTest, RegistrationFaultsAreClearErrors) {
    // This path names the built library directly, in the build directory, rather than by its
    // Windows name.
    const std::string lib = (test::BuildBinDir() / "zbtestobject.so").string();
    Register("ZbTest.NoLibrary", "Library=zbnosuchlib.so");
    Register("ZbTest.NoFactory", "Library=" + lib + "\nFactory=NoSuchEntry");
    Register("ZbTest.Unknown", "Library=" + lib);  // registered, but the library does not serve it
    Register("ZbTest.Fails", "Library=" + lib);
    // A section with a Factory but no Library reads as an invalid class string, the same as an
    // unregistered ProgID.
    Register("ZbTest.Empty", "Factory=CreateAutomationObject");

    EXPECT_EQ(Error("ZbTest.Missing"), "Invalid class string: ZbTest.Missing");
    EXPECT_EQ(Error("ZbTest.Empty"), "Invalid class string: ZbTest.Empty");
    EXPECT_EQ(Error(""), "Invalid class string: ");
    // A leading backslash is rejected as a class string rather than being read as a registry path.
    EXPECT_EQ(Error("\\ZbTest.Counter"), "Invalid class string: \\ZbTest.Counter");
    // Only a substring is checked, so other text may come before or after this part of the
    // message.
    EXPECT_NE(Error("ZbTest.NoLibrary").find("Cannot load the library of ZbTest.NoLibrary"), std::string::npos);
    EXPECT_EQ(Error("ZbTest.NoFactory"), "The library of ZbTest.NoFactory has no entry NoSuchEntry");
    // The ProgID is present in the registry, so the message is distinct from an invalid class
    // string.
    EXPECT_EQ(Error("ZbTest.Unknown"), "Class not registered: ZbTest.Unknown");
    // The factory's own failure text follows the fixed prefix.
    EXPECT_EQ(Error("ZbTest.Fails"), "Creating ZbTest.Fails failed: no database for ZbTest.Fails");
}

}  // namespace
}  // namespace zb
