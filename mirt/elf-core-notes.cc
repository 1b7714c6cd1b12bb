/* The notes of ELF core files: every note of a PT_NOTE segment is handed
   to one parser chosen by its owner name.  The parsers record the facts
   of the dead process (signal, process and thread ids, program name and
   command line) in the core record and expose register sets and other
   per-process records as pseudo-sections: sections with contents and no
   address, whose file range is a note descriptor or part of it.  */

#include "mirt/elf-notes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace {

core_elf_obj_tdata *
core_of (mirt *abfd)
{
  return elf_tdata (abfd)->core;
}

/* Descriptor fields in the file's data byte order.  */
uint64_t
desc32 (mirt *abfd, const Elf_Internal_Note *note, size_t offset)
{
  return abfd->target->get_32 (note->descdata + offset);
}

int64_t
desc_s16 (mirt *abfd, const Elf_Internal_Note *note, size_t offset)
{
  return abfd->target->get_signed_16 (note->descdata + offset);
}

uint64_t
desc64 (mirt *abfd, const Elf_Internal_Note *note, size_t offset)
{
  return abfd->target->get_64 (note->descdata + offset);
}

/* The host's own records are in the host's byte order.  */
template <typename T>
T
host_field (const Elf_Internal_Note *note, size_t offset)
{
  T v;
  memcpy (&v, note->descdata + offset, sizeof v);
  return v;
}

bool
owner_is (const Elf_Internal_Note *note, const char *name)
{
  size_t len = strlen (name) + 1;
  return note->namesz == len && memcmp (note->namedata, name, len) == 0;
}

char *
pool_name (mirt *abfd, const char *text)
{
  size_t len = strlen (text) + 1;
  char *copy = static_cast<char *> (mirt_alloc (abfd, len));
  if (copy != nullptr)
    memcpy (copy, text, len);
  return copy;
}

/* A section of NAME made even when one exists, with contents only.  */
asection *
make_anyway (mirt *abfd, const char *name, mirt_size_type size,
	     mirt_file_ptr filepos, unsigned int align_power)
{
  char *copy = pool_name (abfd, name);
  if (copy == nullptr)
    return nullptr;
  asection *sect
    = mirt_make_section_anyway_with_flags (abfd, copy, SEC_HAS_CONTENTS);
  if (sect == nullptr)
    return nullptr;
  sect->size = size;
  sect->filepos = filepos;
  sect->alignment_power = align_power;
  return sect;
}

/* Gives NAME to a copy of MODEL unless a section of that name exists:
   the plain name always describes the first thread of its kind.  */
bool
elfcore_make_plain_alias (mirt *abfd, const char *name, asection *model)
{
  if (mirt_get_section_by_name (abfd, name) != nullptr)
    return true;
  asection *sect = mirt_make_section_with_flags (abfd, name, model->flags);
  if (sect == nullptr)
    return false;
  sect->size = model->size;
  sect->filepos = model->filepos;
  sect->alignment_power = model->alignment_power;
  return true;
}

bool
make_note_pseudosection (mirt *abfd, const char *name,
			 const Elf_Internal_Note *note)
{
  return _mirt_elfcore_make_pseudosection (abfd, name, note->descsz,
					   note->descpos);
}

bool
elfcore_make_auxv_section (mirt *abfd, const Elf_Internal_Note *note,
			   size_t skip)
{
  if (note->descsz < skip)
    return true;
  unsigned int align = mirt_get_arch_size (abfd) / 32 + 1;
  return make_anyway (abfd, ".auxv", note->descsz - skip,
		      note->descpos + skip, align) != nullptr;
}

/* The host's (FreeBSD's) own thread-status record.  */
bool
elfcore_parse_host_prstatus (mirt *abfd, const Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  size_t sig_off, pid_off, reg_off, reg_size;
  if (note->descsz == 104)
    sig_off = 20, pid_off = 24, reg_off = 28, reg_size = 76;
  else if (note->descsz == 224)
    sig_off = 36, pid_off = 40, reg_off = 48, reg_size = 176;
  else
    return true;

  int32_t sig = host_field<int32_t> (note, sig_off);
  int32_t pid = host_field<int32_t> (note, pid_off);
  if (core->signal == 0)
    core->signal = sig;
  if (core->pid == 0)
    core->pid = pid;
  core->lwpid = pid;
  return _mirt_elfcore_make_pseudosection (abfd, ".reg", reg_size,
					   note->descpos + reg_off);
}

