/* The C++ demangler printer's state and the functions its two files
   share.  */

#ifndef LIBTORV_CP_DEMANGLE_PRINT_H
#define LIBTORV_CP_DEMANGLE_PRINT_H

#include <cstring>

#include "libtorv/cp-demangle.h"
#include "libtorv/stack-room.h"

/* A template whose arguments template parameters refer to.  Frames live
   in the stack frames of the printing functions that push them.  */
struct d_print_template
{
  d_print_template *next;
  const demangle_component *template_node;
};

/* A pending modifier: printed later, in declarator position, unless a
   function or array type prints it first.  */
struct d_modifier_entry
{
  d_modifier_entry *next;
  demangle_component *mod;
  int printed;
  d_print_template *templates;	/* template stack when pushed */
};

/* The chain of nodes being printed.  */
struct d_component_stack
{
  const demangle_component *dc;
  d_component_stack *parent;
};

struct d_saved_scope
{
  const demangle_component *container;
  d_print_template *templates;
};

/* A block of template frames for the copied lists of saved scopes.
   Frames never move once handed out: saved scopes and the template
   stack point at them.  */
struct d_template_block
{
  d_template_block *next;
  size_t size;
  d_print_template frames[1];
};

struct demangle_print_state
{
  char buffer[256];
  size_t used;
  char last_char;
  demangle_output_callback callback;
  void *opaque;
  d_print_template *templates;
  d_modifier_entry *modifiers;
  int failed;
  int depth;
  int lambda_params;
  int pack_index;
  size_t flush_count;
  d_component_stack *component_stack;
  /* Saved scopes, grown on demand (the array may move: nothing keeps a
     pointer to one of its entries across a save); saved_scope_count is
     its size, saved_scopes_on_heap whether it was allocated.  */
  d_saved_scope *saved_scopes;
  int next_saved_scope;
  int saved_scope_count;
  int saved_scopes_on_heap;
  /* Frames for the copied template lists: the current run of free
     frames, and the heap blocks to release.  */
  d_print_template *template_copies;
  int next_template_copy;
  int template_copy_count;
  d_template_block *template_blocks;
  const demangle_component *current_template;
  /* The options, and the guarded prints made so far: both output and
     effort are bounded unless DEMANGLE_NO_RECURSE_LIMIT.  */
  int options;
  unsigned long work;
  /* Where the calling thread's stack runs out (stack-room.h).  */
  const char *stack_floor;
};

enum : unsigned long
{
  DEMANGLE_MAX_OUTPUT = 16ul << 20,
  DEMANGLE_MAX_PRINT_WORK = 4ul << 20
};

/* Output.  The appends are inline for their common case, text that fits
   in the buffer; d_append_slow flushes as often as needed.  */
void d_append_slow (demangle_print_state *dpi, const char *s, size_t len);

inline void
d_append_buffer (demangle_print_state *dpi, const char *s, size_t len)
{
  if (dpi->failed || len == 0)
    return;
  if (len > sizeof (dpi->buffer) - 1 - dpi->used)
    {
      d_append_slow (dpi, s, len);
      return;
    }
  memcpy (dpi->buffer + dpi->used, s, len);
  dpi->used += len;
  dpi->last_char = s[len - 1];
}

inline void
d_append_char (demangle_print_state *dpi, char c)
{
  d_append_buffer (dpi, &c, 1);
}

inline void
d_append_string (demangle_print_state *dpi, const char *s)
{
  d_append_buffer (dpi, s, strlen (s));
}

void d_append_num (demangle_print_state *dpi, int n);

/* Room for one more saved scope and for N more template frames; false
   when memory is exhausted.  */
bool d_reserve_saved_scope (demangle_print_state *dpi);
bool d_reserve_template_frames (demangle_print_state *dpi, size_t n);

/* Print DC with the guards; the whole printing fails on a null node, a
   cycle or excessive depth.  */
void d_print_comp (demangle_print_state *dpi, int options,
		   demangle_component *dc);
void d_print_comp_inner (demangle_print_state *dpi, int options,
			 demangle_component *dc);

/* Template arguments and packs.  */
demangle_component *d_index_template_argument (demangle_component *args,
					       int64_t i);
demangle_component *d_lookup_template_argument (demangle_print_state *dpi,
						const demangle_component *dc);
demangle_component *d_find_pack (demangle_print_state *dpi,
				 demangle_component *dc);
int d_pack_length (const demangle_component *dc);

/* Declarators (cp-demangle-print-decl.cc): the node printers of kinds
   that wait in the modifier stack or place others there.  */
void d_print_modifier_node (demangle_print_state *dpi, int options,
			    demangle_component *dc);
void d_print_encoding (demangle_print_state *dpi, int options,
		       demangle_component *dc);
void d_print_function (demangle_print_state *dpi, int options,
		       demangle_component *dc);
void d_print_array (demangle_print_state *dpi, int options,
		    demangle_component *dc);
void d_print_postfix_modifier (demangle_print_state *dpi, int options,
			       demangle_component *dc);

/* Expressions (cp-demangle-print-expr.cc).  */
void d_print_subexpr (demangle_print_state *dpi, int options,
		      demangle_component *dc);
void d_print_expression (demangle_print_state *dpi, int options,
			 demangle_component *dc);

#endif /* LIBTORV_CP_DEMANGLE_PRINT_H */
