# The editions of the plug-in: one source tree, three builds of VTAJ52C.so.
#
# A feature group is left out of a build by one switch, ZB_WITH_<GROUP> (0 or
# 1), which the units that ask read through util/Features.h; an edition is the
# set of groups it keeps. Only what a switch changes is compiled per edition:
# the layers' edition units (EDITION_UNITS of zb_layer), the edition layers
# (forms, notify, jobs) and the start-up block. Everything else is compiled
# once and linked from the layers' static libraries, which leaves out what an
# edition's code does not reference (tests/suite/EditionsTest.cpp reads the
# symbols of each build to hold that).
include_guard(GLOBAL)

set(ZB_FEATURE_GROUPS
  NOTIFY_DIALOGS     # the receivers and portal-user dialogs, and the XML helpers and web-service call under them
  LABELLED_EDITS     # edits that own their label (and quick-pick button)
  HOURLY_PERIOD      # the periodic page's "every n hours" cycle
  CATEGORY_CAPTIONS  # the fallback captions of the goods-category keys SYS007..SYS010
  QUEUE_MESSAGES     # the notification messages direct processing writes
  PLANS              # condition plans: the plan panel, the codec, the plan date-condition dialog
  LANGUAGE_FILES     # the language controller: language files applied to the forms
  TRANSLATOR         # the binding of the translation library (GB <-> BIG5)
  BUTTON_CAPTIONS    # the localised captions of the message dialog's buttons
  DOWNLOAD)          # the new-file download of job libraries

set(ZB_EDITIONS full basic minimal)
set(ZB_EDITION_GROUPS_full ${ZB_FEATURE_GROUPS})
set(ZB_EDITION_GROUPS_basic PLANS LANGUAGE_FILES TRANSLATOR BUTTON_CAPTIONS DOWNLOAD)
set(ZB_EDITION_GROUPS_minimal)

# A group that needs another: the hourly cycle's field is a labelled edit.
set(ZB_GROUP_NEEDS_HOURLY_PERIOD LABELLED_EDITS)

# Units (below src/) that are one feature group and nothing else: an edition
# without the group does not compile them.
set(ZB_GROUP_UNITS_NOTIFY_DIALOGS notify)
set(ZB_GROUP_UNITS_PLANS forms/framework/BaseGenePlans.cpp forms/framework/BaseGeneCodec.cpp
  forms/batch/GeneConditionCF.cpp forms/batch/BaseOptPlan.cpp)

foreach(edition IN LISTS ZB_EDITIONS)
  foreach(group IN LISTS ZB_EDITION_GROUPS_${edition})
    if(NOT group IN_LIST ZB_FEATURE_GROUPS)
      message(FATAL_ERROR "edition ${edition}: no feature group ${group}")
    endif()
    foreach(needed IN LISTS ZB_GROUP_NEEDS_${group})
      if(NOT needed IN_LIST ZB_EDITION_GROUPS_${edition})
        message(FATAL_ERROR "edition ${edition}: ${group} needs ${needed}")
      endif()
    endforeach()
  endforeach()
endforeach()

# zb_edition_definitions(<edition> <var>): the definitions a unit of that
# edition is compiled with.
function(zb_edition_definitions edition var)
  set(defs ZB_EDITION="${edition}")
  foreach(group IN LISTS ZB_FEATURE_GROUPS)
    if(group IN_LIST ZB_EDITION_GROUPS_${edition})
      list(APPEND defs ZB_WITH_${group}=1)
    else()
      list(APPEND defs ZB_WITH_${group}=0)
    endif()
  endforeach()
  set(${var} ${defs} PARENT_SCOPE)
endfunction()

# zb_edition_filter(<edition> <var> <files>...): the files without the units
# of the groups the edition leaves out.
function(zb_edition_filter edition var)
  set(files ${ARGN})
  foreach(group IN LISTS ZB_FEATURE_GROUPS)
    if(group IN_LIST ZB_EDITION_GROUPS_${edition})
      continue()
    endif()
    foreach(unit IN LISTS ZB_GROUP_UNITS_${group})
      set(path ${PROJECT_SOURCE_DIR}/src/${unit})
      if(IS_DIRECTORY ${path})
        list(FILTER files EXCLUDE REGEX "^${path}/")
      else()
        list(REMOVE_ITEM files ${path})
      endif()
    endforeach()
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# zb_edition_sources(<edition> <var>): what an edition compiles of its own:
# the edition units and edition layers zb_layer recorded, without the units
# of the groups it leaves out.
function(zb_edition_sources edition var)
  get_property(units GLOBAL PROPERTY ZB_EDITION_UNITS)
  get_property(layers GLOBAL PROPERTY ZB_EDITION_LAYER_SOURCES)
  zb_edition_filter(${edition} files ${units} ${layers})
  set(${var} ${files} PARENT_SCOPE)
endfunction()
