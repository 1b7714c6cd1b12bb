/* The program the tracing-layer tests drive.  It prints the addresses the
   tests need on standard output, stops itself with SIGUSR2 so that the
   test can read them, then plays the scenario named by its first
   argument.  */

#define _GNU_SOURCE
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

volatile int counter;
volatile int watched;   /* also the gate of the "pair" threads */
volatile int hits;
volatile int thread_progress[8];

/* getpid through a system-call instruction whose address the tests know.  */
long call_getpid (void);
extern char syscall_insn[];
__asm__ (".text\n"
         ".globl call_getpid\n"
         ".type call_getpid, @function\n"
         "call_getpid:\n"
         "\tmov $39, %eax\n"
         ".globl syscall_insn\n"
         "syscall_insn:\n"
         "\tsyscall\n"
         "\tret\n"
         ".size call_getpid, . - call_getpid\n");

__attribute__ ((noinline)) void
marker (void)
{
  counter++;
  __asm__ volatile ("" ::: "memory");
}

__attribute__ ((noinline, noreturn)) void
escape (void)
{
  _exit (42);
}

static void
on_usr1 (int sig)
{
  (void) sig;
  hits++;
}

static void
ready (void)
{
  printf ("marker=%p watched=%p escape=%p counter=%p progress=%p "
          "syscall=%p handler=%p\n",
          (void *) marker, (void *) &watched, (void *) escape,
          (void *) &counter, (void *) thread_progress,
          (void *) syscall_insn, (void *) on_usr1);
  fflush (stdout);
  raise (SIGUSR2);
}

static int loops = 3;

static void *
bp_thread (void *arg)
{
  for (int i = 0; i < loops; i++)
    marker ();
  return arg;
}

static void *
spin_thread (void *arg)
{
  long n = (long) arg;
  for (;;)
    thread_progress[n]++;
  return NULL;
}

static void *
sleep_thread (void *arg)
{
  for (;;)
    pause ();
  return arg;
}

/* Waits at the gate, passes the marker, ends.  */
static void *
gated_thread (void *arg)
{
  while (!watched)
    ;
  marker ();
  return arg;
}

/* Ends the process once standard input has a byte for it.  */
static void *
exit_thread (void *arg)
{
  char c;
  while (read (0, &c, 1) < 0)
    ;
  exit ((int) (long) arg);
}

static void *
exec_thread (void *arg)
{
  execl ("/proc/self/exe", "tracee", "exit", "3", (char *) NULL);
  return arg;
}

static void *
short_thread (void *arg)
{
  return arg;
}

static void *
reader_thread (void *arg)
{
  char c;
  while (read (0, &c, 1) > 0)
    ;
  return arg;
}

