#include "libtorv/safe-ctype.h"

#include <cctype>
#include <clocale>
#include <gtest/gtest.h>

// The table must agree with the C locale's classification for every ASCII
// byte, and give nothing for the upper half whatever the locale says.
TEST (SafeCtype, AgreesWithPosixLocaleForAscii)
{
  std::setlocale (LC_ALL, "C");
  for (int c = 0; c < 0x80; c++)
    {
      SCOPED_TRACE (c);
      EXPECT_EQ (!!ISALPHA (c), !!std::isalpha (c));
      EXPECT_EQ (!!ISDIGIT (c), !!std::isdigit (c));
      EXPECT_EQ (!!ISXDIGIT (c), !!std::isxdigit (c));
      EXPECT_EQ (!!ISSPACE (c), !!std::isspace (c));
      EXPECT_EQ (!!ISPUNCT (c), !!std::ispunct (c));
      EXPECT_EQ (!!ISPRINT (c), !!std::isprint (c));
      EXPECT_EQ (!!ISCNTRL (c), !!std::iscntrl (c));
      EXPECT_EQ (!!ISBLANK (c), !!std::isblank (c));
      EXPECT_EQ (TOLOWER (c), std::tolower (c));
      EXPECT_EQ (TOUPPER (c), std::toupper (c));
    }
  for (int c = 0x80; c < 0x100; c++)
    {
      EXPECT_EQ (_sch_istable[c], 0) << c;
      EXPECT_EQ (TOLOWER (c), c);
    }
}

TEST (SafeCtype, IdentifierAndVerticalSpaceClasses)
{
  EXPECT_TRUE (ISIDST ('_'));
  EXPECT_TRUE (ISIDST ('z'));
  EXPECT_FALSE (ISIDST ('1'));
  EXPECT_TRUE (ISIDNUM ('1'));
  EXPECT_TRUE (IS_VSPACE ('\n'));
  EXPECT_TRUE (IS_VSPACE ('\r'));
  EXPECT_FALSE (IS_VSPACE ('\t'));
  EXPECT_TRUE (IS_NVSPACE ('\0'));
  EXPECT_TRUE (IS_NVSPACE ('\f'));
  // Negative chars index the table safely.
  EXPECT_FALSE (ISALPHA ((char) -1));
}
