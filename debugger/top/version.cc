/* The version banner and the build configuration.  */

#include <cstdio>

#include "debugger/cli/cli-style.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"

#ifndef KIV_VERSION
#define KIV_VERSION "0.1"
#endif

const char kiv_version_string[]
  = KIV_VERSION " (KIV v" KIV_VERSION " for FreeBSD)";
const char kiv_host_name[] = "x86_64-portbld-freebsd15.1";
const char kiv_target_name[] = "x86_64-portbld-freebsd15.1";

void
print_kiv_version (ui_file *stream, bool interactive)
{
  std::string title = std::string ("ZERU kiv (KIV) ") + kiv_version_string;
  stream->printf ("%ps\n", styled_string (version_style.style (),
					  title.c_str ()));

  stream->puts ("Copyright (C) 2026 The kiv developers.\n");
  stream->printf ("kiv is distributed under the licence at <%ps>.\n",
		  styled_string (file_name_style.style (),
				 KIV_LICENSE_ADDRESS));
  stream->puts ("You may change and redistribute it under its terms.\n");
  stream->puts ("There is NO WARRANTY, to the extent permitted by law.");

  if (!interactive)
    return;

  stream->puts ("\nType \"show copying\" and \"show warranty\" for "
		"details.\n");
  stream->puts ("This KIV was configured as \"");
  if (std::string (kiv_host_name) == kiv_target_name)
    stream->puts (kiv_host_name);
  else
    stream->printf ("--host=%s --target=%s", kiv_host_name,
		    kiv_target_name);
  stream->puts ("\".\n");
  stream->puts ("Type \"show configuration\" for configuration details.\n");
  stream->puts ("For bug reporting instructions, please see:\n");
  stream->printf ("%ps.\n", styled_string (file_name_style.style (),
					   KIV_BUG_REPORT_ADDRESS));
  stream->printf ("Find the KIV manual and other documentation resources "
		  "online at:\n    <%ps>.",
		  styled_string (file_name_style.style (),
				 KIV_DOCUMENTATION_ADDRESS));
  stream->puts ("\n\n");
  stream->puts ("For help, type \"help\".\n");
  stream->puts ("Type \"apropos word\" to search for commands related to "
		"\"word\".");
}

void
print_kiv_configuration (ui_file *stream)
{
  stream->printf ("This KIV was configured as follows:\n"
		  "   configure --host=%s --target=%s\n",
		  kiv_host_name, kiv_target_name);
  stream->printf ("\t     --with-auto-load-dir=%s\n"
		  "\t     --with-auto-load-safe-path=%s\n",
		  "$debugdir:$datadir/auto-load",
		  "$debugdir:$datadir/auto-load");
  stream->puts ("\t     --with-expat\n");
  stream->printf ("\t     --with-kiv-datadir=%s%s\n",
		  "/usr/local/share/kiv", " (relocatable)");
  stream->printf ("\t     --with-jit-reader-dir=%s%s\n",
		  "/usr/local/lib/kiv", " (relocatable)");
  stream->puts ("\t     --without-libunwind-ia64\n");
  stream->puts ("\t     --with-lzma\n");
  stream->puts ("\t     --without-babeltrace\n");
  stream->puts ("\t     --without-intel-pt\n");
  stream->puts ("\t     --with-xxhash\n");
  stream->printf ("\t     --with-python=%s%s\n", "/usr/local",
		  " (relocatable)");
  stream->printf ("\t     --with-python-libdir=%s%s\n", "/usr/local/lib",
		  " (relocatable)");
  stream->puts ("\t     --without-debuginfod\n");
  stream->puts ("\t     --with-curses\n");
  stream->puts ("\t     --without-vesp\n");
  stream->puts ("\t     --without-amd-dbgapi\n");
  stream->puts ("\t     --enable-source-highlight\n");
  stream->puts ("\t     --enable-threading\n");
  stream->puts ("\t     --enable-tui\n");
  stream->puts ("\t     --with-system-readline\n");
  stream->printf ("\t     --with-separate-debug-dir=%s%s\n",
		  "/usr/lib/debug", "");
  stream->printf ("\t     --with-additional-debug-dirs=%s\n",
		  "/usr/local/lib/debug");
  stream->puts ("\n(\"Relocatable\" means the directory can be moved with "
		"the KIV installation\ntree, and KIV will still find it.)\n");
}
