/* Dispatch to the extension languages.  The command language is reached
   by its descriptor and by file suffix; the table of the others is asked
   in order, and each hook combines their answers.  Python is not part of
   this build, so its record has no operations: every hook then answers
   "not handled" and scripts of it are refused.  */

#include "debugger/cli/extension.h"

#include <csignal>
#include <cstring>
#include <mutex>

#include "debugger/cli/cli-script.h"
#include "debugger/top/observable.h"
#include "debugger/cli/quit-flag.h"
#include "kivsupport/errors.h"

/* The command language's scripts are command scripts.  */

static void
source_kiv_script (const extension_language_defn *, FILE *stream,
		   const char *file)
{
  script_from_file (stream, file);
}

static void
source_kiv_objfile_script (const extension_language_defn *, objfile *,
			   FILE *stream, const char *file)
{
  script_from_file (stream, file);
}

/* Auto-loading of objfile scripts comes with the objfile readers; until
   then there is nothing to load them for.  */
static bool
kiv_auto_load_enabled (const extension_language_defn *)
{
  return true;
}

static const ext_lang_script_ops kiv_script_ops =
{
  source_kiv_script,
  source_kiv_objfile_script,
  nullptr,
  kiv_auto_load_enabled,
};

static const extension_language_defn extension_language_kiv =
{
  EXT_LANG_KIV, "kiv", "KIV", ".kiv", "-kiv.kiv",
  commands_control, &kiv_script_ops, nullptr,
};

static const extension_language_defn extension_language_python =
{
  EXT_LANG_PYTHON, "python", "Python", ".py", "-kiv.py",
  python_control, nullptr, nullptr,
};

static const extension_language_defn extension_language_vesp =
{
  EXT_LANG_VESP, "vesp", "Vesp", ".scm", "-kiv.scm",
  vesp_control, nullptr, nullptr,
};

/* The languages asked by the hooks, in order.  */
static const extension_language_defn *const extension_languages[] =
{
  &extension_language_python,
  &extension_language_vesp,
};

/* Calls FN for each table language that has language operations.  */
template<typename F>
static void
for_each_ext_lang_with_ops (F fn)
{
  for (const extension_language_defn *lang : extension_languages)
    if (lang->ops != nullptr)
      if (!fn (lang))
	return;
}

const extension_language_defn *
get_ext_lang_defn (extension_language lang)
{
  kiv_assert (lang != EXT_LANG_NONE);
  if (lang == EXT_LANG_KIV)
    return &extension_language_kiv;
  for (const extension_language_defn *l : extension_languages)
    if (l->language == lang)
      return l;
  internal_error ("%s: unable to find extension_language_defn", __func__);
}

/* Whether NAME is longer than SUFFIX and ends in it.  */
static bool
has_extension (const char *name, const char *suffix)
{
  size_t len = strlen (name);
  size_t suffix_len = strlen (suffix);
  return len > suffix_len && strcmp (name + len - suffix_len, suffix) == 0;
}

const extension_language_defn *
get_ext_lang_of_file (const char *file_name)
{
  if (has_extension (file_name, extension_language_kiv.suffix))
    return &extension_language_kiv;
  for (const extension_language_defn *lang : extension_languages)
    if (has_extension (file_name, lang->suffix))
      return lang;
  return nullptr;
}

bool
ext_lang_present_p (const extension_language_defn *extlang)
{
  return extlang->script_ops != nullptr;
}

bool
ext_lang_initialized_p (const extension_language_defn *extlang)
{
  if (extlang->ops == nullptr)
    return false;
  kiv_assert (extlang->ops->initialized != nullptr);
  return extlang->ops->initialized (extlang);
}

void
throw_ext_lang_unsupported (const extension_language_defn *extlang)
{
  error ("Scripting in the \"%s\" language is not supported"
	 " in this copy of KIV.", ext_lang_capitalized_name (extlang));
}

const char *
ext_lang_name (const extension_language_defn *extlang)
{
  return extlang->name;
}

const char *
ext_lang_capitalized_name (const extension_language_defn *extlang)
{
  return extlang->capitalized_name;
}

const char *
ext_lang_suffix (const extension_language_defn *extlang)
{
  return extlang->suffix;
}

