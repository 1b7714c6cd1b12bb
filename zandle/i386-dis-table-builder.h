/* Compile-time assembly of the x86 opcode tables from lists of
   (opcode or row, entry) pairs, so that each source row names the
   opcode it describes and can be checked against the processor manual
   in any order.  Opcodes not listed are "(bad)".  */

#ifndef ZANDLE_I386_DIS_TABLE_BUILDER_H
#define ZANDLE_I386_DIS_TABLE_BUILDER_H

#include <array>
#include <cstddef>

#include "zandle/i386-dis-state.h"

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
  for (size_t i = 0; i < N; i++)
    map[items[i].opcode] = items[i].entry;
  return map;
}

template <size_t W>
struct x86_row_item
{
  int row;
  x86_opcode_entry entries[W];
};

template <size_t W, size_t ROWS, size_t N>
constexpr std::array<std::array<x86_opcode_entry, W>, ROWS>
x86_build_rows (const x86_row_item<W> (&items)[N])
{
  std::array<std::array<x86_opcode_entry, W>, ROWS> rows {};
  for (size_t i = 0; i < N; i++)
    for (size_t j = 0; j < W; j++)
      rows[items[i].row][j] = items[i].entries[j];
  return rows;
}

template <size_t W, size_t ROWS, size_t N>
constexpr void
x86_fill_rows (std::array<std::array<x86_opcode_entry, W>, ROWS> &rows,
	       const x86_row_item<W> (&items)[N])
{
  for (size_t i = 0; i < N; i++)
    for (size_t j = 0; j < W; j++)
      rows[items[i].row][j] = items[i].entries[j];
}

/* The same from several lists: the rows of the legacy maps and those of
   the vector maps.  */
template <size_t W, size_t ROWS, size_t... Ns>
constexpr std::array<std::array<x86_opcode_entry, W>, ROWS>
x86_build_rows_from (const x86_row_item<W> (&...lists)[Ns])
{
  std::array<std::array<x86_opcode_entry, W>, ROWS> rows {};
  (x86_fill_rows (rows, lists), ...);
  return rows;
}

#endif /* ZANDLE_I386_DIS_TABLE_BUILDER_H */
