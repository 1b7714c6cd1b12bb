// Times reading the static and dynamic symbol tables of a large shared
// object (libstdc++ by default) through the object-file library.
//
//   bench-elf-symtab [FILE] [ROUNDS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mirt/elf-generic.h"
#include "mirt/mirt.h"

extern const mirt_target x86_64_elf64_vec;
extern const mirt_target x86_64_elf64_fbsd_vec;

int
main (int argc, char **argv)
{
  /* The target list names the vectors weakly: refer to them so that
     they are linked in.  */
  static const mirt_target *volatile keep[] = {
    &x86_64_elf64_vec, &x86_64_elf64_fbsd_vec, &elf64_le_vec, &elf32_le_vec,
  };
  if (keep[0] == nullptr)
    return 2;
  const char *path = argc > 1 ? argv[1]
			      : "/usr/lib/x86_64-linux-gnu/libstdc++.so.6";
  int rounds = argc > 2 ? atoi (argv[2]) : 20;
  mirt_init ();
  double best = 1e9;
  long count = 0;
  for (int r = 0; r < rounds; r++)
    {
      auto t0 = std::chrono::steady_clock::now ();
      mirt *abfd = mirt_openr (path, nullptr);
      if (abfd == nullptr || !mirt_check_format (abfd, mirt_object))
	{
	  fprintf (stderr, "%s: %s\n", path, mirt_errmsg (mirt_get_error ()));
	  return 1;
	}
      count = 0;
      for (int dyn = 0; dyn < 2; dyn++)
	{
	  long need = dyn ? mirt_get_dynamic_symtab_upper_bound (abfd)
			  : mirt_get_symtab_upper_bound (abfd);
	  if (need <= 0)
	    continue;
	  std::vector<asymbol *> syms ((size_t) need / sizeof (asymbol *) + 1);
	  long n = dyn ? mirt_canonicalize_dynamic_symtab (abfd, syms.data ())
		       : mirt_canonicalize_symtab (abfd, syms.data ());
	  if (n > 0)
	    count += n;
	  /* Version names are part of what a reader asks for.  */
	  for (long i = 0; i < n; i++)
	    {
	      bool hidden;
	      (void) mirt_get_symbol_version_string (abfd, syms[(size_t) i],
						     false, &hidden);
	    }
	}
      mirt_close (abfd);
      double ms = std::chrono::duration<double, std::milli> (
		    std::chrono::steady_clock::now () - t0).count ();
      if (ms < best)
	best = ms;
    }
  printf ("%s: %ld symbols, best of %d rounds %.3f ms (%.1f ns/symbol)\n",
	  path, count, rounds, best, count ? best * 1e6 / count : 0.0);
  return 0;
}
