/* The maintenance dumps of an architecture's register layout: one row
   per cooked register, with an extra column that each command fills in
   its own way.  */

#include <cstring>
#include <memory>

#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/output/ui-file.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "debugger/values/valprint.h"

#if __has_include ("debugger/remote/remote.h")
#include "debugger/remote/remote.h"
#define KIVARCH_HAVE_REMOTE 1
#endif

/* The layout the register cache uses (regcache.cc).  */
extern int regcache_descr_nr_cooked_registers (struct kivarch *kivarch);
extern long regcache_descr_register_offset (struct kivarch *kivarch,
					    int regnum);

/* One table; subclasses fill the last column.  */
class register_dump
{
public:
  void dump (ui_file *file);
  virtual ~register_dump () = default;

protected:
  explicit register_dump (struct kivarch *arch)
    : m_kivarch (arch)
  {}

  /* The extra column's header for REGNUM -1, else REGNUM's cell.  */
  virtual void dump_reg (ui_file *file, int regnum) = 0;

  struct kivarch *m_kivarch;
};

void
register_dump::dump (ui_file *file)
{
  int footnote_nr = 0;
  int footnote_register_offset = 0;
  int footnote_register_type_name_null = 0;
  long register_offset = 0;

  kiv_assert (regcache_descr_nr_cooked_registers (m_kivarch)
	      == kivarch_num_cooked_regs (m_kivarch));

  for (int regnum = -1;
       regnum < regcache_descr_nr_cooked_registers (m_kivarch); regnum++)
    {
      /* Name.  */
      if (regnum < 0)
	kiv_printf (file, " %-10s", "Name");
      else
	{
	  const char *p = kivarch_register_name (m_kivarch, regnum);

	  if (p[0] == '\0')
	    p = "''";
	  kiv_printf (file, " %-10s", p);
	}

      /* Number.  */
      if (regnum < 0)
	kiv_printf (file, " %4s", "Nr");
      else
	kiv_printf (file, " %4d", regnum);

      /* Relative number.  */
      if (regnum < 0)
	kiv_printf (file, " %4s", "Rel");
      else if (regnum < kivarch_num_regs (m_kivarch))
	kiv_printf (file, " %4d", regnum);
      else
	kiv_printf (file, " %4d",
		    (regnum - kivarch_num_regs (m_kivarch)));

      /* Offset.  */
      if (regnum < 0)
	kiv_printf (file, " %6s  ", "Offset");
      else
	{
	  long offset = regcache_descr_register_offset (m_kivarch, regnum);
	  kiv_printf (file, " %6ld", offset);
	  if (register_offset != offset
	      || (regnum > 0
		  && (regcache_descr_register_offset (m_kivarch, regnum)
		      != (regcache_descr_register_offset (m_kivarch,
							  regnum - 1)
			  + register_size (m_kivarch, regnum - 1)))))
	    {
	      if (!footnote_register_offset)
		footnote_register_offset = ++footnote_nr;
	      kiv_printf (file, "*%d", footnote_register_offset);
	    }
	  else
	    kiv_printf (file, "  ");
	  register_offset = offset + register_size (m_kivarch, regnum);
	}

      /* Size.  */
      if (regnum < 0)
	kiv_printf (file, " %5s ", "Size");
      else
	kiv_printf (file, " %5ld", (long) register_size (m_kivarch, regnum));

      /* Type.  */
      {
	const char *t;
	std::string name_holder;

	if (regnum < 0)
	  t = "Type";
	else
	  {
	    static const char blt[] = "builtin_type";

	    t = register_type (m_kivarch, regnum)->name ();
	    if (t == NULL)
	      {
		if (!footnote_register_type_name_null)
		  footnote_register_type_name_null = ++footnote_nr;
		name_holder = string_printf ("*%d",
					     footnote_register_type_name_null);
		t = name_holder.c_str ();
	      }
	    if (startswith (t, blt))
	      t += strlen (blt);
	  }
	kiv_printf (file, " %-15s", t);
      }

      kiv_printf (file, " ");

      dump_reg (file, regnum);

      kiv_printf (file, "\n");
    }

  if (footnote_register_offset)
    kiv_printf (file, "*%d: Inconsistent register offsets.\n",
		footnote_register_offset);
  if (footnote_register_type_name_null)
    kiv_printf (file, "*%d: Register type's name NULL.\n",
		footnote_register_type_name_null);
}

