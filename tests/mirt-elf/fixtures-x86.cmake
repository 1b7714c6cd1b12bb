# Fixtures of the x86 ELF tests: a small program in its x86-64 and, when
# the compiler can build 32-bit programs, i386 forms (the tests make core
# files of them), and relocatable objects of known relocation types.
# Included by this directory's CMakeLists.txt after mirt_elf_test exists.

set(x86_fixture_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures-x86)
set(x86_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/fixtures-x86)
file(MAKE_DIRECTORY ${x86_fixture_dir})

# Whether -m32 programs link here (gcc-multilib).
set(x86_probe ${x86_fixture_dir}/m32-probe.c)
file(WRITE ${x86_probe} "int main (void) { return 0; }\n")
execute_process(
  COMMAND ${CMAKE_C_COMPILER} -m32 ${x86_probe} -o ${x86_fixture_dir}/m32-probe
  RESULT_VARIABLE x86_m32_result OUTPUT_QUIET ERROR_QUIET)
if(x86_m32_result EQUAL 0)
  set(x86_have_m32 1)
else()
  set(x86_have_m32 0)
endif()

set(x86_fixtures)
function(x86_fixture out src)
  add_custom_command(
    OUTPUT ${x86_fixture_dir}/${out}
    COMMAND ${CMAKE_C_COMPILER} ${ARGN} -o ${x86_fixture_dir}/${out}
            ${x86_fixture_src}/${src}
    DEPENDS ${x86_fixture_src}/${src}
    VERBATIM)
  set(x86_fixtures ${x86_fixtures} ${x86_fixture_dir}/${out} PARENT_SCOPE)
endfunction()

x86_fixture(crasher-x86-64 crasher.c -O0 -g -Wl,--build-id=sha1)
x86_fixture(crasher-threads crasher-threads.c -O0 -g -pthread)
x86_fixture(relocs-x86-64.o relocs.c -c -O0 -fno-pic)
if(x86_have_m32)
  x86_fixture(crasher-i386 crasher.c -m32 -O0 -g -Wl,--build-id=sha1)
  x86_fixture(relocs-i386.o relocs.c -m32 -c -O0 -fno-pic)
endif()

add_custom_target(mirt_elf_x86_fixtures ALL DEPENDS ${x86_fixtures})
if(TARGET mirt_elf_test)
  add_dependencies(mirt_elf_test mirt_elf_x86_fixtures)
  target_compile_definitions(mirt_elf_test PRIVATE
    KIV_X86_FIXTURE_DIR="${x86_fixture_dir}"
    KIV_X86_HAVE_M32=${x86_have_m32})
endif()
