/* The directories the debugger searches (system root, debug files, data
   directory) and the init files it reads at start.  */

#ifndef DEBUGGER_TOP_INIT_FILES_H
#define DEBUGGER_TOP_INIT_FILES_H

#include <string>
#include <vector>

extern std::string kiv_sysroot;
extern std::string debug_file_directory;
extern std::string kiv_datadir;
extern std::string python_libdir;

/* The configured data directory of this build.  */
#define KIV_CONFIGURED_DATADIR "/usr/local/share/kiv"

/* Names of the init files.  */
#define KIV_EARLY_INIT_FILE ".kivearlyinit"
#define KIV_INIT_FILE ".kivinit"

/* The directory to use for the configured DIR: moved along with the
   program when RELOCATABLE and the program has been moved.  */
extern std::string relocate_kiv_directory (const char *dir,
					   bool relocatable);
extern std::string relocate_to_install_prefix (const char *progname,
					       const char *path,
					       bool relocatable);
extern std::string relocate_in_data_directory (const char *path,
					       bool relocatable);

/* Sets up kiv_sysroot, debug_file_directory, kiv_datadir and
   python_libdir at start.  */
extern void init_kiv_directories ();

/* The data directory named by --data-directory.  */
extern void set_kiv_data_directory (const char *new_datadir);

/* Whether the data directory was given on the command line.  */
extern bool kiv_datadir_provided;

/* The result of one search for init files.  */
class kiv_initfile_finder
{
public:
  kiv_initfile_finder (const char *init_filename, const char *system_file,
		       bool system_file_relocatable,
		       const char *system_dir, bool system_dir_relocatable,
		       bool lookup_local_file);

  const std::vector<std::string> &system_files () const
  { return m_system_files; }
  const std::string &home_file () const { return m_home_file; }
  const std::string &local_file () const { return m_local_file; }

private:
  std::vector<std::string> m_system_files;
  std::string m_home_file;
  std::string m_local_file;
};

/* The home early init file, or "" (searched once).  */
extern const std::string &find_early_init_file ();

/* The init files (searched once).  */
extern void find_init_files (std::vector<std::string> *system_files,
			     std::string *home_file,
			     std::string *local_file);

#endif /* DEBUGGER_TOP_INIT_FILES_H */
