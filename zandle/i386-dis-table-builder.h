/* Compile-time assembly of the x86 opcode tables from lists of
   (opcode or row, entry) pairs, so that each source row names the
   opcode it describes and can be checked against the processor manual
   in any order.  Opcodes not listed are "(bad)".  */

#ifndef ZANDLE_I386_DIS_TABLE_BUILDER_H
#define ZANDLE_I386_DIS_TABLE_BUILDER_H

#include <array>
#include <cstddef>

#include "zandle/i386-dis-state.h"

/* Called, during constant evaluation, when two items of one table name
   the same opcode or row.  It is not constexpr, so the table fails to
   compile and the compiler's message names this function: a later row
   must never silently replace an earlier one.  */
void x86_table_has_two_items_with_one_key ();

/* Likewise for an opcode or row number outside its table.  */
void x86_table_key_out_of_range ();

struct x86_map_item
{
  int opcode;
  x86_opcode_entry entry;
};

template <size_t N>
constexpr std::array<x86_opcode_entry, 256>
x86_build_map (const x86_map_item (&items)[N])
{
  std::array<x86_opcode_entry, 256> map {};
  std::array<bool, 256> seen {};
  for (size_t i = 0; i < N; i++)
    {
      int op = items[i].opcode;
      if (op < 0 || op >= 256)
	x86_table_key_out_of_range ();
      if (seen[op])
	x86_table_has_two_items_with_one_key ();
      seen[op] = true;
      map[op] = items[i].entry;
    }
  return map;
}

template <size_t W>
struct x86_row_item
{
  int row;
  x86_opcode_entry entries[W];
};

template <size_t W, size_t ROWS, size_t N>
constexpr void
x86_fill_rows (std::array<std::array<x86_opcode_entry, W>, ROWS> &rows,
	       std::array<bool, ROWS> &seen,
	       const x86_row_item<W> (&items)[N])
{
  for (size_t i = 0; i < N; i++)
    {
      int row = items[i].row;
      if (row < 0 || (size_t) row >= ROWS)
	x86_table_key_out_of_range ();
      if (seen[row])
	x86_table_has_two_items_with_one_key ();
      seen[row] = true;
      for (size_t j = 0; j < W; j++)
	rows[row][j] = items[i].entries[j];
    }
}

/* The rows of one table from one or several lists (the rows of the
   legacy maps and those of the vector maps); a row may be described
   only once across all of them.  */
template <size_t W, size_t ROWS, size_t... Ns>
constexpr std::array<std::array<x86_opcode_entry, W>, ROWS>
x86_build_rows_from (const x86_row_item<W> (&...lists)[Ns])
{
  std::array<std::array<x86_opcode_entry, W>, ROWS> rows {};
  std::array<bool, ROWS> seen {};
  (x86_fill_rows (rows, seen, lists), ...);
  return rows;
}

template <size_t W, size_t ROWS, size_t N>
constexpr std::array<std::array<x86_opcode_entry, W>, ROWS>
x86_build_rows (const x86_row_item<W> (&items)[N])
{
  return x86_build_rows_from<W, ROWS> (items);
}

#endif /* ZANDLE_I386_DIS_TABLE_BUILDER_H */
