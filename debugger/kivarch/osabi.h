/* OS ABIs: the identifiers and their names, the handlers that complete an
   architecture vector for one OS ABI, and the sniffers that find the OS
   ABI of an object file.  */

#ifndef DEBUGGER_KIVARCH_OSABI_H
#define DEBUGGER_KIVARCH_OSABI_H

#include "mirt/mirt.h"

struct kivarch;
struct kivarch_info;

/* The OS ABIs this debugger knows.  The values are printed by the
   architecture dump and never change.  */
enum kiv_osabi
{
  KIV_OSABI_UNKNOWN = 0,
  KIV_OSABI_NONE,
  KIV_OSABI_SVR4,
  KIV_OSABI_BRASK,
  KIV_OSABI_SOLARIS,
  KIV_OSABI_LINUX,
  KIV_OSABI_FREEBSD,
  KIV_OSABI_FREEBSD_KERNEL,
  KIV_OSABI_NETBSD,
  KIV_OSABI_OPENBSD,
  KIV_OSABI_WINCE,
  KIV_OSABI_DJGPP,
  KIV_OSABI_QNXNTO,
  KIV_OSABI_CYGWIN,
  KIV_OSABI_WINDOWS,
  KIV_OSABI_AIX,
  KIV_OSABI_DICOS,
  KIV_OSABI_DARWIN,
  KIV_OSABI_OPENVMS,
  KIV_OSABI_LYNXOS178,
  KIV_OSABI_NEWLIB,
  KIV_OSABI_SDE,
  KIV_OSABI_PIKEOS,

  KIV_OSABI_INVALID		/* Keep this last.  */
};

/* The OS ABI used when nothing else decides.  */
constexpr kiv_osabi KIV_OSABI_DEFAULT = KIV_OSABI_FREEBSD;

/* The init function of an OS ABI handler: completes the vector under
   construction for that OS ABI.  */
typedef void (*kivarch_osabi_init_ftype) (struct kivarch_info info,
					  struct kivarch *kivarch);

/* A sniffer: the OS ABI of an open object file, or KIV_OSABI_UNKNOWN.  */
typedef enum kiv_osabi (*kivarch_osabi_sniffer_ftype) (mirt *abfd);

/* Register INIT_OSABI as the handler of OSABI for the architecture record
   of ARCH and MACHINE.  */
extern void kivarch_register_osabi (enum mirt_architecture arch,
				    unsigned long machine,
				    enum kiv_osabi osabi,
				    kivarch_osabi_init_ftype init_osabi);

/* Register a sniffer for object files of ARCH (mirt_arch_unknown: any
   architecture) and FLAVOUR.  The latest registered is tried first.  */
extern void kivarch_register_osabi_sniffer (enum mirt_architecture arch,
					    enum mirt_flavour flavour,
					    kivarch_osabi_sniffer_ftype sniffer);

/* The OS ABI of ABFD (may be null); the user's choice when the osabi
   setting forces one.  */
extern enum kiv_osabi kivarch_lookup_osabi (mirt *abfd);

/* Whether some handler serves INFO's OS ABI on its architecture.  */
extern bool has_kiv_osabi_handler (struct kivarch_info info);

/* Apply the handler of INFO's OS ABI to the vector under construction.  */
extern void kivarch_init_osabi (struct kivarch_info info,
				struct kivarch *kivarch);

/* The name of OSABI; "<invalid>" for values out of range.  */
extern const char *kivarch_osabi_name (enum kiv_osabi osabi);

/* The configuration-triplet regular expression of OSABI, or null.  */
extern const char *osabi_triplet_regexp (enum kiv_osabi osabi);

/* The OS ABI named exactly TEXT (as in a target description), or
   KIV_OSABI_UNKNOWN.  */
extern enum kiv_osabi osabi_from_tdesc_string (const char *text);

/* One section's step of the generic ELF sniffer: update *OSABI from the
   ABI notes of SECT.  */
extern void generic_elf_osabi_sniff_abi_tag_sections (mirt *abfd,
						      mirt_section *sect,
						      enum kiv_osabi *osabi);

#endif /* DEBUGGER_KIVARCH_OSABI_H */
