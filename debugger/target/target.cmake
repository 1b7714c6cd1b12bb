# Build rules of the target layer, included by debugger/CMakeLists.txt
# after kivcore is defined.

# The target operations' declarations and their forwarding, dummy and
# logging bodies, generated from the list of operations.
set(kiv_target_delegates_in ${CMAKE_CURRENT_SOURCE_DIR}/target/target-delegates.txt)
set(kiv_target_delegates_dir ${CMAKE_BINARY_DIR}/debugger/target)
set(kiv_target_delegates_out
  ${kiv_target_delegates_dir}/target-delegates-base.inc
  ${kiv_target_delegates_dir}/target-delegates-override.inc
  ${kiv_target_delegates_dir}/target-delegates.cc)
add_custom_command(
  OUTPUT ${kiv_target_delegates_out}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/make-target-delegates.py
          --input ${kiv_target_delegates_in}
          --output-dir ${kiv_target_delegates_dir}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-target-delegates.py
          ${kiv_target_delegates_in}
  COMMENT "Generating the target delegation methods"
  VERBATIM)
target_sources(kivcore PRIVATE ${kiv_target_delegates_out})

# XML documents (target descriptions, system-call tables, memory maps).
find_package(EXPAT REQUIRED)
target_link_libraries(kivcore PUBLIC EXPAT::EXPAT)

# The data directory: <build>/data-directory serves as one (run the
# programs with --data-directory=<build>/data-directory), and it is
# installed under the configured data directory.  It is deliberately not
# <build>/share/kiv, which the programs in bin/ would take as their
# relocated default.
set(kiv_data_src ${CMAKE_SOURCE_DIR}/data)
file(GLOB_RECURSE kiv_data_files CONFIGURE_DEPENDS RELATIVE ${kiv_data_src}
  ${kiv_data_src}/syscalls/*.xml)
set(kiv_data_outputs)
foreach(f IN LISTS kiv_data_files)
  set(out ${CMAKE_BINARY_DIR}/data-directory/${f})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kiv_data_src}/${f} ${out}
    DEPENDS ${kiv_data_src}/${f}
    VERBATIM)
  list(APPEND kiv_data_outputs ${out})
  get_filename_component(dir ${f} DIRECTORY)
  install(FILES ${kiv_data_src}/${f} DESTINATION share/kiv/${dir})
endforeach()
add_custom_target(kiv-data ALL DEPENDS ${kiv_data_outputs})
add_dependencies(kivcore kiv-data)
