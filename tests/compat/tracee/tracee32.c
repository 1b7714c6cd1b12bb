/* A 32-bit program for the tracing-layer tests.  Without arguments it
   only exits.  With "step-syscall" it prints the address of a system-call
   instruction in the form the 64-bit program uses, stops itself with
   SIGUSR2 and makes that call.  */

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* getpid through int $0x80.  */
long call_getpid (void);
extern char syscall_insn[];
__asm__ (".text\n"
         ".globl call_getpid\n"
         ".type call_getpid, @function\n"
         "call_getpid:\n"
         "\tmov $20, %eax\n"
         ".globl syscall_insn\n"
         "syscall_insn:\n"
         "\tint $0x80\n"
         "\tret\n"
         ".size call_getpid, . - call_getpid\n");

int
main (int argc, char **argv)
{
  if (argc < 2 || strcmp (argv[1], "step-syscall") != 0)
    return 4;
  signal (SIGUSR2, SIG_IGN);
  printf ("marker=0 watched=0 escape=0 counter=0 progress=0 syscall=%#lx "
          "handler=0\n", (unsigned long) syscall_insn);
  fflush (stdout);
  raise (SIGUSR2);
  return call_getpid () == getpid () ? 0 : 1;
}
