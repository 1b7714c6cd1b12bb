/* The single place through which the debugger reaches its extension
   languages: the table of languages, the language of a script file, and
   the hooks each language may answer, asked in a fixed order.  */

#ifndef DEBUGGER_CLI_EXTENSION_H
#define DEBUGGER_CLI_EXTENSION_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct command_line;
struct objfile;
struct type;
struct value;
struct breakpoint;
struct kivarch;
struct language_defn;
struct value_print_options;
struct disassemble_info;
class ui_file;
class ui_out;
class frame_info_ptr;

enum extension_language
{
  EXT_LANG_NONE = 0,
  EXT_LANG_KIV = 1,
  EXT_LANG_PYTHON = 2,
  EXT_LANG_VESP = 3,
};

/* Whether a language handled a request.  */
enum ext_lang_result
{
  /* Handled.  */
  EXT_LANG_RESULT_OK = 0,
  /* Not handled: ask the next language.  */
  EXT_LANG_RESULT_NOP = 1,
  /* Failed, and already reported.  */
  EXT_LANG_RESULT_ERROR = 2,
};

enum ext_lang_backtrace_status
{
  EXT_LANG_BACKTRACE_ERROR = -1,
  EXT_LANG_BACKTRACE_OK = 1,
  EXT_LANG_BACKTRACE_NO_FILTERS = 2,
};

enum ext_lang_bp_stop
{
  EXT_LANG_BP_STOP_UNSET = 0,
  EXT_LANG_BP_STOP_NO = 1,
  EXT_LANG_BP_STOP_YES = 2,
};

/* How frame filters print arguments, and their flags: defined with the
   backtrace commands and passed through unchanged.  */
enum ext_lang_frame_args : int;
using frame_filter_flags = unsigned int;

/* An answer about missing separate debug information; an empty name
   with a false flag is no answer.  */
struct missing_debuginfo_result
{
  std::string filename;
  bool try_again = false;

  bool has_answer () const { return !filename.empty () || try_again; }
};

struct extension_language_defn;
class ext_lang_type_printers;

/* Running scripts of a language.  */
struct ext_lang_script_ops
{
  void (*script_sourcer) (const extension_language_defn *, FILE *stream,
			  const char *file_name);
  void (*objfile_script_sourcer) (const extension_language_defn *,
				  objfile *, FILE *stream,
				  const char *file_name);
  /* May be null.  */
  void (*objfile_script_executor) (const extension_language_defn *,
				   objfile *, const char *name,
				   const char *script);
  bool (*auto_load_enabled) (const extension_language_defn *);
};

/* The hooks of a language; any may be null, except INITIALIZED.  */
struct ext_lang_ops
{
  void (*initialize) (const extension_language_defn *);
  bool (*initialized) (const extension_language_defn *);
  void (*shutdown) (const extension_language_defn *);
  void (*eval_from_control_command) (const extension_language_defn *,
				     command_line *cmd);
  void (*start_type_printers) (const extension_language_defn *,
			       ext_lang_type_printers *);
  ext_lang_result (*apply_type_printers)
    (const extension_language_defn *, const ext_lang_type_printers *,
     type *, std::optional<std::string> *printed_name);
  void (*free_type_printers) (const extension_language_defn *,
			      ext_lang_type_printers *);
  ext_lang_result (*apply_val_pretty_printer)
    (const extension_language_defn *, value *, ui_file *stream,
     int recurse, const value_print_options *, const language_defn *);
  ext_lang_backtrace_status (*apply_frame_filter)
    (const extension_language_defn *, const frame_info_ptr &frame,
     frame_filter_flags flags, ext_lang_frame_args args_type, ui_out *out,
     int frame_low, int frame_high);
  void (*preserve_values) (const extension_language_defn *, objfile *,
			   void *copied_types);
  bool (*breakpoint_has_cond) (const extension_language_defn *,
			       breakpoint *);
  ext_lang_bp_stop (*breakpoint_cond_says_stop)
    (const extension_language_defn *, breakpoint *);
  void (*set_quit_flag) (const extension_language_defn *);
  bool (*check_quit_flag) (const extension_language_defn *);
  ext_lang_result (*before_prompt) (const extension_language_defn *,
				    const char *current_prompt);
  ext_lang_result (*get_matching_xmethod_workers)
    (const extension_language_defn *, type *obj_type,
     const char *method_name,
     std::vector<std::unique_ptr<class xmethod_worker>> *workers);
  std::optional<std::string> (*colorize) (const std::string &file_name,
					  const std::string &contents);
  std::optional<std::string> (*colorize_disasm) (const std::string &line,
						 kivarch *);
  std::optional<int> (*print_insn) (kivarch *, uint64_t address,
				    disassemble_info *);
  missing_debuginfo_result (*handle_missing_debuginfo)
    (const extension_language_defn *, objfile *);
};

/* One extension language.  */
struct extension_language_defn
{
  extension_language language;
  const char *name;
  const char *capitalized_name;
  /* Of script files, and of per-objfile scripts.  */
  const char *suffix;
  const char *auto_load_suffix;
  /* The command_control_type of its blocks in scripts.  */
  int block_control_type;
  const ext_lang_script_ops *script_ops;
  const ext_lang_ops *ops;
};

