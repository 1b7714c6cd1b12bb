/* Linux process information: info proc on live processes and core
   files, the mappings of /proc/PID/smaps and the choice of what gcore
   dumps, and the signal information and mapped-files note of core
   files.  */

#include "debugger/kivarch/linux-proc.h"

#include <cctype>
#include <cinttypes>
#include <cstring>
#include <map>
#include <optional>

#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/compiled-regex.h"
#include "mirt/elf-mirt.h"
#include "mirt/queries.h"
#include "mirt/section.h"

/* Whether gcore reads /proc/PID/coredump_filter.  */
static bool use_coredump_filter = true;

/* Whether gcore dumps mappings marked VM_DONTDUMP.  */
static bool dump_excluded_mappings = false;

/* The kernel's coredump_filter bits.  */
enum filter_flag
{
  COREFILTER_ANON_PRIVATE = 1 << 0,
  COREFILTER_ANON_SHARED = 1 << 1,
  COREFILTER_MAPPED_PRIVATE = 1 << 2,
  COREFILTER_MAPPED_SHARED = 1 << 3,
  COREFILTER_ELF_HEADERS = 1 << 4,
  COREFILTER_HUGETLB_PRIVATE = 1 << 5,
  COREFILTER_HUGETLB_SHARED = 1 << 6,
};

/* What the kernel dumps by default.  */
static const unsigned default_dump_filter
  = (COREFILTER_ANON_PRIVATE | COREFILTER_ANON_SHARED
     | COREFILTER_ELF_HEADERS | COREFILTER_HUGETLB_PRIVATE);

/* One line of a maps file.  */
struct proc_mapping_line
{
  ULONGEST addr = 0;
  ULONGEST endaddr = 0;
  std::string_view permissions;
  ULONGEST offset = 0;
  std::string_view device;
  ULONGEST inode = 0;
  std::string_view filename;
};

/* Parse LINE, "START-END PERMS OFFSET DEV INODE [FILENAME]".  */
static proc_mapping_line
parse_proc_mapping_line (const char *line)
{
  proc_mapping_line m;
  const char *p = line;

  m.addr = strtoulst (p, &p, 16);
  if (*p == '-')
    p++;
  m.endaddr = strtoulst (p, &p, 16);

  p = skip_spaces (p);
  const char *permissions_start = p;
  while (*p != '\0' && !isspace ((unsigned char) *p))
    p++;
  m.permissions = std::string_view (permissions_start,
				    p - permissions_start);

  m.offset = strtoulst (p, &p, 16);

  p = skip_spaces (p);
  const char *device_start = p;
  while (*p != '\0' && !isspace ((unsigned char) *p))
    p++;
  m.device = std::string_view (device_start, p - device_start);

  m.inode = strtoulst (p, &p, 10);

  p = skip_spaces (p);
  m.filename = p;
  return m;
}

/* Whether a mapping of FILENAME is anonymous memory: no file, /dev/zero,
   System V shared memory, or a deleted file.  */
static bool
filename_marks_anonymous_mapping (const char *filename)
{
  static compiled_regex *dev_zero_regex;
  static compiled_regex *shmem_file_regex;
  static compiled_regex *file_deleted_regex;
  static bool init_regex_p;
  static bool regex_ok;
  static const char deleted[] = " (deleted)";
  size_t del_len = sizeof (deleted) - 1;
  size_t filename_len = strlen (filename);

  /* The patterns are compiled once; when one does not compile only the
     deleted-file test remains.  */
  if (!init_regex_p)
    {
      init_regex_p = true;
      try
	{
	  dev_zero_regex
	    = new compiled_regex ("^/dev/zero\\( (deleted)\\)\\?$", REG_NOSUB,
				  "Could not compile regex to match /dev/zero "
				  "filename");
	  shmem_file_regex
	    = new compiled_regex ("^/\\?SYSV[0-9a-fA-F]\\{8\\}\\( (deleted)\\)"
				  "\\?$",
				  REG_NOSUB,
				  "Could not compile regex to match shmem "
				  "filenames");
	  file_deleted_regex
	    = new compiled_regex (" (deleted)$", REG_NOSUB,
				  "Could not compile regex to match '<file> "
				  "(deleted)'");
	  regex_ok = true;
	}
      catch (const kiv_exception_error &)
	{
	  regex_ok = false;
	}
    }

  if (!regex_ok)
    return (filename_len >= del_len
	    && strcmp (filename + filename_len - del_len, deleted) == 0);

  if (*filename == '\0'
      || shmem_file_regex->exec (filename, 0, NULL, 0) == 0
      || dev_zero_regex->exec (filename, 0, NULL, 0) == 0
      || file_deleted_regex->exec (filename, 0, NULL, 0) == 0)
    return true;

  return false;
}

