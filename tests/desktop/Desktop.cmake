# tarabon_desktop_tests(SCRIPT module.py PREFIX group.name [PLATFORM linux|wine]
#                       [LABELS label...] [SETTINGS NAME=VALUE...]
#                       [FIXTURE name [SHARED] | SETUP name])
#
# Registers each behaviour of a module of behaviours (tests/desktop/run.py
# lists them from the source) as a CTest entry of its own, PREFIX.Behaviour,
# which runs that behaviour alone: a failure names it, and ctest -R runs it
# alone. The settings are handed to each behaviour (the programs' paths);
# the phrase table's is always among them. FIXTURE: each entry needs that
# fixture's setup first and runs alone among its entries (one Wine prefix,
# one Wine session at a time), or side by side with SHARED (they only read
# what the setup made); SETUP: the module's entries make it.
# The system's Python, which has the accessibility bus's client library.
find_program(TARABON_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TARABON_PYTHON)
  message(FATAL_ERROR "the tests that drive the programs need /usr/bin/python3 (scripts/deps.sh test)")
endif()
set(TARABON_DESKTOP_RUN ${CMAKE_CURRENT_LIST_DIR}/run.py)

function(tarabon_desktop_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SHARED" "SCRIPT;PREFIX;PLATFORM;FIXTURE;SETUP" "LABELS;SETTINGS")
  if(NOT arg_PLATFORM)
    set(arg_PLATFORM linux)
  endif()
  cmake_path(ABSOLUTE_PATH arg_SCRIPT BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_SCRIPT})
  execute_process(COMMAND ${TARABON_PYTHON} ${TARABON_DESKTOP_RUN} --list ${arg_SCRIPT} ${arg_PLATFORM}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE code ERROR_VARIABLE problem)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "listing the behaviours of ${arg_SCRIPT}: ${problem}")
  endif()
  string(STRIP "${listing}" listing)
  if(listing STREQUAL "")
    message(FATAL_ERROR "${arg_SCRIPT} holds no behaviour for ${arg_PLATFORM}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    string(REPLACE "|" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 timeout)
    list(GET fields 2 labels)
    list(GET fields 3 serial)
    list(GET fields 4 resource)
    string(REPLACE "," ";" labels "${labels}")
    set(test ${arg_PREFIX}.${name})
    add_test(NAME ${test}
             COMMAND ${TARABON_PYTHON} ${TARABON_DESKTOP_RUN} ${arg_SCRIPT} ${name} ${arg_PLATFORM}
                     phrases=${TARABON_PHRASE_TABLE} ${arg_SETTINGS})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} LABELS "${arg_LABELS};${labels}"
                                            SKIP_RETURN_CODE 77)
    if(serial)
      set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
    endif()
    if(resource)
      set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${resource})
    endif()
    if(arg_FIXTURE)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURE})
      if(NOT arg_SHARED)
        set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${arg_FIXTURE})
      endif()
    endif()
    if(arg_SETUP)
      set_tests_properties(${test} PROPERTIES FIXTURES_SETUP ${arg_SETUP})
      set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${arg_SETUP})
    endif()
  endforeach()
endfunction()
