/* Program spaces and address spaces: creation and destruction, the
   current program space, the sharing and renumbering of address spaces,
   and the listing of program spaces.  */

#include "debugger/kivarch/progspace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/frame-links.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/solib.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/symfile.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/top/observable.h"
#include "debugger/top/standins.h"
#include "debugger/top/utils.h"

#if __has_include ("debugger/breakpoint/breakpoint.h")
#include "debugger/breakpoint/breakpoint.h"
#define KIVARCH_HAVE_BREAKPOINTS 1
#endif

#if __has_include ("debugger/lang/eval.h")
#include "debugger/lang/eval.h"
#define KIVARCH_HAVE_EVAL 1
#endif

/* The last program space number assigned.  */
static int last_program_space_num = 0;

std::vector<program_space *> program_spaces;

program_space *current_program_space;

/* The last address space number assigned.  */
static int highest_address_space_num;

address_space::address_space ()
  : m_num (++highest_address_space_num)
{
}

address_space::~address_space ()
{
  /* Other subsystems' data goes before the record.  */
  registry_data.clear_registry ();
}

/* The architecture that decides the sharing of address spaces.  */
static struct kivarch *
sharing_arch ()
{
  return current_inferior_arch ();
}

address_space_ref_ptr
maybe_new_address_space ()
{
  struct kivarch *arch = sharing_arch ();
  int shared_aspace
    = arch != nullptr && kivarch_has_shared_address_space (arch);

  if (shared_aspace)
    {
      /* Just return the first in the list.  */
      return address_space_ref_ptr (program_spaces[0]->aspace ());
    }

  return new_address_space ();
}

/* Remove PSPACE from the list of program spaces.  */
static void
remove_program_space (program_space *pspace)
{
  kiv_assert (pspace != NULL);

  auto iter = std::find (program_spaces.begin (), program_spaces.end (),
			 pspace);
  kiv_assert (iter != program_spaces.end ());
  program_spaces.erase (iter);
}

program_space::program_space (address_space_ref_ptr aspace_)
  : num (++last_program_space_num),
    addr_space (std::move (aspace_))
{
  program_spaces.push_back (this);
  kiv::observers::new_program_space.notify (this);
}

program_space::~program_space ()
{
  kiv_assert (this != current_program_space);

  kiv::observers::free_program_space.notify (this);
  remove_program_space (this);

  scoped_restore_current_program_space restore_pspace;

  set_current_program_space (this);

#ifdef KIVARCH_HAVE_BREAKPOINTS
  breakpoint_program_space_exit (this);
#endif
  no_shared_libraries (nullptr, 0);
  free_all_objfiles ();
  clear_symtab_users (SYMFILE_DEFER_BP_RESET);

  /* The members follow: section table, registry data, solib lists,
     address-space reference, core and executable handles.  */
  target_sections.clear ();
  registry_data.clear_registry ();
}

void
program_space::free_all_objfiles ()
{
  /* Any shared library still holding an objfile would be left with a
     dangling pointer.  */
  for (const solib &so : current_program_space->solibs ())
    kiv_assert (so.objfile == NULL);

  while (!objfiles_list.empty ())
    objfiles_list.front ()->unlink ();
}

void
program_space::add_objfile (std::unique_ptr<objfile> &&objf,
			    objfile *before)
{
  if (before == nullptr)
    objfiles_list.push_back (std::move (objf));
  else
    {
      auto iter = std::find_if (objfiles_list.begin (), objfiles_list.end (),
				[=] (const std::unique_ptr<objfile> &objf_)
				{
				  return objf_.get () == before;
				});
      kiv_assert (iter != objfiles_list.end ());
      objfiles_list.insert (iter, std::move (objf));
    }
}

