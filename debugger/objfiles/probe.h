/* Static probes: points that a program's authors compiled into their
   code, each with a provider, a name, an address and arguments.  Every
   probe type implements `probe' and registers a `static_probe_ops'.  */

#ifndef DEBUGGER_OBJFILES_PROBE_H
#define DEBUGGER_OBJFILES_PROBE_H

#include <memory>
#include <string>
#include <vector>

#include "kivsupport/print-utils.h"

struct objfile;
struct kivarch;
struct value;
struct agent_expr;
struct axs_value;
class frame_info_ptr;
struct static_probe_ops;

/* One type-specific column of "info probes": the field name of
   structured output and the heading.  */
struct probe_table_column
{
  const char *field_name;
  const char *print_name;
};

/* The operations of one probe type.  */
struct static_probe_ops
{
  /* Whether *LINESPECP begins with one of this type's keywords followed
     by a blank; on success *LINESPECP moves past both.  */
  virtual bool is_linespec (const char **linespecp) const = 0;

  /* Append the probes of OBJFILE's file to PROBES.  */
  virtual void get_probes (std::vector<std::unique_ptr<struct probe>> *probes,
			   struct objfile *objfile) const = 0;

  /* The type's name in the "Type" column.  */
  virtual const char *type_name () const = 0;

  /* Whether probes of this type can be enabled and disabled.  */
  virtual bool can_enable () const
  {
    return false;
  }

  /* The type-specific columns of "info probes".  */
  virtual std::vector<struct probe_table_column>
    gen_info_probes_table_header () const = 0;
};

/* The pseudo-type that stands for every probe type ("-p", "-probe").  */
struct any_static_probe_ops : public static_probe_ops
{
  bool is_linespec (const char **linespecp) const override;
  void get_probes (std::vector<std::unique_ptr<struct probe>> *probes,
		   struct objfile *objfile) const override;
  const char *type_name () const override;
  std::vector<struct probe_table_column>
    gen_info_probes_table_header () const override;
};

extern const any_static_probe_ops any_static_probe_ops;

/* One probe, read from an object file and shared by its objfiles.  */
struct probe
{
  probe (std::string &&name, std::string &&provider, CORE_ADDR address,
	 struct kivarch *arch)
    : m_name (std::move (name)), m_provider (std::move (provider)),
      m_address (address), m_arch (arch)
  {
  }

  virtual ~probe () = default;

  /* The run-time address of the probe in OBJFILE.  */
  virtual CORE_ADDR get_relocated_address (struct objfile *objfile) = 0;

  virtual unsigned get_argument_count (struct kivarch *arch) = 0;

  virtual bool can_evaluate_arguments () const = 0;

  virtual struct value *evaluate_argument (unsigned n,
					   const frame_info_ptr &frame) = 0;

  virtual void compile_to_ax (struct agent_expr *aexpr,
			      struct axs_value *axs_value, unsigned n) = 0;

  virtual void set_semaphore (struct objfile *, struct kivarch *)
  {
  }

  virtual void clear_semaphore (struct objfile *, struct kivarch *)
  {
  }

  virtual const static_probe_ops *get_static_ops () const = 0;

  /* The values of the type-specific columns; null for an empty cell.  */
  virtual std::vector<const char *> gen_info_probes_table_values () const
  {
    return std::vector<const char *> ();
  }

  virtual void enable ()
  {
  }

  virtual void disable ()
  {
  }

  const std::string &get_name () const { return m_name; }
  const std::string &get_provider () const { return m_provider; }
  CORE_ADDR get_address () const { return m_address; }
  struct kivarch *get_kivarch () const { return m_arch; }

private:
  std::string m_name;
  std::string m_provider;
  CORE_ADDR m_address;
  struct kivarch *m_arch;
};

/* A probe with the objfile in which it was found.  */
struct bound_probe
{
  bound_probe () = default;
  bound_probe (struct probe *p, struct objfile *o) : prob (p), objfile (o) {}

  struct probe *prob = nullptr;
  struct objfile *objfile = nullptr;
};

/* Every probe type, in registration order.  */
extern std::vector<const static_probe_ops *> all_static_probe_ops;

/* The type whose keyword begins *LINESPECP, or null.  */
extern const static_probe_ops *probe_linespec_to_static_ops
  (const char **linespecp);

/* Whether *LINESPECP begins with one of KEYWORDS (null-terminated)
   followed by a blank; on success *LINESPECP moves past both.  */
extern bool probe_is_linespec_by_keyword (const char **linespecp,
					  const char *const *keywords);

/* The probes of OBJFILE with PROVIDER and NAME.  */
extern std::vector<struct probe *> find_probes_in_objfile
  (struct objfile *objfile, const char *provider, const char *name);

/* The first probe of the current program space at PC.  */
extern struct bound_probe find_probe_by_pc (CORE_ADDR pc);

/* "info probes" for SPOPS (every type for any_static_probe_ops).  */
extern void info_probes_for_spops (const char *arg, int from_tty,
				   const static_probe_ops *spops);

extern struct cmd_list_element **info_probes_cmdlist_get ();

/* Whether the ignore-probes filter drops a probe.  */
extern bool ignore_probe_p (const char *provider, const char *name,
			    const char *objfile_name, const char *type);

#endif /* DEBUGGER_OBJFILES_PROBE_H */
