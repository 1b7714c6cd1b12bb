/* A program with two more threads that wait while the main thread dies
   of SIGSEGV, so that its core file holds three threads' registers.  */

#include <pthread.h>
#include <unistd.h>

static pthread_barrier_t started;

static void *
waiter (void *arg)
{
  (void) arg;
  pthread_barrier_wait (&started);
  for (;;)
    pause ();
  return 0;
}

int
main (int argc, char **argv)
{
  pthread_t threads[2];
  (void) argv;
  pthread_barrier_init (&started, 0, 3);
  for (int i = 0; i < 2; i++)
    pthread_create (&threads[i], 0, waiter, 0);
  pthread_barrier_wait (&started);
  if (argc > 1)
    {
      volatile int *nowhere = 0;
      *nowhere = 1;
    }
  return 0;
}