void
program_space::remove_objfile (objfile *objf)
{
  /* Frames may have been built from the objfile's unwind data.  */
  kivarch_reinit_frame_cache ();

  auto iter = std::find_if (objfiles_list.begin (), objfiles_list.end (),
			    [=] (const std::unique_ptr<objfile> &objf_)
			    {
			      return objf_.get () == objf;
			    });
  kiv_assert (iter != objfiles_list.end ());

  /* Clear the main symbol file's pointer before the objfile goes.  */
  if (objf == symfile_object_file)
    symfile_object_file = NULL;

  objfiles_list.erase (iter);
}

objfile *
program_space::objfile_for_address (CORE_ADDR address)
{
  for (objfile *iter : objfiles ())
    {
      /* Don't check separate debug objfiles.  */
      if (iter->separate_debug_objfile_backlink != nullptr)
	continue;
      if (is_addr_in_objfile (address, iter))
	return iter;
    }
  return nullptr;
}

void
program_space::remove_target_sections (target_section_owner owner)
{
  kiv_assert (owner.v () != nullptr);

  auto it = std::remove_if (target_sections.begin (), target_sections.end (),
			    [&] (const target_section &sect)
			    {
			      return sect.owner == owner;
			    });
  target_sections.erase (it, target_sections.end ());
}

void
program_space::add_target_sections (target_section_owner owner,
				    const target_section_table &sections)
{
  for (const target_section &s : sections)
    {
      target_sections.push_back (s);
      target_sections.back ().owner = owner;
    }
}

void
program_space::exec_close ()
{
  if (ebfd != nullptr)
    {
      /* The handle is cleared first: dropping its sections may close the
	 executable target, which would come back here.  */
      mirt *saved_ebfd = ebfd.get ();
      kiv_mirt_ref_ptr holder = std::move (ebfd);
      ebfd.reset (nullptr);
      exec_mtime = 0;

      remove_target_sections (saved_ebfd);

      exec_filename.reset (nullptr);
    }
}

/* The inferior that uses PSPACE: the current one when it does, else the
   first in list order, else null.  */
static inferior *
inferior_of_program_space (program_space *pspace)
{
  inferior *cur_inf = current_inferior ();

  if (cur_inf != nullptr && cur_inf->pspace == pspace)
    return cur_inf;

  for (inferior *inf : all_inferiors ())
    if (inf->pspace == pspace)
      return inf;

  return nullptr;
}

bool
program_space::empty ()
{
  return inferior_of_program_space (this) == nullptr;
}

void
program_space::clear_solib_cache ()
{
  new_solibs.clear ();
  removed_solib_names.clear ();
}

program_space *
clone_program_space (program_space *dest, program_space *src)
{
  scoped_restore_current_program_space restore_pspace;

  set_current_program_space (dest);

  if (src->exec_filename != NULL)
    exec_file_attach (src->exec_filename.get (), 0);

  if (src->symfile_object_file != NULL)
    symbol_file_add_main (objfile_name (src->symfile_object_file),
			  SYMFILE_DEFER_BP_RESET);

  return dest;
}

void
set_current_program_space (program_space *pspace)
{
  if (current_program_space == pspace)
    return;

  kiv_assert (pspace != NULL);

  current_program_space = pspace;

  /* Frames were built with the old program space's symbols.  */
  kivarch_reinit_frame_cache ();
}

void
switch_to_program_space_and_thread (program_space *pspace)
{
  inferior *inf = inferior_of_program_space (pspace);
  kiv_assert (inf != nullptr);

  if (inf->pid != 0)
    {
      thread_info *tp = any_live_thread_of_inferior (inf);

      if (tp != NULL)
	{
	  switch_to_thread (tp);
	  /* That makes the program space current too.  */
	  return;
	}
    }

  switch_to_inferior_no_thread (inf);
}

void
update_address_spaces ()
{
  struct kivarch *arch = sharing_arch ();
  int shared_aspace
    = arch != nullptr && kivarch_has_shared_address_space (arch);

  highest_address_space_num = 0;

  if (shared_aspace)
    {
      address_space_ref_ptr aspace = new_address_space ();

      for (struct program_space *pspace : program_spaces)
	pspace->set_aspace (aspace);
    }
  else
    for (struct program_space *pspace : program_spaces)
      pspace->set_aspace (new_address_space ());

  for (inferior *inf : all_inferiors ())
    if (arch != nullptr && kivarch_has_global_solist (arch))
      inf->aspace = maybe_new_address_space ();
    else
      inf->aspace = address_space_ref_ptr (inf->pspace->aspace ());
}

