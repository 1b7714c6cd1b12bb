/* Process CPU-time clocks over getrusage.  */

#include "kivsupport/run-time-clock.h"

#include <sys/resource.h>
#include <sys/time.h>

namespace
{

std::chrono::microseconds
timeval_to_microseconds (const struct timeval &tv)
{
  return std::chrono::seconds (tv.tv_sec)
	 + std::chrono::microseconds (tv.tv_usec);
}

} // namespace

void
run_time_clock::now (user_cpu_time_clock::time_point &user,
		     system_cpu_time_clock::time_point &system) noexcept
{
  struct rusage ru;
  getrusage (RUSAGE_SELF, &ru);
  user = user_cpu_time_clock::time_point (timeval_to_microseconds (
    ru.ru_utime));
  system = system_cpu_time_clock::time_point (timeval_to_microseconds (
    ru.ru_stime));
}

run_time_clock::time_point
run_time_clock::now () noexcept
{
  user_cpu_time_clock::time_point user;
  system_cpu_time_clock::time_point system;
  now (user, system);
  return time_point (user.time_since_epoch () + system.time_since_epoch ());
}

int64_t
get_run_time ()
{
  return run_time_clock::now ().time_since_epoch ().count ();
}
