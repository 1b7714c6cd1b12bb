/* Calls through the procedure linkage table: functions of the C library
   called directly, and one whose address is also taken, so that its GOT
   slot exists anyway.  */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*puts_fn) (const char *);
puts_fn volatile taken;

int
plt_calls (int argc, char **argv)
{
  char buf[64];
  taken = puts;
  snprintf (buf, sizeof buf, "%d", argc);
  puts (buf);
  if (argc > 1)
    return (int) strlen (argv[1]) + atoi (argv[1]);
  return taken (buf);
}

#ifndef NO_MAIN
int
main (int argc, char **argv)
{
  return plt_calls (argc, argv);
}
#endif
