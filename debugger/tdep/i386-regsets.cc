/* The register sets of i386 core files and the x86-64 floating-point
   set.  */

#include <cstring>

#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/regset.h"
#include "debugger/tdep/amd64-tdep.h"
#include "debugger/tdep/i386-tdep.h"
#include "debugger/tdep/i387-tdep.h"
#include "kivsupport/errors.h"

void
i386_supply_gregset (const struct regset *regset, struct regcache *regcache,
		     int regnum, const void *gregs, size_t len)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  const kiv_byte *regs = (const kiv_byte *) gregs;

  kiv_assert (len >= tdep->sizeof_gregset);

  for (int i = 0; i < tdep->gregset_num_regs; i++)
    if ((regnum == i || regnum == -1)
	&& tdep->gregset_reg_offset[i] != -1)
      regcache->raw_supply (i, regs + tdep->gregset_reg_offset[i]);
}

void
i386_collect_gregset (const struct regset *regset,
		      const struct regcache *regcache, int regnum,
		      void *gregs, size_t len)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  kiv_byte *regs = (kiv_byte *) gregs;

  kiv_assert (len >= tdep->sizeof_gregset);

  for (int i = 0; i < tdep->gregset_num_regs; i++)
    if ((regnum == i || regnum == -1)
	&& tdep->gregset_reg_offset[i] != -1)
      regcache->raw_collect (i, regs + tdep->gregset_reg_offset[i]);
}

void
i386_supply_fpregset (const struct regset *regset, struct regcache *regcache,
		      int regnum, const void *fpregs, size_t len)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  if (len == I387_SIZEOF_FXSAVE)
    {
      i387_supply_fxsave (regcache, regnum, fpregs);
      return;
    }

  kiv_assert (len >= tdep->sizeof_fpregset);
  i387_supply_fsave (regcache, regnum, fpregs);
}

void
i386_collect_fpregset (const struct regset *regset,
		       const struct regcache *regcache, int regnum,
		       void *fpregs, size_t len)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  if (len == I387_SIZEOF_FXSAVE)
    {
      i387_collect_fxsave (regcache, regnum, fpregs);
      return;
    }

  kiv_assert (len >= tdep->sizeof_fpregset);
  i387_collect_fsave (regcache, regnum, fpregs);
}

const struct regset i386_gregset =
{
  nullptr, i386_supply_gregset, i386_collect_gregset, 0
};

const struct regset i386_fpregset =
{
  nullptr, i386_supply_fpregset, i386_collect_fpregset, 0
};

void
i386_iterate_over_regset_sections (struct kivarch *kivarch,
				   iterate_over_regset_sections_cb *cb,
				   void *cb_data,
				   const struct regcache *regcache)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  cb (".reg", tdep->sizeof_gregset, tdep->sizeof_gregset, &i386_gregset,
      nullptr, cb_data);
  if (tdep->sizeof_fpregset)
    cb (".reg2", tdep->sizeof_fpregset, tdep->sizeof_fpregset,
	tdep->fpregset, nullptr, cb_data);
}

static void
amd64_supply_fpregset (const struct regset *regset, struct regcache *regcache,
		       int regnum, const void *fpregs, size_t len)
{
  i386_kivarch_tdep *tdep
    = kivarch_tdep<i386_kivarch_tdep> (regcache->arch ());

  kiv_assert (len >= tdep->sizeof_fpregset);
  amd64_supply_fxsave (regcache, regnum, fpregs);
}

static void
amd64_collect_fpregset (const struct regset *regset,
			const struct regcache *regcache, int regnum,
			void *fpregs, size_t len)
{
  i386_kivarch_tdep *tdep
    = kivarch_tdep<i386_kivarch_tdep> (regcache->arch ());

  kiv_assert (len >= tdep->sizeof_fpregset);
  amd64_collect_fxsave (regcache, regnum, fpregs);
}

const struct regset amd64_fpregset =
{
  nullptr, amd64_supply_fpregset, amd64_collect_fpregset, 0
};
