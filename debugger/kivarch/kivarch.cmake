# The architecture vector's generated accessors: scripts/make-kivarch.py
# reads kivarch-components.txt and writes kivarch-gen.h,
# kivarch-fields.inc, kivarch-needs.inc and kivarch-gen.cc into
# ${CMAKE_BINARY_DIR}/debugger/kivarch/, where "debugger/kivarch/..."
# includes find them.

set(kivarch_components ${CMAKE_SOURCE_DIR}/debugger/kivarch/kivarch-components.txt)
set(kivarch_gen_dir ${CMAKE_BINARY_DIR}/debugger/kivarch)
set(kivarch_gen_outputs
  ${kivarch_gen_dir}/kivarch-gen.h
  ${kivarch_gen_dir}/kivarch-fields.inc
  ${kivarch_gen_dir}/kivarch-needs.inc
  ${kivarch_gen_dir}/kivarch-gen.cc)

# Components may name headers of subsystems that do not exist yet; the
# generator looks for them, so the build is reconfigured when one appears.
file(STRINGS ${kivarch_components} kivarch_needs_lines REGEX "needs=")
set(kivarch_needed_headers)
foreach(line IN LISTS kivarch_needs_lines)
  string(REGEX MATCHALL "needs=[^; ]+" matches "${line}")
  foreach(m IN LISTS matches)
    string(REPLACE "needs=" "" header "${m}")
    list(APPEND kivarch_needed_headers ${CMAKE_SOURCE_DIR}/${header})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES kivarch_needed_headers)
set(kivarch_present_headers)
foreach(header IN LISTS kivarch_needed_headers)
  file(GLOB present CONFIGURE_DEPENDS ${header})
  list(APPEND kivarch_present_headers ${present})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${kivarch_components})

add_custom_command(
  OUTPUT ${kivarch_gen_outputs}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/make-kivarch.py
          --components ${kivarch_components}
          --root ${CMAKE_SOURCE_DIR}
          --output-dir ${kivarch_gen_dir}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-kivarch.py ${kivarch_components}
          ${kivarch_present_headers}
  COMMENT "Generating the architecture vector's accessors"
  VERBATIM)
add_custom_target(kivarch_generated DEPENDS ${kivarch_gen_outputs})
target_sources(kivcore PRIVATE ${kivarch_gen_dir}/kivarch-gen.cc)
add_dependencies(kivcore kivarch_generated)
