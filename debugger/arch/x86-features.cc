/* Types shared by the x86 target-description builders.  */

#include "debugger/arch/x86-features.h"

#include "kivsupport/tdesc.h"

void
x86_create_eflags_type (tdesc_feature *feature)
{
  tdesc_type_with_fields *type
    = tdesc_create_flags (feature, "i386_eflags", 4);
  tdesc_add_flag (type, 0, "CF");
  tdesc_add_flag (type, 1, "");
  tdesc_add_flag (type, 2, "PF");
  tdesc_add_flag (type, 4, "AF");
  tdesc_add_flag (type, 6, "ZF");
  tdesc_add_flag (type, 7, "SF");
  tdesc_add_flag (type, 8, "TF");
  tdesc_add_flag (type, 9, "IF");
  tdesc_add_flag (type, 10, "DF");
  tdesc_add_flag (type, 11, "OF");
  tdesc_add_flag (type, 14, "NT");
  tdesc_add_flag (type, 16, "RF");
  tdesc_add_flag (type, 17, "VM");
  tdesc_add_flag (type, 18, "AC");
  tdesc_add_flag (type, 19, "VIF");
  tdesc_add_flag (type, 20, "VIP");
  tdesc_add_flag (type, 21, "ID");
}

void
x86_create_vec128_types (tdesc_feature *feature)
{
  static const struct
  {
    const char *name;
    const char *element;
    int count;
  } vectors[] = {
    { "v8bf16", "bfloat16", 8 },
    { "v8h", "ieee_half", 8 },
    { "v4f", "ieee_single", 4 },
    { "v2d", "ieee_double", 2 },
    { "v16i8", "int8", 16 },
    { "v8i16", "int16", 8 },
    { "v4i32", "int32", 4 },
    { "v2i64", "int64", 2 },
  };

  for (const auto &v : vectors)
    tdesc_create_vector (feature, v.name,
			 tdesc_named_type (feature, v.element), v.count);

  static const struct
  {
    const char *field;
    const char *type;
  } fields[] = {
    { "v8_bfloat16", "v8bf16" },
    { "v8_half", "v8h" },
    { "v4_float", "v4f" },
    { "v2_double", "v2d" },
    { "v16_int8", "v16i8" },
    { "v8_int16", "v8i16" },
    { "v4_int32", "v4i32" },
    { "v2_int64", "v2i64" },
    { "uint128", "uint128" },
  };

  tdesc_type_with_fields *vec128 = tdesc_create_union (feature, "vec128");
  for (const auto &f : fields)
    tdesc_add_field (vec128, f.field, tdesc_named_type (feature, f.type));
}

void
x86_create_mxcsr_type (tdesc_feature *feature)
{
  tdesc_type_with_fields *type
    = tdesc_create_flags (feature, "i386_mxcsr", 4);
  static const char *const names[] = {
    "IE", "DE", "ZE", "OE", "UE", "PE", "DAZ", "IM", "DM", "ZM", "OM",
    "UM", "PM"
  };
  for (int bit = 0; bit < 13; ++bit)
    tdesc_add_flag (type, bit, names[bit]);
  tdesc_add_flag (type, 15, "FZ");
}

void
x86_create_mpx_types (tdesc_feature *feature, int pointer_bits)
{
  tdesc_type_with_fields *br128 = tdesc_create_struct (feature, "br128");
  tdesc_add_field (br128, "lbound", tdesc_named_type (feature, "uint64"));
  tdesc_add_field (br128, "ubound_raw",
		   tdesc_named_type (feature, "uint64"));

  tdesc_type_with_fields *bndstatus
    = tdesc_create_struct (feature, "_bndstatus");
  tdesc_set_struct_size (bndstatus, 8);
  tdesc_add_bitfield (bndstatus, "bde", 2, pointer_bits - 1);
  tdesc_add_bitfield (bndstatus, "error", 0, 1);

  tdesc_type_with_fields *status = tdesc_create_union (feature, "status");
  tdesc_add_field (status, "raw", tdesc_named_type (feature, "data_ptr"));
  tdesc_add_field (status, "status",
		   tdesc_named_type (feature, "_bndstatus"));

  tdesc_type_with_fields *bndcfgu
    = tdesc_create_struct (feature, "_bndcfgu");
  tdesc_set_struct_size (bndcfgu, 8);
  tdesc_add_bitfield (bndcfgu, "base", 12, pointer_bits - 1);
  tdesc_add_bitfield (bndcfgu, "reserved", 2, 11);
  tdesc_add_bitfield (bndcfgu, "preserved", 1, 1);
  tdesc_add_bitfield (bndcfgu, "enabled", 0, 0);

  tdesc_type_with_fields *cfgu = tdesc_create_union (feature, "cfgu");
  tdesc_add_field (cfgu, "raw", tdesc_named_type (feature, "data_ptr"));
  tdesc_add_field (cfgu, "config", tdesc_named_type (feature, "_bndcfgu"));
}
