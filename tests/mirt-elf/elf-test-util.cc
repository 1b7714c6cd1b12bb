/* Helpers of the generic ELF tests.  */

#include "elf-test-util.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

#include "mirt/elf-generic.h"

extern const mirt_target x86_64_elf64_vec;
extern const mirt_target x86_64_elf64_fbsd_vec;

namespace elftest {

namespace {

/* The target list names the vectors weakly; these references link them
   in.  */
const mirt_target *volatile linked_vectors[] = {
  &x86_64_elf64_vec, &x86_64_elf64_fbsd_vec, &elf64_le_vec, &elf64_be_vec,
};

std::vector<std::string> captured;
int capture_depth;
mirt_error_handler_type previous_handler;

int
append (void *stream, const char *fmt, ...)
{
  char buf[1024];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  *static_cast<std::string *> (stream) += buf;
  return n;
}

void
capture_handler (const char *fmt, va_list ap)
{
  std::string text;
  mirt_print_error (append, &text, fmt, ap);
  captured.push_back (text);
}

} // namespace

std::string
fixture (const char *name)
{
  return std::string (KIV_ELF_FIXTURE_DIR) + "/" + name;
}

std::vector<uint8_t>
read_file (const std::string &path)
{
  std::ifstream f (path, std::ios::binary);
  return std::vector<uint8_t> (std::istreambuf_iterator<char> (f), {});
}

std::string
write_temp (const std::vector<uint8_t> &bytes)
{
  char path[] = "/tmp/kiv-elf-test-XXXXXX";
  int fd = mkstemp (path);
  EXPECT_GE (fd, 0);
  if (fd < 0)
    return "";
  size_t done = 0;
  while (done < bytes.size ())
    {
      ssize_t w = write (fd, bytes.data () + done, bytes.size () - done);
      if (w <= 0)
	break;
      done += (size_t) w;
    }
  close (fd);
  return path;
}

mirt *
open_object (const std::string &path, const char *target)
{
  if (linked_vectors[0] == nullptr)
    return nullptr;
  mirt *abfd = mirt_openr (path.c_str (), target);
  if (abfd == nullptr)
    return nullptr;
  if (!mirt_check_format (abfd, mirt_object))
    {
      mirt_close (abfd);
      return nullptr;
    }
  return abfd;
}

mirt *
open_bytes (const std::vector<uint8_t> &bytes, const char *target)
{
  std::string path = write_temp (bytes);
  mirt *abfd = open_object (path, target);
  /* The open handle keeps its file; unlinking only removes the name.  */
  unlink (path.c_str ());
  return abfd;
}

std::vector<asymbol *>
symbols (mirt *abfd, bool dynamic)
{
  long need = dynamic ? mirt_get_dynamic_symtab_upper_bound (abfd)
		      : mirt_get_symtab_upper_bound (abfd);
  if (need <= 0)
    return {};
  std::vector<asymbol *> syms ((size_t) need / sizeof (asymbol *) + 1);
  long n = dynamic ? mirt_canonicalize_dynamic_symtab (abfd, syms.data ())
		   : mirt_canonicalize_symtab (abfd, syms.data ());
  if (n < 0)
    return {};
  syms.resize ((size_t) n);
  return syms;
}

asymbol *
find_symbol (const std::vector<asymbol *> &syms, const char *name)
{
  for (asymbol *s : syms)
    if (std::string (s->name) == name)
      return s;
  return nullptr;
}

std::vector<uint8_t>
contents (mirt *abfd, asection *sec)
{
  uint8_t *buf = nullptr;
  if (!mirt_malloc_and_get_section (abfd, sec, &buf))
    return {};
  std::vector<uint8_t> v (buf, buf + sec->size);
  free (buf);
  return v;
}

message_capture::message_capture ()
{
  if (capture_depth++ == 0)
    {
      captured.clear ();
      previous_handler = mirt_set_error_handler (capture_handler);
    }
}

message_capture::~message_capture ()
{
  if (--capture_depth == 0)
    mirt_set_error_handler (previous_handler);
}

const std::vector<std::string> &
message_capture::messages () const
{
  return captured;
}

bool
message_capture::saw (const std::string &part) const
{
  for (const std::string &m : captured)
    if (m.find (part) != std::string::npos)
      return true;
  return false;
}

uint64_t
get_le (const std::vector<uint8_t> &v, size_t off, int size)
{
  uint64_t x = 0;
  for (int i = size - 1; i >= 0; i--)
    x = (x << 8) | v.at (off + (size_t) i);
  return x;
}

void
put_le (std::vector<uint8_t> &v, size_t off, uint64_t x, int size)
{
  if (v.size () < off + (size_t) size)
    v.resize (off + (size_t) size);
  for (int i = 0; i < size; i++)
    v[off + (size_t) i] = (uint8_t) (x >> (8 * i));
}

std::vector<uint8_t>
tiny_elf::build () const
{
  std::vector<uint8_t> out (64, 0);
  out[0] = 0x7f, out[1] = 'E', out[2] = 'L', out[3] = 'F';
  out[EI_CLASS] = ELFCLASS64;
  out[EI_DATA] = ELFDATA2LSB;
  out[EI_VERSION] = EV_CURRENT;
  put_le (out, 16, type, 2);
  put_le (out, 18, EM_X86_64, 2);
  put_le (out, 20, 1, 4);
  put_le (out, 52, 64, 2);
  put_le (out, 58, 64, 2);

  std::vector<tiny_section> all = sections;
  std::string names (1, '\0');
  std::vector<uint32_t> name_off;
  for (const tiny_section &s : all)
    {
      name_off.push_back ((uint32_t) names.size ());
      names += s.name;
      names += '\0';
    }
  name_off.push_back ((uint32_t) names.size ());
  names += ".shstrtab";
  names += '\0';
  tiny_section shstr{ ".shstrtab", SHT_STRTAB, 0,
		      std::vector<uint8_t> (names.begin (), names.end ()) };
  all.push_back (shstr);

  std::vector<uint64_t> offsets;
  for (const tiny_section &s : all)
    {
      while (out.size () % 8 != 0)
	out.push_back (0);
      offsets.push_back (out.size ());
      if (s.type != SHT_NOBITS)
	out.insert (out.end (), s.data.begin (), s.data.end ());
    }
  while (out.size () % 8 != 0)
    out.push_back (0);
  uint64_t shoff = out.size ();
  out.resize (out.size () + 64 * (all.size () + 1), 0);
  for (size_t i = 0; i < all.size (); i++)
    {
      size_t h = shoff + 64 * (i + 1);
      const tiny_section &s = all[i];
      put_le (out, h + 0, name_off[i], 4);
      put_le (out, h + 4, s.type, 4);
      put_le (out, h + 8, s.flags, 8);
      put_le (out, h + 16, s.addr, 8);
      put_le (out, h + 24, offsets[i], 8);
      put_le (out, h + 32, s.data.size (), 8);
      put_le (out, h + 40, s.link, 4);
      put_le (out, h + 44, s.info, 4);
      put_le (out, h + 48, s.addralign, 8);
      put_le (out, h + 56, s.entsize, 8);
    }
  put_le (out, EH_SHOFF, shoff, 8);
  put_le (out, EH_SHNUM, all.size () + 1, 2);
  put_le (out, EH_SHSTRNDX, all.size (), 2);
  return out;
}

} // namespace elftest