void
elfcore_parse_host_psinfo (mirt *abfd, const Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  size_t prog_off, pid_off;
  if (note->descsz == 112)
    prog_off = 8, pid_off = 108;
  else if (note->descsz == 120)
    prog_off = 16, pid_off = 116;
  else
    return;
  core->pid = host_field<int32_t> (note, pid_off);
  core->program = _mirt_elfcore_strndup (abfd, note->descdata + prog_off, 17);
  core->command
    = _mirt_elfcore_strndup (abfd, note->descdata + prog_off + 17, 81);
  _mirt_elfcore_trim_one_blank (core->command);
}

struct win32_kind
{
  const char *name;
  unsigned int min_size;
};

bool
elfcore_parse_win32pstatus (mirt *abfd, const Elf_Internal_Note *note)
{
  static const win32_kind kinds[] = {
    { "NOTE_INFO_PROCESS", 12 },
    { "NOTE_INFO_THREAD", 12 },
    { "NOTE_INFO_MODULE", 12 },
    { "NOTE_INFO_MODULE64", 16 },
  };
  if (note->descsz < 4 || note->namesz < 5
      || strncmp (note->namedata, "win32", 5) != 0)
    return true;

  core_elf_obj_tdata *core = core_of (abfd);
  uint64_t kind = desc32 (abfd, note, 0);
  if (kind < 1 || kind > 4)
    return true;
  const win32_kind &k = kinds[kind - 1];
  if (note->descsz < k.min_size)
    {
      _mirt_error_handler ("%pB: warning: win32pstatus %s of size %lu bytes "
			   "is too small",
			   abfd, k.name, (unsigned long) note->descsz);
      return true;
    }

  char buf[40];
  switch (kind)
    {
    case 1:
      core->pid = (int32_t) desc32 (abfd, note, 4);
      core->signal = (int32_t) desc32 (abfd, note, 8);
      return true;

    case 2:
      {
	long tid = (long) desc32 (abfd, note, 4);
	snprintf (buf, sizeof buf, ".reg/%ld", tid);
	asection *sect = make_anyway (abfd, buf, note->descsz - 12,
				      note->descpos + 12, 2);
	if (sect == nullptr)
	  return false;
	if (desc32 (abfd, note, 8) != 0)
	  return elfcore_make_plain_alias (abfd, ".reg", sect);
	return true;
      }

    default:
      {
	uint64_t base;
	uint32_t name_size;
	if (kind == 3)
	  {
	    base = desc32 (abfd, note, 4);
	    name_size = (uint32_t) desc32 (abfd, note, 8);
	    snprintf (buf, sizeof buf, ".module/%08lx", (unsigned long) base);
	  }
	else
	  {
	    base = desc64 (abfd, note, 4);
	    name_size = (uint32_t) desc32 (abfd, note, 12);
	    snprintf (buf, sizeof buf, ".module/%016lx",
		      (unsigned long) base);
	  }
	asection *sect = make_anyway (abfd, buf, 0, 0, 0);
	if (sect == nullptr)
	  return false;
	if ((uint32_t) note->descsz < (uint32_t) (name_size + 12))
	  {
	    _mirt_error_handler ("%pB: win32pstatus NOTE_INFO_MODULE of size "
				 "%lu is too small to contain a name of size "
				 "%u",
				 abfd, (unsigned long) note->descsz,
				 name_size);
	    return true;
	  }
	sect->size = note->descsz;
	sect->filepos = note->descpos;
	sect->alignment_power = 2;
	return true;
      }
    }
}

/* Register sets that Linux stores under the owner "LINUX".  */
struct linux_regset
{
  unsigned int type;
  const char *name;
};

