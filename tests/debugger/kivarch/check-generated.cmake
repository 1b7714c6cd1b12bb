# Fails when the architecture vector's generated files in the build tree
# differ from what the generator makes of the current component list.
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/make-kivarch.py
          --components ${SOURCE_DIR}/debugger/kivarch/kivarch-components.txt
          --root ${SOURCE_DIR}
          --output-dir ${SCRATCH_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-kivarch.py failed")
endif()
foreach(name kivarch-gen.h kivarch-fields.inc kivarch-needs.inc kivarch-gen.cc)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH_DIR}/${name}
            ${BUILT_DIR}/${name}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${BUILT_DIR}/${name} is stale with respect to "
            "kivarch-components.txt: rebuild")
  endif()
endforeach()
