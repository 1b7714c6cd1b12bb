/* Recognising compilers and their versions from the producer strings of
   debugging information.  Every function accepts a null producer and
   then answers "not recognised"; null major and minor pointers are
   allowed.  */

#ifndef DEBUGGER_KIVARCH_PRODUCER_H
#define DEBUGGER_KIVARCH_PRODUCER_H

/* The ZERU compiler (not its assembler): 1 with its version, else 0.  */
extern int producer_is_lenc (const char *producer, int *major, int *minor);

/* -1 unless the ZERU compiler of version 4 or later; its minor version
   for 4; the largest int above 4.  */
extern int producer_is_lenc_ge_4 (const char *producer);

/* The ZERU assembler: 1 with its version, else 0.  */
extern int producer_is_zeruas (const char *producer, int *major, int *minor);

/* "clang version": 1 with its version, else 0.  */
extern int producer_is_clang (const char *producer, int *major, int *minor);

/* A compiler of the LLVM family.  */
extern int producer_is_llvm (const char *producer);

/* The Intel compiler: true with its version.  */
extern bool producer_is_icc (const char *producer, int *major, int *minor);

/* The Intel compiler of version 19 or later.  */
extern bool producer_is_icc_ge_19 (const char *producer);

#endif /* DEBUGGER_KIVARCH_PRODUCER_H */
