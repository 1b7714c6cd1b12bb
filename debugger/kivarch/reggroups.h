/* Register groups: named sets of registers for display, and the two
   internal groups that decide what register snapshots save and
   restore.  */

#ifndef DEBUGGER_KIVARCH_REGGROUPS_H
#define DEBUGGER_KIVARCH_REGGROUPS_H

#include <vector>

struct kivarch;

enum reggroup_type
{
  /* A group users can name.  */
  REGGROUP_USER,
  /* A group the debugger uses itself.  */
  REGGROUP_INTERNAL
};

/* One register group.  */
struct reggroup
{
  constexpr reggroup (const char *name, enum reggroup_type type)
    : m_name (name), m_type (type)
  {}

  const char *name () const { return m_name; }
  enum reggroup_type type () const { return m_type; }

private:
  /* Not owned.  */
  const char *m_name;
  enum reggroup_type m_type;
};

/* The built-in groups, in the order every architecture lists them.  */
extern const reggroup *const general_reggroup;
extern const reggroup *const float_reggroup;
extern const reggroup *const system_reggroup;
extern const reggroup *const vector_reggroup;
extern const reggroup *const all_reggroup;
extern const reggroup *const save_reggroup;
extern const reggroup *const restore_reggroup;

/* A new group on the heap, keeping NAME (which the caller keeps
   alive).  */
extern const reggroup *reggroup_new (const char *name,
				     enum reggroup_type type);

/* A new group on KIVARCH's obstack, with a copy of NAME.  */
extern const reggroup *reggroup_kivarch_new (struct kivarch *kivarch,
					     const char *name,
					     enum reggroup_type type);

/* Append GROUP to KIVARCH's list; its name must be new there.  */
extern void reggroup_add (struct kivarch *kivarch, const reggroup *group);

/* KIVARCH's groups: the built-in ones, then its own.  */
extern const std::vector<const reggroup *> &kivarch_reggroups
  (struct kivarch *kivarch);

/* The group of KIVARCH named exactly NAME, or null.  */
extern const reggroup *reggroup_find (struct kivarch *kivarch,
				      const char *name);

/* The default membership rule: 1 when REGNUM belongs to GROUP.  */
extern int default_register_reggroup_p (struct kivarch *kivarch, int regnum,
					const struct reggroup *group);

#endif /* DEBUGGER_KIVARCH_REGGROUPS_H */
