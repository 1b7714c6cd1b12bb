/* A command list that a test builds, freed with everything in it when
   the test ends, so that the leak checker sees no command tables left
   behind.  */

#ifndef TESTS_SUPPORT_COMMAND_LIST_H
#define TESTS_SUPPORT_COMMAND_LIST_H

#include "debugger/cli/cli-decode.h"

struct scoped_command_list
{
  cmd_list_element *list = nullptr;

  scoped_command_list () = default;
  scoped_command_list (const scoped_command_list &) = delete;
  scoped_command_list &operator= (const scoped_command_list &) = delete;
  ~scoped_command_list ()
  {
    free_command_list (&list);
  }
};

#endif /* TESTS_SUPPORT_COMMAND_LIST_H */
