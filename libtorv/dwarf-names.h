/* Printable names of DWARF constants.  Each returns a static string, or
   null for a value without a name (callers supply their own text).  */

#ifndef LIBTORV_DWARF_NAMES_H
#define LIBTORV_DWARF_NAMES_H

const char *get_DW_TAG_name (unsigned int tag);
const char *get_DW_FORM_name (unsigned int form);
const char *get_DW_AT_name (unsigned int attribute);
const char *get_DW_OP_name (unsigned int op);
const char *get_DW_ATE_name (unsigned int encoding);
/* Only the exact byte: callers split the operand off the three primary
   instructions first.  */
const char *get_DW_CFA_name (unsigned int opcode);
const char *get_DW_IDX_name (unsigned int idx);
const char *get_DW_UT_name (unsigned int unit_type);

#endif /* LIBTORV_DWARF_NAMES_H */