int
main (int argc, char **argv)
{
  const char *mode = argc > 1 ? argv[1] : "exit";
  signal (SIGUSR2, SIG_IGN);

  if (strcmp (mode, "spin") == 0)
    {
      /* Untraced until attached: no stop of its own.  */
      int nthreads = argc > 2 ? atoi (argv[2]) : 0;
      pthread_t t[8];
      for (long i = 0; i < nthreads && i < 8; i++)
        pthread_create (&t[i], NULL, spin_thread, (void *) i);
      printf ("spinning\n");
      fflush (stdout);
      for (;;)
        counter++;
    }

  ready ();

  if (strcmp (mode, "exit") == 0)
    return argc > 2 ? atoi (argv[2]) : 0;
  if (strcmp (mode, "bp") == 0)
    {
      marker ();
      return counter == 1 ? 0 : 1;
    }
  if (strcmp (mode, "watch") == 0)
    {
      for (int i = 1; i <= 3; i++)
        watched = i;
      return 0;
    }
  if (strcmp (mode, "signals") == 0)
    {
      signal (SIGUSR1, on_usr1);
      raise (SIGUSR1);
      raise (SIGUSR1);
      return hits;
    }
  if (strcmp (mode, "threads") == 0)
    {
      int n = argc > 2 ? atoi (argv[2]) : 2;
      if (argc > 3)
        loops = atoi (argv[3]);
      pthread_t t[8];
      for (int i = 0; i < n && i < 8; i++)
        pthread_create (&t[i], NULL, bp_thread, NULL);
      for (int i = 0; i < n && i < 8; i++)
        pthread_join (t[i], NULL);
      return 0;
    }
  if (strcmp (mode, "spin-threads") == 0)
    {
      /* Traced from the start: two spinning threads, then the main thread
         waits on standard input.  */
      pthread_t t[2];
      for (long i = 0; i < 2; i++)
        pthread_create (&t[i], NULL, spin_thread, (void *) i);
      char c;
      while (read (0, &c, 1) < 0)
        ;
      return 0;
    }
  if (strcmp (mode, "fork") == 0 || strcmp (mode, "vfork") == 0)
    {
      pid_t child = strcmp (mode, "fork") == 0 ? fork () : vfork ();
      if (child == 0)
        _exit (7);
      int status;
      if (waitpid (child, &status, 0) != child)
        return 2;
      return WIFEXITED (status) && WEXITSTATUS (status) == 7 ? 0 : 1;
    }
  if (strcmp (mode, "exec") == 0)
    {
      execl ("/proc/self/exe", "tracee", "exit", "3", (char *) NULL);
      return 99;
    }
  if (strcmp (mode, "step-syscall") == 0)
    return call_getpid () == getpid () ? 0 : 1;
  if (strcmp (mode, "step-thread") == 0)
    {
      /* Stepped through by the test, thread creation included.  */
      pthread_t t;
      pthread_create (&t, NULL, sleep_thread, NULL);
      return 0;
    }
  if (strcmp (mode, "pair") == 0)
    {
      /* Two threads wait at the gate; a second stop tells the test that
         both run.  */
      pthread_t t[2];
      for (int i = 0; i < 2; i++)
        pthread_create (&t[i], NULL, gated_thread, NULL);
      raise (SIGUSR2);
      for (int i = 0; i < 2; i++)
        pthread_join (t[i], NULL);
      return counter == 2 ? 0 : 1;
    }
  if (strcmp (mode, "exit-main") == 0 || strcmp (mode, "exit-worker") == 0)
    {
      /* exit () with threads alive (one spins, one sleeps in the kernel)
         once standard input has a byte.  */
      pthread_t t[2];
      pthread_create (&t[0], NULL, spin_thread, (void *) 0L);
      pthread_create (&t[1], NULL, sleep_thread, NULL);
      if (strcmp (mode, "exit-main") == 0)
        exit_thread ((void *) 7L);
      pthread_create (&t[1], NULL, exit_thread, (void *) 7L);
      for (;;)
        pause ();
    }
  if (strcmp (mode, "exec-thread") == 0)
    {
      pthread_t t[2];
      pthread_create (&t[0], NULL, sleep_thread, NULL);
      pthread_create (&t[1], NULL, exec_thread, NULL);
      for (;;)
        pause ();
    }
  if (strcmp (mode, "main-exit") == 0)
    {
      /* The first thread ends; the process lives on until standard input
         ends.  */
      pthread_t t;
      pthread_create (&t, NULL, reader_thread, NULL);
      pthread_exit (NULL);
    }
  if (strcmp (mode, "spawn") == 0)
    {
      /* Threads come and go until standard input ends.  */
      signal (SIGUSR1, on_usr1);
      int fl = fcntl (0, F_GETFL);
      fcntl (0, F_SETFL, fl | O_NONBLOCK);
      for (;;)
        {
          pthread_t t;
          pthread_create (&t, NULL, short_thread, NULL);
          pthread_join (t, NULL);
          char c;
          if (read (0, &c, 1) == 0)
            return 5;
        }
    }
  if (strcmp (mode, "syscall") == 0)
    {
      syscall (SYS_getppid);
      return 0;
    }
  if (strcmp (mode, "block") == 0)
    {
      /* Stays in read () until the test moves it out.  */
      char c;
      for (;;)
        if (read (0, &c, 1) >= 0)
          return 0;
    }
  if (strcmp (mode, "fpe") == 0)
    {
      volatile int zero = 0;
      return 10 / zero;
    }
  return 100;
}
