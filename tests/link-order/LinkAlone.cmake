# Links every object of one library (LIBRARY) with the host-service stubs
# (STUBS) and only the libraries it declares (DEPS, each before its own
# dependencies), then the system libraries.  Fails when a symbol is left
# undefined, or when a library is found only by searching back through
# one listed before it (--warn-backrefs): the library needs something it
# does not declare, or something above it.
set(deps ${DEPS})
if(NOT CYCLE EQUAL -1)
  message(FATAL_ERROR "${LIBRARY} depends on itself through ${deps}")
endif()
separate_arguments(system UNIX_COMMAND "${SYSTEM_LIBS}")
execute_process(
  COMMAND ${CXX} -fuse-ld=lld -Wl,--warn-backrefs -Wl,--fatal-warnings
          -o ${OUTPUT} ${STUBS}
          -Wl,--whole-archive ${LIBRARY} -Wl,--no-whole-archive
          ${deps} ${system}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE ${OUTPUT})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} does not link alone with ${deps}:\n${out}")
endif()
