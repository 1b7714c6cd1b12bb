/* Reading full symbols: the operations shared by the expansion queue,
   the unit processing, the line program and the type readers.  */

#ifndef DEBUGGER_DWARF2_FULL_SYMBOLS_H
#define DEBUGGER_DWARF2_FULL_SYMBOLS_H

#include "debugger/dwarf2/die.h"
#include "debugger/lang/language-enum.h"

struct type;
struct symbol;

/* A location expression of a symbol: its bytes, and the unit whose
   address size and bases it is read with.  */

struct locexpr_block
{
  const kiv_byte *data;
  size_t size;
  dwarf2_per_objfile *per_objfile;
  dwarf2_per_cu_data *per_cu;
};

/* The class indexes of the computed symbol classes.  */
extern int locexpr_aclass_index;
extern int loclist_aclass_index;
extern int locexpr_block_aclass_index;
extern int loclist_block_aclass_index;

/* Register the symbol implementations full symbols use.  */
extern void register_dwarf2_symbol_impls ();

/* The queue.  */
extern void queue_comp_unit (dwarf2_per_cu_data *per_cu,
			     dwarf2_per_objfile *per_objfile,
			     enum language pretend_language);
extern bool maybe_queue_comp_unit (struct dwarf2_cu *dependent_cu,
				   dwarf2_per_cu_data *per_cu,
				   dwarf2_per_objfile *per_objfile,
				   enum language pretend_language);
extern void process_queue (dwarf2_per_objfile *per_objfile);

/* Loading DIEs.  */
extern dwarf2_cu *load_unit_dies (dwarf2_per_cu_data *per_cu,
				  dwarf2_per_objfile *per_objfile,
				  bool skip_partial);
extern void load_full_comp_unit (dwarf2_per_cu_data *this_cu,
				 dwarf2_per_objfile *per_objfile,
				 dwarf2_cu *existing_cu, bool skip_partial,
				 enum language pretend_language);
extern struct die_info *read_die_tree (const struct die_reader_specs *reader,
				       const kiv_byte *info_ptr,
				       const kiv_byte **new_info_ptr,
				       struct die_info *parent);
extern struct die_info *follow_die_offset (sect_offset sect_off,
					   int offset_in_dwz,
					   struct dwarf2_cu **ref_cu);

/* Processing units.  */
extern void process_full_compile_unit (dwarf2_cu *cu,
				       enum language pretend_language);
extern void process_full_type_unit (dwarf2_cu *cu,
				    enum language pretend_language);
extern void process_unit_includes (dwarf2_per_objfile *per_objfile);
extern void prepare_unit_language (dwarf2_cu *cu, struct die_info *comp_unit_die,
				   enum language pretend_language);
extern void find_unit_base_address (struct die_info *die,
				    struct dwarf2_cu *cu);

/* The attribute NAME of DIE, following DW_AT_specification and
   DW_AT_abstract_origin.  */
extern struct attribute *die_attr (struct die_info *die, unsigned int name,
				   struct dwarf2_cu *cu);

/* The DIE that the reference attribute ATTR of DIE names; *REF_CU is set
   to the unit holding it.  Errors when it is missing.  */
extern struct die_info *follow_die_ref (struct die_info *src_die,
					const struct attribute *attr,
					struct dwarf2_cu **ref_cu);

/* The line program of the unit DIE.  */
extern void handle_DW_AT_stmt_list (struct die_info *die, struct dwarf2_cu *cu,
				    const char *comp_dir,
				    unrelocated_addr lowpc, bool have_code);

/* Types.  */
extern struct type *read_type_die (struct die_info *die, struct dwarf2_cu *cu);
extern struct type *die_type (struct die_info *die, struct dwarf2_cu *cu);

/* The void type of the unit's objfile.  */
extern struct type *objfile_void_type (struct dwarf2_cu *cu);

#endif /* DEBUGGER_DWARF2_FULL_SYMBOLS_H */
