/* Inputs shared by the decoder tests: byte buffers of several kinds and
   sizes, and a state to allocate from.  */

#ifndef TESTS_LIBTRELL_TEST_UTIL_H
#define TESTS_LIBTRELL_TEST_UTIL_H

#include <cstdint>
#include <string>
#include <vector>

#include "libtrell/backtrace.h"

namespace trell_test {

typedef std::vector<unsigned char> bytes;

/* random: incompressible; text: few words, long matches; zeros: one
   run; mixed: runs, far copies and noise; skewed: few matches but a
   skewed byte distribution (entropy-coded literals); few: three
   symbols.  */
enum class kind { random, text, zeros, mixed, skewed, few };

/* SIZE bytes of KIND, the same for the same arguments.  */
bytes make_input (kind k, size_t size, uint32_t seed = 1);

/* Names a case for test output.  */
std::string describe (kind k, size_t size);

/* Records every error callback.  */
struct error_log
{
  std::vector<std::pair<std::string, int>> calls;
  static void callback (void *data, const char *msg, int errnum);
};

/* A fresh state; its errors go to LOG.  */
trell_state *new_state (error_log *log);

} // namespace trell_test

#endif /* TESTS_LIBTRELL_TEST_UTIL_H */
