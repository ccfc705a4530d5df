/*
 * Helpers for client-shell tests: running vtaj52-host against the home, reading a query's first
 * column, and decoding the stored jobs' JSON parameters.
 */
#include "support/ShellTest.h"

#include <sys/wait.h>

#include "platform/data/ZbADO.h"

namespace zb::test {

bool FailedWithOneLine(const ProgramRun& run, const std::string& says) {
    // A death by signal fails the WIFEXITED test; the only newline must be the last character, so
    // stderr holds exactly one line.
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0 && run.err.find(says) != std::string::npos &&
           run.err.find('\n') == run.err.size() - 1;
}

ProgramRun ShellTest::Host(std::vector<std::string> args) const {
    args.insert(args.begin(), (BuildBinDir() / "vtaj52-host").string());
    return RunProgram(args);
}

std::vector<std::string> ShellTest::Column(const std::string& sql) const { return home_.Column(sql); }

std::vector<Variant> ShellTest::StoredParams() const {
    std::vector<Variant> params;
    for (const std::string& json : Column("SELECT PARAMS FROM ZBJOBS ORDER BY JOBID"))
        params.push_back(Variant::FromJson(json));
    return params;
}

}  // namespace zb::test
