/* A program with a loop, a call and a global, for sessions that set
   breakpoints, step and look at variables.  */

#include <stdio.h>

int total;

static int
add (int a, int b)
{
  return a + b;
}

int
main (int argc, char **argv)
{
  int i;

  for (i = 0; i < 5; i++)
    total = add (total, i);

  printf ("total %d from %d arguments\n", total, argc - 1);
  return total == 10 ? 0 : 1;
}
