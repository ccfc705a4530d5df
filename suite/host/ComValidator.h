// Com_Validator: the host's validation service. CheckValue and QueryData
// (Table, Key, CompanyDB, Params, var Result) -> Boolean look up one row by
// its key values and hand it back in the shape the caller's (table, key)
// asks for.
#pragma once

#include <memory>

#include "SuiteDatabase.h"
#include "platform/core/Dispatch.h"

namespace zb::suite {

// `owner`: the host object, kept alive while the service object lives.
DispatchPtr NewValidator(std::shared_ptr<TSuiteDatabase> db, DispatchPtr owner);

}  // namespace zb::suite
