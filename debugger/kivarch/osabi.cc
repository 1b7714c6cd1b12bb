/* OS ABIs: names, the handlers that complete a vector for one OS ABI, the
   sniffers that recognise the OS ABI of an object file (with the generic
   ELF sniffer), and the osabi setting.  */

#include "debugger/kivarch/osabi.h"

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/top/utils.h"
#include "mirt/arch-info.h"
#include "mirt/elf-mirt.h"
#include "mirt/section.h"

/* The names and triplet expressions, indexed by kiv_osabi.  */
struct osabi_names
{
  const char *pretty;
  const char *regexp;
};

static const struct osabi_names kiv_osabi_names[] =
{
  { "unknown", nullptr },
  { "none", nullptr },

  { "SVR4", nullptr },
  { "ZERU/Brask", nullptr },
  { "Solaris", nullptr },
  { "ZERU/Linux", "linux(-gnu[^-]*)?" },
  { "FreeBSD", nullptr },
  { "FreeBSD/kernel", nullptr },
  { "NetBSD", nullptr },
  { "OpenBSD", nullptr },
  { "WindowsCE", nullptr },
  { "DJGPP", nullptr },
  { "QNX-Neutrino", nullptr },
  { "Cygwin", nullptr },
  { "Windows", nullptr },
  { "AIX", nullptr },
  { "DICOS", nullptr },
  { "Darwin", nullptr },
  { "OpenVMS", nullptr },
  { "LynxOS178", nullptr },
  { "Newlib", nullptr },
  { "SDE", nullptr },
  { "PikeOS", nullptr },

  { "<invalid>", nullptr }
};

static_assert (sizeof (kiv_osabi_names) / sizeof (kiv_osabi_names[0])
	       == KIV_OSABI_INVALID + 1,
	       "one name per OS ABI");

const char *
kivarch_osabi_name (enum kiv_osabi osabi)
{
  if ((int) osabi >= 0 && (int) osabi < KIV_OSABI_INVALID)
    return kiv_osabi_names[osabi].pretty;
  return kiv_osabi_names[KIV_OSABI_INVALID].pretty;
}

const char *
osabi_triplet_regexp (enum kiv_osabi osabi)
{
  if ((int) osabi >= 0 && (int) osabi < KIV_OSABI_INVALID)
    return kiv_osabi_names[osabi].regexp;
  return nullptr;
}

enum kiv_osabi
osabi_from_tdesc_string (const char *name)
{
  for (int i = 0; i <= KIV_OSABI_INVALID; i++)
    if (strcmp (name, kiv_osabi_names[i].pretty) == 0)
      {
	/* "<invalid>" is not an OS ABI.  */
	if (i == KIV_OSABI_INVALID)
	  return KIV_OSABI_UNKNOWN;
	return (enum kiv_osabi) i;
      }
  return KIV_OSABI_UNKNOWN;
}

/* One handler: the init function of one OS ABI on one architecture
   record.  */
struct kiv_osabi_handler
{
  struct kiv_osabi_handler *next;
  const struct mirt_arch_info *arch_info;
  enum kiv_osabi osabi;
  kivarch_osabi_init_ftype init_osabi;
};

static struct kiv_osabi_handler *kiv_osabi_handler_list;

/* The values of the osabi setting: "auto", "default", "none", then the
   name of every OS ABI with a handler, in the order they got one.  */
static const char set_osabi_auto[] = "auto";
static const char set_osabi_default[] = "default";
static const char *kiv_osabi_available_names[KIV_OSABI_INVALID + 3] =
{
  set_osabi_auto,
  set_osabi_default,
  kiv_osabi_names[KIV_OSABI_NONE].pretty,
  nullptr
};

static const char *set_osabi_string;

enum osabi_mode
{
  osabi_auto,
  osabi_user
};

static enum osabi_mode user_osabi_state;
static enum kiv_osabi user_selected_osabi;

