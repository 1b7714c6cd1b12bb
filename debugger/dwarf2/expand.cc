/* Expanding units into compunit symtabs: the queue of units to expand,
   loading a unit's DIE tree, following DIE references between units,
   aging of held units, and the reader's settings.  */

#include "debugger/cli/command.h"
#include "debugger/dwarf2/die.h"
#include "debugger/dwarf2/full-symbols.h"
#include "debugger/dwarf2/line-header.h"
#include "debugger/dwarf2/read.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

int dwarf_max_cache_age = 5;
bool dwarf_synchronous = true;
static bool check_physname = false;

static cmd_list_element *set_dwarf_cmdlist;
static cmd_list_element *show_dwarf_cmdlist;

/* The queue.  */

dwarf2_queue_item::~dwarf2_queue_item ()
{
  /* A unit still flagged was abandoned half way: its DIEs are not
     trusted.  */
  if (per_cu != nullptr && per_cu->queued)
    {
      per_objfile->remove_cu (per_cu);
      per_cu->queued = false;
    }
}

namespace {

/* Creates the queue of a per-objfile record for one expansion.  */

class dwarf2_queue_guard
{
public:
  explicit dwarf2_queue_guard (dwarf2_per_objfile *per_objfile)
    : m_per_objfile (per_objfile)
  {
    kiv_assert (!m_per_objfile->queue.has_value ());
    m_per_objfile->queue.emplace ();
  }

  ~dwarf2_queue_guard ()
  {
    kiv_assert (m_per_objfile->queue.has_value ());
    m_per_objfile->queue.reset ();
  }

  dwarf2_queue_guard (const dwarf2_queue_guard &) = delete;
  dwarf2_queue_guard &operator= (const dwarf2_queue_guard &) = delete;

private:
  dwarf2_per_objfile *m_per_objfile;
};

} // namespace

void
queue_comp_unit (dwarf2_per_cu_data *per_cu, dwarf2_per_objfile *per_objfile,
		 enum language pretend_language)
{
  per_cu->queued = true;
  kiv_assert (per_objfile->queue.has_value ());
  per_objfile->queue->emplace (per_cu, per_objfile, pretend_language);
}

bool
maybe_queue_comp_unit (struct dwarf2_cu *dependent_cu,
		       dwarf2_per_cu_data *per_cu,
		       dwarf2_per_objfile *per_objfile,
		       enum language pretend_language)
{
  if (dependent_cu != nullptr)
    dependent_cu->add_dependence (per_cu);

  if (per_cu->queued)
    {
      kiv_assert (per_objfile->get_cu (per_cu) != nullptr);
      kiv_assert (!per_objfile->symtab_set_p (per_cu));
      return false;
    }

  bool queued = false;
  if (!per_objfile->symtab_set_p (per_cu))
    {
      queue_comp_unit (per_cu, per_objfile, pretend_language);
      queued = true;
    }

  dwarf2_cu *cu = per_objfile->get_cu (per_cu);
  if (cu != nullptr)
    {
      cu->last_used = 0;
      return false;
    }

  return queued;
}

void
process_queue (dwarf2_per_objfile *per_objfile)
{
  dwarf_read_debug_printf ("Expanding one or more symtabs of objfile %s ...",
			   objfile_name (per_objfile->objfile));

  while (!per_objfile->queue->empty ())
    {
      dwarf2_queue_item &item = per_objfile->queue->front ();
      dwarf2_per_cu_data *per_cu = item.per_cu;

      if (!per_objfile->symtab_set_p (per_cu))
	{
	  dwarf2_cu *cu = per_objfile->get_cu (per_cu);

	  /* A unit without DIEs has nothing to expand.  */
	  if (cu != nullptr)
	    {
	      unsigned int debug_print_threshold;
	      char buf[100];

	      if (per_cu->is_debug_types)
		{
		  struct signatured_type *sig_type
		    = (struct signatured_type *) per_cu;
		  snprintf (buf, sizeof (buf), "TU %s at offset %s",
			    hex_string (sig_type->signature),
			    sect_offset_str (per_cu->sect_off));
		  debug_print_threshold = 2;
		}
	      else
		{
		  snprintf (buf, sizeof (buf), "CU at offset %s",
			    sect_offset_str (per_cu->sect_off));
		  debug_print_threshold = 1;
		}

	      if (dwarf_read_debug >= debug_print_threshold)
		dwarf_read_debug_printf ("Expanding symtab of %s", buf);

	      if (per_cu->is_debug_types)
		process_full_type_unit (cu, item.fallback_language);
	      else
		process_full_compile_unit (cu, item.fallback_language);

	      if (dwarf_read_debug >= debug_print_threshold)
		dwarf_read_debug_printf ("Done expanding %s", buf);
	    }
	}

      per_cu->queued = false;
      per_objfile->queue->pop ();
    }

  dwarf_read_debug_printf ("Done expanding symtabs of %s.",
			   objfile_name (per_objfile->objfile));
}

