/* A program that dies of SIGSEGV when asked to, so that the tests get a
   core file of it; run without arguments it just exits.  */

#include <string.h>

int global_counter = 42;

int
main (int argc, char **argv)
{
  if (argc > 1 && strcmp (argv[1], "crash") == 0)
    {
      volatile int *nowhere = 0;
      *nowhere = global_counter;
    }
  return 0;
}
