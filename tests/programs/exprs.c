/* Globals of several kinds for expression sessions.  */

struct point
{
  int x;
  char y;
  struct point *next;
};

enum color { RED, GREEN = 5, BLUE };

typedef unsigned long ulong_t;

int counter_value = 42;
int numbers[4] = { 1, 2, 3, 4 };
struct point origin = { 3, 'q', 0 };
enum color favourite = GREEN;
ulong_t big = 7;
const char *greeting = "hello";

int
add (int a, int b)
{
  return a + b;
}

int
main (void)
{
  return add (counter_value, numbers[1]) == 44 ? 0 : 1;
}
