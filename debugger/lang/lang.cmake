# Build rules of the expression languages, included by
# debugger/CMakeLists.txt after kivcore is defined: the grammars are
# generated into the build tree at build time.

find_package(BISON 3.0 REQUIRED)

set(kiv_lang_gen_dir ${CMAKE_BINARY_DIR}/debugger/lang)
file(MAKE_DIRECTORY ${kiv_lang_gen_dir})

bison_target(kiv_c_exp ${CMAKE_CURRENT_SOURCE_DIR}/lang/c-exp.y
  ${kiv_lang_gen_dir}/c-exp.cc
  DEFINES_FILE ${kiv_lang_gen_dir}/c-exp.h
  COMPILE_FLAGS "-Wno-conflicts-sr -Wno-conflicts-rr -Wno-other")
target_sources(kivcore PRIVATE ${BISON_kiv_c_exp_OUTPUTS})
set_source_files_properties(${BISON_kiv_c_exp_OUTPUTS} PROPERTIES
  COMPILE_OPTIONS "-Wno-unused-but-set-variable;-Wno-unused-parameter")
target_include_directories(kivcore PRIVATE ${CMAKE_BINARY_DIR})
