// Com_Counter: the host's system-information and counter service — the
// company's system settings, the result database's connection string and
// the job forms' simple lookups.
#pragma once

#include <memory>

#include "SuiteDatabase.h"
#include "platform/core/Dispatch.h"

namespace zb::suite {

// `owner`: the host object, kept alive while the service object lives.
DispatchPtr NewCounter(std::shared_ptr<TSuiteDatabase> db, DispatchPtr owner);

}  // namespace zb::suite
