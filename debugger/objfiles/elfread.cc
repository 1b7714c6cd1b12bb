/* Reading the minimal symbols of ELF object files.

   Names of regular and dynamic symbols are not copied: the tables are
   read onto the handle's memory pool and live as long as the handle.
   Only names the reader builds (versionless names, "@got.plt" names,
   synthetic names) are copied.  */

#include "debugger/objfiles/elfread.h"
#include "debugger/dwarf2/read.h"
#include "debugger/objfiles/ifunc.h"

#include <cstring>
#include <string>

#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/probe.h"
#include "debugger/symtab/symfile.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "mirt/elf-common.h"
#include "mirt/elf-mirt.h"
#include "mirt/reloc.h"
#include "mirt/symbols.h"

#define symtab_create_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (symtab_create_debug >= 1, "symtab-create", \
			      fmt, ##__VA_ARGS__)

/* The architecture's mark on a new minimal symbol, when it has one.  */
static void
make_msymbol_special (struct kivarch *arch, asymbol *sym,
		      minimal_symbol *msym)
{
  if (arch != nullptr && kivarch_elf_make_msymbol_special_p (arch))
    kivarch_elf_make_msymbol_special (arch, sym, msym);
}

static minimal_symbol *
elf_record_minsym (minimal_symbol_reader &reader, std::string_view name,
		   bool copy_name, unrelocated_addr address,
		   minimal_symbol_type ms_type, asection *mirt_section,
		   struct objfile *objfile)
{
  struct kivarch *arch = objfile->arch ();

  if ((ms_type == mst_text || ms_type == mst_file_text
       || ms_type == mst_text_zeru_ifunc)
      && arch != nullptr)
    address = unrelocated_addr (kivarch_addr_bits_remove
				  (arch, (CORE_ADDR) address));

  /* Symbols of sections that are not loaded have no section of the
     objfile.  */
  int section_index = 0;
  if ((mirt_section->flags & SEC_ALLOC) == SEC_ALLOC
      || mirt_is_abs_section (mirt_section))
    section_index = kiv_mirt_section_index (objfile->obfd.get (),
					    mirt_section);

  return reader.record_full (name, copy_name, address, ms_type,
			     section_index);
}

/* The ELF record behind SYM of a regular or dynamic table.  */
static const elf_symbol_type *
elf_symbol (const asymbol *sym)
{
  return reinterpret_cast<const elf_symbol_type *> (sym);
}

/* Record a PLT reference of the dynamic table, when its value lies in
   the PLT.  */
static void
record_plt_reference (minimal_symbol_reader &reader, struct objfile *objfile,
		      asymbol *sym, const char *filesymname)
{
  mirt *abfd = objfile->obfd.get ();
  CORE_ADDR symaddr = sym->value;
  if (symaddr == 0)
    return;

  asection *sect;
  for (sect = abfd->sections; sect != nullptr; sect = sect->next)
    if ((sect->flags & SEC_ALLOC) != 0 && sect->vma <= symaddr
	&& symaddr < sect->vma + sect->size)
      break;
  if (sect == nullptr)
    return;

  /* A reference whose value points elsewhere than the PLT is the
     address of a function pointer, not of a stub.  */
  if (strncmp (sect->name, ".plt", 4) != 0
      && mirt_get_section_by_name (abfd, ".plt") != nullptr)
    return;

  minimal_symbol *msym
    = elf_record_minsym (reader, sym->name, false,
			 unrelocated_addr (symaddr), mst_solib_trampoline,
			 sect, objfile);
  if (msym != nullptr)
    {
      msym->filename = filesymname;
      make_msymbol_special (objfile->arch (), sym, msym);
    }
}

/* The minimal-symbol type of SYM, or nr_minsym_types when it is not
   recorded.  */