const linux_regset linux_regsets[] = {
  { 0x100, ".reg-ppc-vmx" },
  { 0x102, ".reg-ppc-vsx" },
  { 0x103, ".reg-ppc-tar" },
  { 0x104, ".reg-ppc-ppr" },
  { 0x105, ".reg-ppc-dscr" },
  { 0x106, ".reg-ppc-ebb" },
  { 0x107, ".reg-ppc-pmu" },
  { 0x108, ".reg-ppc-tm-cgpr" },
  { 0x109, ".reg-ppc-tm-cfpr" },
  { 0x10a, ".reg-ppc-tm-cvmx" },
  { 0x10b, ".reg-ppc-tm-cvsx" },
  { 0x10c, ".reg-ppc-tm-spr" },
  { 0x10d, ".reg-ppc-tm-ctar" },
  { 0x10e, ".reg-ppc-tm-cppr" },
  { 0x10f, ".reg-ppc-tm-cdscr" },
  { 0x202, ".reg-xstate" },
  { 0x300, ".reg-s390-high-gprs" },
  { 0x301, ".reg-s390-timer" },
  { 0x302, ".reg-s390-todcmp" },
  { 0x303, ".reg-s390-todpreg" },
  { 0x304, ".reg-s390-ctrs" },
  { 0x305, ".reg-s390-prefix" },
  { 0x306, ".reg-s390-last-break" },
  { 0x307, ".reg-s390-system-call" },
  { 0x308, ".reg-s390-tdb" },
  { 0x309, ".reg-s390-vxrs-low" },
  { 0x30a, ".reg-s390-vxrs-high" },
  { 0x30b, ".reg-s390-gs-cb" },
  { 0x30c, ".reg-s390-gs-bc" },
  { 0x400, ".reg-arm-vfp" },
  { 0x401, ".reg-aarch-tls" },
  { 0x402, ".reg-aarch-hw-break" },
  { 0x403, ".reg-aarch-hw-watch" },
  { 0x405, ".reg-aarch-sve" },
  { 0x406, ".reg-aarch-pauth" },
  { 0x409, ".reg-aarch-mte" },
  { 0x40b, ".reg-aarch-ssve" },
  { 0x40c, ".reg-aarch-za" },
  { 0x40d, ".reg-aarch-zt" },
  { 0x600, ".reg-arc-v2" },
  { 0xa00, ".reg-loongarch-cpucfg" },
  { 0xa02, ".reg-loongarch-lsx" },
  { 0xa03, ".reg-loongarch-lasx" },
  { 0xa04, ".reg-loongarch-lbt" },
  { 0x46e62b7f, ".reg-xfp" },
};

/* The rules every owner reaches: standard note types, NT_FILE and
   NT_SIGINFO from anyone, and the named register sets of "LINUX" and
   "KIV".  */
bool
elfcore_parse_note (mirt *abfd, Elf_Internal_Note *note)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  switch (note->type)
    {
    case 1:
      if (bed->elf_backend_grok_prstatus != nullptr && bed->elf_backend_grok_prstatus (abfd, note))
	return true;
      return elfcore_parse_host_prstatus (abfd, note);
    case 2:
      return make_note_pseudosection (abfd, ".reg2", note);
    case 3:
    case 13:
      if (bed->elf_backend_grok_psinfo != nullptr && bed->elf_backend_grok_psinfo (abfd, note))
	return true;
      elfcore_parse_host_psinfo (abfd, note);
      return true;
    case 6:
      return elfcore_make_auxv_section (abfd, note, 0);
    case 18:
      return elfcore_parse_win32pstatus (abfd, note);
    case 0x46494c45:
      return make_note_pseudosection (abfd, ".note.linuxcore.file", note);
    case 0x53494749:
      return make_note_pseudosection (abfd, ".note.linuxcore.siginfo", note);
    case 0x900:
      if (owner_is (note, "KIV"))
	return make_note_pseudosection (abfd, ".reg-riscv-csr", note);
      return true;
    case 0xff000000:
      if (owner_is (note, "KIV"))
	return make_note_pseudosection (abfd, ".kiv-tdesc", note);
      return true;
    default:
      break;
    }
  if (!owner_is (note, "LINUX"))
    return true;
  for (const linux_regset &r : linux_regsets)
    if (r.type == note->type)
      return make_note_pseudosection (abfd, r.name, note);
  return true;
}

