/* The byte program that the regular-expression compiler produces and
   the matcher and first-byte analysis interpret: one opcode byte, then
   operands.  Jump offsets are signed 16-bit, low byte first, relative to
   the end of the opcode and offset (the operation's address + 3).
   Internal to the engine.  */

#ifndef LIBTORV_XREGEX_PROGRAM_H
#define LIBTORV_XREGEX_PROGRAM_H

#include <cstdint>

namespace xre
{

enum xre_opcode : unsigned char
{
  op_nop = 0,
  op_accept = 1,
  op_literal_run = 2,		/* n, n bytes */
  op_any_byte = 3,
  op_byte_set = 4,		/* n, n bitmap bytes */
  op_byte_set_not = 5,
  op_group_open = 6,		/* group, inner count */
  op_group_close = 7,
  op_backref = 8,		/* group */
  op_line_start = 9,
  op_line_end = 10,
  op_text_start = 11,
  op_text_end = 12,
  op_branch = 13,		/* offset */
  op_alt_exit = 14,
  op_try_else = 15,
  op_try_else_keep_pos = 16,
  op_drop_try_branch = 17,
  op_loop_back = 18,
  op_skip_try = 19,
  op_push_marker = 20,
  op_count_down_try = 21,	/* offset, count */
  op_count_down_branch = 22,
  op_set_count = 23,		/* offset, value */
  op_word_byte = 24,
  op_non_word_byte = 25,
  op_word_start = 26,
  op_word_end = 27,
  op_word_boundary = 28,
  op_not_word_boundary = 29
};

inline int
load16 (const unsigned char *p)
{
  return int16_t (uint16_t (p[0] | (p[1] << 8)));
}

inline void
store16 (unsigned char *p, int value)
{
  p[0] = value & 0xff;
  p[1] = (value >> 8) & 0xff;
}

/* The target of the jump operation at P.  */
inline long
jump_target (const unsigned char *program, long p)
{
  return p + 3 + load16 (program + p + 1);
}

/* Whether byte C is a member of the bitmap of the set at P.  */
inline bool
set_has (const unsigned char *set_op, unsigned c)
{
  unsigned n = set_op[1];
  return c < n * 8 && (set_op[2 + c / 8] & (1u << (c % 8)));
}

/* Size in bytes of the operation at P, operands included.  */
inline long
op_size (const unsigned char *p)
{
  switch (p[0])
    {
    case op_literal_run:
    case op_byte_set:
    case op_byte_set_not:
      return 2 + p[1];
    case op_group_open:
    case op_group_close:
    case op_branch:
    case op_alt_exit:
    case op_try_else:
    case op_try_else_keep_pos:
    case op_drop_try_branch:
    case op_loop_back:
    case op_skip_try:
      return 3;
    case op_backref:
      return 2;
    case op_count_down_try:
    case op_count_down_branch:
    case op_set_count:
      return 5;
    default:
      return 1;
    }
}

/* Fill xre_word_table from the current locale if not done yet.  */
void build_word_table ();

} // namespace xre

#endif /* LIBTORV_XREGEX_PROGRAM_H */
