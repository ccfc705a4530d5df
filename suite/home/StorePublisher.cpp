/*
 * Writes a one-file zip archive into the store. The archive goes under the lower-cased server
 * folder, and the folders are made as needed. ZIP_TRUNCATE replaces an earlier archive of the same
 * name. When anything fails, the archive path is removed and the exception is passed on.
 */
#include "StorePublisher.h"

#include <zip.h>

#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"

namespace zb::suite {

namespace fs = std::filesystem;

namespace {

void WriteArchive(const fs::path& archive, const fs::path& file) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw Exception("cannot write " + archive.string());
    zip_source_t* source = zip_source_file(zip, file.c_str(), 0, 0);
    // zip_strerror is read before zip_discard, which frees the archive and its error text.
    if (!source || zip_file_add(zip, file.filename().c_str(), source, ZIP_FL_OVERWRITE) < 0) {
        std::string why = zip_strerror(zip);
        if (source) zip_source_free(source);
        zip_discard(zip);
        throw Exception("cannot put " + file.string() + " into " + archive.string() + ": " + why);
    }
    // libzip writes the archive only at zip_close, so read and write errors of the file surface
    // here.
    if (zip_close(zip) != 0) {
        std::string why = zip_strerror(zip);
        zip_discard(zip);
        throw Exception("cannot write " + archive.string() + ": " + why);
    }
}

}  // namespace

void PublishToStore(const fs::path& store, const std::string& serverFolder, const fs::path& file) {
    const fs::path folder = store / LowerCase(serverFolder);
    // For example serverFolder "S_PKG" and file ".../VTAJ52S.so" give
    // "<store>/s_pkg/vtaj52s.so.zip".
    const fs::path archive = folder / (LowerCase(file.filename().string()) + ".zip");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw Exception("cannot create " + folder.string() + ": " + ec.message());
    try {
        WriteArchive(archive, file);
    } catch (...) {
        // The error_code form keeps a failed or needless removal from replacing the exception
        // being rethrown.
        fs::remove(archive, ec);
        throw;
    }
}

}  // namespace zb::suite