/* Decode the two-letter flags of a VmFlags line into V.  */
static void
decode_vmflags (char *p, struct smaps_vmflags *v)
{
  char *saveptr = NULL;
  const char *s;

  v->initialized_p = 1;
  p = skip_to_space (p);
  p = skip_spaces (p);

  for (s = strtok_r (p, " ", &saveptr);
       s != NULL;
       s = strtok_r (NULL, " ", &saveptr))
    {
      if (strcmp (s, "io") == 0)
	v->io_page = 1;
      else if (strcmp (s, "ht") == 0)
	v->uses_huge_tlb = 1;
      else if (strcmp (s, "dd") == 0)
	v->exclude_coredump = 1;
      else if (strcmp (s, "sh") == 0)
	v->shared_mapping = 1;
      else if (strcmp (s, "mt") == 0)
	v->memory_tagging = 1;
    }
}

std::vector<struct smaps_data>
parse_smaps_data (const char *data, const std::string &maps_filename)
{
  char *line, *t;

  kiv_assert (data != nullptr);

  std::string copy (data);
  line = strtok_r (&copy[0], "\n", &t);

  std::vector<struct smaps_data> smaps;

  while (line != NULL)
    {
      struct smaps_vmflags v;
      int read, write, exec, priv;
      int has_anonymous = 0;
      int mapping_anon_p;
      int mapping_file_p;

      memset (&v, 0, sizeof (v));
      proc_mapping_line m = parse_proc_mapping_line (line);
      std::string permissions (m.permissions);
      std::string filename (m.filename);

      mapping_anon_p = filename_marks_anonymous_mapping (filename.c_str ());
      /* A mapping is file-backed exactly when its name does not mark it
	 anonymous; an "Anonymous:" count above 0 may make it both.  */
      mapping_file_p = !mapping_anon_p;

      read = permissions.find ('r') != std::string::npos;
      write = permissions.find ('w') != std::string::npos;
      exec = permissions.find ('x') != std::string::npos;
      priv = permissions.find ('p') != std::string::npos;

      /* The lines that follow, up to the next mapping.  */
      for (line = strtok_r (NULL, "\n", &t);
	   line != NULL && line[0] >= 'A' && line[0] <= 'Z';
	   line = strtok_r (NULL, "\n", &t))
	{
	  char keyword[64 + 1];

	  if (sscanf (line, "%64s", keyword) != 1)
	    {
	      warning ("Error parsing {s,}maps file '%s'",
		       maps_filename.c_str ());
	      break;
	    }

	  if (strcmp (keyword, "Anonymous:") == 0)
	    {
	      has_anonymous = 1;
	    }
	  else if (strcmp (keyword, "VmFlags:") == 0)
	    decode_vmflags (line, &v);

	  if (strcmp (keyword, "AnonHugePages:") == 0
	      || strcmp (keyword, "Anonymous:") == 0)
	    {
	      unsigned long number;

	      if (sscanf (line, "%*s%lu", &number) != 1)
		{
		  warning ("Error parsing {s,}maps file '%s' number",
			   maps_filename.c_str ());
		  break;
		}
	      if (number > 0)
		mapping_anon_p = 1;
	    }
	}
      struct smaps_data map;

      map.start_address = m.addr;
      map.end_address = m.endaddr;
      map.filename = filename;
      map.vmflags = v;
      map.read = read ? true : false;
      map.write = write ? true : false;
      map.exec = exec ? true : false;
      map.priv = priv ? true : false;
      map.has_anonymous = has_anonymous;
      map.mapping_anon_p = mapping_anon_p ? true : false;
      map.mapping_file_p = mapping_file_p ? true : false;
      map.offset = m.offset;
      map.inode = m.inode;

      smaps.emplace_back (map);
    }

  return smaps;
}

