/* The i386 target-description builder.  */

#ifndef DEBUGGER_ARCH_I386_H
#define DEBUGGER_ARCH_I386_H

#include <cstdint>

#include "debugger/target/target-descriptions.h"

/* A new description of an i386 process whose XSAVE feature mask is XCR0;
   IS_LINUX adds the Linux feature ("orig_eax"), SEGMENTS the segment-base
   registers.  */
extern target_desc_up i386_create_target_description (uint64_t xcr0,
						      bool is_linux,
						      bool segments);

#endif /* DEBUGGER_ARCH_I386_H */
