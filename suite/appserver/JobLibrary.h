// JobLibrary: runs a program's job library (the program code followed by
// "S.so", exporting GetSvrController) from the server's package folders, as
// ExecSvrDLL and the queue's runner both do.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Variant.h"

namespace zb::suite {

// What a run hands the library (ExecSvrDLL's arguments by name).
struct TJobLibraryCall {
    std::string Answer;  // the job's identifier
    std::string ProgramCode, Extra, CompanyID, UserID, ServerClass, ProgramKind, CompanyDB, NumberText;
    Variant Values;
    std::int64_t Count = 1;
    std::int64_t ProductID = 0;
};

// The library's last message after a clean run. Throws EOleError with the
// reason, followed by the library's last message when it says more, when the
// program code is no code, no package folder holds the library, it does not
// load, or the run fails.
std::string RunJobLibrary(const TJobLibraryCall& call);

}  // namespace zb::suite
