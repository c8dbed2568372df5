# Helpers that keep the per-folder CMake files to one line each.

# Every .cpp below DIR (recursively), re-globbed when files are added.
function(telvane_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Copies the page scripts into the bundle folder beside the programs of the
# current folder, where the core looks for them, as target `name`; every
# program that runs the application (the program itself, the benchmarks that
# start it) needs them there.
function(telvane_page_bundle name)
  telvane_page_resources(page_resources)
  set(bundle_resources "${CMAKE_CURRENT_BINARY_DIR}/Telvane_TelvaneCore.bundle/Resources")
  set(bundle_stamp "${CMAKE_CURRENT_BINARY_DIR}/Telvane_TelvaneCore.bundle.stamp")
  add_custom_command(OUTPUT "${bundle_stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${bundle_resources}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle_resources}"
    COMMAND ${CMAKE_COMMAND} -E copy ${page_resources} "${bundle_resources}"
    COMMAND ${CMAKE_COMMAND} -E touch "${bundle_stamp}"
    DEPENDS ${page_resources}
    COMMENT "Copying the page scripts beside the programs of ${CMAKE_CURRENT_BINARY_DIR}")
  add_custom_target(${name} ALL DEPENDS "${bundle_stamp}")
endfunction()

# Where a test finds its fixtures, writes its pictures and finds the programs it
# runs: absolute paths in one small generated file per test program, read through
# tests/TestPaths.h, so that no other file's compile line carries a path of this
# clone. Programs that a target does not depend on are left empty.
function(telvane_test_paths target)
  set(app "")
  set(cli "")
  if(TARGET Telvane)
    set(app "$<TARGET_FILE:Telvane>")
  endif()
  if(TARGET telvane)
    set(cli "$<TARGET_FILE:telvane>")
  endif()
  set(output "${PROJECT_BINARY_DIR}/tests/pictures")
  file(MAKE_DIRECTORY "${output}")
  set(file "${CMAKE_CURRENT_BINARY_DIR}/paths/${target}.cpp")
  file(GENERATE OUTPUT "${file}" CONTENT "namespace telvane::test::paths {
extern const char* const fixtures;
extern const char* const output;
extern const char* const app;
extern const char* const cli;
const char* const fixtures = \"${PROJECT_SOURCE_DIR}/tests/fixtures\";
const char* const output = \"${output}\";
const char* const app = \"${app}\";
const char* const cli = \"${cli}\";
}  // namespace telvane::test::paths
")
  target_sources(${target} PRIVATE "${file}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${target} PRIVATE -include TestPaths.h)
endfunction()

# One GoogleTest executable per folder under tests/, registered with CTest.
# Extra arguments are libraries to link besides the test framework.
function(telvane_test_folder name dir)
  file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  telvane_test_paths(${name})
  telvane_unity(${name})
  if(TELVANE_SANITIZE_THREAD)
    # The thread sanitizer's preset picks the threaded parts' suites by name.
    telvane_test_suites(${name} LABEL core)
  else()
    telvane_test_program(${name} LABEL core)
  endif()
endfunction()

# Registers a test program with CTest as one entry that runs all its suites in
# one process. A sanitized program's start and its leak check at exit take
# longer than most of the model's suites: one process per suite spent most of
# those tests' time starting and ending. The time-out is a guard against a hang.
function(telvane_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;ENVIRONMENT" "")
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES LABELS "${arg_LABEL}" TIMEOUT 900)
  if(arg_ENVIRONMENT)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()

# Registers a test program with CTest one suite at a time, for programs whose
# suites are long or start engines of their own: a failure or a hang then takes
# only its suite. The suites are listed when the program is built.
function(telvane_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;ENVIRONMENT;TIMEOUT" "")
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${target}>" "-DOUT=${suites_file}"
            "-DLABEL=${arg_LABEL}" "-DENVIRONMENT=${arg_ENVIRONMENT}" "-DTIMEOUT=${arg_TIMEOUT}"
            -P "${PROJECT_SOURCE_DIR}/cmake/TelvaneSuites.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n  include(\"${suites_file}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# With TELVANE_UNITY, the .cpp files of each source folder of a target compile as
# one unit, so the headers they share are read and instantiated once per folder
# rather than once per file. A unit includes its members by paths relative to the
# source root, which keeps a compiler cache valid across clones. File-local names
# must then be unique within a folder (scripts/check-unity); a file that includes
# its own .moc stays on its own.
function(telvane_unity target)
  if(NOT TELVANE_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders "")
  foreach(source ${sources})
    get_filename_component(path "${source}" ABSOLUTE)
    string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" in_source)
    string(FIND "${path}" "${PROJECT_BINARY_DIR}/" in_build)
    if(NOT path MATCHES "\\.cpp$" OR NOT in_source EQUAL 0 OR in_build EQUAL 0)
      continue()
    endif()
    file(STRINGS "${path}" own_moc REGEX "#include \"[^\"]+\\.moc\"")
    if(own_moc)
      continue()
    endif()
    get_filename_component(folder "${path}" DIRECTORY)
    file(RELATIVE_PATH folder_key "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${folder_key}" folder_key)
    if(NOT folder_key IN_LIST folders)
      list(APPEND folders ${folder_key})
    endif()
    list(APPEND members_${folder_key} "${path}")
  endforeach()
  foreach(folder_key ${folders})
    list(LENGTH members_${folder_key} count)
    if(count LESS 2)
      continue()
    endif()
    set(content "// Generated: the ${target} sources of one folder as one unit.\n")
    foreach(path ${members_${folder_key}})
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${folder_key}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}")
    set_source_files_properties(${members_${folder_key}} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${unit}")
  endforeach()
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test fixture in an anonymous namespace reads as a header's type once included.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The page scripts and pages of Resources/player (and Resources/chat), which
# the core reads from the bundle folder beside the executable and the
# application also carries as Qt resources.
function(telvane_page_resources out)
  file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Resources/player/*.js"
       "${PROJECT_SOURCE_DIR}/Resources/player/*.html" "${PROJECT_SOURCE_DIR}/Resources/chat/*.js"
       "${PROJECT_SOURCE_DIR}/Resources/chat/*.html" "${PROJECT_SOURCE_DIR}/Resources/chat/*.css")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The files qmlcachegen writes for TARGET, one a QML file, compile as COUNT units:
# each file's own code is small beside the QML headers it reads, which took
# most of a cold build's time for the views. Each file keeps to a namespace of
# its own, so they can share a unit. The code is Qt's, not ours to warn about.
function(telvane_qml_cache_units target count)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/")
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "-w")
  list(FILTER sources INCLUDE REGEX "_qml\\.cpp$")
  list(LENGTH sources total)
  if(total EQUAL 0)
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(cache_dir "${binary_dir}/.rcc/qmlcache")
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  math(EXPR last "${count} - 1")
  foreach(unit RANGE ${last})
    set(content "// Generated: a share of ${target}'s compiled QML files as one unit.\n")
    set(index 0)
    foreach(source ${sources})
      math(EXPR share "${index} % ${count}")
      if(share EQUAL unit)
        file(RELATIVE_PATH relative "${cache_dir}" "${source}")
        string(APPEND content "#include \"${relative}\"\n")
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    set(unit_file "${cache_dir}/${target}_qml_unit_${unit}.cpp")
    file(CONFIGURE OUTPUT "${unit_file}" CONTENT "${content}")
    set_source_files_properties("${unit_file}" PROPERTIES COMPILE_OPTIONS "-w")
    target_sources(${target} PRIVATE "${unit_file}")
  endforeach()
endfunction()
