/* Clocks of the process's own CPU time, in microseconds: the user and
   system parts, and their sum.  Used for command statistics and the
   machine interface's timings.  */

#ifndef KIVSUPPORT_RUN_TIME_CLOCK_H
#define KIVSUPPORT_RUN_TIME_CLOCK_H

#include <chrono>
#include <cstdint>

/* The traits the three clocks share; CLOCK is the clock itself, so that
   each has time points of its own type.  */
template <class Clock>
struct cpu_time_clock_traits
{
  using duration = std::chrono::microseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<Clock, duration>;
  static constexpr bool is_steady = true;
};

/* Use run_time_clock::now (user, system) to read the two parts.  */
struct user_cpu_time_clock : cpu_time_clock_traits<user_cpu_time_clock>
{
};

struct system_cpu_time_clock : cpu_time_clock_traits<system_cpu_time_clock>
{
};

struct run_time_clock : cpu_time_clock_traits<run_time_clock>
{
  /* User plus system time of the whole process.  */
  static time_point now () noexcept;

  /* Both parts from one reading.  */
  static void now (user_cpu_time_clock::time_point &user,
		   system_cpu_time_clock::time_point &system) noexcept;
};

/* run_time_clock::now as a plain count of microseconds.  */
int64_t get_run_time ();

#endif /* KIVSUPPORT_RUN_TIME_CLOCK_H */
