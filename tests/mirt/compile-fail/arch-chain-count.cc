/* A chain's declared count must agree with its rows: a record added to
   the rows without the declaration (or the other way round) does not
   compile.  The links come from the builder alone.  */

#include "mirt/arch-chains.h"

extern const mirt_arch_chain<2> test_chain;

constexpr mirt_arch_row test_rows[] = {
  {32, 32, 8, mirt_arch_unknown, 0, "one", "one", 0, true,
   nullptr, nullptr, nullptr},
  {32, 32, 8, mirt_arch_unknown, 1, "two", "two", 0, false,
   nullptr, nullptr, nullptr},
#ifdef RECORD_NOT_DECLARED
  {32, 32, 8, mirt_arch_unknown, 2, "three", "three", 0, false,
   nullptr, nullptr, nullptr},
#endif
};

constexpr mirt_arch_chain<std::size (test_rows)> test_chain
  = mirt_build_arch_chain (test_chain, test_rows);

static_assert (test_chain.records[0].next == &test_chain.records[1], "");
static_assert (test_chain.records[1].next == nullptr, "");