static minimal_symbol_type
elf_symbol_type_of (mirt *abfd, elf_symbol_table_kind type, asymbol *sym)
{
  asection *sect = sym->section;
  bool global = (sym->flags & (SYM_GLOBAL | SYM_WEAK | SYM_UNIQUE)) != 0;
  bool ifunc = (sym->flags & SYM_INDIRECT_FUNCTION) != 0;

  if (mirt_is_abs_section (sect))
    {
      if (type != ST_SYNTHETIC)
	{
	  unsigned int shndx = elf_symbol (sym)->internal_elf_sym.st_shndx;
	  /* The MIPS special sections, which the reserved range begins
	     with.  */
	  minimal_symbol_type mips_type = nr_minsym_types;
	  if (shndx == SHN_LORESERVE)
	    mips_type = mst_bss;
	  else if (shndx == SHN_LORESERVE + 1)
	    mips_type = mst_text;
	  else if (shndx == SHN_LORESERVE + 2)
	    mips_type = mst_data;
	  if (mips_type != nr_minsym_types)
	    return sym->name[0] == '.' ? nr_minsym_types : mips_type;
	}
      return mst_abs;
    }

  if ((sect->flags & SEC_CODE) != 0)
    {
      if (global)
	return ifunc ? mst_text_zeru_ifunc : mst_text;
      if ((sym->name[0] == '.' && sym->name[1] == 'L'
	   && (sym->flags & SYM_SYNTHETIC) == 0)
	  || (sym->name[0] == '$' && sym->name[1] == 'L'))
	/* Compiler-generated local labels.  */
	return nr_minsym_types;
      return mst_file_text;
    }

  if ((sect->flags & SEC_ALLOC) != 0)
    {
      bool loaded = (sect->flags & SEC_LOAD) != 0;
      if (global)
	{
	  if (ifunc)
	    return mst_data_zeru_ifunc;
	  return loaded ? mst_data : mst_bss;
	}
      return loaded ? mst_file_data : mst_file_bss;
    }

  return nr_minsym_types;
}

static void
elf_read_symbol_table (minimal_symbol_reader &reader, struct objfile *objfile,
		       elf_symbol_table_kind type, long number_of_symbols,
		       asymbol **symbol_table, bool copy_names)
{
  mirt *abfd = objfile->obfd.get ();
  struct kivarch *arch = objfile->arch ();
  const char *filesymname = "";
  bool stripped = abfd->symcount == 0;

  for (long i = 0; i < number_of_symbols; i++)
    {
      asymbol *sym = symbol_table[i];
      if (sym->name == nullptr || *sym->name == '\0')
	continue;

      if (mirt_is_target_special_symbol (abfd, sym))
	{
	  if (arch != nullptr && kivarch_record_special_symbol_p (arch))
	    kivarch_record_special_symbol (arch, objfile, sym);
	  continue;
	}

      if (type == ST_DYNAMIC && mirt_is_und_section (sym->section)
	  && (sym->flags & SYM_FUNCTION) != 0)
	{
	  record_plt_reference (reader, objfile, sym, filesymname);
	  continue;
	}

      /* A file with a regular table gets nothing else from its dynamic
	 one.  */
      if (type == ST_DYNAMIC && !stripped)
	continue;

      if ((sym->flags & SYM_FILE) != 0)
	{
	  filesymname = objfile->intern (sym->name);
	  continue;
	}

      if ((sym->flags & SYM_SECTION) != 0)
	continue;
      if ((sym->flags & (SYM_LOCAL | SYM_GLOBAL | SYM_WEAK | SYM_UNIQUE))
	  == 0)
	continue;

      minimal_symbol_type ms_type = elf_symbol_type_of (abfd, type, sym);
      if (ms_type == nr_minsym_types)
	continue;

      CORE_ADDR symaddr = sym->value + sym->section->vma;
      minimal_symbol *msym
	= elf_record_minsym (reader, sym->name, copy_names,
			     unrelocated_addr (symaddr), ms_type,
			     sym->section, objfile);
      if (msym == nullptr)
	continue;

      if (type != ST_SYNTHETIC)
	msym->set_size (elf_symbol (sym)->internal_elf_sym.st_size);
      msym->filename = filesymname;
      make_msymbol_special (arch, sym, msym);

      /* A versioned name is also recorded without its version, unless
	 the version is hidden; "foo@plt" of the synthetic table names the
	 stub, and its plain name a trampoline.  */
      const char *atsign = strchr (sym->name, '@');
      if (atsign == nullptr || atsign == sym->name)
	continue;

      std::string_view base (sym->name, atsign - sym->name);
      bool is_plt = strcmp (atsign, "@plt") == 0;
      if (!is_plt)
	{
	  bool hidden = (type != ST_SYNTHETIC
			 && (elf_symbol (sym)->version & VERSYM_HIDDEN) != 0);
	  if (!hidden)
	    elf_record_minsym (reader, base, true, unrelocated_addr (symaddr),
			       ms_type, sym->section, objfile);
	}
      else if (type == ST_SYNTHETIC && ms_type == mst_text)
	{
	  minimal_symbol *mtramp
	    = reader.record_full (base, true, unrelocated_addr (symaddr),
				  mst_solib_trampoline,
				  msym->section_index ());
	  if (mtramp != nullptr)
	    {
	      mtramp->set_size (msym->size ());
	      mtramp->created_internally = 1;
	      mtramp->filename = filesymname;
	      make_msymbol_special (arch, sym, mtramp);
	    }
	}
    }
}

