/* The x86-64 (and x32) target-description builder.  */

#ifndef DEBUGGER_ARCH_AMD64_H
#define DEBUGGER_ARCH_AMD64_H

#include <cstdint>

#include "debugger/target/target-descriptions.h"

/* A new description of an x86-64 process (x32 when IS_X32) whose XSAVE
   feature mask is XCR0; IS_LINUX adds the Linux feature ("orig_rax"),
   SEGMENTS the segment-base registers.  */
extern target_desc_up amd64_create_target_description (uint64_t xcr0,
						       bool is_x32,
						       bool is_linux,
						       bool segments);

#endif /* DEBUGGER_ARCH_AMD64_H */
