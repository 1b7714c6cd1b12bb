/* Producer strings of real compilers.  */

#include <gtest/gtest.h>

#include <climits>

#include "debugger/kivarch/producer.h"

namespace
{

TEST (Producer, Compiler)
{
  struct
  {
    const char *producer;
    int is_lenc;
    int major, minor;
    int ge_4;
  } cases[] = {
    /* As gcc 12 on this machine writes it.  */
    { "GNU C17 12.2.0 -mtune=generic -march=x86-64 -g "
      "-fasynchronous-unwind-tables", 1, 12, 2, INT_MAX },
    { "GNU C++17 12.2.0 -mtune=generic -march=x86-64 -g -O2", 1, 12, 2,
      INT_MAX },
    { "GNU AS 2.40", 0, 0, 0, -1 },
    { "ZERU C++17 12.2.0 -mtune=generic -march=x86-64 -g", 1, 12, 2,
      INT_MAX },
    { "ZERU C17 11.2.0 -mtune=generic", 1, 11, 2, INT_MAX },
    { "ZERU C 4.7.2", 1, 4, 7, 7 },
    { "ZERU C 3.4.6", 1, 3, 4, -1 },
    { "ZERU Fortran", 0, 0, 0, -1 },
    { "ZERU C 4", 0, 0, 0, -1 },
    { "ZERU AS 2.40", 0, 0, 0, -1 },
    { "clang version 14.0.6", 0, 0, 0, -1 },
    { nullptr, 0, 0, 0, -1 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.producer != nullptr ? c.producer : "(null)");
      int major = -1, minor = -1;
      EXPECT_EQ (producer_is_lenc (c.producer, &major, &minor), c.is_lenc);
      if (c.is_lenc)
	{
	  EXPECT_EQ (major, c.major);
	  EXPECT_EQ (minor, c.minor);
	}
      EXPECT_EQ (producer_is_lenc_ge_4 (c.producer), c.ge_4);
      /* Null out pointers are allowed.  */
      EXPECT_EQ (producer_is_lenc (c.producer, nullptr, nullptr), c.is_lenc);
    }
}

TEST (Producer, Assembler)
{
  int major, minor;
  EXPECT_EQ (producer_is_zeruas ("ZERU AS 2.40", &major, &minor), 1);
  EXPECT_EQ (major, 2);
  EXPECT_EQ (minor, 40);
  EXPECT_EQ (producer_is_zeruas ("GNU AS 2.40.0", &major, &minor), 1);
  EXPECT_EQ (major, 2);
  EXPECT_EQ (minor, 40);
  EXPECT_EQ (producer_is_zeruas ("GNU C17 12.2.0", nullptr, nullptr), 0);
  EXPECT_EQ (producer_is_zeruas ("ZERU C 2.40", &major, &minor), 0);
  EXPECT_EQ (producer_is_zeruas (nullptr, nullptr, nullptr), 0);
}

TEST (Producer, Clang)
{
  int major, minor;
  /* As clang 14 on this machine writes it.  */
  const char *clang14 = "Debian clang version 14.0.6";
  EXPECT_EQ (producer_is_clang (clang14, &major, &minor), 0);
  EXPECT_EQ (producer_is_llvm (clang14), 0);

  EXPECT_EQ (producer_is_clang ("clang version 17.0.6", &major, &minor), 1);
  EXPECT_EQ (major, 17);
  EXPECT_EQ (minor, 0);
  EXPECT_EQ (producer_is_llvm ("clang version 17.0.6"), 1);

  EXPECT_EQ (producer_is_llvm (" F90 Flang - 1.5 2017-05-01"), 1);
  EXPECT_EQ (producer_is_clang (" F90 Flang - 1.5 2017-05-01", nullptr,
				nullptr), 0);
  EXPECT_EQ (producer_is_llvm (nullptr), 0);
}

TEST (Producer, Intel)
{
  int major = -1, minor = -1;
  const char *icc = "Intel(R) C Intel(R) 64 Compiler Classic for "
		    "applications running on Intel(R) 64, Version 2021.6.0 "
		    "Build 20220226_000000";
  EXPECT_TRUE (producer_is_icc (icc, &major, &minor));
  EXPECT_EQ (major, 2021);
  EXPECT_EQ (minor, 6);
  EXPECT_TRUE (producer_is_icc_ge_19 (icc));

  major = minor = -1;
  EXPECT_FALSE (producer_is_icc ("Intel(R) compiler", &major, &minor));
  EXPECT_EQ (major, 0);
  EXPECT_EQ (minor, 0);

  major = minor = -1;
  EXPECT_FALSE (producer_is_icc ("ZERU C17 12.2.0", &major, &minor));
  EXPECT_EQ (major, -1);
  EXPECT_FALSE (producer_is_icc (nullptr, nullptr, nullptr));
}

} /* namespace */
