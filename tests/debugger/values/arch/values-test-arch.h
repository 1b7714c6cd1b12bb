/* An architecture for the value tests and benchmarks that stays put
   whatever processor back ends are built in: a 64-bit little-endian
   layout like x86-64's (long double in the x87 80-bit format in 16
   bytes, signed char), registered on the alpha architecture records,
   which no back end of this build claims.  */

#ifndef TESTS_DEBUGGER_VALUES_ARCH_VALUES_TEST_ARCH_H
#define TESTS_DEBUGGER_VALUES_ARCH_VALUES_TEST_ARCH_H

struct kivarch;

/* The verified vector, registering the family the first time.  */
extern struct kivarch *values_test_arch ();

#endif
