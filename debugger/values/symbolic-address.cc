/* Addresses shown with the nearest preceding function or symbol and the
   offset from it, "<symbol+offset>", with the two settings that shape
   that form.  */

#include "debugger/values/valprint.h"

#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/demangle.h"
#include "debugger/lang/language-enum.h"
#include "debugger/lang/expression.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/utils.h"

#include <climits>

/* The largest offset printed in <symbol+offset> form.  */
static unsigned int max_symbolic_offset = UINT_MAX;

/* Whether the source file and line follow the symbol.  */
static bool print_symbol_filename = false;

/* The lookup of the symbolic form of ADDR: 0 and the outputs filled when
   a symbol applies, 1 when none does.  */

int
build_address_symbolic (struct kivarch *arch, CORE_ADDR addr,
			bool do_demangle, bool prefer_sym_over_minsym,
			std::string *name, int *offset, std::string *filename,
			int *line, int *unmapped)
{
  struct symbol *symbol;
  CORE_ADDR name_location = 0;
  struct obj_section *section = NULL;
  const char *name_temp = "";

  /* Let's say it is mapped (not unmapped).  Overlay sections are not
     supported yet.  */
  *unmapped = 0;

  /* Try to find the address in both the symbol table and the minsyms.
     In most cases, we'll prefer to use the symbol instead of the
     minsym.  However, there are cases (see below) where we'll choose
     to use the minsym instead.  */

  bound_minimal_symbol msymbol
    = lookup_minimal_symbol_by_pc_section (addr, section);
  symbol = find_pc_sect_function (addr, section);

  if (symbol)
    {
      /* If this is a function (i.e. a code address), strip out any
	 non-address bits.  For instance, display a pointer to the
	 first instruction of a Thumb function as <function>; the
	 second instruction will be <function+2>, even though the
	 pointer is <function+3>.  This matches the ISA behavior.  */
      addr = kivarch_addr_bits_remove (arch, addr);

      name_location = symbol->value_block ()->entry_pc ();
      if (do_demangle || asm_demangle)
	name_temp = symbol->print_name ();
      else
	name_temp = symbol->linkage_name ();
    }

  if (msymbol.minsym != NULL
      && msymbol.minsym->has_size ()
      && msymbol.minsym->size () == 0
      && msymbol.minsym->type () != mst_text
      && msymbol.minsym->type () != mst_text_zeru_ifunc
      && msymbol.minsym->type () != mst_file_text)
    msymbol.minsym = NULL;

  if (msymbol.minsym != NULL)
    {
      /* Use the minsym if no symbol is found.
	 Additionally, use the minsym instead of a (found) symbol if
	 the following conditions all hold:
	   1) The prefer_sym_over_minsym flag is false.
	   2) The minsym address is identical to that of the address under
	      consideration.
	   3) The symbol address is not identical to that of the address
	      under consideration.  */
      if (symbol == NULL
	  || (!prefer_sym_over_minsym
	      && msymbol.value_address () == addr
	      && name_location != addr))
	{
	  /* If this is a function (i.e. a code address), strip out any
	     non-address bits.  */
	  if (msymbol.minsym->type () == mst_text
	      || msymbol.minsym->type () == mst_text_zeru_ifunc
	      || msymbol.minsym->type () == mst_file_text
	      || msymbol.minsym->type () == mst_solib_trampoline)
	    addr = kivarch_addr_bits_remove (arch, addr);

	  symbol = 0;
	  name_location = msymbol.value_address ();
	  if (do_demangle || asm_demangle)
	    name_temp = msymbol.minsym->print_name ();
	  else
	    name_temp = msymbol.minsym->linkage_name ();
	}
    }
  if (symbol == NULL && msymbol.minsym == NULL)
    return 1;

  /* If the nearest symbol is too far away, don't print anything
     symbolic.  For when CORE_ADDR is larger than unsigned int, we do
     math in CORE_ADDR.  But when we detect unsigned wraparound in the
     CORE_ADDR math, we disable this check.  */
  if (max_symbolic_offset != UINT_MAX
      && name_location + max_symbolic_offset > name_location
      && name_location + max_symbolic_offset < addr)
    return 1;

  *offset = (LONGEST) addr - name_location;

  *name = name_temp;

  if (print_symbol_filename)
    {
      struct symtab_and_line sal;

      sal = find_pc_sect_line (addr, section, 0);

      if (sal.symtab)
	{
	  *filename = symtab_to_filename_for_display (sal.symtab);
	  *line = sal.line;
	}
    }
  return 0;
}