void
kivarch_register_osabi (enum mirt_architecture arch, unsigned long machine,
			enum kiv_osabi osabi,
			kivarch_osabi_init_ftype init_osabi)
{
  const struct mirt_arch_info *arch_info = mirt_lookup_arch (arch, machine);

  if (osabi == KIV_OSABI_UNKNOWN)
    internal_error ("kivarch_register_osabi: An attempt to register a "
		    "handler for OS ABI \"%s\" for architecture %s was "
		    "made.  The handler will not be registered",
		    kivarch_osabi_name (osabi),
		    mirt_printable_arch_mach (arch, machine));

  kiv_assert (arch_info);

  struct kiv_osabi_handler **handler_p;
  for (handler_p = &kiv_osabi_handler_list; *handler_p != nullptr;
       handler_p = &(*handler_p)->next)
    if ((*handler_p)->arch_info == arch_info
	&& (*handler_p)->osabi == osabi)
      internal_error ("kivarch_register_osabi: A handler for OS ABI \"%s\" "
		      "has already been registered for architecture %s",
		      kivarch_osabi_name (osabi),
		      arch_info->printable_name);

  *handler_p = new kiv_osabi_handler {nullptr, arch_info, osabi,
				      init_osabi};

  /* Offer the OS ABI to the setting, once.  */
  const char **name_ptr;
  for (name_ptr = kiv_osabi_available_names; *name_ptr != nullptr;
       name_ptr++)
    if (*name_ptr == kivarch_osabi_name (osabi))
      return;
  *name_ptr++ = kivarch_osabi_name (osabi);
  *name_ptr = nullptr;
}

/* One sniffer.  */
struct kiv_osabi_sniffer
{
  struct kiv_osabi_sniffer *next;
  enum mirt_architecture arch;
  enum mirt_flavour flavour;
  kivarch_osabi_sniffer_ftype sniffer;
};

static struct kiv_osabi_sniffer *kiv_osabi_sniffer_list;

void
kivarch_register_osabi_sniffer (enum mirt_architecture arch,
				enum mirt_flavour flavour,
				kivarch_osabi_sniffer_ftype sniffer)
{
  /* The latest sniffer is tried first.  */
  kiv_osabi_sniffer_list = new kiv_osabi_sniffer {kiv_osabi_sniffer_list,
						  arch, flavour, sniffer};
}

enum kiv_osabi
kivarch_lookup_osabi (mirt *abfd)
{
  /* The user's choice wins, with or without a file.  */
  if (user_osabi_state == osabi_user)
    return user_selected_osabi;

  if (abfd == nullptr)
    return KIV_OSABI_UNKNOWN;

  enum kiv_osabi match = KIV_OSABI_UNKNOWN;
  bool match_specific = false;

  for (struct kiv_osabi_sniffer *sniffer = kiv_osabi_sniffer_list;
       sniffer != nullptr; sniffer = sniffer->next)
    {
      if ((sniffer->arch != mirt_arch_unknown
	   && sniffer->arch != mirt_get_arch (abfd))
	  || sniffer->flavour != mirt_get_flavour (abfd))
	continue;

      enum kiv_osabi osabi = sniffer->sniffer (abfd);
      if ((int) osabi < 0 || (int) osabi >= KIV_OSABI_INVALID)
	internal_error ("kivarch_lookup_osabi: invalid OS ABI (%d) from "
			"sniffer for architecture %s flavour %d",
			(int) osabi,
			mirt_printable_arch_mach (mirt_get_arch (abfd), 0),
			(int) mirt_get_flavour (abfd));
      if (osabi == KIV_OSABI_UNKNOWN)
	continue;

      bool specific = sniffer->arch != mirt_arch_unknown;
      if (match == KIV_OSABI_UNKNOWN)
	{
	  match = osabi;
	  match_specific = specific;
	}
      else if (match_specific && !specific)
	;			/* A specific answer beats a generic one.  */
      else if (!match_specific && specific)
	{
	  match = osabi;
	  match_specific = true;
	}
      else
	internal_error ("kivarch_lookup_osabi: multiple %sspecific OS ABI "
			"match for architecture %s flavour %d: first match "
			"\"%s\", second match \"%s\"",
			match_specific ? "" : "non-",
			mirt_printable_arch_mach (mirt_get_arch (abfd), 0),
			(int) mirt_get_flavour (abfd),
			kivarch_osabi_name (match),
			kivarch_osabi_name (osabi));
    }

  return match;
}

/* Whether code of the INFO_ARCH record can run code of HANDLER_ARCH.  */
static bool
can_run_code_for (const struct mirt_arch_info *info_arch,
		  const struct mirt_arch_info *handler_arch)
{
  return (info_arch == handler_arch
	  || (info_arch->compatible != nullptr
	      && info_arch->compatible (info_arch, handler_arch)
		 == info_arch));
}

bool
has_kiv_osabi_handler (struct kivarch_info info)
{
  kiv_assert (info.osabi != KIV_OSABI_UNKNOWN);

  for (struct kiv_osabi_handler *handler = kiv_osabi_handler_list;
       handler != nullptr; handler = handler->next)
    if (handler->osabi == info.osabi
	&& can_run_code_for (info.mirt_arch_info, handler->arch_info))
      return true;
  return false;
}