const char *
ext_lang_auto_load_suffix (const extension_language_defn *extlang)
{
  return extlang->auto_load_suffix;
}

script_sourcer_func *
ext_lang_script_sourcer (const extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return nullptr;
  kiv_assert (extlang->script_ops->script_sourcer != nullptr);
  return extlang->script_ops->script_sourcer;
}

objfile_script_sourcer_func *
ext_lang_objfile_script_sourcer (const extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return nullptr;
  kiv_assert (extlang->script_ops->objfile_script_sourcer != nullptr);
  return extlang->script_ops->objfile_script_sourcer;
}

objfile_script_executor_func *
ext_lang_objfile_script_executor (const extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return nullptr;
  return extlang->script_ops->objfile_script_executor;
}

bool
ext_lang_auto_load_enabled (const extension_language_defn *extlang)
{
  if (extlang->script_ops == nullptr)
    return false;
  kiv_assert (extlang->script_ops->auto_load_enabled != nullptr);
  return extlang->script_ops->auto_load_enabled (extlang);
}

/* Sets SIGINT to its default action for the life of the object.  */
class scoped_default_sigint
{
public:
  scoped_default_sigint () { m_old = signal (SIGINT, SIG_DFL); }
  ~scoped_default_sigint () { signal (SIGINT, m_old); }
  scoped_default_sigint (const scoped_default_sigint &) = delete;
  scoped_default_sigint &operator= (const scoped_default_sigint &) = delete;

private:
  void (*m_old) (int);
};

void
ext_lang_initialization ()
{
  for_each_ext_lang_with_ops ([] (const extension_language_defn *lang)
    {
      if (lang->ops->initialize != nullptr)
	{
	  scoped_default_sigint default_sigint;
	  lang->ops->initialize (lang);
	}
      return true;
    });
}

void
ext_lang_shutdown ()
{
  for_each_ext_lang_with_ops ([] (const extension_language_defn *lang)
    {
      if (lang->ops->shutdown != nullptr)
	lang->ops->shutdown (lang);
      return true;
    });
}

void
eval_ext_lang_from_control_command (command_line *cmd)
{
  for (const extension_language_defn *lang : extension_languages)
    if (lang->block_control_type == cmd->control_type)
      {
	if (lang->ops == nullptr
	    || lang->ops->eval_from_control_command == nullptr)
	  throw_ext_lang_unsupported (lang);
	lang->ops->eval_from_control_command (lang, cmd);
	return;
      }
  internal_error ("%s: unknown extension language in command_line",
		  __func__);
}

/* Hooks.  */

ext_lang_type_printers::ext_lang_type_printers ()
{
  for_each_ext_lang_with_ops ([this] (const extension_language_defn *lang)
    {
      if (lang->ops->start_type_printers != nullptr)
	lang->ops->start_type_printers (lang, this);
      return true;
    });
}

ext_lang_type_printers::~ext_lang_type_printers ()
{
  for_each_ext_lang_with_ops ([this] (const extension_language_defn *lang)
    {
      if (lang->ops->free_type_printers != nullptr)
	lang->ops->free_type_printers (lang, this);
      return true;
    });
}

std::optional<std::string>
apply_ext_lang_type_printers (ext_lang_type_printers *printers, type *t)
{
  std::optional<std::string> result;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->apply_type_printers == nullptr)
	return true;
      std::optional<std::string> printed;
      switch (lang->ops->apply_type_printers (lang, printers, t, &printed))
	{
	case EXT_LANG_RESULT_OK:
	  kiv_assert (printed.has_value ());
	  result = std::move (printed);
	  return false;
	case EXT_LANG_RESULT_ERROR:
	  return false;
	case EXT_LANG_RESULT_NOP:
	  return true;
	}
      internal_error ("%s: bad return from apply_type_printers", __func__);
    });
  return result;
}

bool
apply_ext_lang_val_pretty_printer (value *val, ui_file *stream, int recurse,
				   const value_print_options *options,
				   const language_defn *language)
{
  bool printed = false;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->apply_val_pretty_printer == nullptr)
	return true;
      switch (lang->ops->apply_val_pretty_printer (lang, val, stream,
						   recurse, options,
						   language))
	{
	case EXT_LANG_RESULT_OK:
	  printed = true;
	  return false;
	case EXT_LANG_RESULT_ERROR:
	  return false;
	case EXT_LANG_RESULT_NOP:
	  return true;
	}
      internal_error ("%s: bad return from apply_val_pretty_printer",
		      __func__);
    });
  return printed;
}

