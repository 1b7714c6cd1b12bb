/* The host wrappers: the interrupt handler installation.  */

#include <gtest/gtest.h>

#include <csignal>

#include "debugger/top/host-posix.h"

namespace {

volatile sig_atomic_t first_calls;
volatile sig_atomic_t second_calls;

void
first_handler (int)
{
  first_calls++;
}

void
second_handler (int)
{
  second_calls++;
}

TEST (HostPosixTest, SigintHandlerInstallation)
{
  /* The first installation replaces nothing.  */
  EXPECT_EQ (install_sigint_handler (first_handler), nullptr);
  EXPECT_EQ (install_sigint_handler (second_handler), first_handler);

  raise (SIGINT);
  raise (SIGINT);
  EXPECT_EQ (first_calls, 0);
  EXPECT_EQ (second_calls, 2);

  /* Ignoring: an interrupt does nothing (and does not end the test).  */
  EXPECT_EQ (install_sigint_handler (SIG_IGN), second_handler);
  raise (SIGINT);
  EXPECT_EQ (second_calls, 2);

  install_sigint_handler (SIG_DFL);
  signal (SIGINT, SIG_DFL);
}

} /* anonymous namespace */
