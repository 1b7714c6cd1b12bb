/* Records that target operations pass by value but whose owners
   (tracepoints, x86 state layouts) keep more than the target layer
   needs; the target layer defines the part it moves around.  */

#ifndef DEBUGGER_TARGET_TARGET_TYPES_H
#define DEBUGGER_TARGET_TARGET_TYPES_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/target/memattr.h"
#include "kivsupport/print-utils.h"

struct kivarch;

/* A static tracepoint marker of the program.  */
struct static_tracepoint_marker
{
  kivarch *arch = nullptr;
  CORE_ADDR address = 0;
  std::string str_id;
  std::string extra;
};

/* What the current trace frame holds.  */
struct traceframe_info
{
  std::vector<mem_range> memory;
  std::vector<int> tvars;
};

typedef std::unique_ptr<traceframe_info> traceframe_info_up;

/* Offsets of the state components in an x86 XSAVE area (0: absent).  */
struct x86_xsave_layout
{
  int sizeof_xsave = 0;
  int avx_offset = 0;
  int bndregs_offset = 0;
  int bndcfg_offset = 0;
  int k_offset = 0;
  int zmm_h_offset = 0;
  int zmm_offset = 0;
  int pkru_offset = 0;
};

static inline bool
operator== (const x86_xsave_layout &a, const x86_xsave_layout &b)
{
  return (a.sizeof_xsave == b.sizeof_xsave && a.avx_offset == b.avx_offset
	  && a.bndregs_offset == b.bndregs_offset
	  && a.bndcfg_offset == b.bndcfg_offset && a.k_offset == b.k_offset
	  && a.zmm_h_offset == b.zmm_h_offset && a.zmm_offset == b.zmm_offset
	  && a.pkru_offset == b.pkru_offset);
}

static inline bool
operator!= (const x86_xsave_layout &a, const x86_xsave_layout &b)
{
  return !(a == b);
}

#endif /* DEBUGGER_TARGET_TARGET_TYPES_H */