bool
mapping_should_be_dumped (unsigned filterflags, const smaps_vmflags &v,
			  int maybe_private_p, int mapping_anon_p,
			  int mapping_file_p, const char *filename,
			  ULONGEST addr, ULONGEST offset)
{
  int private_p = maybe_private_p;
  int dump_p;

  /* The kernel always dumps these.  */
  if (strcmp ("[vdso]", filename) == 0
      || strcmp ("[vsyscall]", filename) == 0)
    return true;

  if (v.initialized_p)
    {
      /* I/O memory is never dumped.  */
      if (v.io_page)
	return false;

      /* VM_DONTDUMP mappings only on request.  */
      if (v.exclude_coredump && !dump_excluded_mappings)
	return false;

      /* Huge pages follow their own two bits.  */
      if (v.uses_huge_tlb)
	{
	  if (v.shared_mapping)
	    return (filterflags & COREFILTER_HUGETLB_SHARED) != 0;

	  return (filterflags & COREFILTER_HUGETLB_PRIVATE) != 0;
	}

      /* "sh" is a better sign of sharing than the "p" permission.  */
      private_p = !v.shared_mapping;
    }

  if (private_p)
    {
      if (mapping_anon_p && mapping_file_p)
	dump_p = ((filterflags & COREFILTER_ANON_PRIVATE) != 0
		  || (filterflags & COREFILTER_MAPPED_PRIVATE) != 0);
      else if (mapping_anon_p)
	dump_p = (filterflags & COREFILTER_ANON_PRIVATE) != 0;
      else
	dump_p = (filterflags & COREFILTER_MAPPED_PRIVATE) != 0;
    }
  else
    {
      if (mapping_anon_p && mapping_file_p)
	dump_p = ((filterflags & COREFILTER_ANON_SHARED) != 0
		  || (filterflags & COREFILTER_MAPPED_SHARED) != 0);
      else if (mapping_anon_p)
	dump_p = (filterflags & COREFILTER_ANON_SHARED) != 0;
      else
	dump_p = (filterflags & COREFILTER_MAPPED_SHARED) != 0;
    }

  /* Without the file-backed bits, the ELF header of a private mapping
     that starts a file can still be wanted.  */
  if (!dump_p && private_p && offset == 0
      && (filterflags & COREFILTER_ELF_HEADERS) != 0)
    {
      kiv_byte h[4];

      if (target_read_memory (addr, h, sizeof (h)) == 0)
	dump_p = (h[0] == 0x7f && h[1] == 'E' && h[2] == 'L' && h[3] == 'F');
    }

  return dump_p;
}

/* The text of a /proc file of the current inferior's target.  */
static kiv::unique_xmalloc_ptr<char>
read_proc_file (const char *filename)
{
  return target_fileio_read_stralloc (nullptr, filename);
}

int
linux_find_memory_regions (struct kivarch *kivarch,
			   find_memory_region_ftype func, void *obfd)
{
  pid_t pid;
  unsigned filterflags = default_dump_filter;

  /* A process id made up by the debugger has no /proc entry.  */
  if (current_inferior ()->pid_is_fake)
    return 1;

  pid = current_inferior ()->pid;

  if (use_coredump_filter)
    {
      std::string core_dump_filter_name
	= string_printf ("/proc/%d/coredump_filter", pid);

      kiv::unique_xmalloc_ptr<char> coredumpfilterdata
	= read_proc_file (core_dump_filter_name.c_str ());

      if (coredumpfilterdata != NULL)
	{
	  unsigned int flags;

	  /* Text that is no number leaves the default.  */
	  if (sscanf (coredumpfilterdata.get (), "%x", &flags) == 1)
	    filterflags = flags;
	}
    }

  std::string maps_filename = string_printf ("/proc/%d/smaps", pid);

  kiv::unique_xmalloc_ptr<char> data = read_proc_file (maps_filename.c_str ());

  if (data == NULL)
    {
      /* The plain maps file of kernels without smaps.  */
      maps_filename = string_printf ("/proc/%d/maps", pid);
      data = read_proc_file (maps_filename.c_str ());

      if (data == nullptr)
	return 1;
    }

  std::vector<struct smaps_data> smaps
    = parse_smaps_data (data.get (), maps_filename.c_str ());

  for (const struct smaps_data &map : smaps)
    {
      int should_dump_p = 0;

      if (map.has_anonymous)
	should_dump_p
	  = mapping_should_be_dumped (filterflags, map.vmflags, map.priv,
				      map.mapping_anon_p, map.mapping_file_p,
				      map.filename.c_str (),
				      map.start_address, map.offset);
      else
	{
	  /* Without the anonymous counter nothing tells what the kernel
	     would leave out: dump it.  */
	  should_dump_p = 1;
	}

      if (should_dump_p)
	func (map.start_address, map.end_address - map.start_address,
	      map.read, map.write, map.exec,
	      1,
	      map.vmflags.memory_tagging != 0, obfd);
    }

  return 0;
}

