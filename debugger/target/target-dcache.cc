/* One data cache per address space, the "stack-cache" and "code-cache"
   switches, and "maintenance flush dcache".  */

#include "debugger/target/target-dcache.h"

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/target/dcache.h"
#include "debugger/top/utils.h"

struct dcache_deleter
{
  void operator() (dcache_struct *dcache) const { dcache_free (dcache); }
};

static const registry<address_space>::key<dcache_struct, dcache_deleter>
  target_dcache_aspace_key;

bool
target_dcache_init_p (address_space *aspace)
{
  return target_dcache_get (aspace) != nullptr;
}

dcache_struct *
target_dcache_get (address_space *aspace)
{
  if (aspace == nullptr)
    return nullptr;
  return target_dcache_aspace_key.get (aspace);
}

dcache_struct *
target_dcache_get_or_init (address_space *aspace)
{
  dcache_struct *dc = target_dcache_aspace_key.get (aspace);
  if (dc == nullptr)
    {
      dc = dcache_init ();
      target_dcache_aspace_key.set (aspace, dc);
    }
  return dc;
}

void
target_dcache_invalidate (address_space *aspace)
{
  if (dcache_struct *dc = target_dcache_get (aspace))
    dcache_invalidate (dc);
}

/* The switches in force, and the values the settings write.  */
static int stack_cache_enabled = 1;
static bool stack_cache_enabled_1 = true;
static int code_cache_enabled = 1;
static bool code_cache_enabled_1 = true;

bool
stack_cache_enabled_p ()
{
  return stack_cache_enabled != 0;
}

bool
code_cache_enabled_p ()
{
  return code_cache_enabled != 0;
}

static address_space *
current_aspace ()
{
  return current_program_space != nullptr
    ? current_program_space->aspace () : nullptr;
}

static void
set_stack_cache (const char *args, int from_tty, cmd_list_element *c)
{
  /* Contents may be stale once caching was off.  */
  if (stack_cache_enabled != (int) stack_cache_enabled_1)
    target_dcache_invalidate (current_aspace ());
  stack_cache_enabled = stack_cache_enabled_1;
}

static void
show_stack_cache (ui_file *file, int from_tty, cmd_list_element *c,
		  const char *value)
{
  kiv_printf (file, ("Cache use for stack accesses is %s.\n"), value);
}

static void
set_code_cache (const char *args, int from_tty, cmd_list_element *c)
{
  if (code_cache_enabled != (int) code_cache_enabled_1)
    target_dcache_invalidate (current_aspace ());
  code_cache_enabled = code_cache_enabled_1;
}

static void
show_code_cache (ui_file *file, int from_tty, cmd_list_element *c,
		 const char *value)
{
  kiv_printf (file, ("Cache use for code accesses is %s.\n"), value);
}

static void
maint_flush_dcache_command (const char *command, int from_tty)
{
  target_dcache_invalidate (current_aspace ());
  if (from_tty)
    kiv_printf (("The dcache was flushed.\n"));
}

void _initialize_target_dcache ();
void
_initialize_target_dcache ()
{
  add_setshow_boolean_cmd ("stack-cache", class_support,
			   &stack_cache_enabled_1, ("\
Set cache use for stack access."), ("\
Show cache use for stack access."), ("\
When on, use the target memory cache for all stack access, regardless of any\n\
configured memory regions.  This improves remote performance significantly.\n\
By default, caching for stack access is on."),
			   set_stack_cache,
			   show_stack_cache,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("code-cache", class_support,
			   &code_cache_enabled_1, ("\
Set cache use for code segment access."), ("\
Show cache use for code segment access."), ("\
When on, use the target memory cache for all code segment accesses,\n\
regardless of any configured memory regions.  This improves remote\n\
performance significantly.  By default, caching for code segment\n\
access is on."),
			   set_code_cache,
			   show_code_cache,
			   &setlist, &showlist);

  add_cmd ("dcache", class_maintenance, maint_flush_dcache_command,
	   ("\
Force kiv to flush its target memory data cache.\n\
\n\
The dcache caches all target memory accesses where possible, this\n\
includes the stack-cache and the code-cache."),
	   &maintenanceflushlist);
}
