#include "tests/mirt/toy-format.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <unistd.h>

namespace toy {

namespace {

void
put32 (std::string &out, uint32_t v)
{
  char b[4];
  mirt_putl32 (v, b);
  out.append (b, 4);
}

const behaviour *
behaviour_of (const mirt *abfd)
{
  return static_cast<const behaviour *> (abfd->target->backend_data);
}

void
toy_cleanup (mirt *)
{
}

mirt_cleanup
toy_object_p (mirt *abfd)
{
  const behaviour *b = behaviour_of (abfd);
  for (int i = 0; i < b->diagnostics; i++)
    _mirt_error_handler ("%pB: %s says %d", abfd, abfd->target->name, i);

  uint8_t hdr[12];
  if (mirt_read (hdr, sizeof hdr, abfd) != sizeof hdr
      || memcmp (hdr, b->magic, 4) != 0)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }
  uint32_t count = mirt_getl32 (hdr + 4);
  if (count > 64)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }
  abfd->flags |= mirt_getl32 (hdr + 8);
  abfd->tdata = mirt_alloc (abfd, 16);
  for (uint32_t i = 0; i < count; i++)
    {
      uint8_t ent[44];
      if (mirt_read (ent, sizeof ent, abfd) != sizeof ent)
	{
	  mirt_set_error (mirt_error_file_truncated);
	  return nullptr;
	}
      char *name = static_cast<char *> (mirt_alloc (abfd, 33));
      if (name == nullptr)
	return nullptr;
      memcpy (name, ent, 32);
      name[32] = '\0';
      asection *sec = mirt_make_section_anyway_with_flags
	(abfd, name, (uint32_t) mirt_getl32 (ent + 40));
      if (sec == nullptr)
	return nullptr;
      sec->filepos = (mirt_file_ptr) mirt_getl32 (ent + 32);
      sec->size = mirt_getl32 (ent + 36);
      if (mirt_section_size_insane (abfd, sec))
	return nullptr;
    }
  return toy_cleanup;
}

bool
toy_write_object (mirt *abfd)
{
  std::vector<section_spec> secs;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      section_spec spec;
      spec.name = s->name;
      spec.flags = s->flags & ~SEC_IN_MEMORY;
      if (s->contents != nullptr)
	spec.contents.assign (reinterpret_cast<char *> (s->contents),
			      s->size);
      else
	spec.contents.assign (s->size, '\0');
      secs.push_back (spec);
    }
  std::string bytes = image (behaviour_of (abfd)->magic, secs, abfd->flags);
  return (mirt_seek (abfd, 0, SEEK_SET) == 0
	  && mirt_write (bytes.data (), (int64_t) bytes.size (), abfd)
	     == (int64_t) bytes.size ());
}

bool
toy_set_section_contents (mirt *, asection *, const void *, mirt_file_ptr,
			  mirt_size_type)
{
  return true;
}

std::vector<std::string> captured;

void
capture_handler (const char *fmt, va_list ap)
{
  char buf[1024];
  va_list copy;
  va_copy (copy, ap);
  struct sink
  {
    static int print (void *stream, const char *f, ...)
    {
      std::string *s = static_cast<std::string *> (stream);
      char tmp[1024];
      va_list a;
      va_start (a, f);
      int n = vsnprintf (tmp, sizeof tmp, f, a);
      va_end (a);
      s->append (tmp);
      return n;
    }
  };
  std::string text;
  _mirt_doprnt (sink::print, &text, fmt, copy);
  va_end (copy);
  (void) buf;
  captured.push_back (text);
}

struct memory_stream
{
  std::string bytes;
};

void *
mem_open (mirt *, void *closure)
{
  return closure;
}

int64_t
mem_pread (mirt *, void *stream, void *buf, int64_t n, int64_t off)
{
  memory_stream *m = static_cast<memory_stream *> (stream);
  if (off < 0 || (uint64_t) off >= m->bytes.size ())
    return 0;
  size_t take = std::min<uint64_t> ((uint64_t) n, m->bytes.size () - off);
  memcpy (buf, m->bytes.data () + off, take);
  return (int64_t) take;
}