/* info proc on a live process.  */

/* Print the /proc file FILENAME as it is.  */
static void
print_proc_file (const char *filename)
{
  kiv::unique_xmalloc_ptr<char> status = read_proc_file (filename);
  if (status)
    kiv_puts (status.get ());
  else
    warning ("unable to open /proc file '%s'", filename);
}

/* Print the fields of a stat file.  */
static void
print_proc_stat (const char *filename)
{
  kiv::unique_xmalloc_ptr<char> statstr = read_proc_file (filename);
  if (statstr == nullptr)
    {
      warning ("unable to open /proc file '%s'", filename);
      return;
    }

  const char *p = statstr.get ();
  const char *ep;
  ULONGEST val;

  kiv_printf ("Process: %s\n", pulongest (strtoulst (p, &p, 10)));

  p = skip_spaces (p);
  if (*p == '(')
    {
      /* The command name may itself contain ")".  */
      ep = strrchr (p, ')');
      if (ep != NULL)
	{
	  kiv_printf ("Exec file: %.*s\n", (int) (ep - p - 1), p + 1);
	  p = ep + 1;
	}
    }

  p = skip_spaces (p);
  if (*p)
    kiv_printf ("State: %c\n", *p++);

  struct field
  {
    const char *format;
    bool hex;
  };
  static const field fields[] = {
    { "Parent process: %s\n", false },
    { "Process group: %s\n", false },
    { "Session id: %s\n", false },
    { "TTY: %s\n", false },
    { "TTY owner process group: %s\n", false },
    { "Flags: %s\n", true },
    { "Minor faults (no memory page): %s\n", false },
    { "Minor faults, children: %s\n", false },
    { "Major faults (memory page faults): %s\n", false },
    { "Major faults, children: %s\n", false },
    { "utime: %s\n", false },
    { "stime: %s\n", false },
    { "utime, children: %s\n", false },
    { "stime, children: %s\n", false },
    { "jiffies remaining in current time slice: %s\n", false },
    { "'nice' value: %s\n", false },
    { "jiffies until next timeout: %s\n", false },
    { "jiffies until next SIGALRM: %s\n", false },
    { "start time (jiffies since system boot): %s\n", false },
    { "Virtual memory size: %s\n", false },
    { "Resident set size: %s\n", false },
    { "rlim: %s\n", false },
    { "Start of text: %s\n", true },
    { "End of text: %s\n", true },
    { "Start of stack: %s\n", true },
  };

  for (const field &f : fields)
    {
      if (*p == '\0')
	break;
      val = strtoulst (p, &p, 10);
      kiv_printf (f.format, f.hex ? hex_string (val) : pulongest (val));
    }
}

void
linux_info_proc (struct kivarch *kivarch, const char *args,
		 enum info_proc_what what)
{
  long pid;
  int cmdline_f = (what == INFO_PROC_MINIMAL || what == INFO_PROC_CMDLINE
		   || what == INFO_PROC_ALL);
  int cwd_f = (what == INFO_PROC_MINIMAL || what == INFO_PROC_CWD
	       || what == INFO_PROC_ALL);
  int exe_f = (what == INFO_PROC_MINIMAL || what == INFO_PROC_EXE
	       || what == INFO_PROC_ALL);
  int mappings_f = (what == INFO_PROC_MAPPINGS || what == INFO_PROC_ALL);
  int status_f = (what == INFO_PROC_STATUS || what == INFO_PROC_ALL);
  int stat_f = (what == INFO_PROC_STAT || what == INFO_PROC_ALL);

