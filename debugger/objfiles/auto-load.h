/* Auto-loading of the scripts that belong to an objfile, within the
   auto-load safe path, and the auto-load settings and commands.  */

#ifndef DEBUGGER_OBJFILES_AUTO_LOAD_H
#define DEBUGGER_OBJFILES_AUTO_LOAD_H

#include <memory>
#include <string>

#include "debugger/top/observable.h"

struct objfile;
struct program_space;
struct extension_language_defn;
struct cmd_list_element;
struct auto_load_pspace_info;

/* While false, nothing is auto-loaded (start-up clears it while it loads
   the program).  */
extern bool global_auto_load;

extern bool auto_load_local_kivinit;
extern std::string auto_load_local_kivinit_pathname;
extern bool auto_load_local_kivinit_loaded;

/* Identifies the new-objfile observer of this module.  */
extern kiv::observers::token auto_load_new_objfile_observer_token;

/* Whether FILENAME lies within the auto-load safe path; warns (and once
   advises) when it does not.  */
extern bool file_is_auto_load_safe (const char *filename);

/* Load every script of OBJFILE.  */
extern void load_auto_scripts_for_objfile (struct objfile *objfile);

/* Find and run OBJFILE's script file of LANGUAGE.  */
extern void auto_load_objfile_script (struct objfile *objfile,
				      const extension_language_defn *language);

/* Whether scripts of the debugger's own command language are loaded.  */
extern bool auto_load_kiv_scripts_enabled
  (const extension_language_defn *extlang);

extern struct auto_load_pspace_info *get_auto_load_pspace_data_for_loading
  (struct program_space *pspace);

/* The body of "info auto-load LANGUAGE-scripts".  */
extern void auto_load_info_scripts (struct program_space *pspace,
				    const char *pattern, int from_tty,
				    const extension_language_defn *language);

extern cmd_list_element **auto_load_set_cmdlist_get ();
extern cmd_list_element **auto_load_show_cmdlist_get ();
extern cmd_list_element **auto_load_info_cmdlist_get ();

#endif /* DEBUGGER_OBJFILES_AUTO_LOAD_H */
