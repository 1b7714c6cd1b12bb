#include "kivsupport/signals.h"

#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "internal-problem.h"

namespace
{

TEST (SignalTableTest, NamesAndDescriptions)
{
  struct
  {
    int value;
    const char *symbol;
    const char *name;
    const char *string;
  } cases[] = {
    { 0, "KIV_SIGNAL_0", "0", "Signal 0" },
    { 2, "KIV_SIGNAL_INT", "SIGINT", "Interrupt" },
    { 37, "KIV_SIGNAL_LWP", "SIGLWP", "Signal LWP" },
    { 45, "KIV_SIGNAL_REALTIME_33", "SIG33", "Real-time event 33" },
    { 75, "KIV_SIGNAL_REALTIME_63", "SIG63", "Real-time event 63" },
    { 76, "KIV_SIGNAL_CANCEL", "SIGCANCEL", "LWP internal signal" },
    { 77, "KIV_SIGNAL_REALTIME_32", "SIG32", "Real-time event 32" },
    { 78, "KIV_SIGNAL_REALTIME_64", "SIG64", "Real-time event 64" },
    { 141, "KIV_SIGNAL_REALTIME_127", "SIG127", "Real-time event 127" },
    { 142, "KIV_SIGNAL_INFO", "SIGINFO", "Information request" },
    { 143, "KIV_SIGNAL_UNKNOWN", "?", "Unknown signal" },
    { 144, "KIV_SIGNAL_DEFAULT", "?",
      "Internal error: printing KIV_SIGNAL_DEFAULT" },
    { 150, "KIV_EXC_BREAKPOINT", "EXC_BREAKPOINT", "Breakpoint" },
    { 151, "KIV_SIGNAL_LIBRT", "SIGLIBRT", "librt internal signal" },
    { 152, "KIV_SIGNAL_LAST", "?", "KIV_SIGNAL_LAST" },
  };

  for (const auto &c : cases)
    {
      auto sig = (enum kiv_signal) c.value;
      EXPECT_STREQ (kiv_signal_to_symbol_string (sig), c.symbol);
      EXPECT_STREQ (kiv_signal_to_name (sig), c.name) << c.value;
      EXPECT_STREQ (kiv_signal_to_string (sig), c.string) << c.value;
    }

  for (int bad : { 153, -1, 1000 })
    {
      EXPECT_STREQ (kiv_signal_to_string ((enum kiv_signal) bad),
		    "Unknown signal");
      EXPECT_STREQ (kiv_signal_to_name ((enum kiv_signal) bad), "?");
      EXPECT_EQ (internal_error_of ([=] ()
	{
	  kiv_signal_to_symbol_string ((enum kiv_signal) bad);
	}), ("kiv_signal_to_symbol_string: Assertion `(int) sig >= "
	     "KIV_SIGNAL_FIRST && (int) sig <= KIV_SIGNAL_LAST' failed."));
    }
}

TEST (SignalTableTest, FromName)
{
  EXPECT_EQ (kiv_signal_from_name ("SIGINT"), KIV_SIGNAL_INT);
  EXPECT_EQ (kiv_signal_from_name ("sigint"), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_from_name ("EXC_BREAKPOINT"), KIV_EXC_BREAKPOINT);
  EXPECT_EQ (kiv_signal_from_name ("0"), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_from_name ("SIG32"), KIV_SIGNAL_REALTIME_32);
  EXPECT_EQ (kiv_signal_from_name ("SIGLIBRT"), KIV_SIGNAL_LIBRT);
  EXPECT_EQ (kiv_signal_from_name (""), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_from_name ("?"), KIV_SIGNAL_UNKNOWN);

  /* Every short name finds its own value.  */
  for (int v = 1; v < KIV_SIGNAL_LAST; v++)
    {
      const char *name = kiv_signal_to_name ((enum kiv_signal) v);
      if (std::string (name) != "?")
	{
	  EXPECT_EQ (kiv_signal_from_name (name), v) << name;
	}
    }
}

TEST (SignalHostTest, RoundTripOfHostSignals)
{
  struct
  {
    int host;
    enum kiv_signal sig;
  } cases[] = {
    { 0, KIV_SIGNAL_0 },
    { SIGHUP, KIV_SIGNAL_HUP },
    { SIGINT, KIV_SIGNAL_INT },
    { SIGTRAP, KIV_SIGNAL_TRAP },
    { SIGSEGV, KIV_SIGNAL_SEGV },
    { SIGCHLD, KIV_SIGNAL_CHLD },
    { SIGUSR1, KIV_SIGNAL_USR1 },
    { SIGUSR2, KIV_SIGNAL_USR2 },
    { SIGWINCH, KIV_SIGNAL_WINCH },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (kiv_signal_from_host (c.host), c.sig) << c.host;
      EXPECT_TRUE (kiv_signal_to_host_p (c.sig));
      EXPECT_EQ (kiv_signal_to_host (c.sig), c.host);
    }

  /* Every host signal that has a value of ours maps back to itself.  */
  for (int host = 1; host < 256; host++)
    {
      enum kiv_signal sig = kiv_signal_from_host (host);
      if (sig != KIV_SIGNAL_UNKNOWN)
	{
	  EXPECT_EQ (kiv_signal_to_host (sig), host)
	    << host << " " << kiv_signal_to_name (sig);
	}
    }

  EXPECT_EQ (kiv_signal_from_host (-1), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_from_host (SIGRTMAX + 1), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_from_host (SIGRTMIN),
	     kiv_signal_from_name (("SIG" + std::to_string (SIGRTMIN))
				   .c_str ()));
}

#ifdef __FreeBSD__
TEST (SignalHostTest, FreeBSDNumbering)
{
  EXPECT_EQ (kiv_signal_from_host (29), KIV_SIGNAL_INFO);
  EXPECT_EQ (kiv_signal_from_host (30), KIV_SIGNAL_USR1);
  EXPECT_EQ (kiv_signal_from_host (32), KIV_SIGNAL_LWP);
  EXPECT_EQ (kiv_signal_from_host (33), KIV_SIGNAL_LIBRT);
  EXPECT_EQ (kiv_signal_from_host (65), KIV_SIGNAL_REALTIME_65);
  EXPECT_EQ ((int) KIV_SIGNAL_REALTIME_65, 79);
  EXPECT_EQ (kiv_signal_from_host (64), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_from_host (127), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (kiv_signal_to_host (KIV_SIGNAL_INFO), 29);
  EXPECT_EQ (kiv_signal_to_host (KIV_SIGNAL_LWP), 32);
  EXPECT_EQ (kiv_signal_to_host (KIV_SIGNAL_REALTIME_126), 126);
  EXPECT_FALSE (kiv_signal_to_host_p (KIV_SIGNAL_REALTIME_64));
  EXPECT_FALSE (kiv_signal_to_host_p (KIV_SIGNAL_REALTIME_127));
}
#endif

TEST (SignalHostTest, MissingSignalsWarnAndGiveZero)
{
  struct
  {
    enum kiv_signal sig;
    const char *shown;
  } cases[] = {
    { KIV_SIGNAL_REALTIME_33, "SIG33" },
    { KIV_SIGNAL_UNKNOWN, "?" },
    { KIV_EXC_BAD_ACCESS, "EXC_BAD_ACCESS" },
    { KIV_SIGNAL_LAST, "?" },
    { (enum kiv_signal) 400, "?" },
  };
  for (const auto &c : cases)
    {
      EXPECT_FALSE (kiv_signal_to_host_p (c.sig));
      testing::internal::CaptureStderr ();
      EXPECT_EQ (kiv_signal_to_host (c.sig), 0);
      EXPECT_EQ (testing::internal::GetCapturedStderr (),
		 std::string ("warning: Signal ") + c.shown
		 + " does not exist on this system.\n");
    }

  /* Signal 0 exists everywhere and says nothing.  */
  testing::internal::CaptureStderr ();
  EXPECT_EQ (kiv_signal_to_host (KIV_SIGNAL_0), 0);
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
}

}
