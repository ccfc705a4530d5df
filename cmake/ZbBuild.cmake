# Build helpers shared by every folder: toolchain settings, dependencies and
# the "one folder, one target" convention used across src/, suite/ and tests/.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ZbEditions.cmake)

macro(zb_setup_toolchain)
  find_program(ZB_CCACHE ccache)
  if(ZB_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZB_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${ZB_CCACHE})
  endif()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  if(ZB_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  # Every built library and program lands in one folder, so libraries loaded
  # by name are found beside the plug-in, as on an installed system.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
  set(CMAKE_BUILD_RPATH "$ORIGIN")
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN")
  # The suite installs as one folder: programs in bin/, every library (the
  # plug-in, the platform and the libraries loaded by name) in lib/, where the
  # programs' run path and the shell's search for the plug-in look. A
  # multiarch default such as lib/x86_64-linux-gnu would split them.
  set(CMAKE_INSTALL_LIBDIR lib CACHE PATH "Libraries of the suite, below the prefix")
endmacro()

macro(zb_find_dependencies)
  find_package(PkgConfig REQUIRED)
  find_package(LibXml2 REQUIRED)
  find_package(ODBC REQUIRED)
  find_package(CURL REQUIRED)
  pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET opencc)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  find_package(Threads REQUIRED)
  # The desktop view is optional: without Qt 6 Widgets the plug-in, the suite
  # and the other tests build as before, and the shell's --gui says so.
  if(ZB_VIEW)
    find_package(Qt6 QUIET COMPONENTS Widgets Test)
  endif()
  if(ZB_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(ZB_BUILD_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endmacro()

# zb_sources(<var> <dir>...): the .cpp files below the given folders.
function(zb_sources var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# zb_layer(<target> <dir> DEPENDS <targets>... [EDITION_UNITS <files>...]
#          [EDITION_LAYER]): a static, position-independent library holding one
# layer of the plug-in, linked into VTAJ52C.so.
# EDITION_UNITS (below src/) are the layer's units that feature switches
# change: the library holds them as the full edition compiles them, and each
# reduced edition compiles its own. An EDITION_LAYER is compiled per edition
# as a whole: the library is the full edition's (its users get the full
# edition's switches), and each reduced edition compiles the sources again.
function(zb_layer target dirs)
  cmake_parse_arguments(ARG "EDITION_LAYER" "" "DEPENDS;EDITION_UNITS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS dirs)
    zb_sources(found ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    list(APPEND srcs ${found})
  endforeach()
  set(units)
  foreach(unit IN LISTS ARG_EDITION_UNITS)
    list(APPEND units ${CMAKE_CURRENT_SOURCE_DIR}/${unit})
  endforeach()
  if(units)
    list(REMOVE_ITEM srcs ${units})
    set_property(GLOBAL APPEND PROPERTY ZB_EDITION_UNITS ${units})
  endif()
  if(ARG_EDITION_LAYER)
    set_property(GLOBAL APPEND PROPERTY ZB_EDITION_LAYER_SOURCES ${srcs})
  endif()
  zb_edition_definitions(full fullEdition)
  if(srcs OR units)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(units)
    add_library(${target}_full_units OBJECT ${units})
    target_include_directories(${target}_full_units PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${target}_full_units PRIVATE ${fullEdition})
    target_link_libraries(${target}_full_units PRIVATE ${ARG_DEPENDS})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_full_units>)
  endif()
  if(ARG_EDITION_LAYER)
    target_compile_definitions(${target} PUBLIC ${fullEdition})
  endif()
  if(ARG_DEPENDS)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    else()
      target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    endif()
  endif()
endfunction()

# zb_test(<name> <dir> LIBS <targets>...): one GoogleTest executable for the
# tests in tests/<dir>, registered with CTest under <name>.
function(zb_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  zb_sources(srcs ${PROJECT_SOURCE_DIR}/tests/${dir})
  # fixtures/ folders hold libraries the tests load, not test sources.
  list(FILTER srcs EXCLUDE REGEX "/fixtures/")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE zb_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ZB_SANITIZE)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/run-sanitized.sh $<TARGET_FILE:test_${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ZB_BUILD_BIN=${CMAKE_BINARY_DIR}/bin;ZB_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
