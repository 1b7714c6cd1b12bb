/* Pieces shared by the i386 and x86-64 target-description builders: the
   types every x86 description defines in its core, SSE, MPX and AVX-512
   features.  */

#ifndef DEBUGGER_ARCH_X86_FEATURES_H
#define DEBUGGER_ARCH_X86_FEATURES_H

struct tdesc_feature;

/* The flags type "i386_eflags".  */
extern void x86_create_eflags_type (tdesc_feature *feature);

/* The eight 128-bit vector types and the union "vec128".  */
extern void x86_create_vec128_types (tdesc_feature *feature);

/* The flags type "i386_mxcsr".  */
extern void x86_create_mxcsr_type (tdesc_feature *feature);

/* The MPX types "br128", "_bndstatus", "status", "_bndcfgu", "cfgu";
   POINTER_BITS is 64 on x86-64 and 32 on i386.  */
extern void x86_create_mpx_types (tdesc_feature *feature, int pointer_bits);

#endif /* DEBUGGER_ARCH_X86_FEATURES_H */
