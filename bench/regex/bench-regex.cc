// Times xregexec beside the C library's regexec; see README.md.

#include "libtorv/xregex.h"

#include <regex.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

struct bench_case
{
  const char *name;
  const char *pattern;
  bool basic;
  std::string subject;
};

std::string
repeat (const std::string &piece, size_t times)
{
  std::string s;
  for (size_t i = 0; i < times; i++)
    s += piece;
  return s;
}

/* The best of ROUNDS runs of F, in milliseconds.  */
template<typename F>
double
best_ms (int rounds, F f)
{
  double best = 1e300;
  for (int i = 0; i < rounds; i++)
    {
      auto t0 = std::chrono::steady_clock::now ();
      f ();
      std::chrono::duration<double, std::milli> dt
	= std::chrono::steady_clock::now () - t0;
      if (dt.count () < best)
	best = dt.count ();
    }
  return best;
}

std::string
answer (int r, long so, long eo)
{
  if (r != 0)
    return r == REG_NOMATCH ? "-" : "error " + std::to_string (r);
  return std::to_string (so) + "-" + std::to_string (eo);
}

} // namespace

int
main (int argc, char **argv)
{
  int rounds = argc > 1 ? atoi (argv[1]) : 3;
  if (rounds < 1)
    rounds = 1;

  std::string letters;
  for (int i = 0; i < 10000; i++)
    letters += char ('a' + i % 26);
  const bench_case cases[] = {
    { "(.*)*z, 22 bytes", "(.*)*z", false, repeat ("x", 22) },
    { "(.*)*z, 10000 bytes", "(.*)*z", false, repeat ("x", 10000) },
    { "((a+)+)+b, 30 bytes", "((a+)+)+b", false, repeat ("a", 30) },
    { "((a+)+)+b, 10000 bytes", "((a+)+)+b", false, repeat ("a", 10000) },
    { "(a|aa)*c, 30 a + xc", "(a|aa)*c", false, repeat ("a", 30) + "xc" },
    { "(a|aa)*c, 10000 a + xc", "(a|aa)*c", false,
      repeat ("a", 10000) + "xc" },
    { "(a|b)*c, 10000 bytes", "(a|b)*c", false, repeat ("a", 10000) },
    { "\\(.*\\)*zzzq (apropos), 2000 bytes", "\\(.*\\)*zzzq", true,
      repeat ("help text ", 200) },
    { "literal, 100000 bytes", "needle", false,
      repeat ("haystack ", 11111) + "needle" },
    { "[a-z]+_[0-9]+, 100000 bytes", "[a-z]+_[0-9]+", false,
      repeat ("symbol ", 14285) + "name_42" },
    { "^.*foo.*bar$, 10000 bytes", "^.*foo.*bar$", false,
      letters + "foo" + letters + "bar" },
    { "(x.?)*y, 10000 bytes", "(x.?)*y", false, repeat ("xx", 5000) },
  };

  printf ("%-36s %12s %12s  %-12s %-12s\n", "case", "xregexec ms",
	  "regexec ms", "xregexec", "regexec");
  for (const bench_case &c : cases)
    {
      int cflags = c.basic ? 0 : REG_EXTENDED;
      xre::regex_t ours;
      ::regex_t theirs;
      if (xregcomp (&ours, c.pattern, cflags) != 0
	  || regcomp (&theirs, c.pattern, cflags) != 0)
	{
	  printf ("%-36s does not compile\n", c.name);
	  continue;
	}
      xre::regmatch_t m1[1] = { { -1, -1 } };
      ::regmatch_t m2[1] = { { -1, -1 } };
      int r1 = 0, r2 = 0;
      double t1 = best_ms (rounds, [&] {
	r1 = xregexec (&ours, c.subject.c_str (), 1, m1, 0);
      });
      double t2 = best_ms (rounds, [&] {
	r2 = regexec (&theirs, c.subject.c_str (), 1, m2, 0);
      });
      printf ("%-36s %12.3f %12.3f  %-12s %-12s\n", c.name, t1, t2,
	      answer (r1, m1[0].rm_so, m1[0].rm_eo).c_str (),
	      answer (r2, m2[0].rm_so, m2[0].rm_eo).c_str ());
      xregfree (&ours);
      regfree (&theirs);
    }
  return 0;
}
