/* The C++ ABI switchboard: the registry of ABIs, the current one, the
   set cp-abi and show cp-abi commands, and the functions that call
   through the current ABI.  */

#include "debugger/lang/cp-abi.h"

#include <cstring>
#include <vector>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "debugger/values/value.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

/* The registry.  */
#define CP_ABI_MAX 8
static struct cp_abi_ops *cp_abis[CP_ABI_MAX];
static int num_cp_abis = 0;

/* A record named NAME without operations.  */

static struct cp_abi_ops
empty_cp_abi (const char *name)
{
  struct cp_abi_ops result {};
  result.shortname = name;
  return result;
}

/* The current ABI, a copy of one registered record.  */
static struct cp_abi_ops current_cp_abi = empty_cp_abi ("");

/* The record "auto" stands for.  */
static struct cp_abi_ops auto_cp_abi = empty_cp_abi ("auto");

enum ctor_kinds
is_constructor_name (const char *name)
{
  if (current_cp_abi.is_constructor_name == nullptr)
    error ("ABI doesn't define required function is_constructor_name");
  return (*current_cp_abi.is_constructor_name) (name);
}

enum dtor_kinds
is_destructor_name (const char *name)
{
  if (current_cp_abi.is_destructor_name == nullptr)
    error ("ABI doesn't define required function is_destructor_name");
  return (*current_cp_abi.is_destructor_name) (name);
}

int
is_vtable_name (const char *name)
{
  if (current_cp_abi.is_vtable_name == nullptr)
    error ("ABI doesn't define required function is_vtable_name");
  return (*current_cp_abi.is_vtable_name) (name);
}

int
is_operator_name (const char *name)
{
  if (current_cp_abi.is_operator_name == nullptr)
    error ("ABI doesn't define required function is_operator_name");
  return (*current_cp_abi.is_operator_name) (name);
}

int
baseclass_offset (struct type *type, int index, const kiv_byte *valaddr,
		  LONGEST embedded_offset, CORE_ADDR address,
		  const struct value *val)
{
  int res = 0;

  kiv_assert (current_cp_abi.baseclass_offset != nullptr);

  try
    {
      res = (*current_cp_abi.baseclass_offset) (type, index, valaddr,
						embedded_offset,
						address, val);
    }
  catch (const kiv_exception_error &ex)
    {
      if (ex.error != ERROR_NOT_AVAILABLE)
	throw;

      throw_error (ERROR_NOT_AVAILABLE,
		   "Cannot determine virtual baseclass offset "
		   "of incomplete object");
    }

  return res;
}

struct value *
value_virtual_fn_field (struct value **arg1p, struct fn_field *f, int j,
			struct type *type, int offset)
{
  if ((current_cp_abi.virtual_fn_field) == nullptr)
    return nullptr;
  return (*current_cp_abi.virtual_fn_field) (arg1p, f, j, type, offset);
}

struct type *
value_rtti_type (struct value *v, int *full, LONGEST *top, int *using_enc)
{
  struct type *ret = nullptr;

  if ((current_cp_abi.rtti_type) == nullptr
      || !HAVE_CPLUS_STRUCT (check_typedef (v->type ())))
    return nullptr;
  try
    {
      ret = (*current_cp_abi.rtti_type) (v, full, top, using_enc);
    }
  catch (const kiv_exception_error &)
    {
      return nullptr;
    }

  return ret;
}

void
cplus_print_method_ptr (const kiv_byte *contents, struct type *type,
			struct ui_file *stream)
{
  if (current_cp_abi.print_method_ptr == nullptr)
    error ("KIV does not support pointers to methods on this target");
  (*current_cp_abi.print_method_ptr) (contents, type, stream);
}

int
cplus_method_ptr_size (struct type *to_type)
{
  if (current_cp_abi.method_ptr_size == nullptr)
    error ("KIV does not support pointers to methods on this target");
  return (*current_cp_abi.method_ptr_size) (to_type);
}

void
cplus_make_method_ptr (struct type *type, kiv_byte *contents,
		       CORE_ADDR value, int is_virtual)
{
  if (current_cp_abi.make_method_ptr == nullptr)
    error ("KIV does not support pointers to methods on this target");
  (*current_cp_abi.make_method_ptr) (type, contents, value, is_virtual);
}

struct value *
cplus_method_ptr_to_value (struct value **this_p, struct value *method_ptr)
{
  if (current_cp_abi.method_ptr_to_value == nullptr)
    error ("KIV does not support pointers to methods on this target");
  return (*current_cp_abi.method_ptr_to_value) (this_p, method_ptr);
}

void
cplus_print_vtable (struct value *value)
{
  if (current_cp_abi.print_vtable == nullptr)
    error ("KIV cannot print the vtable on this target");
  (*current_cp_abi.print_vtable) (value);
}

struct value *
cplus_typeid (struct value *value)
{
  if (current_cp_abi.get_typeid == nullptr)
    error ("KIV cannot find the typeid on this target");
  return (*current_cp_abi.get_typeid) (value);
}

struct type *
cplus_typeid_type (struct kivarch *arch)
{
  if (current_cp_abi.get_typeid_type == nullptr)
    error ("KIV cannot find the type for 'typeid' on this target");
  return (*current_cp_abi.get_typeid_type) (arch);
}

struct type *
cplus_type_from_type_info (struct value *value)
{
  if (current_cp_abi.get_type_from_type_info == nullptr)
    error ("KIV cannot find the type from a std::type_info on this target");
  return (*current_cp_abi.get_type_from_type_info) (value);
}

