/* The licence of the program: "show copying" and "show warranty", and
   their "info" twins.  */

#include "debugger/cli/cli-decode.h"
#include "debugger/top/utils.h"

/* The licence, one line per entry, blank lines included.  The lines from
   WARRANTY_FIRST_LINE on are the sections that disclaim warranty, limit
   liability and say how the two are to be read.  */
static const char *const licence_lines[] = {
  "                         THE KIV LICENCE",
  "",
  "  Copyright (C) 2026 The kiv developers.",
  "",
  "  1. Permission.",
  "",
  "  Anyone who obtains a copy of this program and its documentation may",
  "use, copy, modify, merge, publish, distribute, sublicense and sell",
  "copies of it, and let others do so, free of charge, on the condition",
  "that the copyright notice above and this licence are kept in every",
  "copy or substantial portion of the program.",
  "",
  "  2. Modified versions.",
  "",
  "  A modified version must say prominently that it was modified, and",
  "by whom, so that its problems are not taken for those of the",
  "original.",
  "",
  "  3. Names.",
  "",
  "  This licence gives no right to use the names of the kiv developers",
  "to endorse or promote products derived from the program.",
  "",
  "  4. NO WARRANTY.",
  "",
  "  THE PROGRAM IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND,",
  "EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF",
  "MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NON-INFRINGEMENT.",
  "THE ENTIRE RISK AS TO THE QUALITY AND PERFORMANCE OF THE PROGRAM IS",
  "WITH YOU.  SHOULD THE PROGRAM PROVE DEFECTIVE, YOU ASSUME THE COST OF",
  "ALL NECESSARY SERVICING, REPAIR OR CORRECTION.",
  "",
  "  5. LIMITATION OF LIABILITY.",
  "",
  "  IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY",
  "CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,",
  "TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE",
  "PROGRAM OR THE USE OR OTHER DEALINGS IN THE PROGRAM, INCLUDING LOSS OF",
  "DATA OR DATA BEING RENDERED INACCURATE, EVEN IF THEY HAVE BEEN ADVISED",
  "OF THE POSSIBILITY OF SUCH DAMAGES.",
  "",
  "  6. Interpretation of sections 4 and 5.",
  "",
  "  If the disclaimer of warranty and limitation of liability above",
  "cannot be given local legal effect according to their terms, courts",
  "shall apply the local law that most closely approximates an absolute",
  "waiver of all civil liability in connection with the program.",
  nullptr
};

/* The index of the first line of the warranty sections.  */
static const int warranty_first_line = 23;

static void
print_lines_from (int first)
{
  for (int i = first; licence_lines[i] != nullptr; i++)
    {
      kiv_puts (licence_lines[i]);
      kiv_puts ("\n");
    }
}

static void
show_copying_command (const char *ignore, int from_tty)
{
  print_lines_from (0);
}

static void
show_warranty_command (const char *ignore, int from_tty)
{
  print_lines_from (warranty_first_line);
}

void _initialize_copying ();
void
_initialize_copying ()
{
  add_cmd ("copying", no_set_class, show_copying_command,
	   "Conditions for redistributing copies of KIV.", &showlist);
  add_cmd ("warranty", no_set_class, show_warranty_command,
	   "Various kinds of warranty you do not have.", &showlist);

  add_info ("copying", show_copying_command,
	    "Conditions for redistributing copies of KIV.");
  add_info ("warranty", show_warranty_command,
	    "Various kinds of warranty you do not have.");
}
