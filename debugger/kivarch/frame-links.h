/* What the register cache and program spaces need of the frame layer:
   dropping the frame cache, and reading and writing pseudo registers
   through the frame after the current one.  Until the frame layer is in
   the tree there are no frames to drop, and pseudo registers are read and
   written through the architecture's cache-based methods only.  */

#ifndef DEBUGGER_KIVARCH_FRAME_LINKS_H
#define DEBUGGER_KIVARCH_FRAME_LINKS_H

#include "debugger/kivarch/kivarch.h"

/* Drop the frame cache (reinit_frame_cache).  */
extern void kivarch_reinit_frame_cache ();

/* kivarch_pseudo_register_read_value for the frame after the current
   one.  */
extern struct value *pseudo_register_read_value_of_current_frame
  (struct kivarch *kivarch, int regnum);

/* kivarch_pseudo_register_write for the frame after the current one.  */
extern void pseudo_register_write_of_current_frame
  (struct kivarch *kivarch, int regnum, kiv::array_view<const kiv_byte> buf);

/* A register value of REGNUM for the frame after the current one, with
   contents not yet filled.  */
extern struct value *allocate_register_value_of_current_frame
  (struct kivarch *kivarch, int regnum);

/* The pc of the current frame's caller (frame_unwind_caller_pc); 0
   without frames.  */
extern CORE_ADDR caller_pc_of_current_frame ();

/* Where the trampoline at PC in the current frame leads
   (find_solib_trampoline_target); 0 without frames.  */
extern CORE_ADDR trampoline_target_in_current_frame (CORE_ADDR pc);

#endif /* DEBUGGER_KIVARCH_FRAME_LINKS_H */