std::string
cplus_typename_from_type_info (struct value *value)
{
  if (current_cp_abi.get_typename_from_type_info == nullptr)
    error ("KIV cannot find the type name "
	   "from a std::type_info on this target");
  return (*current_cp_abi.get_typename_from_type_info) (value);
}

CORE_ADDR
cplus_skip_trampoline (const frame_info_ptr &frame, CORE_ADDR stop_pc)
{
  if (current_cp_abi.skip_trampoline == nullptr)
    return 0;
  return (*current_cp_abi.skip_trampoline) (frame, stop_pc);
}

struct language_pass_by_ref_info
cp_pass_by_reference (struct type *type)
{
  if ((current_cp_abi.pass_by_reference) == nullptr)
    return {};
  return (*current_cp_abi.pass_by_reference) (type);
}

/* Make the ABI named SHORT_NAME current; whether it exists.  */

static bool
switch_to_cp_abi (const char *short_name)
{
  for (int i = 0; i < num_cp_abis; i++)
    if (strcmp (cp_abis[i]->shortname, short_name) == 0)
      {
	current_cp_abi = *cp_abis[i];
	return true;
      }

  return false;
}

int
register_cp_abi (struct cp_abi_ops *abi)
{
  if (num_cp_abis == CP_ABI_MAX)
    internal_error ("Too many C++ ABIs, please increase "
		    "CP_ABI_MAX in cp-abi");

  cp_abis[num_cp_abis++] = abi;

  return 1;
}

void
set_cp_abi_as_auto_default (const char *short_name)
{
  struct cp_abi_ops *abi = nullptr;

  for (int i = 0; i < num_cp_abis; i++)
    if (strcmp (cp_abis[i]->shortname, short_name) == 0)
      {
	abi = cp_abis[i];
	break;
      }

  if (abi == nullptr)
    internal_error ("Cannot find C++ ABI \"%s\" to set it as auto default.",
		    short_name);

  free ((char *) auto_cp_abi.longname);
  free ((char *) auto_cp_abi.doc);

  auto_cp_abi = *abi;

  auto_cp_abi.shortname = "auto";
  auto_cp_abi.longname = xstrprintf ("currently \"%s\"", abi->shortname);
  auto_cp_abi.doc = xstrprintf ("Automatically selected; currently \"%s\"",
				abi->shortname);

  /* Since we copy the current ABI into current_cp_abi instead of
     using a pointer, if auto is currently the default, we need to
     reset it.  */
  if (strcmp (current_cp_abi.shortname, "auto") == 0)
    switch_to_cp_abi ("auto");
}

/* "set cp-abi" without an argument: the list of ABIs.  */

static void
list_cp_abis (int from_tty)
{
  struct ui_out *uiout = current_uiout;

  uiout->text ("The available C++ ABIs are:\n");
  ui_out_emit_tuple tuple_emitter (uiout, "cp-abi-list");
  for (int i = 0; i < num_cp_abis; i++)
    {
      char pad[14];
      int padcount;

      uiout->text ("  ");
      uiout->field_string ("cp-abi", cp_abis[i]->shortname);

      padcount = 16 - 2 - strlen (cp_abis[i]->shortname);
      pad[padcount] = 0;
      while (padcount > 0)
	pad[--padcount] = ' ';
      uiout->text (pad);

      uiout->field_string ("doc", (cp_abis[i]->doc != nullptr
				   ? cp_abis[i]->doc : ""));
      uiout->text ("\n");
    }
}

static void
set_cp_abi_cmd (const char *args, int from_tty)
{
  if (args == nullptr)
    {
      list_cp_abis (from_tty);
      return;
    }

  if (!switch_to_cp_abi (args))
    error ("Could not find \"%s\" in ABI list", args);
}

static void
cp_abi_completer (struct cmd_list_element *ignore,
		  completion_tracker &tracker,
		  const char *text, const char *word)
{
  static std::vector<const char *> cp_abi_names;

  if (cp_abi_names.empty ())
    {
      for (int i = 0; i < num_cp_abis; ++i)
	cp_abi_names.push_back (cp_abis[i]->shortname);
      cp_abi_names.push_back (nullptr);
    }

  complete_on_enum (tracker, cp_abi_names.data (), text, word);
}

static void
show_cp_abi_cmd (const char *args, int from_tty)
{
  struct ui_out *uiout = current_uiout;

  uiout->text ("The currently selected C++ ABI is \"");

  uiout->field_string ("cp-abi", current_cp_abi.shortname);
  uiout->text ("\" (");
  /* "auto" has no long name until an ABI is its default.  */
  uiout->field_string ("longname", (current_cp_abi.longname != nullptr
				    ? current_cp_abi.longname : ""));
  uiout->text (").\n");
}

void _initialize_cp_abi ();
void
_initialize_cp_abi ()
{
  struct cmd_list_element *c;

  register_cp_abi (&auto_cp_abi);
  switch_to_cp_abi ("auto");

  c = add_cmd ("cp-abi", class_obscure, set_cp_abi_cmd,
	       "Set the ABI used for inspecting C++ objects.\n"
	       "\"set cp-abi\" with no arguments will list the available "
	       "ABIs.",
	       &setlist);
  set_cmd_completer (c, cp_abi_completer);

  add_cmd ("cp-abi", class_obscure, show_cp_abi_cmd,
	   "Show the ABI used for inspecting C++ objects.",
	   &showlist);
}