void
kivarch_init_osabi (struct kivarch_info info, struct kivarch *kivarch)
{
  kiv_assert (info.osabi != KIV_OSABI_UNKNOWN);

  for (struct kiv_osabi_handler *handler = kiv_osabi_handler_list;
       handler != nullptr; handler = handler->next)
    if (handler->osabi == info.osabi
	&& can_run_code_for (info.mirt_arch_info, handler->arch_info))
      {
	handler->init_osabi (info, kivarch);
	return;
      }

  if (info.osabi == KIV_OSABI_NONE)
    return;

  warning ("A handler for the OS ABI \"%s\" is not built into this "
	   "configuration\nof KIV.  Attempting to continue with the "
	   "default %s settings.\n",
	   kivarch_osabi_name (info.osabi),
	   info.mirt_arch_info->printable_name);
}

/* The generic ELF sniffer.  */

/* The longest note the sniffer looks at.  */
#define MAX_NOTESZ 128

/* The first bytes of one section, read on first need.  */
struct note_buffer
{
  kiv_byte bytes[MAX_NOTESZ];
  mirt_size_type size = 0;
  bool filled = false;
};

/* Whether SECT holds a note of owner NAME with a descriptor of
   DESCSZ bytes and type 1.  */
static bool
check_note (mirt *abfd, asection *sect, note_buffer *note, const char *name,
	    unsigned long descsz)
{
  if (!note->filled)
    {
      mirt_size_type size = sect->size < MAX_NOTESZ ? sect->size : MAX_NOTESZ;
      if (!mirt_get_section_contents (abfd, sect, note->bytes, 0, size))
	return false;
      note->size = size;
      note->filled = true;
    }

  unsigned long notesz = 4 * 3;
  notesz += (strlen (name) + 1 + 3) & ~3UL;
  notesz += (descsz + 3) & ~3UL;
  kiv_assert (notesz <= MAX_NOTESZ);
  if (sect->size < notesz || note->size < notesz)
    return false;

  enum mirt_endian order = abfd->target->header_byteorder;
  ULONGEST namesz = extract_unsigned_integer (note->bytes, 4, order);
  ULONGEST desc = extract_unsigned_integer (note->bytes + 4, 4, order);
  ULONGEST type = extract_unsigned_integer (note->bytes + 8, 4, order);

  return (namesz == strlen (name) + 1
	  && strcmp ((const char *) note->bytes + 12, name) == 0
	  && desc == descsz
	  && type == 1);
}

/* NT_GNU_ABI_TAG operating systems.  */
enum
{
  GNU_ABI_TAG_LINUX = 0,
  GNU_ABI_TAG_HURD = 1,
  GNU_ABI_TAG_SOLARIS = 2,
  GNU_ABI_TAG_FREEBSD = 3,
  GNU_ABI_TAG_NETBSD = 4,
};

void
generic_elf_osabi_sniff_abi_tag_sections (mirt *abfd, asection *sect,
					  enum kiv_osabi *osabi)
{
  const char *name = sect->name;
  note_buffer note;

  if (strcmp (name, ".note.ABI-tag") == 0)
    {
      if (check_note (abfd, sect, &note, "GNU", 16))
	{
	  enum mirt_endian order = abfd->target->header_byteorder;
	  ULONGEST abi_tag
	    = extract_unsigned_integer (note.bytes + 16, 4, order);

	  switch (abi_tag)
	    {
	    case GNU_ABI_TAG_LINUX:
	      *osabi = KIV_OSABI_LINUX;
	      break;
	    case GNU_ABI_TAG_HURD:
	      *osabi = KIV_OSABI_BRASK;
	      break;
	    case GNU_ABI_TAG_SOLARIS:
	      *osabi = KIV_OSABI_SOLARIS;
	      break;
	    case GNU_ABI_TAG_FREEBSD:
	      *osabi = KIV_OSABI_FREEBSD;
	      break;
	    case GNU_ABI_TAG_NETBSD:
	      *osabi = KIV_OSABI_NETBSD;
	      break;
	    default:
	      warning ("ZERU ABI tag value %u unrecognized.",
		       (unsigned) abi_tag);
	      break;
	    }
	  return;
	}

      if (check_note (abfd, sect, &note, "FreeBSD", 4))
	{
	  *osabi = KIV_OSABI_FREEBSD;
	  return;
	}
      return;
    }

  if (strcmp (name, ".note.netbsd.ident") == 0
      && check_note (abfd, sect, &note, "NetBSD", 4))
    {
      *osabi = KIV_OSABI_NETBSD;
      return;
    }

