# Fixtures of the synthetic PLT symbol tests: one small program linked in
# each PLT form the x86 linkers make -- lazy, immediate binding with IBT
# (".plt.sec"), without PLT calls (".plt.got"), shared objects, and i386
# position-dependent and position-independent forms.  Included by this
# directory's CMakeLists.txt after mirt_elf_test exists.

set(plt_fixture_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures-plt)
set(plt_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/fixtures-plt)
file(MAKE_DIRECTORY ${plt_fixture_dir})

set(plt_fixtures)
# plt_fixture(OUT arg...) builds plt-calls.c; plt_fixture_from(OUT SRC
# arg...) another source of the fixture directory.
function(plt_fixture_from out src)
  add_custom_command(
    OUTPUT ${plt_fixture_dir}/${out}
    COMMAND ${CMAKE_C_COMPILER} -O0 ${ARGN} -o ${plt_fixture_dir}/${out}
            ${plt_fixture_src}/${src}
    DEPENDS ${plt_fixture_src}/${src}
    VERBATIM)
  set(plt_fixtures ${plt_fixtures} ${plt_fixture_dir}/${out} PARENT_SCOPE)
endfunction()
macro(plt_fixture out)
  plt_fixture_from(${out} plt-calls.c ${ARGN})
endmacro()

# x32 shared objects link without the x32 C library, when the toolchain
# knows the ABI at all.
execute_process(
  COMMAND ${CMAKE_C_COMPILER} -mx32 -shared -nostdlib -fPIC
          ${plt_fixture_src}/ext-calls.c -o ${plt_fixture_dir}/x32-probe.so
  RESULT_VARIABLE plt_x32_result OUTPUT_QUIET ERROR_QUIET)
if(plt_x32_result EQUAL 0)
  set(plt_have_x32 1)
else()
  set(plt_have_x32 0)
endif()

plt_fixture(lazy-exe -no-pie -fno-pic -fcf-protection=none -Wl,-z,lazy)
plt_fixture(lazy.so -shared -fPIC -DNO_MAIN -fcf-protection=none
	    -Wl,-z,lazy)
plt_fixture(ibt-now-exe -pie -fPIE -fcf-protection=full -Wl,-z,ibtplt
	    -Wl,-z,now)
plt_fixture(ibt.so -shared -fPIC -DNO_MAIN -fcf-protection=full
	    -Wl,-z,ibtplt)
plt_fixture(noplt-exe -pie -fPIE -fno-plt -fcf-protection=none)
plt_fixture(plt-calls.o -c -fcf-protection=none)
if(x86_have_m32)
  plt_fixture(i386-exe -m32 -no-pie -fno-pic -fcf-protection=none)
  plt_fixture(i386.so -m32 -shared -fPIC -DNO_MAIN -fcf-protection=none)
  plt_fixture(i386-ibt-pie -m32 -pie -fPIE -fcf-protection=full
	      -Wl,-z,ibtplt)
endif()

if(plt_have_x32)
  plt_fixture_from(x32.so ext-calls.c -mx32 -shared -nostdlib -fPIC
		   -fcf-protection=none)
  plt_fixture_from(x32-ibt.so ext-calls.c -mx32 -shared -nostdlib -fPIC
		   -fcf-protection=full -Wl,-z,ibtplt)
endif()

add_custom_target(mirt_elf_plt_fixtures ALL DEPENDS ${plt_fixtures})
if(TARGET mirt_elf_test)
  add_dependencies(mirt_elf_test mirt_elf_plt_fixtures)
  target_compile_definitions(mirt_elf_test PRIVATE
    KIV_PLT_FIXTURE_DIR="${plt_fixture_dir}"
    KIV_PLT_HAVE_X32=${plt_have_x32})
endif()