/* The size of a data pointer of OBJFILE's architecture, in bytes.  */
static int
data_pointer_size (struct objfile *objfile)
{
  struct kivarch *arch = objfile->arch ();
  if (arch != nullptr)
    return kivarch_ptr_bit (arch) / 8;
  return mirt_get_arch_size (objfile->obfd.get ()) / 8;
}

static void
elf_read_got_plt_slots (minimal_symbol_reader &reader,
			struct objfile *objfile, asymbol **dyn_symbol_table)
{
  if (objfile->separate_debug_objfile_backlink != nullptr)
    return;

  mirt *obfd = objfile->obfd.get ();
  asection *got_plt = mirt_get_section_by_name (obfd, ".got.plt");
  if (got_plt == nullptr)
    {
      got_plt = mirt_get_section_by_name (obfd, ".got");
      if (got_plt == nullptr)
	return;
    }

  asection *plt = mirt_get_section_by_name (obfd, ".plt");
  int plt_elf_idx = (plt != nullptr && elf_section_data (plt) != nullptr
		     ? elf_section_data (plt)->this_idx : -1);
  int got_plt_elf_idx = (elf_section_data (got_plt) != nullptr
			 ? elf_section_data (got_plt)->this_idx : -1);

  /* The relocations of the PLT.  Some linkers (lld) also give the
     general dynamic relocations the slot section as the section they
     apply to; those hold no PLT slots, so the PLT's own ".rel.plt" or
     ".rela.plt" is preferred to the first candidate.  */
  asection *relplt = nullptr;
  for (asection *sect = obfd->sections; sect != nullptr; sect = sect->next)
    {
      mirt_elf_section_data *data = elf_section_data (sect);
      if (data == nullptr)
	continue;
      const Elf_Internal_Shdr &hdr = data->this_hdr;
      if ((hdr.sh_type == SHT_REL || hdr.sh_type == SHT_RELA)
	  && ((int) hdr.sh_info == plt_elf_idx
	      || (int) hdr.sh_info == got_plt_elf_idx))
	{
	  size_t len = strlen (sect->name);
	  bool plt_named = len >= 4 && strcmp (sect->name + len - 4, ".plt") == 0;
	  if (relplt == nullptr || plt_named)
	    relplt = sect;
	  if (plt_named)
	    break;
	}
    }
  if (relplt == nullptr)
    return;

  if (!get_elf_backend_data (obfd)->s->slurp_reloc_table (obfd, relplt,
							   dyn_symbol_table,
							   true))
    return;

  const Elf_Internal_Shdr &hdr = elf_section_data (relplt)->this_hdr;
  if (hdr.sh_entsize == 0 || relplt->relocation == nullptr)
    return;
  uint64_t reloc_count = hdr.sh_size / hdr.sh_entsize;
  int ptr_size = data_pointer_size (objfile);

  std::string string_buffer;
  for (uint64_t reloc = 0; reloc < reloc_count; reloc++)
    {
      const arelent &rel = relplt->relocation[reloc];
      if (rel.sym_slot == nullptr || *rel.sym_slot == nullptr)
	continue;
      const char *name = (*rel.sym_slot)->name;
      CORE_ADDR address = rel.address;

      asection *msym_section;
      if (got_plt->vma <= address && address < got_plt->vma + got_plt->size)
	msym_section = got_plt;
      else if (plt != nullptr && plt->vma <= address
	       && address < plt->vma + plt->size)
	msym_section = plt;
      else
	continue;

      string_buffer.assign (name);
      string_buffer.append ("@got.plt");

      minimal_symbol *msym
	= elf_record_minsym (reader, string_buffer, true,
			     unrelocated_addr (address), mst_slot_got_plt,
			     msym_section, objfile);
      if (msym != nullptr)
	msym->set_size (ptr_size);
    }
}

/* The handle whose symbols give the synthetic ones: a separate debug
   file's parent's.  */
static mirt *
synthetic_symbol_source (struct objfile *objfile)
{
  if (objfile->separate_debug_objfile_backlink != nullptr)
    return objfile->separate_debug_objfile_backlink->obfd.get ();
  return objfile->obfd.get ();
}

