/* The Linux OS ABI of i386.  */

#ifndef DEBUGGER_TDEP_I386_LINUX_TDEP_H
#define DEBUGGER_TDEP_I386_LINUX_TDEP_H

#include <cstdint>

struct target_desc;
struct kivarch;
struct reggroup;
struct type;

/* The raw number of "orig_eax", after the i386 registers.  */
#define I386_LINUX_ORIG_EAX_REGNUM 72

/* Number of raw registers of the i386 Linux architecture.  */
#define I386_LINUX_NUM_REGS (I386_LINUX_ORIG_EAX_REGNUM + 1)

/* The shared Linux description of an i386 process whose XSAVE feature
   mask is XCR0; null for 0.  */
extern const struct target_desc *i386_linux_read_description (uint64_t xcr0);

/* The Linux siginfo type with the pointer-bounds fields of x86.  */
extern struct type *x86_linux_get_siginfo_type (struct kivarch *kivarch);

#endif /* DEBUGGER_TDEP_I386_LINUX_TDEP_H */
