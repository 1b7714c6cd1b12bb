/* The Linux OS ABI of x86-64 and x32.  */

#ifndef DEBUGGER_TDEP_AMD64_LINUX_TDEP_H
#define DEBUGGER_TDEP_AMD64_LINUX_TDEP_H

#include <cstdint>

struct target_desc;

/* The raw number of "orig_rax", after the x86-64 registers.  */
#define AMD64_LINUX_ORIG_RAX_REGNUM 154

/* Number of raw registers of the x86-64 Linux architecture.  */
#define AMD64_LINUX_NUM_REGS (AMD64_LINUX_ORIG_RAX_REGNUM + 1)

/* The shared Linux description of an x86-64 (x32 when IS_X32) process
   whose XSAVE feature mask is XCR0.  */
extern const struct target_desc *amd64_linux_read_description (uint64_t xcr0,
							       bool is_x32);

#endif /* DEBUGGER_TDEP_AMD64_LINUX_TDEP_H */
