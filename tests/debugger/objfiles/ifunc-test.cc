/* Indirect functions: the per-objfile cache of resolved targets.  */

#include <gtest/gtest.h>

#include "debugger/objfiles/ifunc.h"
#include "debugger/objfiles/minsyms.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

TEST (IfuncTest, CacheOfResolvedTargets)
{
  scoped_test_objfile objf (fixture_path ("nopie"));

  bound_minimal_symbol impl = lookup_minimal_symbol ("add_impl");
  bound_minimal_symbol main_sym = lookup_minimal_symbol ("main");
  bound_minimal_symbol plt = lookup_minimal_symbol ("puts@plt");
  ASSERT_NE (impl.minsym, nullptr);
  ASSERT_NE (main_sym.minsym, nullptr);
  ASSERT_NE (plt.minsym, nullptr);

  CORE_ADDR addr = 0;
  EXPECT_FALSE (elf_ifunc_cache_lookup ("add", &addr));

  /* Only the start of a symbol, and never a PLT stub.  */
  EXPECT_FALSE (elf_ifunc_cache_store ("add", impl.value_address () + 1));
  EXPECT_FALSE (elf_ifunc_cache_store ("add", plt.value_address ()));
  EXPECT_TRUE (elf_ifunc_cache_store ("add", impl.value_address ()));
  ASSERT_TRUE (elf_ifunc_cache_lookup ("add", &addr));
  EXPECT_EQ (addr, impl.value_address ());
  EXPECT_TRUE (zeru_ifunc_resolve_name ("add", &addr));

  /* A changed target warns and is kept.  */
  std::string out = output_of ([&] ()
    {
      EXPECT_TRUE (elf_ifunc_cache_store ("add", main_sym.value_address ()));
    });
  EXPECT_NE (out.find ("zeru-indirect-function \"add\" has changed its "
		       "resolved function_address from"),
	     std::string::npos) << out;
  ASSERT_TRUE (elf_ifunc_cache_lookup ("add", &addr));
  EXPECT_EQ (addr, main_sym.value_address ());

  /* Without a process the GOT cannot be read.  */
  EXPECT_FALSE (elf_ifunc_from_got ("puts", &addr));
}

} // namespace