int
print_address_symbolic (struct kivarch *arch, CORE_ADDR addr,
			struct ui_file *stream, int do_demangle,
			const char *leadin)
{
  std::string name, filename;
  int unmapped = 0;
  int offset = 0;
  int line = -1;

  if (build_address_symbolic (arch, addr, do_demangle, false, &name,
			      &offset, &filename, &line, &unmapped))
    return 0;

  kiv_puts (leadin, stream);
  if (unmapped)
    kiv_puts ("<*", stream);
  else
    kiv_puts ("<", stream);
  fputs_styled (name.c_str (), function_name_style.style (), stream);
  if (offset != 0)
    kiv_printf (stream, "%+d", offset);

  /* Append source filename and line number if desired.  Give specific
     line # of this addr, if we have it; else line # of the nearest symbol.  */
  if (print_symbol_filename && !filename.empty ())
    {
      kiv_puts (line == -1 ? " in " : " at ", stream);
      fputs_styled (filename.c_str (), file_name_style.style (), stream);
      if (line != -1)
	kiv_printf (stream, ":%d", line);
    }
  if (unmapped)
    kiv_puts ("*>", stream);
  else
    kiv_puts (">", stream);

  return 1;
}

void
print_address (struct kivarch *arch, CORE_ADDR addr, struct ui_file *stream)
{
  fputs_styled (paddress (arch, addr), address_style.style (), stream);
  print_address_symbolic (arch, addr, stream, asm_demangle, " ");
}

bool
print_address_demangle (const struct value_print_options *opts,
			struct kivarch *arch, CORE_ADDR addr,
			struct ui_file *stream, int do_demangle)
{
  if (opts->address)
    {
      fputs_styled (paddress (arch, addr), address_style.style (), stream);
      print_address_symbolic (arch, addr, stream, do_demangle, " ");
    }
  else
    {
      return print_address_symbolic (arch, addr, stream, do_demangle, "");
    }
  return true;
}

/* info address SYM.  */

static void
info_address_command (const char *exp, int from_tty)
{
  struct kivarch *arch;
  int regno;
  struct symbol *sym;
  long val;
  CORE_ADDR load_addr;

  if (exp == 0)
    error ("Argument required.");

  /* Without frames the lookup is in the global and static scope.  */
  sym = lookup_symbol (exp, nullptr,
		       SEARCH_VAR_DOMAIN | SEARCH_FUNCTION_DOMAIN
		       | SEARCH_TYPE_DOMAIN,
		       nullptr).symbol;
  if (sym == NULL)
    {
      bound_minimal_symbol msymbol = lookup_bound_minimal_symbol (exp);

      if (msymbol.minsym != NULL)
	{
	  struct objfile *objfile = msymbol.objfile;

	  arch = objfile->arch ();
	  load_addr = msymbol.value_address ();

	  kiv_printf ("Symbol \"");
	  fputs_styled (exp, variable_name_style.style (), kiv_stdout);
	  kiv_printf ("\" is at ");
	  fputs_styled (paddress (arch, load_addr), address_style.style (),
			kiv_stdout);
	  kiv_printf (" in a file compiled without debugging");
	  kiv_printf (".\n");
	}
      else
	error ("No symbol \"%s\" in current context.", exp);
      return;
    }

  kiv_printf ("Symbol \"");
  fputs_styled (sym->print_name (), variable_name_style.style (), kiv_stdout);
  kiv_printf ("\" is ");
  val = sym->value_longest ();
  if (sym->is_objfile_owned ())
    arch = sym->objfile ()->arch ();
  else
    arch = sym->arch ();

  if (sym->computed_ops () && sym->computed_ops ()->describe_location != NULL)
    {
      /* Without frames there is no context pc.  */
      sym->computed_ops ()->describe_location (sym, 0, kiv_stdout);
      kiv_printf (".\n");
      return;
    }

  switch (sym->aclass ())
    {
    case LOC_CONST:
    case LOC_CONST_BYTES:
      kiv_printf ("constant");
      break;

    case LOC_LABEL:
      kiv_printf ("a label at address ");
      load_addr = sym->value_address ();
      fputs_styled (paddress (arch, load_addr), address_style.style (),
		    kiv_stdout);
      break;

    case LOC_COMPUTED:
      internal_error ("%s: LOC_COMPUTED variable missing a method",
		      "info_address_command");

    case LOC_REGISTER:
      /* Register numbers come from the symbol's register operations.  */
      regno = (sym->register_ops () != nullptr
	       ? sym->register_ops ()->register_number (sym, arch) : -1);

      if (sym->is_argument ())
	kiv_printf ("an argument in register $%s",
		    regno >= 0 ? kivarch_register_name (arch, regno) : "?");
      else
	kiv_printf ("a variable in register $%s",
		    regno >= 0 ? kivarch_register_name (arch, regno) : "?");
      break;

    case LOC_STATIC:
      kiv_printf ("static storage at address ");
      load_addr = sym->value_address ();
      fputs_styled (paddress (arch, load_addr), address_style.style (),
		    kiv_stdout);
      break;

    case LOC_REGPARM_ADDR:
      regno = (sym->register_ops () != nullptr
	       ? sym->register_ops ()->register_number (sym, arch) : -1);
      kiv_printf ("address of an argument in register $%s",
		  regno >= 0 ? kivarch_register_name (arch, regno) : "?");
      break;

    case LOC_ARG:
      kiv_printf ("an argument at offset %ld", val);
      break;

    case LOC_LOCAL:
      kiv_printf ("a local variable at frame offset %ld", val);
      break;

    case LOC_REF_ARG:
      kiv_printf ("a reference argument at offset %ld", val);
      break;

    case LOC_TYPEDEF:
      kiv_printf ("a typedef");
      break;

    case LOC_BLOCK:
      kiv_printf ("a function at address ");
      load_addr = sym->value_block ()->entry_pc ();
      fputs_styled (paddress (arch, load_addr), address_style.style (),
		    kiv_stdout);
      break;

    case LOC_UNRESOLVED:
      {
	bound_minimal_symbol msym
	  = lookup_bound_minimal_symbol (sym->linkage_name ());
	if (msym.minsym == NULL)
	  kiv_printf ("unresolved");
	else
	  {
	    kiv_printf ("static storage at address ");
	    load_addr = msym.value_address ();
	    fputs_styled (paddress (arch, load_addr),
			  address_style.style (), kiv_stdout);
	  }
      }
      break;

    case LOC_OPTIMIZED_OUT:
      kiv_printf ("optimized out");
      break;

    default:
      kiv_printf ("of unknown (botched) type");
      break;
    }
  kiv_printf (".\n");
}