bool
elfcore_parse_freebsd_note (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  unsigned int elfclass = elf_elfheader (abfd)->e_ident[EI_CLASS];
  switch (note->type)
    {
    case 1:
      {
	const elf_backend_data *bed = get_elf_backend_data (abfd);
	if (bed->elf_backend_grok_freebsd_prstatus != nullptr
	    && bed->elf_backend_grok_freebsd_prstatus (abfd, note))
	  return true;
	size_t min, setsize_off, date_off;
	uint64_t setsize;
	if (elfclass == ELFCLASS32)
	  min = 28, setsize_off = 8, date_off = 16;
	else if (elfclass == ELFCLASS64)
	  min = 48, setsize_off = 16, date_off = 32;
	else
	  return false;
	if (note->descsz < min || desc32 (abfd, note, 0) != 1)
	  return false;
	setsize = elfclass == ELFCLASS32 ? desc32 (abfd, note, setsize_off)
					 : desc64 (abfd, note, setsize_off);
	if (core->signal == 0)
	  core->signal = (int32_t) desc32 (abfd, note, date_off + 4);
	core->lwpid = (int32_t) desc32 (abfd, note, date_off + 8);
	if (note->descsz - min < setsize)
	  return false;
	return _mirt_elfcore_make_pseudosection (abfd, ".reg", setsize,
						 note->descpos + min);
      }
    case 2:
      return make_note_pseudosection (abfd, ".reg2", note);
    case 3:
      {
	size_t min, start;
	if (elfclass == ELFCLASS32)
	  min = 108, start = 8;
	else if (elfclass == ELFCLASS64)
	  min = 120, start = 16;
	else
	  return false;
	if (note->descsz < min || desc32 (abfd, note, 0) != 1)
	  return false;
	core->program = _mirt_elfcore_strndup (abfd, note->descdata + start,
					       17);
	core->command = _mirt_elfcore_strndup (abfd,
					       note->descdata + start + 17, 81);
	if (note->descsz >= start + 104)
	  core->pid = (int32_t) desc32 (abfd, note, start + 100);
	return true;
      }
    case 7:
      return make_note_pseudosection (abfd, ".thrmisc", note);
    case 8:
      return make_note_pseudosection (abfd, ".note.freebsdcore.proc", note);
    case 9:
      return make_note_pseudosection (abfd, ".note.freebsdcore.files", note);
    case 10:
      return make_note_pseudosection (abfd, ".note.freebsdcore.vmmap", note);
    case 16:
      return elfcore_make_auxv_section (abfd, note, 4);
    case 17:
      return make_note_pseudosection (abfd, ".note.freebsdcore.lwpinfo",
				      note);
    case 0x200:
      return make_note_pseudosection (abfd, ".reg-x86-segbases", note);
    case 0x202:
      return make_note_pseudosection (abfd, ".reg-xstate", note);
    case 0x400:
      return make_note_pseudosection (abfd, ".reg-arm-vfp", note);
    case 0x401:
      return make_note_pseudosection (abfd, ".reg-aarch-tls", note);
    default:
      return true;
    }
}

/* Copies at most MAX bytes of a descriptor field into the pool.  */
char *
desc_string (mirt *abfd, const Elf_Internal_Note *note, size_t offset,
	     size_t max)
{
  return _mirt_elfcore_strndup (abfd, note->descdata + offset, max);
}

bool
elfcore_parse_netbsd_note (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  const char *at = static_cast<const char *> (
    memchr (note->namedata, '@', note->namesz));
  if (at != nullptr)
    core->lwpid = atoi (at + 1);

  switch (note->type)
    {
    case 1:
      if (note->descsz <= 155)
	return false;
      core->signal = (int32_t) desc32 (abfd, note, 8);
      core->pid = (int32_t) desc32 (abfd, note, 0x50);
      core->command = desc_string (abfd, note, 0x7c, 31);
      return make_note_pseudosection (abfd, ".note.netbsdcore.procinfo",
				      note);
    case 2:
      return elfcore_make_auxv_section (abfd, note, 4);
    case 24:
      return make_note_pseudosection (abfd, ".note.netbsdcore.lwpstatus",
				      note);
    default:
      break;
    }
  if (note->type < 32)
    return true;

  unsigned int reg_type = 33, fpreg_type = 35;
  switch (mirt_get_arch (abfd))
    {
    case mirt_arch_sparc:
    case mirt_arch_alpha:
    case mirt_arch_aarch64:
      reg_type = 32, fpreg_type = 34;
      break;
    case mirt_arch_sh:
      reg_type = 35, fpreg_type = 37;
      break;
    default:
      break;
    }
  if (note->type == reg_type)
    return make_note_pseudosection (abfd, ".reg", note);
  if (note->type == fpreg_type)
    return make_note_pseudosection (abfd, ".reg2", note);
  return true;
}