  if (args && isdigit ((unsigned char) args[0]))
    {
      char *tem;

      pid = strtoul (args, &tem, 10);
      args = tem;
    }
  else
    {
      if (!target_has_execution ())
	error ("No current process: you must name one.");
      if (current_inferior ()->pid_is_fake)
	error ("Can't determine the current process's PID: you must name "
	       "one.");

      pid = current_inferior ()->pid;
    }

  args = skip_spaces (args);
  if (args && args[0])
    error ("Too many parameters: %s", args);

  kiv_printf ("process %ld\n", pid);
  if (cmdline_f)
    {
      std::string filename = string_printf ("/proc/%ld/cmdline", pid);
      kiv_byte *buffer = nullptr;
      ssize_t len = target_fileio_read_alloc (nullptr, filename.c_str (),
					      &buffer);
      kiv::unique_xmalloc_ptr<kiv_byte> owner (len >= 0 ? buffer : nullptr);

      if (len > 0)
	{
	  ssize_t pos;

	  /* The arguments are separated by zero bytes; the last ends the
	     text.  */
	  for (pos = 0; pos < len - 1; pos++)
	    {
	      if (buffer[pos] == '\0')
		buffer[pos] = ' ';
	    }
	  buffer[len - 1] = '\0';
	  kiv_printf ("cmdline = '%s'\n", buffer);
	}
      else
	warning ("unable to open /proc file '%s'", filename.c_str ());
    }
  if (cwd_f)
    {
      std::string filename = string_printf ("/proc/%ld/cwd", pid);
      fileio_error target_errno;
      std::optional<std::string> contents
	= target_fileio_readlink (nullptr, filename.c_str (), &target_errno);
      if (contents.has_value ())
	kiv_printf ("cwd = '%s'\n", contents->c_str ());
      else
	warning ("unable to read link '%s'", filename.c_str ());
    }
  if (exe_f)
    {
      std::string filename = string_printf ("/proc/%ld/exe", pid);
      fileio_error target_errno;
      std::optional<std::string> contents
	= target_fileio_readlink (nullptr, filename.c_str (), &target_errno);
      if (contents.has_value ())
	kiv_printf ("exe = '%s'\n", contents->c_str ());
      else
	warning ("unable to read link '%s'", filename.c_str ());
    }
  if (mappings_f)
    {
      std::string filename = string_printf ("/proc/%ld/maps", pid);
      kiv::unique_xmalloc_ptr<char> map = read_proc_file (filename.c_str ());

      if (map != NULL)
	{
	  char *line, *t;

	  kiv_printf ("Mapped address spaces:\n\n");
	  if (kivarch_addr_bit (kivarch) == 32)
	    kiv_printf ("\t%10s %10s %10s %10s  %s %s\n",
			"Start Addr", "  End Addr", "      Size",
			"    Offset", "Perms  ", "objfile");
	  else
	    kiv_printf ("  %18s %18s %10s %10s  %s %s\n",
			"Start Addr", "  End Addr", "      Size",
			"    Offset", "Perms ", "objfile");

	  char *mapping_data = map.get ();
	  for (line = strtok_r (mapping_data, "\n", &t);
	       line != NULL;
	       line = strtok_r (NULL, "\n", &t))
	    {
	      proc_mapping_line m = parse_proc_mapping_line (line);
	      std::string filename_text (m.filename);

	      if (kivarch_addr_bit (kivarch) == 32)
		kiv_printf ("\t%10s %10s %10s %10s  %-5.*s  %s\n",
			    paddress (kivarch, m.addr),
			    paddress (kivarch, m.endaddr),
			    hex_string (m.endaddr - m.addr),
			    hex_string (m.offset),
			    (int) m.permissions.size (),
			    m.permissions.data (),
			    filename_text.c_str ());
	      else
		kiv_printf ("  %18s %18s %10s %10s  %-5.*s  %s\n",
			    paddress (kivarch, m.addr),
			    paddress (kivarch, m.endaddr),
			    hex_string (m.endaddr - m.addr),
			    hex_string (m.offset),
			    (int) m.permissions.size (),
			    m.permissions.data (),
			    filename_text.c_str ());
	    }
	}
      else
	warning ("unable to open /proc file '%s'", filename.c_str ());
    }
  if (status_f)
    {
      std::string filename = string_printf ("/proc/%ld/status", pid);
      print_proc_file (filename.c_str ());
    }
  if (stat_f)
    {
      std::string filename = string_printf ("/proc/%ld/stat", pid);
      print_proc_stat (filename.c_str ());
    }
}

