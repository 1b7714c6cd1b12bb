/* The architecture registry: processor families register at start-up;
   requests are completed from the user's settings, the object file, the
   target description and the fallbacks, and answered with a verified
   vector.  Also the architecture, endian and "debug arch" settings.  */

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch-internal.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/top/observable.h"
#include "debugger/top/utils.h"
#include "kivsupport/print-utils.h"
#include "mirt/arch-info.h"
#include "mirt/targets.h"

/* Marks a vector initialised after verifying it (kivarch.cc).  */
extern void kivarch_mark_initialized (struct kivarch *kivarch,
				      kivarch_dump_tdep_ftype *dump_tdep);

/* One registered processor family.  */
struct kivarch_family
{
  enum mirt_architecture mirt_architecture;
  kivarch_init_ftype *init;
  kivarch_dump_tdep_ftype *dump_tdep;
  kivarch_supports_machine_ftype *supports_machine;
  struct kivarch_list *arches;
  struct kivarch_family *next;
};

static struct kivarch_family *kivarch_families;

/* The architecture the user forced, or null for automatic.  */
static const struct mirt_arch_info *user_arch_info;

static const char *set_architecture_string;

/* The byte order the user forced, or unknown for automatic.  */
static enum mirt_endian user_byte_order = MIRT_ENDIAN_UNKNOWN;

static const char endian_big[] = "big";
static const char endian_little[] = "little";
static const char endian_auto[] = "auto";
static const char *const endian_enum[] =
{
  endian_big,
  endian_little,
  endian_auto,
  nullptr,
};
static const char *set_endian_string = endian_auto;

/* Decides when nothing else does.  */
static enum mirt_endian fallback_byte_order = MIRT_ENDIAN_UNKNOWN;
static const struct mirt_arch_info *fallback_arch_info;

/* The values of the architecture setting.  */
static std::vector<const char *> architecture_names;

static const struct mirt_arch_info *
default_fallback_arch_info ()
{
  return mirt_lookup_arch (mirt_arch_i386, 0);
}

std::vector<const char *>
kivarch_printable_names ()
{
  std::vector<const char *> arches;

  for (kivarch_family *rego = kivarch_families; rego != nullptr;
       rego = rego->next)
    {
      const struct mirt_arch_info *ap
	= mirt_lookup_arch (rego->mirt_architecture, 0);
      if (ap == nullptr)
	internal_error ("kivarch_architecture_names: multi-arch unknown");
      for (; ap != nullptr; ap = ap->next)
	if (rego->supports_machine == nullptr || rego->supports_machine (ap))
	  arches.push_back (ap->printable_name);
    }
  return arches;
}

void
kivarch_register (enum mirt_architecture arch, kivarch_init_ftype *init,
		  kivarch_dump_tdep_ftype *dump_tdep,
		  kivarch_supports_machine_ftype *supports_machine)
{
  const struct mirt_arch_info *arch_info = mirt_lookup_arch (arch, 0);
  if (arch_info == nullptr)
    internal_error ("kivarch: Attempt to register unknown architecture (%d)",
		    (int) arch);

  struct kivarch_family **curr;
  for (curr = &kivarch_families; *curr != nullptr; curr = &(*curr)->next)
    if (arch == (*curr)->mirt_architecture)
      internal_error ("kivarch: Duplicate registration of architecture (%s)",
		      arch_info->printable_name);

  if (kivarch_debug)
    kiv_printf (kiv_stdlog, "kivarch_register (%s, %s)\n",
		arch_info->printable_name,
		host_address_to_string ((const void *) init));

  *curr = new kivarch_family {arch, init, dump_tdep, supports_machine,
			      nullptr, nullptr};
}

struct kivarch_list *
kivarch_list_lookup_by_info (struct kivarch_list *arches,
			     const struct kivarch_info *info)
{
  for (; arches != nullptr; arches = arches->next)
    {
      if (info->mirt_arch_info != arches->kivarch->arch_info)
	continue;
      if (info->byte_order != arches->kivarch->byte_order)
	continue;
      if (info->osabi != arches->kivarch->osabi)
	continue;
      if (info->target_desc != arches->kivarch->target_desc)
	continue;
      return arches;
    }
  return nullptr;
}