  if (strcmp (name, ".note.openbsd.ident") == 0
      && check_note (abfd, sect, &note, "OpenBSD", 4))
    {
      *osabi = KIV_OSABI_OPENBSD;
      return;
    }

  if (strcmp (name, ".note.netbsdcore.procinfo") == 0)
    {
      *osabi = KIV_OSABI_NETBSD;
      return;
    }
}

static enum kiv_osabi
sniff_elf_osabi (mirt *abfd)
{
  const Elf_Internal_Ehdr *ehdr = elf_elfheader (abfd);
  int elfosabi = ehdr->e_ident[EI_OSABI];
  enum kiv_osabi osabi = KIV_OSABI_UNKNOWN;

  switch (elfosabi)
    {
    case ELFOSABI_NONE:
    case ELFOSABI_GNU:
    case ELFOSABI_HPUX:
      /* The ABI notes decide; the last recognised one wins.  */
      for (asection *sect = abfd->sections; sect != nullptr;
	   sect = sect->next)
	generic_elf_osabi_sniff_abi_tag_sections (abfd, sect, &osabi);
      break;

    case ELFOSABI_FREEBSD:
      osabi = KIV_OSABI_FREEBSD;
      break;

    case ELFOSABI_NETBSD:
      osabi = KIV_OSABI_NETBSD;
      break;

    case ELFOSABI_SOLARIS:
      osabi = KIV_OSABI_SOLARIS;
      break;

    case ELFOSABI_OPENVMS:
      osabi = KIV_OSABI_OPENVMS;
      break;
    }

  if (osabi == KIV_OSABI_UNKNOWN)
    {
      /* Old FreeBSD binaries carry their brand in the identification
	 padding.  */
      if (memcmp (&ehdr->e_ident[8], "FreeBSD", sizeof ("FreeBSD")) == 0)
	osabi = KIV_OSABI_FREEBSD;
    }

  return osabi;
}

static void
set_osabi (const char *args, int from_tty, struct cmd_list_element *c)
{
  if (strcmp (set_osabi_string, "auto") == 0)
    user_osabi_state = osabi_auto;
  else if (strcmp (set_osabi_string, "default") == 0)
    {
      user_selected_osabi = KIV_OSABI_DEFAULT;
      user_osabi_state = osabi_user;
    }
  else
    {
      int i;

      for (i = 1; i < KIV_OSABI_INVALID; i++)
	{
	  enum kiv_osabi osabi = (enum kiv_osabi) i;

	  if (strcmp (set_osabi_string, kivarch_osabi_name (osabi)) == 0)
	    {
	      user_selected_osabi = osabi;
	      user_osabi_state = osabi_user;
	      break;
	    }
	}
      if (i == KIV_OSABI_INVALID)
	internal_error ("Invalid OS ABI \"%s\" passed to command handler.",
			set_osabi_string);
    }

  /* Make the choice take effect at once.  */
  struct kivarch_info info;
  if (!kivarch_update_p (info) && kivarch_families_registered ())
    internal_error ("Updating OS ABI failed.");
}

static void
show_osabi (struct ui_file *file, int from_tty, struct cmd_list_element *c,
	    const char *value)
{
  struct kivarch *arch = get_current_arch ();
  if (user_osabi_state == osabi_auto)
    kiv_printf (file,
		"The current OS ABI is \"auto\" (currently \"%s\").\n",
		kivarch_osabi_name (arch != nullptr ? kivarch_osabi (arch)
				    : KIV_OSABI_UNKNOWN));
  else
    kiv_printf (file, "The current OS ABI is \"%s\".\n",
		kivarch_osabi_name (user_selected_osabi));

  kiv_printf (file, "The default OS ABI is \"%s\".\n",
	      kivarch_osabi_name (KIV_OSABI_DEFAULT));
}

void _initialize_kiv_osabi ();
void
_initialize_kiv_osabi ()
{
  /* The generic sniffer of ELF files.  */
  kivarch_register_osabi_sniffer (mirt_arch_unknown,
				  mirt_target_elf_flavour,
				  sniff_elf_osabi);

  set_osabi_string = kiv_osabi_available_names[0];
  kiv_assert (strcmp (set_osabi_string, "auto") == 0);
  user_osabi_state = osabi_auto;

  add_setshow_enum_cmd ("osabi", class_support, kiv_osabi_available_names,
			&set_osabi_string,
			"Set OS ABI of target.",
			"Show OS ABI of target.",
			nullptr, set_osabi, show_osabi,
			&setlist, &showlist);
}