/* Core files.  */

LONGEST
linux_core_xfer_siginfo (struct kivarch *kivarch, kiv_byte *readbuf,
			 ULONGEST offset, ULONGEST len)
{
  mirt *cbfd = current_program_space->core_mirt ();
  if (cbfd == nullptr)
    return -1;

  long thread_id = inferior_ptid.lwp ();
  std::string section_name = ".note.linuxcore.siginfo";
  if (thread_id != 0)
    section_name = string_printf ("%s/%ld", section_name.c_str (),
				  thread_id);

  asection *section = mirt_get_section_by_name (cbfd, section_name.c_str ());
  if (section == NULL)
    return -1;

  if (!mirt_get_section_contents (cbfd, section, readbuf, offset, len))
    return -1;

  return len;
}

void
linux_read_core_file_mappings
  (struct kivarch *kivarch, mirt *cbfd,
   read_core_file_mappings_pre_loop_ftype pre_loop_cb,
   read_core_file_mappings_loop_ftype loop_cb)
{
  /* The note is made of address-size words in the core's byte order.  */
  static_assert (sizeof (ULONGEST) >= 8, "ULONGEST holds 64 bits");

  asection *section = mirt_get_section_by_name (cbfd, ".note.linuxcore.file");
  if (section == nullptr)
    return;

  unsigned int addr_size_bits = kivarch_addr_bit (kivarch);
  unsigned int addr_size = addr_size_bits / 8;
  size_t note_size = section->size;

  if (note_size < 2 * addr_size)
    {
      warning ("malformed core note - too short for header");
      return;
    }

  std::vector<kiv_byte> contents (note_size);
  if (!mirt_get_section_contents (cbfd, section, contents.data (), 0,
				  note_size))
    {
      warning ("could not get core note contents");
      return;
    }

  kiv_byte *descdata = contents.data ();
  char *descend = (char *) descdata + note_size;

  if (descdata[note_size - 1] != '\0')
    {
      warning ("malformed note - does not end with \\0");
      return;
    }

  enum mirt_endian order = cbfd->target->byteorder;
  ULONGEST count = extract_unsigned_integer (descdata, addr_size, order);
  descdata += addr_size;

  ULONGEST page_size = extract_unsigned_integer (descdata, addr_size, order);
  descdata += addr_size;

  /* Divided rather than multiplied: a huge count must not wrap.  */
  if ((note_size - 2 * addr_size) / (3 * addr_size) < count)
    {
      warning ("malformed note - too short for supplied file count");
      return;
    }

  char *filenames = (char *) descdata + count * 3 * addr_size;

  /* The names must fill the rest of the note exactly.  */
  char *f = filenames;
  for (ULONGEST i = 0; i < count; i++)
    {
      if (f >= descend)
	{
	  warning ("malformed note - filename area is too small");
	  return;
	}
      f += strnlen (f, descend - f) + 1;
    }
  /* Extra text after the last name is harmless to the entries.  */
  if (f != descend)
    warning ("malformed note - filename area is too big");

  /* Build identifiers of the loadable segments, by start address.  */
  std::map<ULONGEST, const mirt_build_id *> vma_map;
  if (mirt_get_flavour (cbfd) == mirt_target_elf_flavour)
    {
      const elf_backend_data *ebd = get_elf_backend_data (cbfd);
      if (ebd != nullptr && ebd->elf_backend_core_find_build_id != nullptr)
	{
	  const mirt_build_id *orig_build_id = cbfd->build_id;
	  for (asection *sect = cbfd->sections; sect != nullptr;
	       sect = sect->next)
	    if ((sect->flags & SEC_LOAD) != 0)
	      {
		cbfd->build_id = nullptr;
		if (ebd->elf_backend_core_find_build_id (cbfd, sect->filepos)
		    && cbfd->build_id != nullptr)
		  vma_map[sect->vma] = cbfd->build_id;
	      }
	  cbfd->build_id = const_cast<mirt_build_id *> (orig_build_id);
	}
    }

  pre_loop_cb (count);

  for (ULONGEST i = 0; i < count; i++)
    {
      ULONGEST start = extract_unsigned_integer (descdata, addr_size, order);
      descdata += addr_size;
      ULONGEST end = extract_unsigned_integer (descdata, addr_size, order);
      descdata += addr_size;
      ULONGEST file_ofs
	= extract_unsigned_integer (descdata, addr_size, order) * page_size;
      descdata += addr_size;
      char *filename = filenames;
      filenames += strlen ((char *) filenames) + 1;

      const mirt_build_id *build_id = nullptr;
      auto vma_map_it = vma_map.find (start);
      if (vma_map_it != vma_map.end ())
	build_id = vma_map_it->second;

      loop_cb (i, start, end, file_ofs, filename, build_id);
    }
}