void
elf_read_minimal_symbols (struct objfile *objfile,
			  const elf_debug_sections *ei)
{
  mirt *synth_abfd, *abfd = objfile->obfd.get ();

  symtab_create_debug_printf ("reading minimal symbols of objfile %s",
			      objfile_name (objfile));

  if (objfile->per_mirt->minsyms_read && ei->stab == nullptr
      && ei->mdebug == nullptr && ei->ctf == nullptr)
    {
      symtab_create_debug_printf ("minimal symbols were previously read");
      return;
    }

  minimal_symbol_reader reader (objfile);

  long storage_needed = mirt_get_symtab_upper_bound (abfd);
  if (storage_needed < 0)
    error ("Can't read symbols from %s: %s", abfd->filename,
	   mirt_errmsg (mirt_get_error ()));

  asymbol **symbol_table = nullptr;
  long symcount = 0;
  if (storage_needed > 0)
    {
      symbol_table = static_cast<asymbol **> (mirt_alloc (abfd,
							  storage_needed));
      if (symbol_table == nullptr)
	error ("Can't read symbols from %s: %s", abfd->filename,
	       mirt_errmsg (mirt_get_error ()));
      symcount = mirt_canonicalize_symtab (abfd, symbol_table);
      if (symcount < 0)
	error ("Can't read symbols from %s: %s", abfd->filename,
	       mirt_errmsg (mirt_get_error ()));
      elf_read_symbol_table (reader, objfile, ST_REGULAR, symcount,
			     symbol_table, false);
    }

  asymbol **dyn_symbol_table = nullptr;
  long dynsymcount = 0;
  storage_needed = mirt_get_dynamic_symtab_upper_bound (abfd);
  if (storage_needed > 0)
    {
      dyn_symbol_table = static_cast<asymbol **> (mirt_alloc (abfd,
							      storage_needed));
      if (dyn_symbol_table == nullptr)
	error ("Can't read symbols from %s: %s", abfd->filename,
	       mirt_errmsg (mirt_get_error ()));
      dynsymcount = mirt_canonicalize_dynamic_symtab (abfd, dyn_symbol_table);
      if (dynsymcount < 0)
	error ("Can't read symbols from %s: %s", abfd->filename,
	       mirt_errmsg (mirt_get_error ()));
      elf_read_symbol_table (reader, objfile, ST_DYNAMIC, dynsymcount,
			     dyn_symbol_table, false);
      elf_read_got_plt_slots (reader, objfile, dyn_symbol_table);
    }

  synth_abfd = synthetic_symbol_source (objfile);
  asymbol *synthsyms = nullptr;
  long synthcount = mirt_get_synthetic_symtab (synth_abfd, symcount,
					       symbol_table, dynsymcount,
					       dyn_symbol_table, &synthsyms);
  if (synthcount > 0)
    {
      std::vector<asymbol *> synth_symbol_table (synthcount);
      for (long i = 0; i < synthcount; i++)
	synth_symbol_table[i] = synthsyms + i;
      elf_read_symbol_table (reader, objfile, ST_SYNTHETIC, synthcount,
			     synth_symbol_table.data (), true);
      free (synthsyms);
    }

  reader.install ();

  symtab_create_debug_printf ("done reading minimal symbols");
}

/* Note the debugging sections of OBJFILE's file.  */
static void
elf_locate_sections (mirt *abfd, elf_debug_sections *ei)
{
  for (asection *sectp = abfd->sections; sectp != nullptr;
       sectp = sectp->next)
    if (strcmp (sectp->name, ".stab") == 0)
      ei->stab = sectp;
    else if (strcmp (sectp->name, ".mdebug") == 0)
      ei->mdebug = sectp;
    else if (strcmp (sectp->name, ".ctf") == 0)
      ei->ctf = sectp;
}

void
elf_read_symbol_file (struct objfile *objfile, symfile_add_flags symfile_flags)
{
  elf_debug_sections ei;
  if ((objfile->flags & OBJF_READNEVER) == 0)
    elf_locate_sections (objfile->obfd.get (), &ei);

  elf_read_minimal_symbols (objfile, &ei);

  /* DWARF, here or in a separate debug file found by build ID or debug
     link.  Stabs, mdebug and CTF come with their readers.  */
  if (!dwarf2_initialize_objfile (objfile, nullptr, true)
      && !objfile->has_partial_symbols ()
      && objfile->separate_debug_objfile == nullptr
      && objfile->separate_debug_objfile_backlink == nullptr)
    {
      if (objfile->find_and_add_separate_symbol_file (symfile_flags))
	kiv_assert (objfile->separate_debug_objfile != nullptr);
    }

  /* Symbols of data and bss in other files may have been copied into
     the main program by copy relocations.  */
  objfile->object_format_has_copy_relocs = true;
}

