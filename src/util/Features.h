// Features: the switches of the feature groups a build of the plug-in keeps
// (ZB_WITH_<GROUP>, 0 or 1, one per group; cmake/ZbEditions.cmake sets them
// for each edition). A unit that asks one is compiled once per edition, so it
// must be one its layer lists as an edition unit, or lie in an edition layer.
#pragma once

#if !defined(ZB_EDITION)
#error "this unit depends on the edition: list it among its layer's EDITION_UNITS (src/CMakeLists.txt)"
#endif
