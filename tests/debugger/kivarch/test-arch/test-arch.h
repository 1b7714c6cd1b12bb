/* A small architecture family for unit tests, registered on the RISC-V
   records, which no back end of this system uses: 64-bit for
   "riscv:rv64", 32-bit for "riscv:rv32", either byte order, with a few
   raw registers of assorted types and one pseudo register.  It refuses
   the default record "riscv", so that tests can see a family reject a
   request.  */

#ifndef TESTS_DEBUGGER_KIVARCH_TEST_ARCH_H
#define TESTS_DEBUGGER_KIVARCH_TEST_ARCH_H

#include "debugger/kivarch/kivarch.h"

/* Register numbers of the test architecture.  */
enum test_arch_regnum
{
  TEST_R0_REGNUM,		/* 8 bytes, integer.  */
  TEST_R1_REGNUM,		/* 8 bytes, integer.  */
  TEST_SP_REGNUM,		/* 8 bytes, data pointer.  */
  TEST_PC_REGNUM,		/* 8 bytes, code pointer.  */
  TEST_V0_REGNUM,		/* 16 bytes, vector of four floats.  */
  TEST_F0_REGNUM,		/* 8 bytes, double.  */
  TEST_HIDDEN_REGNUM,		/* 4 bytes, no name.  */
  TEST_NUM_REGS,

  /* The low 32 bits of r0.  */
  TEST_W0_REGNUM = TEST_NUM_REGS,
  TEST_NUM_COOKED_REGS
};

/* Register the family (once; later calls do nothing).  */
extern void kivarch_test_arch_register ();

/* The verified vector for the record named PRINTABLE_NAME with OSABI.  */
extern struct kivarch *kivarch_test_arch (const char *printable_name
					    = "riscv:rv64",
					  enum kiv_osabi osabi
					    = KIV_OSABI_LINUX);

/* How often the family's init function built a new vector.  */
extern int kivarch_test_arch_new_vectors ();

#endif /* TESTS_DEBUGGER_KIVARCH_TEST_ARCH_H */
