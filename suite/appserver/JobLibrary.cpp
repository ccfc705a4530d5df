#include "JobLibrary.h"

#include <dlfcn.h>

#include <memory>

#include "env/OrkelINI.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/os/Paths.h"
#include "platform/remote/SvrController.h"

namespace zb::suite {

namespace {

std::string LibraryPath(const std::string& programCode) {
    std::string code = UpperCase(Trim(programCode));
    // The code names a file: nothing but letters and digits may reach the path.
    if (code.empty() || code.size() > 20 ||
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos)
        throw EOleError("not a program code: \"" + programCode + "\"");
    std::vector<std::string> folders;
    TOrkelIniS().GetWorkDLLPaths(folders);
    for (const auto& folder : folders)
        if (FileExists(folder + code + "S.so")) return folder + code + "S.so";
    std::string looked;
    for (const auto& folder : folders) looked += (looked.empty() ? "" : ", ") + folder;
    // A new suite home keeps its job libraries in the download store only:
    // direct processing fetches one, or a site installs it by hand.
    throw EOleError("the job library " + code + "S.so is in no package folder of the server (" +
                    (looked.empty() ? std::string("none is set") : looked) + ")");
}

// Batch programs take [Answer, CompanyID, UserID, Values, CompanyDB,
// NumberText, ProductID]; the others [Answer, Extra, CompanyID, UserID,
// CompanyDB, Values, Count, ProgramKind, NumberText, ProductID,
// CaptionsCollected, UI code page].
Variant RunParams(const TJobLibraryCall& c) {
    const std::string kind = UpperCase(Trim(c.ProgramKind));
    if (kind == "B")
        return VarArrayOf({Variant(c.Answer), Variant(c.CompanyID), Variant(c.UserID), c.Values, Variant(c.CompanyDB),
                           Variant(c.NumberText), Variant(c.ProductID)});
    return VarArrayOf({Variant(c.Answer), Variant(c.Extra), Variant(c.CompanyID), Variant(c.UserID),
                       Variant(c.CompanyDB), c.Values, Variant(c.Count), Variant(kind), Variant(c.NumberText),
                       Variant(c.ProductID), Variant(0), Variant("936")});
}

struct LibraryHandle {
    void* handle;
    ~LibraryHandle() { dlclose(handle); }
};

}  // namespace

std::string RunJobLibrary(const TJobLibraryCall& call) {
    const std::string path = LibraryPath(call.ProgramCode);
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) throw EOleError("cannot load " + path + ": " + dlerror());
    LibraryHandle keep{lib};
    auto* get = reinterpret_cast<TGetSvrController*>(dlsym(lib, kGetSvrControllerName));
    if (!get) throw EOleError(path + " exports no " + kGetSvrControllerName);
    // The controller goes before its library does.
    std::unique_ptr<TSvrController> controller(get());
    if (!controller) throw EOleError(path + " gave no controller");
    std::string failure;
    try {
        controller->Run(RunParams(call));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    const std::string message = controller->LastMessage();
    controller.reset();
    if (!failure.empty()) throw EOleError(failure == message || message.empty() ? failure : failure + "; " + message);
    return message;
}

}  // namespace zb::suite
