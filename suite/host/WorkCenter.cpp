/*
 * Builds the shell's automation object. One database connection, date picker, lookup-pick script
 * and message log are made once and shared by capture among the property and method lambdas. The
 * counter, validator and lookup-window service objects are made anew on each read of their
 * property. Each is handed the shared database and a strong reference to the host object.
 */
#include "WorkCenter.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "ComCounter.h"
#include "ComF2Window.h"
#include "ComValidator.h"
#include "DownloadStore.h"
#include "HelpRequest.h"
#include "InputDayPicker.h"
#include "SuiteDatabase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/remote/AutoObject.h"

namespace zb::suite {

namespace {

int ProductID(TSuiteDatabase& db) {
    std::string text = db.SysInfoValue("ProductID", "3");
    char* end = nullptr;
    // Only text that is entirely a base-10 number is used. "12" gives 12, while "12a", empty text
    // or a missing key all give 3.
    long v = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && !text.empty() ? static_cast<int>(v) : 3;
}

// GetFileList([file name]): the name of a file, never a path into or out of
// the store.
std::string FileList(const Variant& request) {
    const char* usage = "GetFileList needs [file name]";
    // The request must be a one-dimensional array with at least one element. Only its first
    // element is read, and it must be text.
    if (!VarIsArray(request) || VarArrayDimCount(request) != 1 ||
        VarArrayHighBound(request, 1) < VarArrayLowBound(request, 1))
        throw EOleError(usage);
    const Variant& item = request[VarArrayLowBound(request, 1)];
    if (!item.IsText()) throw EOleError(usage);
    const std::string name = Trim(item.Text());
    // Refusing ".", "..", slashes, backslashes, angle brackets, quotes and NUL keeps the name
    // inside the download store.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\<>'") != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw EOleError("GetFileList needs a file name without a folder, not \"" + name + "\"");
    return FileInformation(DownloadStoreFolder(), name);
}

}  // namespace

IDispatch* NewWorkCenter(const std::string& connectionString, std::shared_ptr<THostScreen> screen) {
    auto db = std::make_shared<TSuiteDatabase>(connectionString);
    auto picker = std::make_shared<TInputDayPicker>();
    auto picks = std::make_shared<TLookupPicks>();
    picker->SetScreen(screen);
    auto messages = std::make_shared<std::vector<Variant>>();
    auto* obj = new TAutoObject("TPilvoWorkCenter");
    // The service objects are made afresh for each caller and keep the host
    // object alive: it is what keeps its library loaded, and a service object
    // outliving it would otherwise call into an unloaded library.
    auto owner = [obj]() -> DispatchPtr {
        // Not yet owned (during construction) there is nothing to keep alive.
        try {
            // shared_from_this throws bad_weak_ptr while no shared_ptr owns obj yet; in that case
            // the service object gets nullptr.
            return obj->shared_from_this();
        } catch (const std::bad_weak_ptr&) {
            return nullptr;
        }
    };
    obj->Property("VersionType", [] { return Variant(1); })
        .Property("ProductID", [db] { return Variant(ProductID(*db)); })
        .Method(
            "GetMessage",
            [db, messages](TAutoObject::Args& a) {
                // Every lookup is logged, and a missing code is logged with empty text. The caller
                // still gets "[K;N]" for it, the same form TSuiteDatabase::Message returns.
                const std::string kind = VarToStr(a[0]), number = VarToStr(a[1]);
                std::optional<std::string> text = db->FindMessage(kind, number);
                messages->push_back(VarArrayOf({Variant(kind + ";" + number), Variant(text.value_or(""))}));
                return Variant(text.value_or("[" + kind + ";" + number + "]"));
            },
            2)
        .Property("MessageLog", [messages] { return messages->empty() ? Variant() : VarArrayOf(*messages); })
        .Method(
            "CallHelp", [](TAutoObject::Args& a) { return Variant(RecordHelpRequest(a[0])); }, 1)
        .Method(
            "GetFileList", [](TAutoObject::Args& a) { return Variant(FileList(a[0])); }, 1)
        .Property(
            "InputDayAnswers", [picker] { return picker->Script(); },
            [picker](const Variant& v) { picker->SetScript(v); })
        .Property("Com_Counter", [db, owner] { return Variant(NewCounter(db, owner())); })
        .Property("Com_Validator", [db, owner] { return Variant(NewValidator(db, owner())); })
        .Property(
            "LookupPicks", [picks] { return picks->Script(); }, [picks](const Variant& v) { picks->SetScript(v); })
        .Property("Com_F2Window", [db, picker, picks, owner, screen] {
            return Variant(NewF2Window(db, picker, picks, owner(), screen));
        });
    return obj;
}

}  // namespace zb::suite
