/* System-call tables: the names, numbers, aliases and groups of the
   system calls of an OS ABI and processor, read from an XML file under
   the data directory on first use.  */

#ifndef DEBUGGER_TARGET_XML_SYSCALL_H
#define DEBUGGER_TARGET_XML_SYSCALL_H

#include <vector>

struct kivarch;

/* A system call as lookups report it.  */
struct syscall
{
  int number;
  /* Owned by the table; null when unknown.  */
  const char *name;
};

/* Name the table file of ARCH, relative to the data directory.  */
extern void set_xml_syscall_file_name (kivarch *arch, const char *name);

/* Fill S with the name of system call SYSCALL_NUMBER.  */
extern void get_syscall_by_number (kivarch *arch, int syscall_number,
				   struct syscall *s);

/* Append the numbers of the system calls named or aliased
   SYSCALL_NAME; false when none is.  */
extern bool get_syscalls_by_name (kivarch *arch, const char *syscall_name,
				  std::vector<int> *syscall_numbers);

/* The names of all system calls; the caller frees only the array.  */
extern const char **get_syscall_names (kivarch *arch);

/* Append the numbers of the members of GROUP; false when there is no
   such group.  */
extern bool get_syscalls_by_group (kivarch *arch, const char *group,
				   std::vector<int> *syscalls);

/* The names of all groups; the caller frees only the array.  */
extern const char **get_syscall_group_names (kivarch *arch);

#endif /* DEBUGGER_TARGET_XML_SYSCALL_H */
