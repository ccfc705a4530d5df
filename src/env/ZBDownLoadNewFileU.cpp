// ZBDownLoadNewFileU: the new-file download before a package is loaded.
#include "env/ZBDownLoadNewFileU.h"

#include "env/AlertLog.h"
#include "env/UserPrompt.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/os/Paths.h"
#include "platform/os/Registry.h"
#include "util/LibStrs.h"

#include <cstdio>

namespace zb {

namespace {

// The text between `open` and `close`, when both are there.
bool Between(const std::string& text, std::string_view open, std::string_view close, std::string& out) {
    // Only a close that follows the open counts, so "<Path>a</Path>" gives "a"; when either is
    // missing, `out` is left untouched and false is returned.
    const size_t start = text.find(open);
    if (start == std::string::npos) return false;
    const size_t from = start + open.size();
    const size_t end = text.find(close, from);
    if (end == std::string::npos) return false;
    out = text.substr(from, end - from);
    return true;
}

// The tag form "<Modify>x</Modify>" is tried before the key form "Modify = 'x'"; when neither
// appears, the item is empty text.
std::string Item(const std::string& info, std::string_view tag, std::string_view key) {
    std::string value;
    if (Between(info, "<" + std::string(tag) + ">", "</" + std::string(tag) + ">", value)) return value;
    if (Between(info, std::string(key) + " = '", "'", value)) return value;
    return {};
}

// The folder part of a server path, which may be written with "\".
std::string FolderPart(const std::string& path) {
    // "srv\pkg\a.dll" gives "srv\pkg\"; a path without any separator gives an empty folder.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void LogDownLoad(const std::string& text) { WriteAlertLogIn(HostProgramFolder(), kDownLoadLogName, text, 'D'); }

// Runs `attempt` until it succeeds; after a failure an interactive caller may
// retry, anything else raises the failure's text.
template <typename Attempt>
void RepeatWhileFailing(bool interactive, const std::string& what, const std::string& file, Attempt attempt) {
    // Both buffers are zeroed on every attempt, so a failed attempt never shows the message of an
    // earlier one; 256 matches the limit the attempts write with.
    for (;;) {
        char message[256] = {};
        char scratch[8] = {};
        if (attempt(message, scratch)) return;
        const std::string text = what + "[" + file + "] failed. " + message;
        if (!interactive) throw Exception(text);
        TUserQuestion question;
        question.Kind = TUserPromptKind::Error;
        question.Text = text;
        question.Buttons = {TUserAnswer::Abort, TUserAnswer::Retry};
        question.NonInteractive = TUserAnswer::Abort;
        // Without an installed handler the NonInteractive answer Abort applies, so this ends in
        // the exception just as a non-interactive caller does.
        if (AskUser(question) != TUserAnswer::Retry) throw Exception(text);
    }
}

}  // namespace

// The callers check each of the three typed entries for null before calling it.
TZbDownLoad::TZbDownLoad(std::string_view library) : Library(library) {
    ZBDownLoadFileEx = Library.Proc<ZBDownLoadFileExFx>("ZBDownLoadFileEx");
    UnZipFilesOrDir = Library.Proc<UnZipFilesOrDirFx>("UnZipFilesOrDir");
    CompareFileToDown = Library.Proc<CompareFileToDownFx>("CompareFileToDown");
    CompareFileToDownEx = Library.Proc("CompareFileToDownEx");
    NeedDownLoad = Library.Proc("NeedDownLoad");
    UnZipFilesList = Library.Proc("UnZipFilesList");
    UnZipFilesXML = Library.Proc("UnZipFilesXML");
    GetFileList = Library.Proc("GetFileList");
}

bool UpdateFromFileInfo(const std::string& info, const std::string& file, bool interactive, std::string& message,
                        std::string_view library) {
    // Only the folder of the remote Path is kept; DownloadIfNewer appends the local file's own
    // name to it.
    const std::string stamp = Item(info, "Modify", "Modify");
    const std::string folder = FolderPart(Item(info, "Path", "Path"));
    return DownloadIfNewer(stamp, folder, file, interactive, message, library);
}

bool DownloadIfNewer(const std::string& stamp, const std::string& folder, const std::string& file, bool interactive,
                     std::string& message, std::string_view library) {
    // With upgrading off, or its registry key unreadable, the local file is used as it is and
    // counts as success.
    if (!IsUpgradeOn()) return true;
    try {
        TZbDownLoad dl(library);
        if (!dl.CompareFileToDown) throw Exception("function ZbDownLoad.CompareFileToDown not found!");
        // A zero answer means the local file is not older than the stamp, so nothing is fetched.
        if (!dl.CompareFileToDown(stamp.c_str(), file.c_str())) return true;
        // Network paths ("\\server\..." or "//server/...") are refused; the exception lands in the
        // catch below and gives false.
        if (file.find("\\\\") != std::string::npos || file.starts_with("//"))
            throw Exception("Net File can't update![" + file + "]");

        const std::string name = ExtractFileName(file);
        // Folder "Pkg\" and file "C:/app/A.dll" give "pkg\a.dll", fetched as "pkg\a.dll.zip" into
        // the temporary file "A.dll.zip".
        const std::string remote = LowerCase(TrimFolder(folder) + name);
        const std::string archive = TrimFolder(GetLongTempPath()) + name + ".zip";
        const std::string remoteZip = remote + ".zip";
        RepeatWhileFailing(interactive, "DownLoad new file", file, [&](char* msg, char* scratch) {
            if (!dl.ZBDownLoadFileEx) {
                std::snprintf(msg, 256, "%s", "function ZbDownLoad.ZBDownLoadFile not found!");
                return false;
            }
            int filled = 0;
            return dl.ZBDownLoadFileEx(0, dl.Field.c_str(), "Plor", "60", remoteZip.c_str(), archive.c_str(), &filled,
                                       msg, scratch, 0) != 0;
        });
        // The archive is unpacked into the folder of the local file.
        const std::string target = ExtractFilePath(file);
        RepeatWhileFailing(interactive, "Unzip new file", file, [&](char* msg, char* scratch) {
            if (!dl.UnZipFilesOrDir) {
                std::snprintf(msg, 256, "%s", "function ZbDownLoad.UnZipFilesOrDir not found!");
                return false;
            }
            return dl.UnZipFilesOrDir(archive.c_str(), target.c_str(), msg, scratch) != 0;
        });
        // Reached only after both the download and the unpacking succeeded.
        return true;
    } catch (const std::exception& e) {
        // The caller tries the next package folder; the reason stays in the log.
        message = e.what();
        LogDownLoad(message);
        return false;
    }
}

bool IsUpgradeOn() {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(kUpgraderRegistryKey)) {
        LogDownLoad("Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH");
        return false;
    }
    // Only a GoAhead value that is exactly "1" after trimming turns upgrading on.
    return Trim(reg.ReadString("GoAhead")) == "1";
}

std::string TrimFolder(std::string_view text) {
    std::string out = Trim(text);
    // "a" becomes "a/", "a\" keeps its "\", and an empty text stays empty, so a name appended to
    // it stands alone.
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
    return out;
}

}  // namespace zb