bool
elfcore_parse_openbsd_note (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  switch (note->type)
    {
    case 10:
      if (note->descsz < 104)
	return false;
      core->signal = (int32_t) desc32 (abfd, note, 8);
      core->pid = (int32_t) desc32 (abfd, note, 32);
      core->command = desc_string (abfd, note, 72, 31);
      return true;
    case 11:
      return elfcore_make_auxv_section (abfd, note, 0);
    case 20:
      return make_note_pseudosection (abfd, ".reg", note);
    case 21:
      return make_note_pseudosection (abfd, ".reg2", note);
    case 22:
      return make_note_pseudosection (abfd, ".reg-xfp", note);
    case 23:
      {
	unsigned int align = mirt_get_arch_size (abfd) / 32 + 1;
	return make_anyway (abfd, ".wcookie", note->descsz, note->descpos,
			    align) != nullptr;
      }
    default:
      return true;
    }
}

/* The QNX thread whose registers the next register notes hold: 1 until
   a status note names one.  The core record has no slot for it; a core's
   notes are walked on one thread while it is recognised, and every
   attempt starts again from its first segment, which resets the value
   (see _mirt_elfcore_begin_notes).  */
struct qnx_state
{
  const mirt *owner;
  int64_t tid;
};
thread_local qnx_state qnx = { nullptr, 1 };

int64_t &
qnx_current_tid (mirt *abfd)
{
  if (qnx.owner != abfd)
    {
      qnx.owner = abfd;
      qnx.tid = 1;
    }
  return qnx.tid;
}

bool
elfcore_make_qnx_register_section (mirt *abfd, const Elf_Internal_Note *note,
				   long tid, const char *base)
{
  char buf[100];
  snprintf (buf, sizeof buf, "%s/%ld", base, tid);
  asection *sect = make_anyway (abfd, buf, note->descsz, note->descpos, 2);
  if (sect == nullptr)
    return false;
  if (tid == core_of (abfd)->lwpid)
    return elfcore_make_plain_alias (abfd, base, sect);
  return true;
}

bool
elfcore_parse_qnx_note (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  int64_t &current_tid = qnx_current_tid (abfd);
  switch (note->type)
    {
    case 7:
      return make_note_pseudosection (abfd, ".qnx_core_info", note);
    case 8:
      {
	if (note->descsz < 16)
	  return false;
	core->pid = (int32_t) desc32 (abfd, note, 0);
	current_tid = (int32_t) desc32 (abfd, note, 4);
	uint64_t flags = desc32 (abfd, note, 8);
	int64_t what = desc_s16 (abfd, note, 14);
	if (what > 0)
	  {
	    core->signal = (int32_t) what;
	    core->lwpid = (int32_t) current_tid;
	  }
	if ((flags & 0x80) != 0)
	  core->lwpid = (int32_t) current_tid;
	char buf[100];
	snprintf (buf, sizeof buf, ".qnx_core_status/%ld",
		  (long) current_tid);
	asection *sect
	  = make_anyway (abfd, buf, note->descsz, note->descpos, 2);
	if (sect == nullptr)
	  return false;
	return elfcore_make_plain_alias (abfd, ".qnx_core_status", sect);
      }
    case 9:
      return elfcore_make_qnx_register_section (abfd, note,
						(long) current_tid, ".reg");
    case 10:
      return elfcore_make_qnx_register_section (abfd, note,
						(long) current_tid, ".reg2");
    default:
      return true;
    }
}

