/* The program `make run` starts kiv on.  */

#include <stdio.h>

struct point
{
  int x, y;
};

static int
distance2 (struct point a, struct point b)
{
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  return dx * dx + dy * dy;
}

int
main (void)
{
  struct point origin = { 0, 0 };
  struct point p = { 3, 4 };
  int d = distance2 (origin, p);

  printf ("hello from kiv's example: distance squared is %d\n", d);
  return 0;
}
