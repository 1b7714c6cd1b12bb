/* Program spaces (one program image: executable, core file, objfiles,
   shared libraries, section table) and address spaces (the identity of a
   memory in which addresses are compared).  */

#ifndef DEBUGGER_KIVARCH_PROGSPACE_H
#define DEBUGGER_KIVARCH_PROGSPACE_H

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/target-section.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/solib.h"
#include "debugger/target/intrusive-list.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/ref-ptr.h"
#include "kivsupport/refcounted-object.h"
#include "kivsupport/registry.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct objfile;
struct inferior;
struct program_space;

/* A memory in which addresses are compared.  Freed when the last
   reference goes.  */
struct address_space : public refcounted_object
{
  address_space ();
  ~address_space ();

  /* The unique number of this address space.  */
  int num () const { return m_num; }

  registry<address_space> registry_data;

private:
  int m_num;

  friend void update_address_spaces ();
};

typedef kiv::ref_ptr<address_space,
		     refcounted_object_delete_ref_policy<address_space>>
  address_space_ref_ptr;

/* A new reference to a new address space.  */
static inline address_space_ref_ptr
new_address_space ()
{
  return address_space_ref_ptr (new address_space ());
}

/* The address space of the first program space when the current
   architecture shares one address space among all inferiors, else a new
   one.  */
extern address_space_ref_ptr maybe_new_address_space ();

/* Re-create and renumber the address spaces after the sharing rule may
   have changed.  */
extern void update_address_spaces ();

/* The objfiles of a program space, in load order.  */
typedef std::list<std::unique_ptr<objfile>> objfile_list;

/* An iterator over the objfiles of a list that yields plain pointers.  */
class objfile_iterator
{
public:
  explicit objfile_iterator (objfile_list::iterator it)
    : m_iter (it)
  {}

  objfile *operator* () const { return m_iter->get (); }
  objfile_iterator &operator++ ()
  {
    ++m_iter;
    return *this;
  }
  bool operator!= (const objfile_iterator &other) const
  {
    return m_iter != other.m_iter;
  }
  bool operator== (const objfile_iterator &other) const
  {
    return m_iter == other.m_iter;
  }

private:
  objfile_list::iterator m_iter;
};

/* A range of objfile pointers.  */
class objfiles_range
{
public:
  explicit objfiles_range (objfile_list &list)
    : m_list (list)
  {}

  objfile_iterator begin () const { return objfile_iterator (m_list.begin ()); }
  objfile_iterator end () const { return objfile_iterator (m_list.end ()); }

private:
  objfile_list &m_list;
};

/* One program image.  */
struct program_space
{
  explicit program_space (address_space_ref_ptr aspace);
  ~program_space ();

  program_space (const program_space &) = delete;
  program_space &operator= (const program_space &) = delete;

  /* The objfiles, in load order.  */
  objfiles_range objfiles () { return objfiles_range (objfiles_list); }

  /* Take OBJFILE over, at the end or just before BEFORE.  */
  void add_objfile (std::unique_ptr<objfile> &&objf, objfile *before);

  /* Remove and destroy OBJFILE.  */
  void remove_objfile (objfile *objf);

  /* Unlink and destroy every objfile.  */
  void free_all_objfiles ();

  /* The first objfile (no separate debug file) that holds ADDRESS.  */
  objfile *objfile_for_address (CORE_ADDR address);

  /* The shared libraries.  */
  solib_list &solibs () { return so_list; }

  /* Add SECTIONS to the section table, owned by OWNER.  */
  void add_target_sections (target_section_owner owner,
			    const target_section_table &sections);

  /* Remove the section-table entries of OWNER.  */
  void remove_target_sections (target_section_owner owner);

  /* Forget the executable.  */
  void exec_close ();

  /* The executable's handle and name.  */
  mirt *exec_mirt () const { return ebfd.get (); }
  void set_exec_mirt (kiv_mirt_ref_ptr &&abfd) { ebfd = std::move (abfd); }
  const char *exec_filename_str () const { return exec_filename.get (); }

  /* The core file's handle.  */
  mirt *core_mirt () const { return cbfd.get (); }

  /* True when no inferior uses this program space.  */
  bool empty ();

  /* Empty the lists of shared libraries added and removed since the last
     report.  */
  void clear_solib_cache ();

  /* The address space.  */
  struct address_space *aspace () const { return addr_space.get (); }
  void set_aspace (address_space_ref_ptr aspace)
  {
    addr_space = std::move (aspace);
  }

  /* Unique number.  */
  int num = 0;

  /* The executable.  */
  kiv_mirt_ref_ptr ebfd;
  int64_t exec_mtime = 0;
  kiv::unique_xmalloc_ptr<char> exec_filename;

  /* The core file.  */
  kiv_mirt_ref_ptr cbfd;

  address_space_ref_ptr addr_space;

  /* While set, location searches skip this program space.  */
  int executing_startup = 0;

  /* When set, no breakpoint location of this program space is
     inserted.  */
  int no_breakpoints = 0;

  /* The objfile of the main symbol file; not owned.  */
  objfile *symfile_object_file = nullptr;

  objfile_list objfiles_list;

  solib_list so_list;
  unsigned int solib_add_count = 0;
  std::vector<solib *> new_solibs;
  std::vector<std::string> removed_solib_names;

  registry<program_space> registry_data;

  /* The sections mapped into this program space.  */
  target_section_table target_sections;
};

/* Every program space, in creation order.  */
extern std::vector<program_space *> program_spaces;

/* The current program space; never null after start-up.  */
extern program_space *current_program_space;

/* Make PSPACE current and drop the frame cache.  */
extern void set_current_program_space (program_space *pspace);

/* Copy the executable and main symbol file of SRC into DEST.  */
extern program_space *clone_program_space (program_space *dest,
					   program_space *src);

/* Switch to a thread (or, without a live thread, to the inferior) of
   PSPACE.  */
extern void switch_to_program_space_and_thread (program_space *pspace);

/* Create the first program space; called once at start-up after every
   registry key exists.  */
extern void initialize_progspace ();

/* Restores the current program space when it ends.  */
class scoped_restore_current_program_space
{
public:
  scoped_restore_current_program_space ()
    : m_saved_pspace (current_program_space)
  {}

  ~scoped_restore_current_program_space ()
  {
    set_current_program_space (m_saved_pspace);
  }

  scoped_restore_current_program_space
    (const scoped_restore_current_program_space &) = delete;
  void operator= (const scoped_restore_current_program_space &) = delete;

private:
  program_space *m_saved_pspace;
};

#endif /* DEBUGGER_KIVARCH_PROGSPACE_H */
