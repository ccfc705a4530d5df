/*
 * Builds and shows a file's properties as a dialog request through the dialog service. The details
 * come from stat: the name and folder, the size in bytes and the local modification time. An empty
 * name shows "No file". A name that stat rejects shows the name and the system's error text.
 */
#include "platform/ui/FileProperties.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/ui/Dialogs.h"

namespace zb {

namespace {

std::string Details(const std::string& fileName) {
    // Zero-filled so no field is read uninitialised on the paths that return early.
    struct stat st {};
    if (fileName.empty()) return "No file";
    // errno still holds the error from the failed stat here, since nothing has been called in
    // between.
    if (::stat(fileName.c_str(), &st) != 0) return fileName + "\r" + std::strerror(errno);
    // Stays empty if the time cannot be converted, so the Modified line then shows no date.
    char modified[32] = "";
    std::tm tm{};
    if (localtime_r(&st.st_mtime, &tm)) std::strftime(modified, sizeof modified, "%Y/%m/%d %H:%M:%S", &tm);
    const std::filesystem::path path(fileName);
    // Lines are separated by carriage returns. The location is the path's parent as given, which
    // is empty for a bare file name.
    return "Name: " + path.filename().string() + "\rLocation: " + path.parent_path().string() +
           "\rSize: " + std::to_string(static_cast<long long>(st.st_size)) + " bytes\rModified: " + modified;
}

}  // namespace

int ShowFileProperties(const std::string& fileName) {
    TDialogRequest request;
    request.Kind = "Properties";
    // Built from the name as given, so an empty name yields the caption " Properties".
    request.Caption = std::filesystem::path(fileName).filename().string() + " Properties";
    request.Text = Details(fileName);
    request.Type = TMsgDlgType::mtInformation;
    // The only button is OK, so the headless service answers mrOk unless an answer is queued.
    request.Buttons.push_back({mbOK, DefaultButtonCaption(mbOK), mrOk});
    return DialogService().Execute(request);
}

}  // namespace zb
