// Times the decimal library beside the compiler's decimal types; see
// README.md.

#include "decnumber/decimal64.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#ifdef HAVE_GCC_DECIMAL
#include <decimal/decimal>
#endif

namespace
{

constexpr int OPS = 200000;

/* The best of five runs of F over OPS operations, in ns per operation.  */
template <typename F>
double
best_ns (F f)
{
  double best = 1e300;
  for (int round = 0; round < 5; round++)
    {
      auto t0 = std::chrono::steady_clock::now ();
      f ();
      std::chrono::duration<double, std::nano> dt
	= std::chrono::steady_clock::now () - t0;
      if (dt.count () / OPS < best)
	best = dt.count () / OPS;
    }
  return best;
}

volatile uint32_t sink;

} // namespace

int
main ()
{
  std::vector<std::string> texts;
  for (int i = 0; i < 64; i++)
    texts.push_back (std::to_string (i * 7919 + 13) + "."
		     + std::to_string (i * 104729 % 1000003) + "E"
		     + std::to_string (i % 40 - 20));
  std::vector<decimal64> values (texts.size ());
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_DECIMAL64);
  for (size_t i = 0; i < texts.size (); i++)
    decimal64FromString (&values[i], texts[i].c_str (), &ctx);

  double parse = best_ns ([&] {
    decimal64 d;
    for (int i = 0; i < OPS; i++)
      {
	decimal64FromString (&d, texts[i & 63].c_str (), &ctx);
	sink = d.words[0];
      }
  });
  double print = best_ns ([&] {
    char buf[DECIMAL64_STRING];
    for (int i = 0; i < OPS; i++)
      {
	decimal64ToString (&values[i & 63], buf);
	sink = buf[0];
      }
  });
  auto arith = [&] (decNumber *(*op) (decNumber *, const decNumber *,
				       const decNumber *, decContext *)) {
    return best_ns ([&] {
      decNumberWithDigits<16> a, b, r;
      decimal64 d;
      for (int i = 0; i < OPS; i++)
	{
	  decimal64ToNumber (&values[i & 63], a.get ());
	  decimal64ToNumber (&values[(i * 5 + 1) & 63], b.get ());
	  op (r.get (), a.get (), b.get (), &ctx);
	  decimal64FromNumber (&d, r.get (), &ctx);
	  sink = d.words[0];
	}
    });
  };
  double add = arith (decNumberAdd);
  double mul = arith (decNumberMultiply);
  double div = arith (decNumberDivide);

  printf ("%-22s %10s %12s\n", "decimal64 operation", "decnumber",
	  "compiler");
#ifdef HAVE_GCC_DECIMAL
  using std::decimal::decimal64;
  std::vector<std::decimal::decimal64> gv;
  for (int i = 0; i < 64; i++)
    gv.push_back (std::decimal::decimal64 (i * 7919 + 13)
		  / std::decimal::decimal64 (1000 + i));
  auto garith = [&] (int which) {
    return best_ns ([&] {
      for (int i = 0; i < OPS; i++)
	{
	  std::decimal::decimal64 a = gv[i & 63], b = gv[(i * 5 + 1) & 63];
	  std::decimal::decimal64 r
	    = which == 0 ? a + b : which == 1 ? a * b : a / b;
	  sink = (uint32_t) std::decimal::decimal64_to_long_long (r);
	}
    });
  };
  printf ("%-22s %10.1f %12s\n", "parse text", parse, "-");
  printf ("%-22s %10.1f %12s\n", "print text", print, "-");
  printf ("%-22s %10.1f %12.1f\n", "decode, add, encode", add, garith (0));
  printf ("%-22s %10.1f %12.1f\n", "decode, mul, encode", mul, garith (1));
  printf ("%-22s %10.1f %12.1f\n", "decode, div, encode", div, garith (2));
#else
  printf ("%-22s %10.1f\n%-22s %10.1f\n%-22s %10.1f\n%-22s %10.1f\n"
	  "%-22s %10.1f\n",
	  "parse text", parse, "print text", print, "decode, add, encode",
	  add, "decode, mul, encode", mul, "decode, div, encode", div);
#endif
  return 0;
}
