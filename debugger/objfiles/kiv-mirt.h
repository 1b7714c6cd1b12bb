/* The debugger's use of the object-file library.  */

#ifndef DEBUGGER_OBJFILES_KIV_MIRT_H
#define DEBUGGER_OBJFILES_KIV_MIRT_H

/* Initialises the object-file library and lends it the debugger's lock,
   which serialises every call into it.  A library built for another
   interface is an error.  */
extern void kiv_mirt_init ();

#endif /* DEBUGGER_OBJFILES_KIV_MIRT_H */
