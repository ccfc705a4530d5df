// The program's job library run in this process: found in the server's
// package folders, brought up to date through the host's file service,
// loaded, asked for its controller and handed the job's parameters. Editions
// without the new-file download take the library as the package folders hold it.
#include <memory>

#include "env/OrkelINI.h"
#include "forms/framework/BaseGene.h"
#include "platform/core/TextUtils.h"
#include "platform/os/Library.h"
#include "platform/os/Paths.h"
#include "platform/remote/SvrController.h"
#include "util/LibStrs.h"
#if ZB_WITH_DOWNLOAD
#include "env/ZBDownLoadNewFileU.h"
#endif

namespace zb {

namespace {

// The job library of a program: its code followed by "S", a library loaded by name.
std::string JobLibraryName(const std::string& code) { return NativeLibraryName(code + "S.dll"); }

// Frees the controller the library made; the library stays loaded until then.
struct ControllerDeleter {
    void operator()(TSvrController* c) const { delete c; }
};
using ControllerPtr = std::unique_ptr<TSvrController, ControllerDeleter>;

}  // namespace

#if ZB_WITH_DOWNLOAD
bool TfrmBaseGene::FindJobLibrary(const std::string& code, const std::vector<std::string>& folders, std::string& path) {
    if (folders.empty()) return false;
    const std::string file = JobLibraryName(code);
    auto upToDate = [&](const std::string& candidate) {
        const std::string info = VarToStr(HostObject.Call("GetFileList", {VarArrayOf({Variant(LowerCase(file))})}));
        std::string message;
        return UpdateFromFileInfo(info, candidate, true, message);
    };
    std::string packageFolder;
    for (const std::string& folder : folders) {
        path = folder + file;
        if (FileExists(path) && upToDate(path)) return true;
        if (packageFolder.empty() && UpperCase(folder).find("S_PKG") != std::string::npos) packageFolder = folder;
    }
    if (packageFolder.empty()) packageFolder = folders.front();
    path = packageFolder + file;
    return upToDate(path);
}
#else
// The first package folder that holds the library: nothing fetches one that
// is missing, so a site installs it there.
bool TfrmBaseGene::FindJobLibrary(const std::string& code, const std::vector<std::string>& folders, std::string& path) {
    const std::string file = JobLibraryName(code);
    for (const std::string& folder : folders) {
        path = folder + file;
        if (FileExists(path)) return true;
    }
    return false;
}
#endif

bool TfrmBaseGene::RunInProcess(const std::string& answer, const std::string& code, const std::string& extra,
                                const std::string& companyID, const std::string& userID, const std::string&,
                                const std::string& programKind, const std::string& companyDB, const Variant& values,
                                int count, const std::string& numberText) {
    Application().ProcessMessages();
    std::vector<std::string> folders;
    TOrkelIniS().GetWorkDLLPaths(folders);
    std::string path;
    bool ran = false;
    try {
        if (FindJobLibrary(code, folders, path))
            ran = RunJobLibrary(path, answer, extra, companyID, userID, programKind, companyDB, values, count,
                                numberText);
        else
            RecordError("the job library " + JobLibraryName(code) + " is in no package folder of the server" +
                        (ZB_WITH_DOWNLOAD ? " and could not be fetched" : ""));
    } catch (const std::exception& e) {
        // The host's file service failed: the job cannot be brought here.
        RecordError(e.what());
    }
    Application().ProcessMessages();
    return ran;
}

bool TfrmBaseGene::RunJobLibrary(const std::string& path, const std::string& answer, const std::string& extra,
                                 const std::string& companyID, const std::string& userID,
                                 const std::string& programKind, const std::string& companyDB, const Variant& values,
                                 int count, const std::string& numberText) {
    TLibrary library(path);
    if (!library) {
        RecordError("cannot load " + path + ": " + LastLibraryError());
        return false;
    }
    auto* getController = library.Proc<TGetSvrController>(kGetSvrControllerName);
    ControllerPtr controller(getController ? getController() : nullptr);
    if (!controller) {
        RecordError(path + " gives no job controller (" + kGetSvrControllerName + ")");
        return false;
    }
    const bool batch = UpperCase(programKind) == "B";
    const Variant params =
        batch ? VarArrayOf({Variant(answer), Variant(companyID), Variant(userID), values, Variant(companyDB),
                            Variant(numberText), Variant(ProductID)})
              : VarArrayOf({Variant(answer), Variant(extra), Variant(companyID), Variant(userID), Variant(companyDB),
                            values, Variant(count), Variant(UpperCase(programKind)), Variant(numberText),
                            Variant(ProductID), Variant(CaptionsCollected ? 1 : 0), Variant(UICodePage())});
    bool ran = false;
    try {
        controller->Run(WideTexts(params));
        ran = true;
    } catch (const std::exception& e) {
        RecordError(e.what());
    }
    // Asked whatever happened: an empty last message empties the logs, so
    // only what the job itself had to say remains after a clean run.
    RecordError(controller->LastMessage());
    return ran;
}

}  // namespace zb