/* The architecture to use when a target description reports TARGET_ARCH
   and the request so far has SELECTED.  */
static const struct mirt_arch_info *
choose_architecture_for_target (const struct target_desc *target_desc,
				const struct mirt_arch_info *selected)
{
  const struct mirt_arch_info *from_target = tdesc_architecture (target_desc);

  if (selected == nullptr)
    return from_target;
  if (from_target == nullptr || from_target == selected)
    return selected;

  const struct mirt_arch_info *compat1
    = (selected->compatible != nullptr
       ? selected->compatible (selected, from_target) : nullptr);
  const struct mirt_arch_info *compat2
    = (from_target->compatible != nullptr
       ? from_target->compatible (from_target, selected) : nullptr);

  if (compat1 == nullptr && compat2 == nullptr)
    {
      /* The description may still declare the selection compatible.  */
      if (tdesc_compatible_p (target_desc, selected))
	return from_target;

      warning ("Selected architecture %s is not compatible "
	       "with reported target architecture %s",
	       selected->printable_name, from_target->printable_name);
      return selected;
    }

  if (compat1 == nullptr)
    return compat2;
  if (compat2 == nullptr)
    return compat1;
  if (compat1 == compat2)
    return compat1;

  /* Two different answers: prefer the one that is not a default
     record.  */
  if (compat1->is_default)
    return compat2;
  if (compat2->is_default)
    return compat1;

  warning ("Selected architecture %s is ambiguous with "
	   "reported target architecture %s",
	   selected->printable_name, from_target->printable_name);
  return selected;
}

void
kivarch_info_fill (struct kivarch_info *info)
{
  /* The architecture: the user's, the file's, the description's, the
     fallback.  */
  if (info->mirt_arch_info == nullptr && user_arch_info != nullptr)
    info->mirt_arch_info = user_arch_info;
  if (info->mirt_arch_info == nullptr && info->amirt != nullptr)
    {
      enum mirt_architecture arch = mirt_get_arch (info->amirt);
      if (arch != mirt_arch_unknown && arch != mirt_arch_obscure)
	info->mirt_arch_info = mirt_get_arch_info (info->amirt);
    }
  if (info->target_desc != nullptr)
    info->mirt_arch_info
      = choose_architecture_for_target (info->target_desc,
					info->mirt_arch_info);
  if (info->mirt_arch_info == nullptr)
    info->mirt_arch_info = fallback_arch_info;

  /* The byte order: the user's, the file's, the fallback.  */
  if (info->byte_order == MIRT_ENDIAN_UNKNOWN
      && user_byte_order != MIRT_ENDIAN_UNKNOWN)
    info->byte_order = user_byte_order;
  if (info->byte_order == MIRT_ENDIAN_UNKNOWN && info->amirt != nullptr)
    {
      enum mirt_endian order = info->amirt->target->byteorder;
      info->byte_order = (order == MIRT_ENDIAN_BIG
			  || order == MIRT_ENDIAN_LITTLE
			  ? order : MIRT_ENDIAN_UNKNOWN);
    }
  if (info->byte_order == MIRT_ENDIAN_UNKNOWN)
    info->byte_order = fallback_byte_order;
  info->byte_order_for_code = info->byte_order;
  fallback_byte_order = info->byte_order;

  /* The OS ABI: the file's (or the user's), the description's, the
     default.  */
  if (info->osabi == KIV_OSABI_UNKNOWN)
    info->osabi = kivarch_lookup_osabi (info->amirt);
  if (info->osabi == KIV_OSABI_UNKNOWN && info->target_desc != nullptr)
    info->osabi = tdesc_osabi (info->target_desc);
  if (info->osabi == KIV_OSABI_UNKNOWN)
    info->osabi = KIV_OSABI_DEFAULT;

  kiv_assert (info->mirt_arch_info != NULL);
}