/* The value cell of one register read from a thread's cache.  */
class register_dump_regcache : public register_dump
{
public:
  register_dump_regcache (regcache *regcache, bool dump_pseudo)
    : register_dump (regcache->arch ()), m_regcache (regcache),
      m_dump_pseudo (dump_pseudo)
  {
  }

protected:
  void dump_reg (ui_file *file, int regnum) override
  {
    if (regnum < 0)
      {
	if (m_dump_pseudo)
	  kiv_printf (file, "Cooked value");
	else
	  kiv_printf (file, "Raw value");
      }
    else
      {
	if (regnum < kivarch_num_regs (m_kivarch) || m_dump_pseudo)
	  {
	    auto size = register_size (m_kivarch, regnum);

	    if (size == 0)
	      return;

	    std::vector<kiv_byte> buf (size);
	    auto status = m_regcache->cooked_read (regnum, buf.data ());

	    if (status == REG_UNKNOWN)
	      kiv_printf (file, "<invalid>");
	    else if (status == REG_NOT_AVAILABLE)
	      kiv_printf (file, "<unavailable>");
	    else
	      print_hex_chars (file, buf.data (), size,
			       kivarch_byte_order (m_kivarch), true);
	  }
	else
	  {
	    /* A pseudo register in a raw dump.  */
	    kiv_printf (file, "<cooked>");
	  }
      }
  }

private:
  regcache *m_regcache;

  const bool m_dump_pseudo;
};

/* The value cell of a register of a fresh buffer: for an executable
   without a process.  */
class register_dump_reg_buffer : public register_dump, reg_buffer
{
public:
  register_dump_reg_buffer (struct kivarch *kivarch, bool dump_pseudo)
    : register_dump (kivarch), reg_buffer (kivarch, dump_pseudo)
  {
  }

protected:
  void dump_reg (ui_file *file, int regnum) override
  {
    if (regnum < 0)
      {
	if (m_has_pseudo)
	  kiv_printf (file, "Cooked value");
	else
	  kiv_printf (file, "Raw value");
      }
    else
      {
	if (regnum < kivarch_num_regs (m_kivarch) || m_has_pseudo)
	  {
	    auto size = register_size (m_kivarch, regnum);

	    if (size == 0)
	      return;

	    auto status = get_register_status (regnum);

	    kiv_assert (status != REG_VALID);

	    if (status == REG_UNKNOWN)
	      kiv_printf (file, "<invalid>");
	    else
	      kiv_printf (file, "<unavailable>");
	  }
	else
	  {
	    /* A pseudo register in a raw dump.  */
	    kiv_printf (file, "<cooked>");
	  }
      }
  }
};

/* No extra column.  */
class register_dump_none : public register_dump
{
public:
  explicit register_dump_none (struct kivarch *arch)
    : register_dump (arch)
  {}

protected:
  void dump_reg (ui_file *file, int regnum) override
  {}
};

#ifdef KIVARCH_HAVE_REMOTE
/* The remote protocol's register number and packet offset.  */
class register_dump_remote : public register_dump
{
public:
  explicit register_dump_remote (struct kivarch *arch)
    : register_dump (arch)
  {}

protected:
  void dump_reg (ui_file *file, int regnum) override
  {
    if (regnum < 0)
      {
	kiv_printf (file, "Rmt Nr  g/G Offset");
      }
    else if (regnum < kivarch_num_regs (m_kivarch))
      {
	int pnum, poffset;

	if (remote_register_number_and_offset (m_kivarch, regnum,
					       &pnum, &poffset))
	  kiv_printf (file, "%7d %11d", pnum, poffset);
      }
  }
};
#endif

/* The groups of the architecture that hold the register.  */
class register_dump_groups : public register_dump
{
public:
  explicit register_dump_groups (struct kivarch *arch)
    : register_dump (arch)
  {}

protected:
  void dump_reg (ui_file *file, int regnum) override
  {
    if (regnum < 0)
      kiv_printf (file, "Groups");
    else
      {
	const char *sep = "";
	for (const struct reggroup *group : kivarch_reggroups (m_kivarch))
	  {
	    if (kivarch_register_reggroup_p (m_kivarch, regnum, group))
	      {
		kiv_printf (file, "%s%s", sep, group->name ());
		sep = ",";
	      }
	  }
      }
  }
};

