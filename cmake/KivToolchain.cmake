# Compiler, linker and cache choices shared by every target.

find_program(KIV_CCACHE ccache)
if(KIV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KIV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KIV_CCACHE})
endif()

find_program(KIV_LLD ld.lld)
if(KIV_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra)
# Declaring a type "struct" in one place and "class" in another matters
# only to the Microsoft C++ ABI.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wno-mismatched-tags)
endif()

# Internal errors name the source file that holds the check relative to the
# top of the tree ("kivsupport/event-loop.cc"), not where it was built.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(KIV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KIV_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
elseif(KIV_SANITIZE)
  # Every report is fatal, so that a test with one fails.  -O1 keeps the
  # instrumented build quick to run and its stacks readable.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# kiv_unsanitized(TARGET): the programs the debugger is tested on are built
# as a user builds them, without the sanitizers' run time.
function(kiv_unsanitized target)
  if(KIV_SANITIZE OR KIV_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# Libraries from the system that several directories link.
find_package(ZLIB REQUIRED)
find_library(KIV_ZSTD_LIB zstd REQUIRED)