bool
elfcore_parse_spu_note (mirt *abfd, Elf_Internal_Note *note)
{
  if (note->namesz == 0)
    return true;
  char *name = static_cast<char *> (mirt_alloc (abfd, note->namesz));
  if (name == nullptr)
    return false;
  memcpy (name, note->namedata, note->namesz);
  name[note->namesz - 1] = '\0';
  asection *sect
    = mirt_make_section_anyway_with_flags (abfd, name, SEC_HAS_CONTENTS);
  if (sect == nullptr)
    return false;
  sect->size = note->descsz;
  sect->filepos = note->descpos;
  sect->alignment_power = 1;
  return true;
}

void
elfcore_parse_solaris_psinfo (mirt *abfd, const Elf_Internal_Note *note,
			      size_t prog_off, size_t comm_off)
{
  core_elf_obj_tdata *core = core_of (abfd);
  core->program = desc_string (abfd, note, prog_off, 16);
  core->command = desc_string (abfd, note, comm_off, 80);
}

bool
set_or_make_reg (mirt *abfd, const Elf_Internal_Note *note, size_t size,
		 size_t offset)
{
  asection *reg = mirt_get_section_by_name (abfd, ".reg");
  if (reg != nullptr)
    {
      reg->size = size;
      return true;
    }
  return _mirt_elfcore_make_pseudosection (abfd, ".reg", size,
					   note->descpos + offset);
}

bool
elfcore_parse_solaris_lwpstatus (mirt *abfd, const Elf_Internal_Note *note,
				 size_t reg_size, size_t reg_off,
				 size_t fp_size, size_t fp_off)
{
  core_elf_obj_tdata *core = core_of (abfd);
  char reg2_name[16];
  snprintf (reg2_name, sizeof reg2_name, "%s/%i", ".reg2", core->lwpid);
  core->lwpid = (int32_t) desc32 (abfd, note, 4);
  core->signal = (int32_t) desc_s16 (abfd, note, 12);
  if (!set_or_make_reg (abfd, note, reg_size, reg_off))
    return false;
  asection *reg2 = mirt_get_section_by_name (abfd, reg2_name);
  if (reg2 != nullptr)
    {
      reg2->size = fp_size;
      reg2->filepos = note->descpos + fp_off;
      reg2->alignment_power = 2;
      return true;
    }
  return _mirt_elfcore_make_pseudosection (abfd, ".reg2", fp_size,
					   note->descpos + fp_off);
}

/* Solaris records under the owner "CORE", told apart by exact size; the
   sizes never collide with the Linux and host layouts, so a note that
   is not Solaris's falls through to the catch-all rules.  */
bool
elfcore_parse_solaris_note (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = core_of (abfd);
  bool ok = true;
  switch (note->type)
    {
    case 1:
      {
	struct layout
	{
	  unsigned int size, sig, pid, lwp, reg_size, reg_off;
	};
	static const layout layouts[] = {
	  { 432, 136, 216, 308, 76, 356 },
	  { 508, 136, 216, 308, 152, 356 },
	  { 824, 264, 360, 520, 224, 600 },
	  { 904, 264, 360, 520, 304, 600 },
	};
	for (const layout &l : layouts)
	  if (note->descsz == l.size)
	    {
	      core->signal = (int32_t) desc_s16 (abfd, note, l.sig);
	      core->pid = (int32_t) desc32 (abfd, note, l.pid);
	      core->lwpid = (int32_t) desc32 (abfd, note, l.lwp);
	      asection *reg = mirt_get_section_by_name (abfd, ".reg");
	      if (reg != nullptr)
		reg->size = l.reg_size;
	      ok = _mirt_elfcore_make_pseudosection (
		abfd, ".reg", l.reg_size, note->descpos + l.reg_off);
	      break;
	    }
	break;
      }
    case 3:
    case 13:
      switch (note->descsz)
	{
	case 260:
	  elfcore_parse_solaris_psinfo (abfd, note, 84, 100);
	  break;
	case 328:
	  elfcore_parse_solaris_psinfo (abfd, note, 120, 136);
	  break;
	case 360:
	  elfcore_parse_solaris_psinfo (abfd, note, 88, 104);
	  break;
	case 440:
	  elfcore_parse_solaris_psinfo (abfd, note, 136, 152);
	  break;
	default:
	  break;
	}
      break;
    case 16:
      switch (note->descsz)
	{
	case 800:
	  ok = elfcore_parse_solaris_lwpstatus (abfd, note, 76, 344, 380, 420);
	  break;
	case 896:
	  ok = elfcore_parse_solaris_lwpstatus (abfd, note, 152, 344, 400,
						496);
	  break;
	case 1296:
	  ok = elfcore_parse_solaris_lwpstatus (abfd, note, 224, 544, 528,
						768);
	  break;
	case 1392:
	  ok = elfcore_parse_solaris_lwpstatus (abfd, note, 304, 544, 544,
						848);
	  break;
	default:
	  break;
	}
      break;
    case 17:
      if (note->descsz == 152 || note->descsz == 128)
	core->lwpid = (int32_t) desc32 (abfd, note, 4);
      break;
    default:
      break;
    }
  if (!ok)
    return false;
  return elfcore_parse_note (abfd, note);
}

