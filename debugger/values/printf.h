/* Formatted output: printf and eval.  */

#ifndef DEBUGGER_VALUES_PRINTF_H
#define DEBUGGER_VALUES_PRINTF_H

#include "debugger/values/value.h"
#include "kivsupport/format.h"

struct ui_file;

/* Parse the quoted format and the arguments of ARG and print them on
   STREAM.  */
extern void printf_to_stream (const char *arg, struct ui_file *stream);

extern void printf_pointer (struct ui_file *stream, const char *format,
			    struct value *value);
extern void printf_c_string (struct ui_file *stream, const char *format,
			     struct value *value);
extern void printf_wide_string (struct ui_file *stream, const char *format,
				struct value *value);
extern void printf_float (struct ui_file *stream, const char *format,
			  struct value *value, enum argclass argclass);

#endif /* DEBUGGER_VALUES_PRINTF_H */
