/* Helpers of the x86 ELF tests.  */

#include "x86-test-util.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "mirt/elf-generic.h"
#include "mirt/elf32-i386.h"
#include "mirt/elf64-x86-64.h"

#ifndef KIV_X86_FIXTURE_DIR
#define KIV_X86_FIXTURE_DIR "."
#endif
#ifndef KIV_X86_HAVE_M32
#define KIV_X86_HAVE_M32 0
#endif

namespace x86test {

namespace {

/* Files and directories the tests made, removed when the program
   ends.  */
std::vector<std::string> &
temporaries ()
{
  static std::vector<std::string> *paths = [] {
    auto *v = new std::vector<std::string>;
    atexit ([] {
      for (auto it = temporaries ().rbegin (); it != temporaries ().rend ();
	   ++it)
	remove (it->c_str ());
    });
    return v;
  }();
  return *paths;
}

/* The target list refers to the vectors only weakly; these references
   keep every x86 and generic vector in the test program.  */
__attribute__ ((used)) const mirt_target *const linked_vectors[] = {
  &x86_64_elf64_fbsd_vec, &x86_64_elf64_vec, &i386_elf32_vec,
  &i386_elf32_fbsd_vec, &elf32_le_vec, &elf64_le_vec,
};

} // namespace

std::string
fixture (const char *name)
{
  return std::string (KIV_X86_FIXTURE_DIR) + "/" + name;
}

bool
have_m32 ()
{
  return KIV_X86_HAVE_M32 != 0;
}

mirt *
open_as (const std::string &path, mirt_format format, const char *target)
{
  mirt *abfd = mirt_openr (path.c_str (), target);
  EXPECT_NE (abfd, nullptr) << path;
  if (abfd == nullptr)
    return nullptr;
  if (!mirt_check_format (abfd, format))
    {
      ADD_FAILURE () << path << ": " << mirt_errmsg (mirt_get_error ());
      mirt_close (abfd);
      return nullptr;
    }
  return abfd;
}

namespace {

std::string
read_text (const char *path)
{
  std::ifstream in (path);
  std::string text;
  std::getline (in, text);
  return text;
}

std::string
temp_dir ()
{
  const char *base = getenv ("TMPDIR");
  std::string templ = std::string (base != nullptr ? base : "/tmp")
		      + "/kiv-x86-core-XXXXXX";
  std::vector<char> buf (templ.begin (), templ.end ());
  buf.push_back ('\0');
  if (mkdtemp (buf.data ()) == nullptr)
    return "";
  temporaries ().push_back (buf.data ());
  return buf.data ();
}

} // namespace

std::string
make_core (const std::string &program, std::string *why, int *pid_out)
{
  std::string pattern = read_text ("/proc/sys/kernel/core_pattern");
  if (!pattern.empty () && pattern[0] == '|')
    {
      *why = "core files go to a handler: " + pattern;
      return "";
    }
  if (pattern.find ('/') != std::string::npos)
    {
      *why = "core files are written elsewhere: " + pattern;
      return "";
    }
  std::string dir = temp_dir ();
  if (dir.empty ())
    {
      *why = "no temporary directory";
      return "";
    }

  pid_t pid = fork ();
  if (pid < 0)
    {
      *why = "fork failed";
      return "";
    }
  if (pid == 0)
    {
      struct rlimit lim = { RLIM_INFINITY, RLIM_INFINITY };
      if (setrlimit (RLIMIT_CORE, &lim) != 0)
	{
	  getrlimit (RLIMIT_CORE, &lim);
	  lim.rlim_cur = lim.rlim_max;
	  setrlimit (RLIMIT_CORE, &lim);
	}
      if (chdir (dir.c_str ()) != 0)
	_exit (126);
      execl (program.c_str (), program.c_str (), "crash", (char *) nullptr);
      _exit (127);
    }
  int status = 0;
  if (waitpid (pid, &status, 0) != pid || !WIFSIGNALED (status))
    {
      *why = "the program did not die of a signal";
      return "";
    }
  if (!WCOREDUMP (status))
    {
      *why = "the kernel wrote no core file (limit or policy)";
      return "";
    }
  if (pid_out != nullptr)
    *pid_out = pid;

  DIR *d = opendir (dir.c_str ());
  std::string found;
  if (d != nullptr)
    {
      while (struct dirent *e = readdir (d))
	if (strncmp (e->d_name, "core", 4) == 0)
	  found = dir + "/" + e->d_name;
      closedir (d);
    }
  if (found.empty ())
    *why = "no core file in " + dir + " (pattern " + pattern + ")";
  else
    temporaries ().push_back (found);
  return found;
}

void
put16 (std::vector<uint8_t> &v, size_t off, uint64_t x)
{
  if (v.size () < off + 2)
    v.resize (off + 2);
  for (int i = 0; i < 2; i++)
    v[off + i] = (uint8_t) (x >> (8 * i));
}

void
put32 (std::vector<uint8_t> &v, size_t off, uint64_t x)
{
  if (v.size () < off + 4)
    v.resize (off + 4);
  for (int i = 0; i < 4; i++)
    v[off + i] = (uint8_t) (x >> (8 * i));
}

void
put64 (std::vector<uint8_t> &v, size_t off, uint64_t x)
{
  if (v.size () < off + 8)
    v.resize (off + 8);
  for (int i = 0; i < 8; i++)
    v[off + i] = (uint8_t) (x >> (8 * i));
}

std::vector<uint8_t>
note_bytes (const std::string &owner, uint32_t type,
	    const std::vector<uint8_t> &desc)
{
  std::vector<uint8_t> v;
  size_t namesz = owner.size () + 1;
  put32 (v, 0, namesz);
  put32 (v, 4, desc.size ());
  put32 (v, 8, type);
  v.insert (v.end (), owner.begin (), owner.end ());
  v.push_back (0);
  while (v.size () % 4 != 0)
    v.push_back (0);
  v.insert (v.end (), desc.begin (), desc.end ());
  while (v.size () % 4 != 0)
    v.push_back (0);
  return v;
}

std::string
write_temp (const std::vector<uint8_t> &bytes)
{
  const char *base = getenv ("TMPDIR");
  std::string templ = std::string (base != nullptr ? base : "/tmp")
		      + "/kiv-x86-elf-XXXXXX";
  std::vector<char> buf (templ.begin (), templ.end ());
  buf.push_back ('\0');
  int fd = mkstemp (buf.data ());
  if (fd < 0)
    return "";
  size_t done = 0;
  while (done < bytes.size ())
    {
      ssize_t n = write (fd, bytes.data () + done, bytes.size () - done);
      if (n <= 0)
	break;
      done += (size_t) n;
    }
  close (fd);
  temporaries ().push_back (buf.data ());
  return buf.data ();
}

std::string
write_core_file (const std::vector<uint8_t> &notes, bool class32,
		 uint8_t osabi, uint16_t machine, uint64_t note_align)
{
  std::vector<uint8_t> f;
  size_t ehsize = class32 ? 52 : 64;
  size_t phsize = class32 ? 32 : 56;
  size_t note_off = ehsize + phsize;
  f.resize (note_off);
  f[0] = 0x7f, f[1] = 'E', f[2] = 'L', f[3] = 'F';
  f[4] = class32 ? 1 : 2;
  f[5] = 1;
  f[6] = 1;
  f[7] = osabi;
  put16 (f, 16, 4);				/* ET_CORE */
  put16 (f, 18, machine != 0 ? machine : class32 ? 3 : 62);
  put32 (f, 20, 1);
  if (class32)
    {
      put32 (f, 28, ehsize);			/* e_phoff */
      put16 (f, 40, ehsize);
      put16 (f, 42, phsize);
      put16 (f, 44, 1);
      put16 (f, 46, 40);
      /* PT_NOTE */
      put32 (f, ehsize + 0, 4);
      put32 (f, ehsize + 4, note_off);
      put32 (f, ehsize + 16, notes.size ());
      put32 (f, ehsize + 28, note_align);
    }
  else
    {
      put64 (f, 32, ehsize);
      put16 (f, 52, ehsize);
      put16 (f, 54, phsize);
      put16 (f, 56, 1);
      put16 (f, 58, 64);
      put32 (f, ehsize + 0, 4);
      put64 (f, ehsize + 8, note_off);
      put64 (f, ehsize + 32, notes.size ());
      put64 (f, ehsize + 48, note_align);
    }
  f.insert (f.end (), notes.begin (), notes.end ());
  return write_temp (f);
}

std::string
patched_copy (const std::string &path, size_t offset, size_t n,
	      uint64_t value)
{
  std::ifstream in (path, std::ios::binary);
  std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)),
			      std::istreambuf_iterator<char> ());
  if (bytes.size () < offset + n)
    return "";
  for (size_t i = 0; i < n; i++)
    bytes[offset + i] = (uint8_t) (value >> (8 * i));
  return write_temp (bytes);
}

size_t
core_notes_offset (bool class32)
{
  return class32 ? 52 + 32 : 64 + 56;
}

std::vector<std::string>
section_names (mirt *abfd)
{
  std::vector<std::string> names;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    names.push_back (s->name);
  return names;
}

std::vector<std::string> messages;

void
capture (const char *fmt, va_list ap)
{
  char buf[256];
  vsnprintf (buf, sizeof buf, fmt, ap);
  messages.push_back (buf);
}

} // namespace x86test