int
mem_close (mirt *, void *stream)
{
  delete static_cast<memory_stream *> (stream);
  return 0;
}

int
mem_stat (mirt *, void *stream, struct stat *sb)
{
  sb->st_size = (off_t) static_cast<memory_stream *> (stream)->bytes.size ();
  return 0;
}

} // namespace

std::string
image (const char *magic, const std::vector<section_spec> &sections,
       uint32_t file_flags)
{
  std::string out (magic, 4);
  put32 (out, (uint32_t) sections.size ());
  put32 (out, file_flags);
  uint32_t pos = 12 + 44 * (uint32_t) sections.size ();
  for (const section_spec &s : sections)
    {
      std::string name = s.name;
      name.resize (32, '\0');
      out += name;
      put32 (out, pos);
      put32 (out, (uint32_t) s.contents.size ());
      put32 (out, s.flags);
      pos += (uint32_t) s.contents.size ();
    }
  for (const section_spec &s : sections)
    out += s.contents;
  return out;
}

const mirt_target *
make_vector (const char *name, unsigned priority, behaviour b)
{
  static std::deque<mirt_target> vectors;
  static std::deque<behaviour> behaviours;
  behaviours.push_back (b);
  mirt_target v {};
  v.name = name;
  v.flavour = mirt_target_unknown_flavour;
  v.byteorder = MIRT_ENDIAN_LITTLE;
  v.header_byteorder = MIRT_ENDIAN_LITTLE;
  v.object_flags = MIRT_HAS_RELOC | MIRT_EXEC_P | MIRT_HAS_SYMS
		   | MIRT_DYNAMIC | MIRT_IN_MEMORY;
  v.section_flags = ~0u;
  v.match_priority = (unsigned char) priority;
  _mirt_init_stub_target (&v);
  v.check_format[mirt_object] = toy_object_p;
  v.set_format[mirt_object] = _mirt_stub_true;
  v.write_contents[mirt_object] = toy_write_object;
  v.set_section_contents = toy_set_section_contents;
  v.backend_data = &behaviours.back ();
  vectors.push_back (v);
  return &vectors.back ();
}

scoped_targets::scoped_targets (std::vector<const mirt_target *> targets,
				std::vector<const mirt_target *> associated,
				const mirt_target *default_vector)
  : m_targets (std::move (targets)), m_associated (std::move (associated))
{
  m_targets.push_back (nullptr);
  m_associated.push_back (nullptr);
  _mirt_set_target_lists (m_targets.data (), m_associated.data (),
			  default_vector);
}

scoped_targets::~scoped_targets ()
{
  _mirt_set_target_lists (nullptr, nullptr, nullptr);
}

scoped_diagnostics::scoped_diagnostics ()
  : m_old (mirt_set_error_handler (capture_handler))
{
  captured.clear ();
}

scoped_diagnostics::~scoped_diagnostics ()
{
  mirt_set_error_handler (m_old);
}

const std::vector<std::string> &
scoped_diagnostics::messages () const
{
  return captured;
}

temp_file::temp_file (const std::string &bytes)
{
  char tmpl[] = "/tmp/mirt-test-XXXXXX";
  int fd = mkstemp (tmpl);
  if (fd < 0)
    abort ();
  if (write (fd, bytes.data (), bytes.size ()) != (ssize_t) bytes.size ())
    abort ();
  close (fd);
  m_path = tmpl;
}

temp_file::~temp_file ()
{
  unlink (m_path.c_str ());
}

mirt *
open_memory (const std::string &bytes, const char *target)
{
  memory_stream *m = new memory_stream { bytes };
  mirt *abfd = mirt_openr_iovec ("memory", target, mem_open, m, mem_pread,
				 mem_close, mem_stat);
  if (abfd == nullptr)
    delete m;
  return abfd;
}

mirt *
memory_output (const char *target_name)
{
  mirt *templ = open_memory ("x", target_name);
  if (templ == nullptr)
    return nullptr;
  mirt *out = mirt_create ("out", templ);
  mirt_close (templ);
  if (out != nullptr && !mirt_make_writable (out))
    {
      mirt_close (out);
      return nullptr;
    }
  return out;
}

} // namespace toy