/* Loading.  */

static hashval_t
die_hash (const void *item)
{
  const struct die_info *die = (const struct die_info *) item;
  return to_underlying (die->sect_off);
}

static int
die_eq (const void *item_lhs, const void *item_rhs)
{
  const struct die_info *lhs = (const struct die_info *) item_lhs;
  const struct die_info *rhs = (const struct die_info *) item_rhs;
  return lhs->sect_off == rhs->sect_off;
}

/* How deeply DIEs may nest: deeper trees are damaged or hostile, and
   every reader of the tree recurses along it.  */
static const int max_die_depth = 1024;

/* Read the chain of sibling DIEs at INFO_PTR as children of PARENT, at
   nesting DEPTH; *NEW_INFO_PTR is the position after the chain's
   terminating 0.  */

static struct die_info *
read_die_and_siblings_1 (const struct die_reader_specs *reader,
			 const kiv_byte *info_ptr,
			 const kiv_byte **new_info_ptr,
			 struct die_info *parent, int depth)
{
  if (depth > max_die_depth)
    error ("Dwarf Error: DIEs nested more than %d deep in the unit at"
	   " offset %s [in module %s]", max_die_depth,
	   sect_offset_str (reader->cu->per_cu->sect_off),
	   reader->amirt->filename);

  struct die_info *first_die = nullptr, *last_sibling = nullptr;
  const kiv_byte *cur_ptr = info_ptr;

  while (1)
    {
      if (cur_ptr >= reader->unit_end)
	error ("Dwarf Error: DIE chain runs past the end of its unit"
	       " at offset %s [in module %s]",
	       sect_offset_str (reader->cu->per_cu->sect_off),
	       reader->amirt->filename);

      struct die_info *die;
      cur_ptr = read_full_die_1 (reader, &die, cur_ptr, 0, true);
      if (die == nullptr)
	{
	  *new_info_ptr = cur_ptr;
	  return first_die;
	}

      void **slot = htab_find_slot_with_hash (reader->cu->die_hash, die,
					      to_underlying (die->sect_off),
					      HTAB_INSERT);
      *slot = die;

      if (die->has_children)
	die->child = read_die_and_siblings_1 (reader, cur_ptr, &cur_ptr, die,
					      depth + 1);
      else
	die->child = nullptr;

      die->parent = parent;
      if (first_die == nullptr)
	first_die = die;
      else
	last_sibling->sibling = die;
      last_sibling = die;
    }
}

struct die_info *
read_die_tree (const struct die_reader_specs *reader,
	       const kiv_byte *info_ptr, const kiv_byte **new_info_ptr,
	       struct die_info *parent)
{
  struct die_info *die = read_die_and_siblings_1 (reader, info_ptr,
						  new_info_ptr, parent, 1);

  if (dwarf_die_debug)
    {
      kiv_printf (kiv_stdlog, "Read die from %s@0x%x of %s:\n",
		  reader->die_section->get_name (),
		  (unsigned) (info_ptr - reader->die_section->buffer),
		  reader->amirt->filename);
      if (die != nullptr)
	die->dump (dwarf_die_debug);
    }

  return die;
}

void
load_full_comp_unit (dwarf2_per_cu_data *this_cu,
		     dwarf2_per_objfile *per_objfile,
		     dwarf2_cu *existing_cu, bool skip_partial,
		     enum language pretend_language)
{
  kiv_assert (!this_cu->is_debug_types);

  cutu_reader reader (this_cu, per_objfile, nullptr, existing_cu,
		      skip_partial);
  if (reader.dummy_p)
    return;

  struct dwarf2_cu *cu = reader.cu;
  const kiv_byte *info_ptr = reader.info_ptr;

  kiv_assert (cu->die_hash == nullptr);
  size_t size = (cu->header.get_length_without_initial () / 12) + 1;
  cu->die_hash = htab_create_alloc (size, die_hash, die_eq, nullptr,
				    xcalloc, rpl_free);

  if (reader.comp_unit_die->has_children)
    reader.comp_unit_die->child
      = read_die_tree (&reader, reader.info_ptr, &info_ptr,
		       reader.comp_unit_die);
  cu->dies = reader.comp_unit_die;

  prepare_unit_language (cu, cu->dies, pretend_language);

  reader.keep ();
}

