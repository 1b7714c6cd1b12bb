/* Tilde expansion of file names: "~/x" and "~user/x".  */

#ifndef KIVSUPPORT_TILDE_EXPAND_H
#define KIVSUPPORT_TILDE_EXPAND_H

#include <string>

/* PATH with a leading "~" or "~user" replaced by that home directory;
   other paths come back unchanged.  Raises an error when the user or the
   home directory cannot be found.  */
extern std::string kiv_tilde_expand (const char *path);

#endif /* KIVSUPPORT_TILDE_EXPAND_H */
