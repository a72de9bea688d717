cmake_minimum_required(VERSION 3.25)
# Runs one e2e script through whiskerhouse-script and compares its output with the expected
# file. A script's first line may be "# args: ..." with extra arguments for the driver;
# "{work}" in them is a fresh folder for this test.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(args "")
if(first MATCHES "^# args: (.*)$")
  string(REPLACE "{work}" "${WORK}" argline "${CMAKE_MATCH_1}")
  separate_arguments(args UNIX_COMMAND "${argline}")
endif()
execute_process(COMMAND ${SCRIPT_BIN} ${args} ${SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(WRITE ${WORK}/actual.txt "${out}")
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "whiskerhouse-script exited ${rc}\n${err}")
endif()
if(NOT out STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/actual.txt OUTPUT_VARIABLE d)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${d}")
endif()
