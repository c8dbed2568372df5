# Run after a test program is built: lists its tests and writes one CTest
# entry per suite (`--gtest_filter=Suite.*`) into OUT. Called with PROGRAM,
# OUT, LABEL, and ENVIRONMENT and TIMEOUT (both optional) defined.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column: "Suite." or "Prefix/Suite/0.  # TypeParam = …".
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content "add_test([==[${suite}]==] \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES LABELS \"${LABEL}\"")
    if(ENVIRONMENT)
      string(APPEND content " ENVIRONMENT \"${ENVIRONMENT}\"")
    endif()
    if(TIMEOUT)
      string(APPEND content " TIMEOUT ${TIMEOUT}")
    endif()
    string(APPEND content ")\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