ext_lang_backtrace_status
apply_ext_lang_frame_filter (const frame_info_ptr &frame,
			     frame_filter_flags flags,
			     ext_lang_frame_args args_type, ui_out *out,
			     int frame_low, int frame_high)
{
  ext_lang_backtrace_status status = EXT_LANG_BACKTRACE_NO_FILTERS;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->apply_frame_filter == nullptr)
	return true;
      status = lang->ops->apply_frame_filter (lang, frame, flags, args_type,
					      out, frame_low, frame_high);
      return status == EXT_LANG_BACKTRACE_NO_FILTERS;
    });
  return status;
}

void
preserve_ext_lang_values (objfile *objfile, void *copied_types)
{
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->preserve_values != nullptr)
	lang->ops->preserve_values (lang, objfile, copied_types);
      return true;
    });
}

const extension_language_defn *
get_breakpoint_cond_ext_lang (breakpoint *b, extension_language skip_lang)
{
  const extension_language_defn *found = nullptr;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->language != skip_lang
	  && lang->ops->breakpoint_has_cond != nullptr
	  && lang->ops->breakpoint_has_cond (lang, b))
	{
	  found = lang;
	  return false;
	}
      return true;
    });
  return found;
}

bool
breakpoint_ext_lang_cond_says_stop (breakpoint *b)
{
  ext_lang_bp_stop stop = EXT_LANG_BP_STOP_UNSET;
  /* Every language is asked, so that two conditions on one breakpoint
     are caught.  */
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->breakpoint_cond_says_stop == nullptr)
	return true;
      ext_lang_bp_stop this_stop
	= lang->ops->breakpoint_cond_says_stop (lang, b);
      if (this_stop != EXT_LANG_BP_STOP_UNSET)
	{
	  kiv_assert (stop == EXT_LANG_BP_STOP_UNSET);
	  stop = this_stop;
	}
      return true;
    });
  return stop != EXT_LANG_BP_STOP_NO;
}

void
get_matching_xmethod_workers
  (type *obj_type, const char *method_name,
   std::vector<std::unique_ptr<xmethod_worker>> *workers)
{
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->get_matching_xmethod_workers == nullptr)
	return true;
      if (lang->ops->get_matching_xmethod_workers (lang, obj_type,
						   method_name, workers)
	  == EXT_LANG_RESULT_ERROR)
	error ("Error while looking for matching xmethod workers "
	       "defined in %s.", lang->capitalized_name);
      return true;
    });
}

std::vector<type *>
xmethod_worker::get_arg_types ()
{
  std::vector<type *> types;
  if (do_get_arg_types (&types) == EXT_LANG_RESULT_ERROR)
    error ("Error while looking for arg types of a xmethod worker "
	   "defined in %s.", m_extlang->capitalized_name);
  return types;
}

type *
xmethod_worker::get_result_type (value *obj, const std::vector<value *> &args)
{
  type *result_type = nullptr;
  if (do_get_result_type (obj, args, &result_type) == EXT_LANG_RESULT_ERROR)
    error ("Error while fetching result type of an xmethod worker "
	   "defined in %s.", m_extlang->capitalized_name);
  return result_type;
}

std::optional<std::string>
ext_lang_colorize (const std::string &file_name, const std::string &contents)
{
  std::optional<std::string> result;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->colorize != nullptr)
	result = lang->ops->colorize (file_name, contents);
      return !result.has_value ();
    });
  return result;
}

std::optional<std::string>
ext_lang_colorize_disasm (const std::string &line, kivarch *arch)
{
  std::optional<std::string> result;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->colorize_disasm != nullptr)
	result = lang->ops->colorize_disasm (line, arch);
      return !result.has_value ();
    });
  return result;
}

std::optional<int>
ext_lang_print_insn (kivarch *arch, uint64_t address, disassemble_info *info)
{
  std::optional<int> result;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->print_insn != nullptr)
	result = lang->ops->print_insn (arch, address, info);
      return !result.has_value ();
    });
  return result;
}

