# Helpers that pick sources up by folder, so adding a file needs no CMake edit.

# AUTOMOC hands moc the compiler's own include folders as well as the target's; moc then parses the
# whole C++ library for every class (the ui layer's moc step took minutes of CPU). A wrapper drops
# them: the Qt and project folders stay, so the generated code is byte for byte the same.
function(orvane_setup_moc)
  set(ORVANE_MOC_EXECUTABLE "" PARENT_SCOPE)
  if(NOT CMAKE_HOST_UNIX OR NOT TARGET Qt6::moc)
    return()
  endif()
  foreach(_prop IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION_NONE)
    get_target_property(ORVANE_REAL_MOC Qt6::moc ${_prop})
    if(ORVANE_REAL_MOC)
      break()
    endif()
  endforeach()
  if(NOT ORVANE_REAL_MOC OR NOT CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    return()
  endif()
  set(_skip)
  foreach(_dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(APPEND _skip "'-I${_dir}'")
  endforeach()
  list(JOIN _skip " | " ORVANE_MOC_SKIP)
  set(_out ${CMAKE_BINARY_DIR}/moc_without_compiler_includes.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc_without_compiler_includes.sh.in ${_out} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(ORVANE_MOC_EXECUTABLE ${_out} PARENT_SCOPE)
endfunction()

# rcc through a wrapper (cmake/rcc_same_in_every_clone.sh.in) whose output does not depend on the
# clone's folder or the time it was made, so that a clone elsewhere hits the compiler cache.
function(orvane_setup_rcc)
  if(NOT CMAKE_HOST_UNIX OR NOT TARGET Qt6::rcc)
    return()
  endif()
  set(_props IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO
    IMPORTED_LOCATION_DEBUG IMPORTED_LOCATION_NONE)
  foreach(_prop ${_props})
    get_target_property(ORVANE_REAL_RCC Qt6::rcc ${_prop})
    if(ORVANE_REAL_RCC)
      break()
    endif()
  endforeach()
  if(NOT ORVANE_REAL_RCC)
    return()
  endif()
  # The source root as a sed pattern (its delimiter is #).
  string(REGEX REPLACE "([][.*^$\\\\#])" "\\\\\\1" ORVANE_RCC_ROOT "${CMAKE_SOURCE_DIR}")
  set(_out ${CMAKE_BINARY_DIR}/rcc_same_in_every_clone.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/rcc_same_in_every_clone.sh.in ${_out} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  foreach(_prop ${_props})
    get_target_property(_set Qt6::rcc ${_prop})
    if(_set)
      set_target_properties(Qt6::rcc PROPERTIES ${_prop} ${_out})
    endif()
  endforeach()
endfunction()

# Every target of the tree below dir that runs AUTOMOC uses the wrapper (called once, at the end).
function(orvane_use_moc_wrapper dir)
  if(NOT ORVANE_MOC_EXECUTABLE)
    return()
  endif()
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_automoc)
      set_target_properties(${_t} PROPERTIES AUTOMOC_EXECUTABLE ${ORVANE_MOC_EXECUTABLE})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    orvane_use_moc_wrapper(${_d})
  endforeach()
endfunction()

# orvane_add_pch_owner(<target> <header> <lib>...)
# A target that owns a precompiled header of src/ (pch.h for the layers below the screen,
# pch_widgets.h for those that draw it); the layers reuse it, so it links what they link.
# Named in quotes, found on the include path: CMake would write a header named by its absolute
# path into the header it precompiles, and a clone in another folder would then miss the
# compiler cache for the header and for every file compiled with it.
function(orvane_add_pch_owner target header)
  add_library(${target} OBJECT ${CMAKE_SOURCE_DIR}/src/empty_layer.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARGN})
  target_precompile_headers(${target} PRIVATE "\"${header}\"")
endfunction()

# orvane_add_layer(<target> [DIRS <dir>...] [FILES <file>...] [EXCLUDE <file>...] [LIBS <lib>...]
#                  [PCH <owner>])
# One static library per layer group; dirs are relative to src/, files absolute. EXCLUDE leaves
# out files of those folders that another layer holds. PCH names the owner of the precompiled
# header the layer reuses (orvane_pch unless given).
function(orvane_add_layer target)
  cmake_parse_arguments(L "" "PCH" "DIRS;FILES;EXCLUDE;LIBS" ${ARGN})
  if(NOT L_PCH)
    set(L_PCH orvane_pch)
  endif()
  set(_srcs ${L_FILES})
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.h)
    list(APPEND _srcs ${_found})
  endforeach()
  if(L_EXCLUDE)
    list(REMOVE_ITEM _srcs ${L_EXCLUDE})
  endif()
  if(NOT _srcs)
    set(_srcs ${CMAKE_SOURCE_DIR}/src/empty_layer.cpp)
  endif()
  add_library(${target} STATIC ${_srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${L_LIBS})
  # The layers of one precompiled header share its flags.
  target_precompile_headers(${target} REUSE_FROM ${L_PCH})
  if(ORVANE_UNITY_LAYERS)
    set_target_properties(${target} PROPERTIES ORVANE_UNITY ON)
  endif()
endfunction()

# Test code is compiled for compile speed: no optimisation, no debug information. The program
# it tests keeps its optimised build (the benchmarks link the same libraries).
set(ORVANE_TEST_COMPILE_OPTIONS -O0 -g0)
set(ORVANE_TEST_TIMEOUT 600 CACHE STRING "Seconds a test entry may run (the sanitizer build runs several times slower)")
set(ORVANE_UNITY_BATCH 8 CACHE STRING "Sources per unity file (layers in the ci preset); a target's ORVANE_UNITY_BATCH property overrides it")
set(ORVANE_UNITY_BATCH_WIDE 16 CACHE STRING "Sources per unity file of the pages and the controllers (in the ci preset)")
# Test files join larger unity files in a one-shot build (the ci preset): each unity file compiles
# the headers and template instantiations its files share again, while the time a day-to-day edit
# costs grows with the batch.
set(ORVANE_TEST_UNITY_BATCH 8 CACHE STRING "Sources per unity file of a test area")
set(ORVANE_TEST_UNITY_BATCH_WIDE 16 CACHE STRING "Sources per unity file of the pages' tests")

# orvane_add_test_area(<area> LABEL <label> DIRS <dir>... LIBS <lib>...)
# One test executable per area; dirs are relative to tests/. LABEL is the CTest label of its
# entries (`ctest -L unit` runs the quick ones).
function(orvane_add_test_area area)
  cmake_parse_arguments(T "" "SHARDS;LABEL" "DIRS;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "test area ${area} has no LABEL")
  endif()
  set(_srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/tests/${d}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${d}/*.h)
    list(APPEND _srcs ${_found})
  endforeach()
  if(NOT _srcs)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${_srcs})
  target_link_libraries(${target} PRIVATE orvane_testkit ${T_LIBS})
  target_precompile_headers(${target} REUSE_FROM orvane_testkit)
  target_compile_options(${target} PRIVATE ${ORVANE_TEST_COMPILE_OPTIONS})
  # Test classes are moc'ed into their own file (#include "x.moc"), so the target's moc file is
  # empty; loading the test header (a quarter of a gigabyte) for it cost seconds per area.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # Test files share gtest's and the JSON type's template instantiations when compiled together;
  # file-local names must therefore be unique within a folder.
  set_target_properties(${target} PROPERTIES ORVANE_UNITY ON ORVANE_UNITY_BATCH ${ORVANE_TEST_UNITY_BATCH})
  # One CTest entry per area: one process runs all of its cases (a Qt start per case is slow).
  # A large area is cut into SHARDS entries of the same executable (gtest's sharding), so that
  # `ctest -j` spreads it over the cores; each shard keeps its own data folders, so two shards never
  # share a store. The build never runs a test binary, so it needs no display. Sharded areas are the
  # long ones: ctest starts them before the short entries, so none of them is left to run alone last.
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    add_test(NAME ${area} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${area} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ORVANE_TEST_TIMEOUT}
      LABELS ${T_LABEL})
    return()
  endif()
  math(EXPR _last "${T_SHARDS} - 1")
  foreach(i RANGE ${_last})
    math(EXPR _n "${i} + 1")
    set(_name ${area}_${_n}of${T_SHARDS})
    set(_home ${CMAKE_BINARY_DIR}/test-homes/${_name})
    add_test(NAME ${_name} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${_name} PROPERTIES TIMEOUT ${ORVANE_TEST_TIMEOUT} LABELS ${T_LABEL} COST 100 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i};XDG_DATA_HOME=${_home}/data;XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache")
  endforeach()
endfunction()

# Unity files of our own instead of CMake's: CMake's include their sources by absolute path, so a
# clone in another folder compiles different text and misses the compiler cache. These include
# them relative to the build folder's unity/ directory, the same text in every clone whose build
# folder sits directly in the source root. Written once all sources and their properties are set
# (called at the end, like the moc wrapper); a source marked SKIP_UNITY_BUILD_INCLUSION keeps its
# own object.
function(orvane_write_unity_files dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_on ${_t} ORVANE_UNITY)
    if(NOT _on)
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    get_target_property(_tdir ${_t} SOURCE_DIR)
    set(_batch)
    set(_n 0)
    set(_unity_dir ${CMAKE_BINARY_DIR}/unity/${_t})
    get_target_property(_per ${_t} ORVANE_UNITY_BATCH)
    if(NOT _per)
      set(_per ${ORVANE_UNITY_BATCH})
    endif()
    set(_members)
    foreach(_s ${_srcs})
      if(NOT _s MATCHES "\\.cpp$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${_s})
        set(_s ${_tdir}/${_s})
      endif()
      get_source_file_property(_skip ${_s} TARGET_DIRECTORY ${_t} SKIP_UNITY_BUILD_INCLUSION)
      if(_skip)
        continue()
      endif()
      list(APPEND _members ${_s})
    endforeach()
    list(LENGTH _members _count)
    if(_count LESS 2)
      continue()
    endif()
    set(_unity_srcs)
    set(_i 0)
    set(_text "")
    foreach(_s ${_members})
      file(RELATIVE_PATH _rel ${_unity_dir} ${_s})
      string(APPEND _text "#include \"${_rel}\"\n")
      math(EXPR _i "${_i} + 1")
      math(EXPR _left "${_i} % ${_per}")
      if(_left EQUAL 0 OR _i EQUAL _count)
        set(_file ${_unity_dir}/unity_${_n}.cxx)
        file(CONFIGURE OUTPUT ${_file} CONTENT "/* generated */\n${_text}" @ONLY)
        list(APPEND _unity_srcs ${_file})
        set(_text "")
        math(EXPR _n "${_n} + 1")
      endif()
    endforeach()
    set_source_files_properties(${_members} TARGET_DIRECTORY ${_t} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${_t} PRIVATE ${_unity_srcs})
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    orvane_write_unity_files(${_d})
  endforeach()
endfunction()

# orvane_programs_below(<dir> <skip dirs> <out var>)
# The programs and plug-ins the default build makes in the tree below dir, except below the
# folders of the list skip.
function(orvane_programs_below dir skip out)
  set(_found)
  if(NOT dir IN_LIST skip)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t ${_targets})
      get_target_property(_type ${_t} TYPE)
      get_target_property(_excluded ${_t} EXCLUDE_FROM_ALL)
      if(_type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$" AND NOT _excluded)
        list(APPEND _found ${_t})
      endif()
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_d ${_subdirs})
      orvane_programs_below(${_d} "${skip}" _below)
      list(APPEND _found ${_below})
    endforeach()
  endif()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()