bool
has_prefix (const Elf_Internal_Note *note, const char *prefix)
{
  size_t len = strlen (prefix);
  return note->namesz >= len && strncmp (note->namedata, prefix, len) == 0;
}

} // namespace

void
_mirt_elfcore_trim_one_blank (char *command)
{
  if (command == nullptr)
    return;
  size_t n = strlen (command);
  if (n > 0 && command[n - 1] == ' ')
    command[n - 1] = '\0';
}

char *
_mirt_elfcore_strndup (mirt *abfd, const char *start, size_t max)
{
  const char *end = static_cast<const char *> (memchr (start, '\0', max));
  size_t len = end == nullptr ? max : (size_t) (end - start);
  char *dup = static_cast<char *> (mirt_alloc (abfd, len + 1));
  if (dup == nullptr)
    return nullptr;
  memcpy (dup, start, len);
  dup[len] = '\0';
  return dup;
}

bool
_mirt_elfcore_make_pseudosection (mirt *abfd, const char *name,
				  mirt_size_type size, mirt_file_ptr filepos)
{
  core_elf_obj_tdata *core = core_of (abfd);
  int tid = core->lwpid != 0 ? core->lwpid : core->pid;
  char buf[100];
  snprintf (buf, sizeof buf, "%s/%d", name, tid);
  asection *sect = make_anyway (abfd, buf, size, filepos, 2);
  if (sect == nullptr)
    return false;
  return elfcore_make_plain_alias (abfd, name, sect);
}

bool
elfobj_parse_build_note (mirt *abfd, Elf_Internal_Note *note)
{
  switch (note->type)
    {
    case NT_GNU_BUILD_ID:
      {
	if (note->descsz == 0)
	  return false;
	mirt_build_id *build_id = static_cast<mirt_build_id *> (
	  mirt_alloc (abfd, sizeof (mirt_build_id) - 1 + note->descsz));
	if (build_id == nullptr)
	  return false;
	build_id->size = note->descsz;
	memcpy (build_id->data, note->descdata, note->descsz);
	abfd->build_id = build_id;
	return true;
      }
    case NT_GNU_PROPERTY_TYPE_0:
      /* Program properties are parsed only when their reader is part of
	 the build.  */
      if (_mirt_elf_parse_zeru_properties != nullptr)
	return _mirt_elf_parse_zeru_properties (abfd, note);
      return true;
    default:
      return true;
    }
}

void
_mirt_elfcore_begin_notes (mirt *abfd)
{
  qnx.owner = abfd;
  qnx.tid = 1;
}

bool
elfcore_dispatch_note (mirt *abfd, Elf_Internal_Note *note)
{
  if (has_prefix (note, "CORE"))
    return elfcore_parse_solaris_note (abfd, note);
  if (has_prefix (note, "GNU"))
    return elfobj_parse_build_note (abfd, note);
  if (has_prefix (note, "SPU/"))
    return elfcore_parse_spu_note (abfd, note);
  if (has_prefix (note, "QNX"))
    return elfcore_parse_qnx_note (abfd, note);
  if (has_prefix (note, "OpenBSD"))
    return elfcore_parse_openbsd_note (abfd, note);
  if (has_prefix (note, "NetBSD-CORE"))
    return elfcore_parse_netbsd_note (abfd, note);
  if (has_prefix (note, "FreeBSD"))
    return elfcore_parse_freebsd_note (abfd, note);
  return elfcore_parse_note (abfd, note);
}