/* An extension-language implementation of a C++ method.  */
class xmethod_worker
{
public:
  explicit xmethod_worker (const extension_language_defn *lang)
    : m_extlang (lang)
  {}
  virtual ~xmethod_worker () = default;

  virtual value *invoke (value *obj, const std::vector<value *> &args) = 0;

  std::vector<type *> get_arg_types ();
  type *get_result_type (value *obj, const std::vector<value *> &args);

  const extension_language_defn *language () const { return m_extlang; }

private:
  virtual ext_lang_result do_get_arg_types (std::vector<type *> *types) = 0;
  virtual ext_lang_result do_get_result_type
    (value *obj, const std::vector<value *> &args, type **result_type) = 0;

  const extension_language_defn *m_extlang;
};

/* The type printers of every language, for the life of the object.  */
class ext_lang_type_printers
{
public:
  ext_lang_type_printers ();
  ~ext_lang_type_printers ();
  ext_lang_type_printers (const ext_lang_type_printers &) = delete;
  ext_lang_type_printers &operator= (const ext_lang_type_printers &)
    = delete;

  /* Owned by the languages' type printers.  */
  void *py_type_printers = nullptr;
};

/* Descriptors.  */
extern const extension_language_defn *get_ext_lang_defn
  (extension_language lang);
extern const extension_language_defn *get_ext_lang_of_file
  (const char *file_name);
extern bool ext_lang_present_p (const extension_language_defn *);
extern bool ext_lang_initialized_p (const extension_language_defn *);
[[noreturn]] extern void throw_ext_lang_unsupported
  (const extension_language_defn *);
extern const char *ext_lang_name (const extension_language_defn *);
extern const char *ext_lang_capitalized_name
  (const extension_language_defn *);
extern const char *ext_lang_suffix (const extension_language_defn *);
extern const char *ext_lang_auto_load_suffix
  (const extension_language_defn *);

using script_sourcer_func = void (const extension_language_defn *, FILE *,
				  const char *);
using objfile_script_sourcer_func = void (const extension_language_defn *,
					  objfile *, FILE *, const char *);
using objfile_script_executor_func = void (const extension_language_defn *,
					   objfile *, const char *,
					   const char *);
extern script_sourcer_func *ext_lang_script_sourcer
  (const extension_language_defn *);
extern objfile_script_sourcer_func *ext_lang_objfile_script_sourcer
  (const extension_language_defn *);
extern objfile_script_executor_func *ext_lang_objfile_script_executor
  (const extension_language_defn *);
extern bool ext_lang_auto_load_enabled (const extension_language_defn *);

/* Life cycle.  */
extern void ext_lang_initialization ();
extern void ext_lang_shutdown ();

/* Runs a python or vesp block read from a script.  */
extern void eval_ext_lang_from_control_command (command_line *cmd);

/* Hooks.  */
extern std::optional<std::string> apply_ext_lang_type_printers
  (ext_lang_type_printers *, type *);
extern bool apply_ext_lang_val_pretty_printer
  (value *, ui_file *stream, int recurse, const value_print_options *,
   const language_defn *);
extern ext_lang_backtrace_status apply_ext_lang_frame_filter
  (const frame_info_ptr &frame, frame_filter_flags flags,
   ext_lang_frame_args args_type, ui_out *out, int frame_low,
   int frame_high);
extern void preserve_ext_lang_values (objfile *, void *copied_types);
extern const extension_language_defn *get_breakpoint_cond_ext_lang
  (breakpoint *b, extension_language skip_lang);
extern bool breakpoint_ext_lang_cond_says_stop (breakpoint *);
extern void get_matching_xmethod_workers
  (type *obj_type, const char *method_name,
   std::vector<std::unique_ptr<xmethod_worker>> *workers);
extern std::optional<std::string> ext_lang_colorize
  (const std::string &file_name, const std::string &contents);
extern std::optional<std::string> ext_lang_colorize_disasm
  (const std::string &line, kivarch *);
extern std::optional<int> ext_lang_print_insn (kivarch *, uint64_t address,
					       disassemble_info *);
extern missing_debuginfo_result ext_lang_handle_missing_debuginfo
  (objfile *);

/* Cooperative SIGINT handling: a language with its own interrupt
   mechanism records interrupts while it is active.  */
struct active_ext_lang_state
{
  const extension_language_defn *previous;
};
extern active_ext_lang_state *set_active_ext_lang
  (const extension_language_defn *now_active);
extern void restore_active_ext_lang (active_ext_lang_state *previous);

/* While it exists, interrupts always go to the debugger's own flag.  */
class scoped_disable_cooperative_sigint_handling
{
public:
  scoped_disable_cooperative_sigint_handling ();
  ~scoped_disable_cooperative_sigint_handling ();
  scoped_disable_cooperative_sigint_handling
    (const scoped_disable_cooperative_sigint_handling &) = delete;
  scoped_disable_cooperative_sigint_handling &operator=
    (const scoped_disable_cooperative_sigint_handling &) = delete;

private:
  active_ext_lang_state *m_prev_active_ext_lang_state;
  bool m_prev_cooperative_sigint_handling_disabled;
};

/* Records an interrupt in the active language, or in the debugger's
   flag; tests and clears every record.  */
extern void set_quit_flag_for_active_ext_lang ();
extern bool check_quit_flag_of_ext_langs ();

#endif /* DEBUGGER_CLI_EXTENSION_H */