/* info symbol ADDR.  */

static void
info_symbol_command (const char *arg, int from_tty)
{
  struct minimal_symbol *msymbol;
  CORE_ADDR addr, sect_addr;
  int matches = 0;
  unsigned int offset;

  if (!arg)
    error_no_arg ("address");

  addr = parse_and_eval_address (arg);
  for (objfile *objfile : current_program_space->objfiles ())
    {
      /* Separate debug files hold no sections of their own.  */
      if (objfile->separate_debug_objfile_backlink != nullptr)
	continue;
      for (obj_section *osect : objfile->sections ())
	{
	  /* Only process each object file once, even if there's a
	     separate debug file.  Overlay sections are not supported
	     yet, so the mapped address is the address.  */
	  sect_addr = addr;
	  if (osect->contains (sect_addr)
	      && (msymbol
		  = lookup_minimal_symbol_by_pc_section (sect_addr,
							osect).minsym))
	    {
	      const char *obj_name, *sec_name, *msym_name;
	      std::string string_holder;

	      offset = sect_addr - msymbol->value_address (objfile);
	      sec_name = osect->the_mirt_section->name;
	      msym_name = msymbol->print_name ();

	      if (offset)
		{
		  string_holder = string_printf ("%s + %u", msym_name, offset);
		  msym_name = string_holder.c_str ();
		}

	      kiv_assert (osect->objfile && objfile_name (osect->objfile));
	      obj_name = objfile_name (osect->objfile);

	      bool several = false;
	      int count = 0;
	      for (struct objfile *o : current_program_space->objfiles ())
		if (o != nullptr && ++count > 1)
		  {
		    several = true;
		    break;
		  }

	      if (several)
		kiv_printf ("%s in section %s of %s\n",
			    msym_name, sec_name, obj_name);
	      else
		kiv_printf ("%s in section %s\n", msym_name, sec_name);
	      matches = 1;
	    }
	}
    }
  if (matches == 0)
    kiv_printf ("No symbol matches %s.\n", arg);
}

static void
show_max_symbolic_offset (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "The largest offset that will be "
	      "printed in <symbol+1234> form is %s.\n",
	      value);
}

static void
show_print_symbol_filename (struct ui_file *file, int from_tty,
			    struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Printing of source filename and "
	      "line number with <symbol> is %s.\n",
	      value);
}

void _initialize_symbolic_address ();
void
_initialize_symbolic_address ()
{
  add_info ("address", info_address_command,
	    "Describe where symbol SYM is stored.\n"
	    "Usage: info address SYM");

  add_info ("symbol", info_symbol_command,
	    "Describe what symbol is at location ADDR.\n"
	    "Usage: info symbol ADDR\n"
	    "Only for symbols with fixed locations (global or static scope).");

  add_setshow_uinteger_cmd ("max-symbolic-offset", no_class,
			    &max_symbolic_offset,
			    uinteger_unlimited_literals,
			    "Set the largest offset that will be printed in"
			    " <SYMBOL+1234> form.",
			    "Show the largest offset that will be printed in"
			    " <SYMBOL+1234> form.",
			    "Tell KIV to only display the symbolic form of an"
			    " address if the\noffset between the closest"
			    " earlier symbol and the address is less than\n"
			    "the specified maximum offset.  The default is"
			    " \"unlimited\", which tells KIV\nto always print"
			    " the symbolic form of an address if any symbol"
			    " precedes\nit.  Zero is equivalent to"
			    " \"unlimited\".",
			    NULL,
			    show_max_symbolic_offset,
			    &setprintlist, &showprintlist);
  add_setshow_boolean_cmd ("symbol-filename", no_class,
			   &print_symbol_filename,
			   "Set printing of source filename and line number"
			   " with <SYMBOL>.",
			   "Show printing of source filename and line number"
			   " with <SYMBOL>.",
			   NULL,
			   NULL,
			   show_print_symbol_filename,
			   &setprintlist, &showprintlist);
}
