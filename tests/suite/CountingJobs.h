// Jobs of the counting job library TSTJ04S (tests/suite/fixtures), as the
// option form would queue them, for the tests of the queue's runner.
#pragma once

#include <string>

#include "platform/core/Variant.h"
#include "util/JobParams.h"

namespace zb::test {

// A run of the job takes `takesMs`; the outcome "fail" makes it fail.
inline Variant CountingJob(TQueueMode mode, double due, int takesMs = 0, const char* outcome = "ok",
                           const Variant& receivers = Variant(std::string())) {
    Variant env = VarArrayCreate({1, envslot::OptionFormCount});
    env[envslot::ProgramCode] = Variant("TSTJ04");
    env[envslot::EnvCount] = Variant(envslot::OptionFormCount);
    env[envslot::OptionCount] = Variant(2);
    env[envslot::CompanyID] = Variant("DEMO");
    env[envslot::UserID] = Variant("admin");
    env[envslot::CompanyDB] = Variant("DEMODB");
    env[envslot::Now] = Variant::Date(due);
    env[envslot::ServerClass] = Variant("TSTJ04S.Class1");
    env[envslot::ProgramKind] = Variant("B");
    env[envslot::RunMode] = Variant(static_cast<int>(mode));
    env[envslot::RunTime] = Variant::Date(due);
    env[envslot::Receivers] = receivers;
    Variant captions = VarArrayCreate({1, 2});
    captions[1] = CaptionPair("takes", "edTakes");
    captions[2] = CaptionPair("outcome", "edOutcome");
    Variant values = VarArrayCreate({1, 2});
    values[1] = Variant(std::to_string(takesMs));
    values[2] = Variant(outcome);
    return VarArrayOf({env, captions, values});
}

// The same job every day at 09:00 from `start` ("yyyymmdd").
inline Variant DailyCountingJob(Variant params, const char* start) {
    VarArrayRedim(params, jobparams::ConditionMap);
    params[jobparams::Schedule] = ScheduleRecord("09:00", PeriodDays("1"), CycleRange(start, TCycleEnd::Never));
    params[jobparams::ConditionMap] = ConditionMap({});
    return params;
}

// The table TSTJ04S writes a row into for every run.
inline constexpr const char* kRunLogTable =
    "CREATE TABLE RUNLOG (JOBID VARCHAR(20), NUMBERTEXT VARCHAR(20), PID INTEGER, RUNVALUES TEXT)";

}  // namespace zb::test
