/* Register groups: the built-in groups, each architecture's list, the
   default membership rule and the listing of an architecture's groups.  */

#include "debugger/kivarch/reggroups.h"

#include <cstring>
#include <algorithm>
#include <memory>

#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "kivsupport/kiv-obstack.h"

const reggroup *
reggroup_new (const char *name, enum reggroup_type type)
{
  return new reggroup (name, type);
}

const reggroup *
reggroup_kivarch_new (struct kivarch *kivarch, const char *name,
		      enum reggroup_type type)
{
  name = kivarch_obstack_strdup (kivarch, name);
  return obstack_new<struct reggroup> (kivarch_obstack (kivarch), name, type);
}

/* The groups of one architecture, in the order they were added.  */
struct reggroups
{
  reggroups ()
  {
    add (general_reggroup);
    add (float_reggroup);
    add (system_reggroup);
    add (vector_reggroup);
    add (all_reggroup);
    add (save_reggroup);
    add (restore_reggroup);
  }

  reggroups (const reggroups &) = delete;
  reggroups &operator= (const reggroups &) = delete;

  void add (const reggroup *group)
  {
    kiv_assert (group != nullptr);

    auto find_by_name = [group] (const reggroup *g)
      {
	return strcmp (group->name (), g->name ()) == 0;
      };
    kiv_assert (std::find_if (m_groups.begin (), m_groups.end (),
			      find_by_name)
		== m_groups.end ());

    m_groups.push_back (group);
  }

  const std::vector<const reggroup *> &groups () const
  {
    return m_groups;
  }

private:
  std::vector<const reggroup *> m_groups;
};

/* The list of each architecture; the deleter frees the list, not the
   groups.  */
static const registry<kivarch>::key<reggroups> reggroups_data;

static reggroups *
get_reggroups (struct kivarch *kivarch)
{
  reggroups *groups = reggroups_data.get (kivarch);
  if (groups == nullptr)
    groups = reggroups_data.emplace (kivarch);
  return groups;
}

void
reggroup_add (struct kivarch *kivarch, const reggroup *group)
{
  get_reggroups (kivarch)->add (group);
}

const std::vector<const reggroup *> &
kivarch_reggroups (struct kivarch *kivarch)
{
  const reggroups *groups = get_reggroups (kivarch);
  kiv_assert (groups != nullptr);
  kiv_assert (groups->groups ().size () > 0);
  return groups->groups ();
}

const reggroup *
reggroup_find (struct kivarch *kivarch, const char *name)
{
  for (const reggroup *group : kivarch_reggroups (kivarch))
    if (strcmp (name, group->name ()) == 0)
      return group;
  return nullptr;
}

int
default_register_reggroup_p (struct kivarch *kivarch, int regnum,
			     const struct reggroup *group)
{
  const char *name = kivarch_register_name (kivarch, regnum);
  if (*name == '\0')
    return 0;
  if (group == all_reggroup)
    return 1;

  struct type *type = register_type (kivarch, regnum);
  bool vector_p = type->is_vector ();
  bool float_p = (type->code () == TYPE_CODE_FLT
		  || type->code () == TYPE_CODE_DECFLOAT);
  bool raw_p = regnum < kivarch_num_regs (kivarch);

  if (group == float_reggroup)
    return float_p;
  if (group == vector_reggroup)
    return vector_p;
  if (group == general_reggroup)
    return (!vector_p && !float_p);
  if (group == save_reggroup || group == restore_reggroup)
    return raw_p;
  return 0;
}

/* "maintenance print reggroups [FILE]".  */

static void
reggroups_dump (struct kivarch *kivarch, struct ui_file *file)
{
  kiv_printf (file, " %-10s %-10s\n", "Group", "Type");
  for (const reggroup *group : kivarch_reggroups (kivarch))
    {
      const char *type;
      switch (group->type ())
	{
	case REGGROUP_USER:
	  type = "user";
	  break;
	case REGGROUP_INTERNAL:
	  type = "internal";
	  break;
	default:
	  kiv_assert_not_reached ("bad switch");
	}
      kiv_printf (file, " %-10s %-10s\n", group->name (), type);
    }
}

static void
maintenance_print_reggroups (const char *args, int from_tty)
{
  struct kivarch *kivarch = get_current_arch ();

  /* Until a processor back end registers, there is none.  */
  if (kivarch == nullptr)
    error ("No architecture is selected.");

  if (args == nullptr)
    reggroups_dump (kivarch, kiv_stdout);
  else
    {
      stdio_file file;

      if (!file.open (args, "w"))
	perror_with_name ("maintenance print reggroups");
      reggroups_dump (kivarch, &file);
    }
}

static const reggroup general_group = { "general", REGGROUP_USER };
static const reggroup float_group = { "float", REGGROUP_USER };
static const reggroup system_group = { "system", REGGROUP_USER };
static const reggroup vector_group = { "vector", REGGROUP_USER };
static const reggroup all_group = { "all", REGGROUP_USER };
static const reggroup save_group = { "save", REGGROUP_INTERNAL };
static const reggroup restore_group = { "restore", REGGROUP_INTERNAL };

const reggroup *const general_reggroup = &general_group;
const reggroup *const float_reggroup = &float_group;
const reggroup *const system_reggroup = &system_group;
const reggroup *const vector_reggroup = &vector_group;
const reggroup *const all_reggroup = &all_group;
const reggroup *const save_reggroup = &save_group;
const reggroup *const restore_reggroup = &restore_group;

void _initialize_reggroup ();
void
_initialize_reggroup ()
{
  add_cmd ("reggroups", class_maintenance,
	   maintenance_print_reggroups,
	   "Print the internal register group names.\n"
	   "Takes an optional file parameter.",
	   &maintenanceprintlist);
}