static const char *
byte_order_name (enum mirt_endian byte_order)
{
  return (byte_order == MIRT_ENDIAN_BIG ? "big"
	  : byte_order == MIRT_ENDIAN_LITTLE ? "little"
	  : "default");
}

struct kivarch *
kivarch_find_by_info (struct kivarch_info info)
{
  kivarch_info_fill (&info);
  kiv_assert (info.mirt_arch_info != nullptr);

  if (kivarch_debug)
    {
      kiv_printf (kiv_stdlog,
		  "kivarch_find_by_info: info.mirt_arch_info %s\n",
		  info.mirt_arch_info->printable_name);
      kiv_printf (kiv_stdlog,
		  "kivarch_find_by_info: info.byte_order %d (%s)\n",
		  (int) info.byte_order, byte_order_name (info.byte_order));
      kiv_printf (kiv_stdlog,
		  "kivarch_find_by_info: info.osabi %d (%s)\n",
		  (int) info.osabi, kivarch_osabi_name (info.osabi));
      kiv_printf (kiv_stdlog, "kivarch_find_by_info: info.amirt %s\n",
		  host_address_to_string (info.amirt));
    }

  struct kivarch_family *rego;
  for (rego = kivarch_families; rego != nullptr; rego = rego->next)
    if (rego->mirt_architecture == info.mirt_arch_info->arch)
      break;
  if (rego == nullptr)
    {
      if (kivarch_debug)
	kiv_printf (kiv_stdlog, "kivarch_find_by_info: "
		    "No matching architecture\n");
      return nullptr;
    }

  struct kivarch *new_kivarch = rego->init (info, rego->arches);
  if (new_kivarch == nullptr)
    {
      if (kivarch_debug)
	kiv_printf (kiv_stdlog, "kivarch_find_by_info: "
		    "Target rejected architecture\n");
      return nullptr;
    }

  if (new_kivarch->initialized_p)
    {
      /* A vector made before: move it to the front of its family's
	 list.  */
      if (kivarch_debug)
	kiv_printf (kiv_stdlog, "kivarch_find_by_info: "
		    "Previous architecture %s (%s) selected\n",
		    host_address_to_string (new_kivarch),
		    new_kivarch->arch_info->printable_name);
      struct kivarch_list **list;
      for (list = &rego->arches;
	   *list != nullptr && (*list)->kivarch != new_kivarch;
	   list = &(*list)->next)
	;
      kiv_assert ((*list) != nullptr && (*list)->kivarch == new_kivarch);
      struct kivarch_list *self = *list;
      *list = self->next;
      self->next = rego->arches;
      rego->arches = self;
      return new_kivarch;
    }

  if (kivarch_debug)
    kiv_printf (kiv_stdlog, "kivarch_find_by_info: "
		"New architecture %s (%s) selected\n",
		host_address_to_string (new_kivarch),
		new_kivarch->arch_info->printable_name);

  /* It stays in the list even when verification fails.  */
  struct kivarch_list *this_list
    = (struct kivarch_list *) xmalloc (sizeof (struct kivarch_list));
  this_list->kivarch = new_kivarch;
  this_list->next = rego->arches;
  rego->arches = this_list;

  kivarch_mark_initialized (new_kivarch, rego->dump_tdep);
  if (kivarch_debug)
    kivarch_dump (new_kivarch, kiv_stdlog);
  kiv::observers::new_architecture.notify (new_kivarch);
  return new_kivarch;
}

int
kivarch_update_p (struct kivarch_info info)
{
  /* The current executable, or else the core file.  */
  if (info.amirt == nullptr && current_program_space != nullptr)
    {
      info.amirt = current_program_space->exec_mirt ();
      if (info.amirt == nullptr)
	info.amirt = current_program_space->core_mirt ();
    }

  if (info.target_desc == nullptr)
    info.target_desc = target_current_description ();

  struct kivarch *new_kivarch = kivarch_find_by_info (info);

  if (new_kivarch == nullptr)
    {
      if (kivarch_debug)
	kiv_printf (kiv_stdlog, "kivarch_update_p: "
		    "Architecture not found\n");
      return 0;
    }

  if (new_kivarch == current_inferior_arch ())
    {
      if (kivarch_debug)
	kiv_printf (kiv_stdlog, "kivarch_update_p: "
		    "Architecture %s (%s) unchanged\n",
		    host_address_to_string (new_kivarch),
		    new_kivarch->arch_info->printable_name);
      return 1;
    }

  if (kivarch_debug)
    kiv_printf (kiv_stdlog, "kivarch_update_p: "
		"New architecture %s (%s) selected\n",
		host_address_to_string (new_kivarch),
		new_kivarch->arch_info->printable_name);
  set_current_inferior_arch (new_kivarch);
  return 1;
}