/* The number of a program space argument.  */
static int
program_space_id_argument (const char *args)
{
#ifdef KIVARCH_HAVE_EVAL
  return parse_and_eval_long (args);
#else
  char *end;
  long value = strtol (args, &end, 0);
  if (*skip_spaces (end) != '\0')
    error ("Invalid program space ID \"%s\".", args);
  return (int) value;
#endif
}

static void
print_program_space (struct ui_out *uiout, int requested)
{
  int count = 0;

  /* The executable column is at least 17 wide.  */
  size_t longest_exec_name = 17;

  for (struct program_space *pspace : program_spaces)
    {
      if (requested != -1 && pspace->num != requested)
	continue;

      if (pspace->exec_filename != nullptr)
	longest_exec_name = std::max (strlen (pspace->exec_filename.get ()),
				      longest_exec_name);

      ++count;
    }

  kiv_assert (count > 0);

  ui_out_emit_table table_emitter (uiout, 4, count, "pspaces");
  uiout->table_header (1, ui_left, "current", "");
  uiout->table_header (4, ui_left, "id", "Id");
  uiout->table_header (longest_exec_name, ui_left, "exec", "Executable");
  uiout->table_header (17, ui_left, "core", "Core File");
  uiout->table_body ();

  for (struct program_space *pspace : program_spaces)
    {
      int printed_header;

      if (requested != -1 && requested != pspace->num)
	continue;

      ui_out_emit_tuple tuple_emitter (uiout, NULL);

      if (pspace == current_program_space)
	uiout->field_string ("current", "*");
      else
	uiout->field_skip ("current");

      uiout->field_signed ("id", pspace->num);

      if (pspace->exec_filename != nullptr)
	uiout->field_string ("exec", pspace->exec_filename.get (),
			     file_name_style.style ());
      else
	uiout->field_skip ("exec");

      if (pspace->cbfd != nullptr)
	uiout->field_string ("core", pspace->cbfd->filename,
			     file_name_style.style ());
      else
	uiout->field_skip ("core");

      /* The inferiors bound to the program space (a vfork parent and
	 child share one) follow the row.  */
      printed_header = 0;

      scoped_restore_current_thread restore_thread;

      for (inferior *inf : all_inferiors ())
	if (inf->pspace == pspace)
	  {
	    /* The target names the process of the current inferior.  */
	    switch_to_inferior_no_thread (inf);

	    if (!printed_header)
	      {
		printed_header = 1;
		kiv_printf ("\n\tBound inferiors: ID %d (%s)",
			    inf->num,
			    target_pid_to_str (ptid_t (inf->pid)).c_str ());
	      }
	    else
	      kiv_printf (", ID %d (%s)",
			  inf->num,
			  target_pid_to_str (ptid_t (inf->pid)).c_str ());
	  }

      uiout->text ("\n");
    }
}

static void
maintenance_info_program_spaces_command (const char *args, int from_tty)
{
  int requested = -1;
  if (args && *args)
    {
      requested = program_space_id_argument (args);

      bool found = false;
      for (struct program_space *pspace : program_spaces)
	if (pspace->num == requested)
	  found = true;
      if (!found)
	error ("program space ID %d not known.", requested);
    }

  print_program_space (current_uiout, requested);
}

void
initialize_progspace ()
{
  add_cmd ("program-spaces", class_maintenance,
	   maintenance_info_program_spaces_command,
	   "Info about currently known program spaces.",
	   &maintenanceinfolist);

  /* Run after every per-file initialisation, so that every registry
     key of program spaces exists before the first one is made.  */
  current_program_space = new program_space (new_address_space ());
}
