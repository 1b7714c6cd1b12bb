#include "tests/libtrell/test-util.h"

#include <random>

namespace trell_test {

bytes
make_input (kind k, size_t size, uint32_t seed)
{
  std::mt19937 rng (seed);
  bytes out;
  out.reserve (size);
  static const char *const words[]
    = { "frame ", "line ", "function ", "section ", "debug_info ",
	"\n", "0x7f3a", "backtrace ", "abbrev ", "unit " };
  while (out.size () < size)
    {
      switch (k)
	{
	case kind::random:
	  out.push_back (rng () & 0xff);
	  break;
	case kind::text:
	  for (const char *w = words[rng () % 10]; *w != '\0'; w++)
	    out.push_back (*w);
	  break;
	case kind::zeros:
	  out.push_back (0);
	  break;
	case kind::skewed:
	  {
	    uint32_t r = rng ();
	    int c = __builtin_ctz (r | 0x80000000u);
	    out.push_back (c < 4 ? "etao"[c] : 32 + ((r >> 20) & 63));
	  }
	  break;
	case kind::few:
	  {
	    uint32_t r = rng () % 10;
	    out.push_back (r < 5 ? 'a' : r < 8 ? 'b' : '\n');
	  }
	  break;
	case kind::mixed:
	  {
	    /* Runs, copies of earlier bytes and noise: every kind of
	       match distance and length.  */
	    unsigned what = rng () % 3;
	    size_t n = 1 + rng () % 300;
	    for (size_t i = 0; i < n; i++)
	      if (what == 0)
		out.push_back ('r');
	      else if (what == 1 && out.size () > 40000)
		out.push_back (out[out.size () - 40000 + (rng () % 7)]);
	      else
		out.push_back (rng () & 0xff);
	  }
	  break;
	}
    }
  out.resize (size);
  return out;
}

std::string
describe (kind k, size_t size)
{
  static const char *const names[] = { "random", "text",   "zeros",
				       "mixed",	 "skewed", "few" };
  return std::string (names[int (k)]) + "/" + std::to_string (size);
}

void
error_log::callback (void *data, const char *msg, int errnum)
{
  static_cast<error_log *> (data)->calls.emplace_back (msg, errnum);
}

trell_state *
new_state (error_log *log)
{
  return backtrace_create_state (nullptr, 0, error_log::callback, log);
}

} // namespace trell_test
