/* rpl_fnmatch: choosing between the byte and the wide-character matcher
   and converting the texts for the latter.  */

#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "zerulib/fnmatch-loop.h"

namespace zerulib_fnmatch {

int fnmatch_posix_mode;

thread_local ext_context *current_ext_context;

} // namespace zerulib_fnmatch

namespace {

using namespace zerulib_fnmatch;

/* Texts shorter than this are converted on the stack.  */
const size_t stack_chars = 1024;

/* A wide copy of a multibyte text.  */
class wide_text
{
public:
  wide_text () = default;
  ~wide_text () { rpl_free (m_heap); }

  wide_text (const wide_text &) = delete;
  wide_text &operator= (const wide_text &) = delete;

  /* 0 on success, -1 for an invalid sequence, -2 when memory ran out.  */
  int convert (const char *text)
  {
    mbstate_t ps;
    memset (&ps, 0, sizeof ps);
    const char *src = text;

    if (strnlen (text, stack_chars) < stack_chars)
      {
	size_t n = mbsrtowcs (m_stack, &src, stack_chars, &ps);
	if (n == (size_t) -1)
	  return -1;
	if (src == nullptr)
	  {
	    assert (mbsinit (&ps));
	    m_text = m_stack;
	    m_length = n;
	    return 0;
	  }
	/* The conversion stopped early: start again on the heap.  */
	memset (&ps, 0, sizeof ps);
	src = text;
      }

    size_t n = mbsrtowcs (nullptr, &src, 0, &ps);
    if (n == (size_t) -1)
      return -1;
    assert (mbsinit (&ps));
    if (n >= ((size_t) 1 << 62) - 1
	|| n + 1 > SIZE_MAX / sizeof (wchar_t))
      {
	errno = ENOMEM;
	return -2;
      }
    m_heap = static_cast<wchar_t *> (malloc ((n + 1) * sizeof (wchar_t)));
    if (m_heap == nullptr)
      return -2;
    src = text;
    memset (&ps, 0, sizeof ps);
    mbsrtowcs (m_heap, &src, n + 1, &ps);
    assert (mbsinit (&ps));
    m_text = m_heap;
    m_length = n;
    return 0;
  }

  const wchar_t *text () const { return m_text; }
  size_t length () const { return m_length; }

private:
  wchar_t m_stack[stack_chars];
  wchar_t *m_heap = nullptr;
  const wchar_t *m_text = nullptr;
  size_t m_length = 0;
};

/* Makes CTX the context of this thread's call for as long as it lives.  */
class scoped_ext_context
{
public:
  explicit scoped_ext_context (ext_context *ctx)
  {
    current_ext_context = ctx;
  }
  ~scoped_ext_context () { current_ext_context = nullptr; }

  scoped_ext_context (const scoped_ext_context &) = delete;
  scoped_ext_context &operator= (const scoped_ext_context &) = delete;
};

} // namespace

int
rpl_fnmatch (const char *pattern, const char *string, int flags)
{
  std::optional<ext_context> ctx;
  if (flags & FNM_EXTPATTERNS)
    ctx.emplace ();
  scoped_ext_context scope (ctx.has_value () ? &*ctx : nullptr);

  if (MB_CUR_MAX == 1)
    return loop<char>::match (pattern, string, string + strlen (string),
			      (flags & FNM_PERIOD) != 0, flags, nullptr);

  wide_text wpattern, wstring;
  int r = wpattern.convert (pattern);
  if (r != 0)
    return r;
  r = wstring.convert (string);
  if (r != 0)
    return r;
  return loop<wchar_t>::match (wpattern.text (), wstring.text (),
			       wstring.text () + wstring.length (),
			       (flags & FNM_PERIOD) != 0, flags, nullptr);
}