void
linux_core_info_proc (struct kivarch *kivarch, const char *args,
		      enum info_proc_what what)
{
  int exe_f = (what == INFO_PROC_MINIMAL || what == INFO_PROC_EXE
	       || what == INFO_PROC_ALL);
  int mappings_f = (what == INFO_PROC_MAPPINGS || what == INFO_PROC_ALL);
  mirt *cbfd = current_program_space->core_mirt ();

  if (exe_f)
    {
      const char *exe = cbfd != nullptr
			? mirt_core_file_failing_command (cbfd) : nullptr;
      if (exe != NULL)
	kiv_printf ("exe = '%s'\n", exe);
      else
	warning ("unable to find command name in core file");
    }

  if (mappings_f && cbfd != nullptr)
    {
      bool header_printed = false;
      linux_read_core_file_mappings
	(kivarch, cbfd,
	 [&] (ULONGEST count)
	   {
	     kiv_printf ("Mapped address spaces:\n\n");
	     if (kivarch_addr_bit (kivarch) == 32)
	       kiv_printf ("\t%10s %10s %10s %10s %s\n",
			   "Start Addr", "  End Addr", "      Size",
			   "    Offset", "objfile");
	     else
	       kiv_printf ("  %18s %18s %10s %10s %s\n",
			   "Start Addr", "  End Addr", "      Size",
			   "    Offset", "objfile");
	     header_printed = true;
	   },
	 [&] (int num, ULONGEST start, ULONGEST end, ULONGEST file_ofs,
	      const char *filename, const mirt_build_id *build_id)
	   {
	     if (kivarch_addr_bit (kivarch) == 32)
	       kiv_printf ("\t%10s %10s %10s %10s %s\n",
			   paddress (kivarch, start),
			   paddress (kivarch, end),
			   hex_string (end - start),
			   hex_string (file_ofs),
			   filename);
	     else
	       kiv_printf ("  %18s %18s %10s %10s %s\n",
			   paddress (kivarch, start),
			   paddress (kivarch, end),
			   hex_string (end - start),
			   hex_string (file_ofs),
			   filename);
	   });
      (void) header_printed;
    }

  if (!exe_f && !mappings_f)
    error ("unable to handle request");
}

static void
show_use_coredump_filter (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Use of /proc/PID/coredump_filter file to generate"
	      " corefiles is %s.\n", value);
}

static void
show_dump_excluded_mappings (struct ui_file *file, int from_tty,
			     struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Dumping of mappings marked with the VM_DONTDUMP"
	      " flag is %s.\n", value);
}

void _initialize_linux_proc ();
void
_initialize_linux_proc ()
{
  add_setshow_boolean_cmd ("use-coredump-filter", class_files,
			   &use_coredump_filter,
			   "Set whether gcore should consider "
			   "/proc/PID/coredump_filter.",
			   "Show whether gcore should consider "
			   "/proc/PID/coredump_filter.",
			   "When on, gcore leaves out what the kernel's "
			   "/proc/PID/coredump_filter\nexcludes from core "
			   "dumps (see core(5)).",
			   NULL, show_use_coredump_filter,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("dump-excluded-mappings", class_files,
			   &dump_excluded_mappings,
			   "Set whether gcore should dump mappings marked "
			   "with the VM_DONTDUMP flag.",
			   "Show whether gcore should dump mappings marked "
			   "with the VM_DONTDUMP flag.",
			   "When on, gcore also dumps the mappings that the "
			   "kernel marks VM_DONTDUMP\n(\"dd\" in the VmFlags "
			   "of /proc/PID/smaps; see proc(5) and core(5)).",
			   NULL, show_dump_excluded_mappings,
			   &setlist, &showlist);
}
