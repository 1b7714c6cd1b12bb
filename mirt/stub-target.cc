/* A target vector whose every operation is a stub, as the starting point
   of a vector that supports only some operations.  */

#include "mirt/mirt.h"

namespace {

/* Fails with invalid-operation and returns the zero of its type.  */
template <typename R, typename... A>
R
fail_op (A...)
{
  mirt_set_error (mirt_error_invalid_operation);
  return R ();
}

template <typename R, typename... A>
R
true_op (A...)
{
  return R (true);
}

template <typename... A>
void
void_op (A...)
{
}

} // namespace

void
_mirt_init_stub_target (mirt_target *v)
{
  bool big = v->byteorder == MIRT_ENDIAN_BIG;
  bool hbig = v->header_byteorder == MIRT_ENDIAN_BIG;
  v->get_64 = big ? mirt_getb64 : mirt_getl64;
  v->get_signed_64 = big ? mirt_getb_signed_64 : mirt_getl_signed_64;
  v->put_64 = big ? mirt_putb64 : mirt_putl64;
  v->get_32 = big ? mirt_getb32 : mirt_getl32;
  v->get_signed_32 = big ? mirt_getb_signed_32 : mirt_getl_signed_32;
  v->put_32 = big ? mirt_putb32 : mirt_putl32;
  v->get_16 = big ? mirt_getb16 : mirt_getl16;
  v->get_signed_16 = big ? mirt_getb_signed_16 : mirt_getl_signed_16;
  v->put_16 = big ? mirt_putb16 : mirt_putl16;
  v->h_get_64 = hbig ? mirt_getb64 : mirt_getl64;
  v->h_get_signed_64 = hbig ? mirt_getb_signed_64 : mirt_getl_signed_64;
  v->h_put_64 = hbig ? mirt_putb64 : mirt_putl64;
  v->h_get_32 = hbig ? mirt_getb32 : mirt_getl32;
  v->h_get_signed_32 = hbig ? mirt_getb_signed_32 : mirt_getl_signed_32;
  v->h_put_32 = hbig ? mirt_putb32 : mirt_putl32;
  v->h_get_16 = hbig ? mirt_getb16 : mirt_getl16;
  v->h_get_signed_16 = hbig ? mirt_getb_signed_16 : mirt_getl_signed_16;
  v->h_put_16 = hbig ? mirt_putb16 : mirt_putl16;

  for (int f = 0; f < mirt_type_end; f++)
    {
      v->check_format[f] = _mirt_stub_wrong_format;
      v->set_format[f] = _mirt_stub_false_error;
      v->write_contents[f] = _mirt_stub_false_error;
    }
  v->close_and_cleanup = _mirt_stub_true;
  v->free_cached_info = _mirt_stub_true;
  v->new_section_hook = true_op;
  v->get_section_contents = _mirt_generic_get_section_contents;
  v->copy_private_mirt_data = true_op;
  v->merge_private_mirt_data = true_op;
  v->init_private_section_data = true_op;
  v->copy_private_section_data = true_op;
  v->copy_private_symbol_data = true_op;
  v->copy_private_header_data = true_op;
  v->set_private_flags = true_op;
  v->print_private_mirt_data = true_op;
  v->core_file_failing_command = fail_op;
  v->core_file_failing_signal = fail_op;
  v->core_file_matches_executable_p = generic_core_file_matches_executable_p;
  v->core_file_pid = fail_op;
  v->slurp_armap = _mirt_stub_true;
  v->slurp_extended_name_table = _mirt_stub_true;
  v->construct_extended_name_table = fail_op;
  v->truncate_arname = void_op;
  v->write_armap = fail_op;
  v->read_ar_hdr = fail_op;
  v->write_ar_hdr = fail_op;
  v->openr_next_archived_file = fail_op;
  v->get_elt_at_index = fail_op;
  v->generic_stat_arch_elt = fail_op;
  v->update_armap_timestamp = _mirt_stub_true;
  v->get_symtab_upper_bound = fail_op;
  v->canonicalize_symtab = fail_op;
  v->make_empty_symbol = fail_op;
  v->print_symbol = void_op;
  v->get_symbol_info = void_op;
  v->get_symbol_version_string = fail_op;
  v->is_local_label_name = _mirt_generic_is_local_label_name;
  v->is_target_special_symbol = fail_op;
  v->get_lineno = fail_op;
  v->find_nearest_line = fail_op;
  v->find_nearest_line_with_alt = fail_op;
  v->find_line = fail_op;
  v->find_inliner_info = fail_op;
  v->make_debug_symbol = fail_op;
  v->read_minisymbols = fail_op;
  v->minisymbol_to_symbol = fail_op;
  v->get_reloc_upper_bound = _mirt_norelocs_upper_bound;
  v->canonicalize_reloc = _mirt_norelocs_canonicalize;
  v->set_reloc = void_op;
  v->reloc_type_lookup = fail_op;
  v->reloc_name_lookup = fail_op;
  v->set_arch_mach = fail_op;
  v->set_section_contents = fail_op;
  v->sizeof_headers = fail_op;
  v->get_relocated_section_contents = fail_op;
  v->relax_section = fail_op;
  v->link_hash_table_create = fail_op;
  v->link_add_symbols = fail_op;
  v->link_just_syms = void_op;
  v->copy_link_hash_symbol_type = void_op;
  v->final_link = fail_op;
  v->link_split_section = fail_op;
  v->link_check_relocs = true_op;
  v->gc_sections = true_op;
  v->lookup_section_flags = true_op;
  v->merge_sections = true_op;
  v->is_group_section = mirt_generic_is_group_section;
  v->group_name = mirt_generic_group_name;
  v->discard_group = mirt_generic_discard_group;
  v->section_already_linked = fail_op;
  v->define_common_symbol = fail_op;
  v->link_hide_symbol = void_op;
  v->define_start_stop = fail_op;
  v->get_dynamic_symtab_upper_bound = fail_op;
  v->canonicalize_dynamic_symtab = fail_op;
  v->get_synthetic_symtab = fail_op;
  v->get_dynamic_reloc_upper_bound = fail_op;
  v->canonicalize_dynamic_reloc = fail_op;
}
