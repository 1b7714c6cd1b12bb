/* Command-line option parsing: getopt with the long-option extension.

   Everything lives in namespace torv so that it never collides with the C
   library's getopt, optind, optarg, struct option and friends, which keep
   their C linkage in the global namespace: call torv::getopt_long_only,
   read torv::optind and so on.  The has_arg values are spelled
   torv::arg_none/arg_required/arg_optional because the C library's
   <getopt.h> defines no_argument and its siblings as macros.

   The scan state is process-wide: one parse at a time.  */

#ifndef LIBTORV_GETOPT_H
#define LIBTORV_GETOPT_H

namespace torv
{

/* The argument of the option just returned.  */
extern char *optarg;
/* Index of the next element to scan; set it to 0 to start a new scan.  */
extern int optind;
/* Print messages to the standard error stream when non-zero.  */
extern int opterr;
/* The option character of the last error.  */
extern int optopt;
/* Whether the scan state was set up.  */
extern int __getopt_initialized;

enum
{
  arg_none = 0,
  arg_required = 1,
  arg_optional = 2
};

/* One long option; a table ends with a record whose name is null.  */
struct option
{
  const char *name;
  int has_arg;
  int *flag;		/* when set, receives val and 0 is returned */
  int val;
};

/* Each returns the option character, 0 or the record's val for a long
   option, '?' for an error (':' for a missing argument when OPTSTRING
   begins with ':'), 1 for a non-option when OPTSTRING begins with '-',
   and -1 at the end of the options.  Unless OPTSTRING begins with '+' or
   POSIXLY_CORRECT is set, non-options are moved behind the options.  */
int getopt (int argc, char *const *argv, const char *optstring);
/* Long options begin with "--".  */
int getopt_long (int argc, char *const *argv, const char *optstring,
		 const struct option *longopts, int *longindex);
/* Long options may also begin with a single "-".  */
int getopt_long_only (int argc, char *const *argv, const char *optstring,
		      const struct option *longopts, int *longindex);

} // namespace torv

#endif /* LIBTORV_GETOPT_H */
