/* Two rows of one opcode map, or of one row table, that name the same
   key do not compile: the later row must not silently win.  */

#include "zandle/i386-dis-table-builder.h"

namespace {

constexpr x86_opcode_entry bad {};

constexpr x86_map_item map_items[] = {
  { 0x10, bad },
  { 0x11, bad },
#ifdef DUPLICATE_OPCODE
  { 0x10, bad },
#endif
};

constexpr auto map = x86_build_map (map_items);

constexpr x86_row_item<2> first_rows[] = {
  { 0, { bad, bad } },
};
constexpr x86_row_item<2> second_rows[] = {
  { 1, { bad, bad } },
#ifdef DUPLICATE_ROW
  /* The same row in another list of the same table.  */
  { 0, { bad, bad } },
#endif
};

constexpr auto rows = x86_build_rows_from<2, 2> (first_rows, second_rows);

} /* anonymous namespace */

static_assert (map.size () == 256 && rows.size () == 2, "");
