/* x87, FXSAVE and XSAVE state: the XSAVE component layouts.  */

#ifndef DEBUGGER_TDEP_I387_TDEP_H
#define DEBUGGER_TDEP_I387_TDEP_H

#include <cstdint>

#include "debugger/target/target-types.h"

/* Fill LAYOUT from the known layouts whose size is XSAVE_SIZE and whose
   features XCR0 has; false (LAYOUT unchanged) when none matches.  */
extern bool i387_guess_xsave_layout (uint64_t xcr0, size_t xsave_size,
				     x86_xsave_layout &layout);

/* The standard layout for the highest feature of XCR0 (all zero when
   XCR0 has no extended component).  */
extern x86_xsave_layout i387_fallback_xsave_layout (uint64_t xcr0);

struct regcache;
struct reg_buffer;

/* Fill REGCACHE's x87 register REGNUM (-1: all) from the FSAVE image
   FSAVE; a null image marks them not available.  The image has no SSE
   state: the XMM registers become unavailable and mxcsr its initial
   value.  */
extern void i387_supply_fsave (reg_buffer *regcache, int regnum,
			       const void *fsave);

/* Store REGCACHE's x87 register REGNUM (-1: all) into the FSAVE image.  */
extern void i387_collect_fsave (const reg_buffer *regcache, int regnum,
				void *fsave);

/* The same for the 512-byte FXSAVE image, which also holds the SSE
   state.  */
extern void i387_supply_fxsave (reg_buffer *regcache, int regnum,
				const void *fxsave);
extern void i387_collect_fxsave (const reg_buffer *regcache, int regnum,
				 void *fxsave);

/* The x86-64 forms: on a 64-bit architecture fiseg and foseg hold the
   upper halves of the 64-bit instruction and operand pointers.  */
extern void amd64_supply_fxsave (reg_buffer *regcache, int regnum,
				 const void *fxsave);
extern void amd64_collect_fxsave (const reg_buffer *regcache, int regnum,
				  void *fxsave);

struct kivarch;

/* The components enabled in KIVARCH's XCR0 that the XSAVE image XSAVE
   holds in their initial state.  */
extern uint64_t i387_xsave_get_clear_bv (struct kivarch *kivarch,
					 const void *xsave);

/* Fill REGCACHE's register REGNUM (-1: all) from the XSAVE image, laid
   out as the architecture's XSAVE layout says.  */
extern void i387_supply_xsave (reg_buffer *regcache, int regnum,
			       const void *xsave);

/* Store REGCACHE's register REGNUM (-1: all) into the XSAVE image,
   marking changed components in its XSTATE_BV; with GCORE the image is
   first made from scratch.  */
extern void i387_collect_xsave (const reg_buffer *regcache, int regnum,
				void *xsave, bool gcore);

/* The x86-64 forms (upper halves of the x87 pointers).  */
extern void amd64_supply_xsave (reg_buffer *regcache, int regnum,
				const void *xsave);
extern void amd64_collect_xsave (const reg_buffer *regcache, int regnum,
				 void *xsave, bool gcore);

#endif /* DEBUGGER_TDEP_I387_TDEP_H */