struct kivarch *
kivarch_from_mirt (mirt *abfd)
{
  struct kivarch_info info;

  info.amirt = abfd;
  return kivarch_find_by_info (info);
}

void
set_kivarch_from_file (mirt *abfd)
{
  struct kivarch_info info;

  info.amirt = abfd;
  info.target_desc = target_current_description ();
  struct kivarch *kivarch = kivarch_find_by_info (info);

  if (kivarch == nullptr)
    error ("Architecture of file not recognized.");
  set_current_inferior_arch (kivarch);
}

struct kivarch *
get_current_arch ()
{
  /* With frames, the selected frame's architecture comes first.  */
  return current_inferior_arch ();
}

enum mirt_endian
selected_byte_order ()
{
  return user_byte_order;
}

const char *
selected_architecture_name ()
{
  if (user_arch_info == nullptr)
    return nullptr;
  return set_architecture_string;
}

/* The architecture setting.  */

/* The printable name of the current architecture's record; "unknown"
   while no processor family is registered.  */
static const char *
current_arch_printable_name ()
{
  struct kivarch *arch = get_current_arch ();
  return (arch != nullptr ? kivarch_mirt_arch_info (arch)->printable_name
	  : "unknown");
}


static void
show_architecture (struct ui_file *file, int from_tty,
		   struct cmd_list_element *c, const char *value)
{
  if (user_arch_info != nullptr)
    kiv_printf (file, "The target architecture is set to \"%s\".\n",
		set_architecture_string);
  else
    kiv_printf (file, "The target architecture is set to "
		"\"auto\" (currently \"%s\").\n",
		current_arch_printable_name ());
}

static void
set_architecture (const char *ignore_args, int from_tty,
		  struct cmd_list_element *c)
{
  struct kivarch_info info;

  if (strcmp (set_architecture_string, "auto") == 0)
    {
      user_arch_info = nullptr;
      if (!kivarch_update_p (info) && kivarch_families_registered ())
	internal_error ("could not select an architecture automatically");
    }
  else
    {
      info.mirt_arch_info = mirt_scan_arch (set_architecture_string);
      if (info.mirt_arch_info == nullptr)
	internal_error ("set_architecture: mirt_scan_arch failed");
      if (kivarch_update_p (info))
	user_arch_info = info.mirt_arch_info;
      else
	kiv_printf (kiv_stderr, "Architecture `%s' not recognized.\n",
		    set_architecture_string);
    }
  show_architecture (kiv_stdout, from_tty, nullptr, nullptr);
}

/* The endian setting.  */

static void
show_endian (struct ui_file *file, int from_tty, struct cmd_list_element *c,
	     const char *value)
{
  if (user_byte_order == MIRT_ENDIAN_UNKNOWN)
    {
      struct kivarch *arch = get_current_arch ();
      if (arch != nullptr && kivarch_byte_order (arch) == MIRT_ENDIAN_BIG)
	kiv_printf (file, "The target endianness is set automatically "
		    "(currently big endian).\n");
      else
	kiv_printf (file, "The target endianness is set automatically "
		    "(currently little endian).\n");
    }
  else if (user_byte_order == MIRT_ENDIAN_BIG)
    kiv_printf (file, "The target is set to big endian.\n");
  else
    kiv_printf (file, "The target is set to little endian.\n");
}