dwarf2_cu *
load_unit_dies (dwarf2_per_cu_data *per_cu, dwarf2_per_objfile *per_objfile,
		bool skip_partial)
{
  if (per_cu->is_debug_types)
    error ("Dwarf Error: type units are not supported yet [in module %s]",
	   objfile_name (per_objfile->objfile));

  load_full_comp_unit (per_cu, per_objfile, per_objfile->get_cu (per_cu),
		       skip_partial, language_minimal);

  dwarf2_cu *cu = per_objfile->get_cu (per_cu);
  if (cu == nullptr)
    return nullptr;

  find_unit_base_address (cu->dies, cu);
  return cu;
}

/* The compilation unit of PER_MIRT whose extent holds SECT_OFF, or
   null.  */

static dwarf2_per_cu_data *
find_containing_comp_unit (sect_offset sect_off, dwarf2_per_mirt *per_mirt)
{
  auto units = per_mirt->all_comp_units;
  size_t low = 0, high = units.size ();
  while (low < high)
    {
      size_t mid = low + (high - low) / 2;
      if (units[mid]->sect_off <= sect_off)
	low = mid + 1;
      else
	high = mid;
    }
  if (low == 0)
    return nullptr;
  dwarf2_per_cu_data *found = units[low - 1].get ();
  if (to_underlying (sect_off)
      >= to_underlying (found->sect_off) + found->length ())
    return nullptr;
  return found;
}

struct die_info *
follow_die_offset (sect_offset sect_off, int offset_in_dwz,
		   struct dwarf2_cu **ref_cu)
{
  struct dwarf2_cu *target_cu, *cu = *ref_cu;
  dwarf2_per_objfile *per_objfile = cu->per_objfile;

  kiv_assert (cu->per_cu != nullptr);

  target_cu = cu;

  bool contains = (cu->header.sect_off <= sect_off
		   && to_underlying (sect_off)
		      < (to_underlying (cu->header.sect_off)
			 + cu->header.get_length_with_initial ()));

  if (dwarf_read_debug >= 2)
    dwarf_read_debug_printf_v ("source CU offset: %s, target offset: %s, "
			       "source CU contains target offset: %d",
			       sect_offset_str (cu->per_cu->sect_off),
			       sect_offset_str (sect_off), contains);

  if (cu->per_cu->is_debug_types)
    {
      if (!contains)
	return nullptr;
    }
  else if (offset_in_dwz != cu->per_cu->is_dwz || !contains)
    {
      if (offset_in_dwz)
	error ("Dwarf Error: supplementary DWARF files are not supported"
	       " yet [in module %s]", objfile_name (per_objfile->objfile));
      dwarf2_per_cu_data *per_cu
	= find_containing_comp_unit (sect_off, per_objfile->per_mirt);
      if (per_cu == nullptr)
	error ("Dwarf Error: could not find unit containing offset %s"
	       " [in module %s]", sect_offset_str (sect_off),
	       objfile_name (per_objfile->objfile));

      dwarf_read_debug_printf_v ("target CU offset: %s, "
				 "target CU DIEs loaded: %d",
				 sect_offset_str (per_cu->sect_off),
				 per_objfile->get_cu (per_cu) != nullptr);

      if (maybe_queue_comp_unit (cu, per_cu, per_objfile, cu->lang ())
	  || per_objfile->get_cu (per_cu) == nullptr)
	load_full_comp_unit (per_cu, per_objfile,
			     per_objfile->get_cu (per_cu), false,
			     cu->lang ());

      target_cu = per_objfile->get_cu (per_cu);
      if (target_cu == nullptr)
	error ("Dwarf Error: reference to a unit without DIEs at offset %s"
	       " [in module %s]", sect_offset_str (sect_off),
	       objfile_name (per_objfile->objfile));
    }
  else if (cu->dies == nullptr)
    {
      /* The unit was opened for indexing only.  */
      load_full_comp_unit (cu->per_cu, per_objfile, cu, false,
			   language_minimal);
    }

  *ref_cu = target_cu;
  if (target_cu->die_hash == nullptr)
    return nullptr;

  struct die_info temp_die;
  temp_die.sect_off = sect_off;
  return (struct die_info *) htab_find_with_hash (target_cu->die_hash,
						  &temp_die,
						  to_underlying (sect_off));
}

/* Aging.  */

void
dwarf2_cu::add_dependence (dwarf2_per_cu_data *ref_per_cu)
{
  for (dwarf2_per_cu_data *dep : dependencies)
    if (dep == ref_per_cu)
      return;
  dependencies.push_back (ref_per_cu);
}

/* Expansion.  */