missing_debuginfo_result
ext_lang_handle_missing_debuginfo (objfile *objfile)
{
  missing_debuginfo_result result;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->handle_missing_debuginfo != nullptr)
	result = lang->ops->handle_missing_debuginfo (lang, objfile);
      return !result.has_answer ();
    });
  return result;
}

/* The prompt hook: a language may change the prompt about to be shown.  */
static void
ext_lang_before_prompt (const char *current_prompt)
{
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->before_prompt == nullptr)
	return true;
      switch (lang->ops->before_prompt (lang, current_prompt))
	{
	case EXT_LANG_RESULT_OK:
	case EXT_LANG_RESULT_ERROR:
	  return false;
	case EXT_LANG_RESULT_NOP:
	  return true;
	}
      internal_error ("%s: bad return from before_prompt", __func__);
    });
}

/* Interrupts.  The active language, the cooperative-handling switch and
   the quit flag are reached from the SIGINT handler and from scripting
   threads as well, and these operations call each other: one recursive
   lock guards them.  */

static std::recursive_mutex ext_lang_quit_lock;
static const extension_language_defn *active_ext_lang
  = &extension_language_kiv;
static bool cooperative_sigint_handling_disabled;

void
set_quit_flag_for_active_ext_lang ()
{
  std::lock_guard<std::recursive_mutex> lock (ext_lang_quit_lock);
  if (active_ext_lang->ops != nullptr
      && active_ext_lang->ops->set_quit_flag != nullptr)
    active_ext_lang->ops->set_quit_flag (active_ext_lang);
  else
    set_quit_flag ();
}

bool
check_quit_flag_of_ext_langs ()
{
  std::lock_guard<std::recursive_mutex> lock (ext_lang_quit_lock);
  bool result = false;
  for_each_ext_lang_with_ops ([&] (const extension_language_defn *lang)
    {
      if (lang->ops->check_quit_flag != nullptr
	  && lang->ops->check_quit_flag (lang))
	result = true;
      return true;
    });
  if (check_quit_flag ())
    result = true;
  return result;
}

active_ext_lang_state *
set_active_ext_lang (const extension_language_defn *now_active)
{
  std::lock_guard<std::recursive_mutex> lock (ext_lang_quit_lock);
  if (cooperative_sigint_handling_disabled)
    {
      kiv_assert (active_ext_lang->ops == nullptr
		  || active_ext_lang->ops->check_quit_flag == nullptr);
      return nullptr;
    }

  active_ext_lang_state *previous
    = new active_ext_lang_state { active_ext_lang };
  active_ext_lang = now_active;

  /* A pending interrupt now belongs to the new language.  */
  if (check_quit_flag_of_ext_langs ())
    set_quit_flag_for_active_ext_lang ();
  return previous;
}

void
restore_active_ext_lang (active_ext_lang_state *previous)
{
  std::lock_guard<std::recursive_mutex> lock (ext_lang_quit_lock);
  if (cooperative_sigint_handling_disabled)
    {
      kiv_assert (previous == nullptr);
      return;
    }

  active_ext_lang = previous->previous;
  if (check_quit_flag_of_ext_langs ())
    set_quit_flag_for_active_ext_lang ();
  delete previous;
}

scoped_disable_cooperative_sigint_handling::
scoped_disable_cooperative_sigint_handling ()
{
  std::lock_guard<std::recursive_mutex> lock (ext_lang_quit_lock);
  m_prev_active_ext_lang_state
    = set_active_ext_lang (&extension_language_kiv);
  m_prev_cooperative_sigint_handling_disabled
    = cooperative_sigint_handling_disabled;
  cooperative_sigint_handling_disabled = true;
}

scoped_disable_cooperative_sigint_handling::
~scoped_disable_cooperative_sigint_handling ()
{
  std::lock_guard<std::recursive_mutex> lock (ext_lang_quit_lock);
  cooperative_sigint_handling_disabled
    = m_prev_cooperative_sigint_handling_disabled;
  restore_active_ext_lang (m_prev_active_ext_lang_state);
}

void _initialize_extension ();
void
_initialize_extension ()
{
  kiv::observers::before_prompt.attach (ext_lang_before_prompt,
					"extension");
}