static void
set_endian (const char *ignore_args, int from_tty, struct cmd_list_element *c)
{
  struct kivarch_info info;

  if (set_endian_string == endian_auto)
    {
      user_byte_order = MIRT_ENDIAN_UNKNOWN;
      if (!kivarch_update_p (info) && kivarch_families_registered ())
	internal_error ("set_endian: architecture update failed");
    }
  else if (set_endian_string == endian_little)
    {
      info.byte_order = MIRT_ENDIAN_LITTLE;
      if (!kivarch_update_p (info))
	kiv_printf (kiv_stderr, "Little endian target not supported by KIV\n");
      else
	user_byte_order = MIRT_ENDIAN_LITTLE;
    }
  else if (set_endian_string == endian_big)
    {
      info.byte_order = MIRT_ENDIAN_BIG;
      if (!kivarch_update_p (info))
	kiv_printf (kiv_stderr, "Big endian target not supported by KIV\n");
      else
	user_byte_order = MIRT_ENDIAN_BIG;
    }
  else
    internal_error ("set_endian: bad value");

  show_endian (kiv_stdout, from_tty, nullptr, nullptr);
}

static void
show_kivarch_debug (struct ui_file *file, int from_tty,
		    struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Architecture debugging is %s.\n", value);
}

/* The byte order of the configured target when the object-file library
   has no opinion: "el" before the first "-" of the target name means
   little-endian.  */
static enum mirt_endian
configured_byte_order ()
{
  const char *target_name = "x86_64-portbld-freebsd15.1";
  const char *chp = strchr (target_name, '-');
  if (chp != nullptr && chp - 2 >= target_name
      && strncmp (chp - 2, "el", 2) == 0)
    return MIRT_ENDIAN_LITTLE;
  return MIRT_ENDIAN_BIG;
}

bool
kivarch_families_registered ()
{
  return kivarch_families != nullptr;
}

void
initialize_current_architecture ()
{
  architecture_names = kivarch_printable_names ();

  if (fallback_arch_info == nullptr)
    fallback_arch_info = default_fallback_arch_info ();

  if (fallback_byte_order == MIRT_ENDIAN_UNKNOWN
      && mirt_default_vector != nullptr
      && (mirt_default_vector->byteorder == MIRT_ENDIAN_BIG
	  || mirt_default_vector->byteorder == MIRT_ENDIAN_LITTLE))
    fallback_byte_order = mirt_default_vector->byteorder;
  if (fallback_byte_order == MIRT_ENDIAN_UNKNOWN)
    fallback_byte_order = configured_byte_order ();

  struct kivarch_info info;
  info.mirt_arch_info = fallback_arch_info;
  info.byte_order = fallback_byte_order;
  info.byte_order_for_code = fallback_byte_order;

  /* Without any processor family there is nothing to select yet.  */
  if (!kivarch_update_p (info) && kivarch_families_registered ())
    internal_error ("initialize_current_architecture: "
		    "Selection of initial architecture failed");

  set_architecture_string = "auto";
  architecture_names.push_back (set_architecture_string);
  architecture_names.push_back (nullptr);

  set_show_commands architecture_cmds
    = add_setshow_enum_cmd ("architecture", class_support,
			    architecture_names.data (),
			    &set_architecture_string,
			    "Set architecture of target.",
			    "Show architecture of target.", nullptr,
			    set_architecture, show_architecture,
			    &setlist, &showlist);
  add_alias_cmd ("processor", architecture_cmds.set, class_support, 1,
		 &setlist);
}

void _initialize_kivarch_select ();
void
_initialize_kivarch_select ()
{
  fallback_arch_info = default_fallback_arch_info ();

  add_setshow_enum_cmd ("endian", class_support,
			endian_enum, &set_endian_string,
			"Set endianness of target.",
			"Show endianness of target.",
			nullptr, set_endian, show_endian,
			&setlist, &showlist);

  add_setshow_zuinteger_cmd ("arch", class_maintenance, &kivarch_debug,
			     "Set architecture debugging.",
			     "Show architecture debugging.",
			     "When non-zero, architecture debugging is "
			     "enabled.",
			     nullptr, show_kivarch_debug,
			     &setdebuglist, &showdebuglist);
}