enum regcache_dump_what
{
  regcache_dump_none, regcache_dump_raw,
  regcache_dump_cooked, regcache_dump_groups,
  regcache_dump_remote
};

static void
regcache_print (const char *args, enum regcache_dump_what what_to_dump)
{
  stdio_file file;
  ui_file *out;

  if (args == NULL)
    out = kiv_stdout;
  else
    {
      if (!file.open (args, "w"))
	perror_with_name ("maintenance print architecture");
      out = &file;
    }

  std::unique_ptr<register_dump> dump;
  std::unique_ptr<regcache> regs;
  struct kivarch *kivarch;

  if (target_has_registers ())
    kivarch = get_thread_regcache (inferior_thread ())->arch ();
  else
    kivarch = current_inferior_arch ();

  /* Until a processor back end registers, there is none.  */
  if (kivarch == nullptr)
    error ("No architecture is selected.");

  switch (what_to_dump)
    {
    case regcache_dump_none:
      dump = std::make_unique<register_dump_none> (kivarch);
      break;
#ifdef KIVARCH_HAVE_REMOTE
    case regcache_dump_remote:
      dump = std::make_unique<register_dump_remote> (kivarch);
      break;
#endif
    case regcache_dump_groups:
      dump = std::make_unique<register_dump_groups> (kivarch);
      break;
    case regcache_dump_raw:
    case regcache_dump_cooked:
      {
	auto dump_pseudo = (what_to_dump == regcache_dump_cooked);

	if (target_has_registers ())
	  dump = (std::make_unique<register_dump_regcache>
		  (get_thread_regcache (inferior_thread ()), dump_pseudo));
	else
	  {
	    /* Without a process the layout still prints, from an
	       empty buffer.  */
	    dump = std::make_unique<register_dump_reg_buffer> (kivarch,
							       dump_pseudo);
	  }
      }
      break;
    default:
      kiv_assert_not_reached ("bad dump request");
    }

  dump->dump (out);
}

static void
maintenance_print_registers (const char *args, int from_tty)
{
  regcache_print (args, regcache_dump_none);
}

static void
maintenance_print_raw_registers (const char *args, int from_tty)
{
  regcache_print (args, regcache_dump_raw);
}

static void
maintenance_print_cooked_registers (const char *args, int from_tty)
{
  regcache_print (args, regcache_dump_cooked);
}

static void
maintenance_print_register_groups (const char *args, int from_tty)
{
  regcache_print (args, regcache_dump_groups);
}

#ifdef KIVARCH_HAVE_REMOTE
static void
maintenance_print_remote_registers (const char *args, int from_tty)
{
  regcache_print (args, regcache_dump_remote);
}
#endif

void _initialize_regcache_dump ();
void
_initialize_regcache_dump ()
{
  add_cmd ("registers", class_maintenance, maintenance_print_registers,
	   "Print the internal register configuration.\n"
	   "Takes an optional file parameter.", &maintenanceprintlist);
  add_cmd ("raw-registers", class_maintenance,
	   maintenance_print_raw_registers,
	   "Print the internal register configuration including raw "
	   "values.\n"
	   "Takes an optional file parameter.", &maintenanceprintlist);
  add_cmd ("cooked-registers", class_maintenance,
	   maintenance_print_cooked_registers,
	   "Print the internal register configuration including cooked "
	   "values.\n"
	   "Takes an optional file parameter.", &maintenanceprintlist);
  add_cmd ("register-groups", class_maintenance,
	   maintenance_print_register_groups,
	   "Print the internal register configuration including each "
	   "register's group.\n"
	   "Takes an optional file parameter.",
	   &maintenanceprintlist);
#ifdef KIVARCH_HAVE_REMOTE
  add_cmd ("remote-registers", class_maintenance,
	   maintenance_print_remote_registers,
	   "Print the internal register configuration including remote "
	   "register number and g/G packets offset.\n"
	   "Takes an optional file parameter.",
	   &maintenanceprintlist);
#endif
}
