/* The register cache's links to the frame layer.  */

#include "debugger/kivarch/frame-links.h"

#include "debugger/kivarch/regcache.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/values/value.h"

#if __has_include ("debugger/frame/frame.h")
#include "debugger/frame/frame.h"
#define KIVARCH_HAVE_FRAMES 1
#endif

void
kivarch_reinit_frame_cache ()
{
#ifdef KIVARCH_HAVE_FRAMES
  reinit_frame_cache ();
#endif
}

struct value *
pseudo_register_read_value_of_current_frame (struct kivarch *kivarch,
					     int regnum)
{
#ifdef KIVARCH_HAVE_FRAMES
  return kivarch_pseudo_register_read_value
    (kivarch, get_next_frame_sentinel_okay (get_current_frame ()), regnum);
#else
  error ("No stack.");
#endif
}

void
pseudo_register_write_of_current_frame (struct kivarch *kivarch, int regnum,
					kiv::array_view<const kiv_byte> buf)
{
#ifdef KIVARCH_HAVE_FRAMES
  kivarch_pseudo_register_write
    (kivarch, get_next_frame_sentinel_okay (get_current_frame ()), regnum,
     buf);
#else
  error ("No stack.");
#endif
}

struct value *
allocate_register_value_of_current_frame (struct kivarch *kivarch,
					  int regnum)
{
#ifdef KIVARCH_HAVE_FRAMES
  return value::allocate_register
    (get_next_frame_sentinel_okay (get_current_frame ()), regnum);
#else
  struct value *result = value::allocate (register_type (kivarch, regnum));
  result->set_lval (lval_register);
  return result;
#endif
}

CORE_ADDR
caller_pc_of_current_frame ()
{
#ifdef KIVARCH_HAVE_FRAMES
  return frame_unwind_caller_pc (get_current_frame ());
#else
  return 0;
#endif
}

CORE_ADDR
trampoline_target_in_current_frame (CORE_ADDR pc)
{
#ifdef KIVARCH_HAVE_FRAMES
  return find_solib_trampoline_target (get_current_frame (), pc);
#else
  return 0;
#endif
}