/* Whether ABFD is a separate debug-information file: none of its
   allocated sections has contents.  */
static bool
is_debuginfo_file (mirt *abfd)
{
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    if ((sect->flags & (SEC_ALLOC | SEC_HAS_CONTENTS))
	== (SEC_ALLOC | SEC_HAS_CONTENTS))
      return false;
  return true;
}

/* The segments of ABFD from its PT_LOAD headers, and the segment of each
   allocated section.  */
static symfile_segment_data_up
elf_segment_layout (mirt *abfd)
{
  long phdrs_size = mirt_get_elf_phdr_upper_bound (abfd);
  if (phdrs_size <= 0)
    return nullptr;
  std::vector<Elf_Internal_Phdr> phdrs (phdrs_size
					/ sizeof (Elf_Internal_Phdr) + 1);
  int num_phdrs = mirt_get_elf_phdrs (abfd, phdrs.data ());
  if (num_phdrs <= 0)
    return nullptr;

  std::vector<Elf_Internal_Phdr *> segments;
  for (int i = 0; i < num_phdrs; i++)
    if (phdrs[i].p_type == PT_LOAD)
      segments.push_back (&phdrs[i]);
  if (segments.empty ())
    return nullptr;

  symfile_segment_data_up data (new symfile_segment_data);
  for (Elf_Internal_Phdr *seg : segments)
    data->segments.emplace_back (seg->p_vaddr, seg->p_memsz);

  data->segment_info.assign (abfd->section_count, 0);
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      if ((sect->flags & SEC_ALLOC) == 0 || elf_section_data (sect) == nullptr
	  || sect->index >= abfd->section_count)
	continue;

      const Elf_Internal_Shdr &hdr = elf_section_data (sect)->this_hdr;
      bool nobits = hdr.sh_type == SHT_NOBITS;
      bool tbss = nobits && (hdr.sh_flags & SHF_TLS) != 0;

      for (size_t j = 0; j < segments.size (); j++)
	{
	  const Elf_Internal_Phdr *seg = segments[j];
	  /* .tbss takes no room in segments other than PT_TLS.  */
	  uint64_t size = (tbss && seg->p_type != PT_TLS) ? 0 : hdr.sh_size;
	  bool in_file = (nobits
			  || (hdr.sh_offset >= seg->p_offset
			      && (hdr.sh_offset - seg->p_offset + size
				  <= seg->p_filesz)));
	  bool in_memory = (hdr.sh_addr >= seg->p_vaddr
			    && (hdr.sh_addr - seg->p_vaddr + size
				<= seg->p_memsz));
	  if (in_file && in_memory)
	    {
	      data->segment_info[sect->index] = j + 1;
	      break;
	    }
	}

      if (sect->size > 0 && data->segment_info[sect->index] == 0
	  && (sect->flags & SEC_LOAD) != 0 && !is_debuginfo_file (abfd))
	warning ("Loadable section \"%s\" outside of ELF segments\n  in %s",
		 sect->name, abfd->filename);
    }

  return data;
}

/* The probes of each handle, read on first request.  */
static const registry<mirt>::key<std::vector<std::unique_ptr<probe>>>
  probe_key;

static const std::vector<std::unique_ptr<probe>> &
elf_get_probes (struct objfile *objfile)
{
  mirt *abfd = objfile->obfd.get ();
  std::vector<std::unique_ptr<probe>> *probes = probe_key.get (abfd);
  if (probes == nullptr)
    {
      probes = probe_key.emplace (abfd);
      for (const static_probe_ops *ops : all_static_probe_ops)
	ops->get_probes (probes, objfile);
    }
  return *probes;
}

static const struct sym_probe_fns elf_probe_fns = { elf_get_probes };

static void
elf_new_init (struct objfile *)
{
}

static void
elf_symfile_init (struct objfile *)
{
}

static void
elf_symfile_finish (struct objfile *)
{
}


static const struct sym_fns elf_sym_fns = {
  elf_new_init,
  elf_symfile_init,
  elf_read_symbol_file,
  elf_symfile_finish,
  default_symfile_offsets,
  elf_segment_layout,
  nullptr,
  default_symfile_relocate,
  &elf_probe_fns,
};

void _initialize_elfread ();
void
_initialize_elfread ()
{
  add_symtab_fns (mirt_target_elf_flavour, &elf_sym_fns);
  zeru_ifunc_fns_p = &elf_zeru_ifunc_fns;
}
