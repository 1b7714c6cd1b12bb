/* Writing lists of memory blocks, erasing and preserving flash as the
   memory map requires.  */

#ifndef DEBUGGER_TARGET_TARGET_MEMORY_H
#define DEBUGGER_TARGET_TARGET_MEMORY_H

#include <vector>

#include "kivsupport/print-utils.h"

/* One block to write.  */
struct memory_write_request
{
  memory_write_request (ULONGEST begin_, ULONGEST end_,
			const unsigned char *data_ = nullptr,
			void *baton_ = nullptr)
    : begin (begin_), end (end_), data (data_), baton (baton_)
  {}

  /* The first address, and the one past the block (never 0).  */
  ULONGEST begin, end;
  /* The bytes to write; null for ranges not read yet.  Not owned.  */
  const unsigned char *data;
  /* Handed to the progress function with this block.  */
  void *baton;
};

enum flash_preserve_mode
{
  flash_preserve_unwritten,
  flash_discard_unwritten
};

/* Write REQUESTS, erasing the flash blocks they touch; 0 on success,
   -1 when an ordinary write or a preserving read fails.  */
extern int target_write_memory_blocks
  (const std::vector<memory_write_request> &requests,
   enum flash_preserve_mode preserve_flash_p,
   void (*progress_cb) (ULONGEST, void *));

/* The "flash-erase" command.  */
extern void flash_erase_command (const char *cmd, int from_tty);

#endif /* DEBUGGER_TARGET_TARGET_MEMORY_H */