compunit_symtab *
expand_unit_symtab (dwarf2_per_cu_data *per_cu,
		    dwarf2_per_objfile *per_objfile, bool skip_partial)
{
  if (per_objfile->symtab_set_p (per_cu))
    return per_objfile->get_symtab (per_cu);

  try
    {
      [[maybe_unused]] scoped_restore decrementer
	= increment_reading_symtab ();

      {
	dwarf2_queue_guard q_guard (per_objfile);

	if (!per_objfile->symtab_set_p (per_cu))
	  {
	    queue_comp_unit (per_cu, per_objfile, language_minimal);
	    load_unit_dies (per_cu, per_objfile, skip_partial);
	  }

	process_queue (per_objfile);
      }

      per_objfile->age_comp_units ();
      process_unit_includes (per_objfile);
    }
  catch (...)
    {
      per_objfile->per_mirt->just_read_cus.clear ();
      per_objfile->remove_all_cus ();
      throw;
    }

  /* Every way out drops the held units.  */
  per_objfile->remove_all_cus ();
  return per_objfile->get_symtab (per_cu);
}

/* Settings.  */

static void
show_dwarf_max_cache_age (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "The upper bound on the age of cached "
	      "DWARF compilation units is %s.\n",
	      value);
}

static void
show_dwarf_synchronous (struct ui_file *file, int from_tty,
			struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Whether DWARF reading is synchronous is %s.\n", value);
}

static void
show_check_physname (struct ui_file *file, int from_tty,
		     struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Whether to check \"physname\" is %s.\n", value);
}

void _initialize_dwarf2_read ();
void
_initialize_dwarf2_read ()
{
  add_setshow_prefix_cmd ("dwarf", class_maintenance,
			  "Set DWARF specific variables.\n"
			  "Configure DWARF variables such as the cache size.",
			  "Show DWARF specific variables.\n"
			  "Show DWARF variables such as the cache size.",
			  &set_dwarf_cmdlist, &show_dwarf_cmdlist,
			  &maintenance_set_cmdlist, &maintenance_show_cmdlist);

  add_setshow_zinteger_cmd ("max-cache-age", class_obscure,
			    &dwarf_max_cache_age,
			    "Set the upper bound on the age of cached "
			    "DWARF compilation units.",
			    "Show the upper bound on the age of cached "
			    "DWARF compilation units.",
			    "A higher limit means that cached compilation "
			    "units will be stored\nin memory longer, and more "
			    "total memory will be used.  Zero disables\n"
			    "caching, which can slow down startup.",
			    nullptr, show_dwarf_max_cache_age,
			    &set_dwarf_cmdlist, &show_dwarf_cmdlist);

  add_setshow_boolean_cmd ("synchronous", class_obscure,
			   &dwarf_synchronous,
			   "Set whether DWARF is read synchronously.",
			   "Show whether DWARF is read synchronously.",
			   "By default, DWARF information is read in worker "
			   "threads,\nand kiv will not generally wait for the "
			   "reading to complete\nbefore continuing with other "
			   "work, for example presenting a\nprompt to the "
			   "user.\nEnabling this setting will cause the DWARF "
			   "reader to always wait\nfor debug info processing "
			   "to be finished before kiv can proceed.",
			   nullptr, show_dwarf_synchronous,
			   &set_dwarf_cmdlist, &show_dwarf_cmdlist);

  add_setshow_zuinteger_cmd ("dwarf-read", no_class, &dwarf_read_debug,
			     "Set debugging of the DWARF reader.",
			     "Show debugging of the DWARF reader.",
			     "When enabled (non-zero), debugging messages are "
			     "printed during DWARF\nreading and symtab "
			     "expansion.  A value of 1 (one) provides basic\n"
			     "information.  A value greater than 1 provides "
			     "more verbose information.",
			     nullptr, nullptr,
			     &setdebuglist, &showdebuglist);

  add_setshow_zuinteger_cmd ("dwarf-die", no_class, &dwarf_die_debug,
			     "Set debugging of the DWARF DIE reader.",
			     "Show debugging of the DWARF DIE reader.",
			     "When enabled (non-zero), DIEs are dumped after "
			     "they are read in.\nThe value is the maximum "
			     "depth to print.",
			     nullptr, nullptr,
			     &setdebuglist, &showdebuglist);

  add_setshow_zuinteger_cmd ("dwarf-line", no_class, &dwarf_line_debug,
			     "Set debugging of the dwarf line reader.",
			     "Show debugging of the dwarf line reader.",
			     "When enabled (non-zero), line number entries are "
			     "dumped as they are read in.\nA value of 1 (one) "
			     "provides basic information.\nA value greater "
			     "than 1 provides more verbose information.",
			     nullptr, nullptr,
			     &setdebuglist, &showdebuglist);

  add_setshow_boolean_cmd ("check-physname", no_class, &check_physname,
			   "Set cross-checking of \"physname\" code against "
			   "demangler.",
			   "Show cross-checking of \"physname\" code against "
			   "demangler.",
			   "When enabled, KIV's internal \"physname\" code is "
			   "checked against\nthe demangler.",
			   nullptr, show_check_physname,
			   &setdebuglist, &showdebuglist);

  register_dwarf2_symbol_impls ();
}
