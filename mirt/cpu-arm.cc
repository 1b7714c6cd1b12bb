/* Architecture records of arm.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"
#include "mirt/cpu-helpers.h"

#include <cstdlib>

#include "mirt/mirt.h"

#include <cstring>
#include <strings.h>

constexpr mirt_arch_row arm_rows[] = {
  {32, 32, 8, mirt_arch_arm, 0U, "arm", "arm", 4, true,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 1U, "arm", "armv2", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 2U, "arm", "armv2a", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 3U, "arm", "armv3", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 4U, "arm", "armv3m", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 5U, "arm", "armv4", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 6U, "arm", "armv4t", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 7U, "arm", "armv5", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 8U, "arm", "armv5t", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 9U, "arm", "armv5te", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 10U, "arm", "xscale", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 12U, "arm", "iwmmxt", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 13U, "arm", "iwmmxt2", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 14U, "arm", "armv5tej", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 15U, "arm", "armv6", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 16U, "arm", "armv6kz", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 17U, "arm", "armv6t2", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 18U, "arm", "armv6k", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 19U, "arm", "armv7", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 20U, "arm", "armv6-m", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 21U, "arm", "armv6s-m", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 22U, "arm", "armv7e-m", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 23U, "arm", "armv8-a", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 24U, "arm", "armv8-r", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 25U, "arm", "armv8-m.base", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 26U, "arm", "armv8-m.main", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 27U, "arm", "armv8.1-m.main", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 28U, "arm", "armv9-a", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arm, 0U, "arm", "arm_any", 4, false,
   mirt_arm_arch_compatible, mirt_arm_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (arm_rows)> mirt_arm_arch
  = mirt_build_arch_chain (mirt_arm_arch, arm_rows);

const mirt_arch_info *
mirt_arm_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  if (a->mach == b->mach)
    return a;
  if (a->is_default)
    return b;
  if (b->is_default)
    return a;
  return a->mach > b->mach ? a : b;
}

/* Processor names and the architecture machine each implements.  */
struct arm_processor
{
  const char *name;
  uint64_t mach;
};

static const arm_processor arm_processors[] = {
  {"arm2", 1}, {"arm250", 2}, {"arm3", 2}, {"arm6", 3}, {"arm60", 3},
  {"arm600", 3}, {"arm610", 3}, {"arm620", 3}, {"arm7", 3}, {"arm70", 3},
  {"arm700", 3}, {"arm700i", 3}, {"arm710", 3}, {"arm7100", 3},
  {"arm710c", 3}, {"arm720", 3}, {"arm7500", 3}, {"arm7500fe", 3},
  {"arm7d", 3}, {"arm7di", 3}, {"arm7dm", 4}, {"arm7dmi", 4}, {"arm7m", 4},
  {"arm8", 5}, {"arm810", 5}, {"arm9", 5}, {"fa526", 5}, {"fa626", 5},
  {"sa1", 5}, {"strongarm", 5}, {"strongarm1", 5}, {"strongarm110", 5},
  {"strongarm1100", 5}, {"strongarm1110", 5}, {"arm710t", 6}, {"arm720t", 6},
  {"arm740t", 6}, {"arm7t", 6}, {"arm7tdmi", 6}, {"arm7tdmi-s", 6},
  {"arm920", 6}, {"arm920t", 6}, {"arm922t", 6}, {"arm940t", 6},
  {"arm9tdmi", 6}, {"ep9312", 6}, {"arm1020t", 8}, {"arm10t", 8},
  {"arm10tdmi", 8}, {"arm946e", 9}, {"arm946e-r0", 9}, {"arm946e-s", 9},
  {"arm966e", 9}, {"arm966e-r0", 9}, {"arm966e-s", 9}, {"arm968e-s", 9},
  {"arm9e", 9}, {"arm9e-r0", 9}, {"arm1020", 9}, {"arm1020e", 9},
  {"arm1022e", 9}, {"arm10e", 9}, {"fa606te", 9}, {"fa616te", 9},
  {"fa626te", 9}, {"fa726te", 9}, {"fmp626", 9}, {"i80200", 10},
  {"xscale", 10}, {"iwmmxt", 12}, {"iwmmxt2", 13}, {"arm926ej", 14},
  {"arm926ejs", 14}, {"arm926ej-s", 14}, {"arm1026ejs", 14},
  {"arm1026ej-s", 14}, {"arm1136j-s", 15}, {"arm1136js", 15},
  {"arm1136jf-s", 15}, {"arm1136jfs", 15}, {"arm1176jz-s", 16},
  {"arm1176jzf-s", 16}, {"arm1156t2-s", 17}, {"arm1156t2f-s", 17},
  {"mpcore", 18}, {"mpcorenovfp", 18}, {"cortex-a5", 19}, {"cortex-a7", 19},
  {"cortex-a8", 19}, {"cortex-a9", 19}, {"cortex-a12", 19},
  {"cortex-a15", 19}, {"cortex-a17", 19}, {"cortex-m3", 19},
  {"cortex-r4", 19}, {"cortex-r4f", 19}, {"cortex-r5", 19},
  {"cortex-r7", 19}, {"cortex-r8", 19}, {"marvell-pj4", 19},
  {"marvell-whitney", 19}, {"cortex-m0", 21}, {"cortex-m0plus", 21},
  {"cortex-m1", 21}, {"cortex-m4", 22}, {"cortex-m7", 22},
  {"cortex-a32", 23}, {"cortex-a35", 23}, {"cortex-a53", 23},
  {"cortex-a55", 23}, {"cortex-a57", 23}, {"cortex-a72", 23},
  {"cortex-a73", 23}, {"cortex-a75", 23}, {"cortex-a76", 23},
  {"cortex-a76ae", 23}, {"cortex-a77", 23}, {"cortex-a78", 23},
  {"cortex-a78ae", 23}, {"cortex-a78c", 23}, {"cortex-x1", 23},
  {"cortex-x1c", 23}, {"exynos-m1", 23}, {"xgene1", 23}, {"xgene2", 23},
  {"cortex-r52", 24}, {"cortex-r52plus", 24}, {"cortex-m23", 25},
  {"cortex-m33", 26}, {"cortex-m35p", 26}, {"cortex-a710", 28},
  {"arm_any", 0},
};

bool
mirt_arm_arch_scan (const mirt_arch_info *info, const char *text)
{
  if (strcasecmp (text, info->printable_name) == 0)
    return true;
  const char *colon = std::strchr (text, ':');
  if (colon != nullptr)
    {
      size_t n = colon - text;
      if (n > std::strlen ("arm") || strncasecmp (text, "arm", n) != 0)
	return false;
      text = colon + 1;
    }
  for (const arm_processor &cpu : arm_processors)
    if (strcasecmp (text, cpu.name) == 0)
      {
	if (info->mach == cpu.mach)
	  return true;
	break;
      }
  return strcasecmp (text, "arm") == 0 && info->is_default;
}

bool
mirt_is_arm_special_symbol_name (const char *name, int kinds)
{
  if (name == nullptr || name[0] != '$' || name[1] < 'a' || name[1] > 'z'
      || (name[2] != '\0' && name[2] != '.'))
    return false;
  int kind;
  switch (name[1])
    {
    case 'a':
    case 'd':
    case 't':
      kind = MIRT_SPECIAL_SYM_TYPE_MAP;
      break;
    case 'f':
    case 'm':
    case 'p':
      kind = MIRT_SPECIAL_SYM_TYPE_TAG;
      break;
    default:
      kind = MIRT_SPECIAL_SYM_TYPE_OTHER;
      break;
    }
  return (kinds & kind) != 0;
}

/* Architecture names of the note and their machines.  */
struct arm_note_arch
{
  const char *name;
  unsigned long mach;
};

static const arm_note_arch arm_note_archs[] = {
  {"armv2", 1}, {"armv2a", 2}, {"armv3", 3}, {"armv3M", 4}, {"armv4", 5},
  {"armv4t", 6}, {"armv5", 7}, {"armv5t", 8}, {"armv5te", 9}, {"XScale", 10},
  {"ep9312", 6}, {"iWMMXt", 12}, {"iWMMXt2", 13}, {"arm_any", 0},
};

/* Names written for machines 0 to 13.  */
static const char *const arm_note_names[] = {
  "unknown", "armv2", "armv2a", "armv3", "armv3M", "armv4", "armv4t",
  "armv5", "armv5t", "armv5te", "XScale", "unknown", "iWMMXt", "iWMMXt2",
};

static const char arm_note_owner[8] = "arch: ";

/* The note's description (its text) and size, when the note is whole.  */
static bool
arm_note_text (mirt *abfd, uint8_t *buf, uint64_t size, char **text, uint64_t *text_size)
{
  if (size < 12)
    return false;
  uint64_t namesz = abfd->target->get_32 (buf);
  uint64_t descsz = abfd->target->get_32 (buf + 4);
  if (namesz != 8 || size - 12 < namesz || descsz > size - 12 - namesz
      || std::memcmp (buf + 12, arm_note_owner, 8) != 0)
    return false;
  *text = reinterpret_cast<char *> (buf + 20);
  *text_size = descsz;
  return true;
}

/* The text need not be terminated inside the note.  */
static bool
note_text_is (const char *text, uint64_t text_size, const char *name)
{
  size_t len = std::strlen (name);
  return strnlen (text, text_size) == len && std::memcmp (text, name, len) == 0;
}

unsigned long
mirt_arm_get_mach_from_notes (mirt *abfd, const char *note_section)
{
  asection *sec = mirt_get_section_by_name (abfd, note_section);
  if (sec == nullptr || (sec->flags & SEC_HAS_CONTENTS) == 0 || sec->size == 0)
    return 0;
  uint8_t *buf;
  if (!mirt_malloc_and_get_section (abfd, sec, &buf))
    return 0;
  unsigned long mach = 0;
  char *text;
  uint64_t text_size;
  if (arm_note_text (abfd, buf, sec->size, &text, &text_size))
    for (const arm_note_arch &a : arm_note_archs)
      if (note_text_is (text, text_size, a.name))
	{
	  mach = a.mach;
	  break;
	}
  std::free (buf);
  return mach;
}

/* A name longer than the note's description is not written: the note
   keeps its size.  */
bool
mirt_arm_update_notes (mirt *abfd, const char *note_section)
{
  asection *sec = mirt_get_section_by_name (abfd, note_section);
  if (sec == nullptr || (sec->flags & SEC_HAS_CONTENTS) == 0)
    return true;
  if (sec->size == 0)
    return false;
  uint8_t *buf;
  if (!mirt_malloc_and_get_section (abfd, sec, &buf))
    return false;
  char *text;
  uint64_t text_size;
  bool ok = arm_note_text (abfd, buf, sec->size, &text, &text_size);
  if (ok)
    {
      uint64_t mach = mirt_get_mach (abfd);
      const char *name = mach < sizeof arm_note_names / sizeof arm_note_names[0]
			   ? arm_note_names[mach] : "unknown";
      size_t len = std::strlen (name) + 1;
      if (note_text_is (text, text_size, name))
	ok = true;
      else if (len > text_size)
	ok = false;
      else
	{
	  std::memcpy (text, name, len);
	  ok = mirt_set_section_contents (abfd, sec, buf, 0, sec->size);
	  if (!ok)
	    _mirt_error_handler ("warning: unable to update contents of %s section in %pB",
				 note_section, static_cast<void *> (abfd));
	}
    }
  std::free (buf);
  return ok;
}

bool
mirt_arm_merge_machines (mirt *ibfd, mirt *obfd)
{
  uint64_t in = mirt_get_mach (ibfd);
  uint64_t out = mirt_get_mach (obfd);
  if (out == 0)
    obfd->target->set_arch_mach (obfd, mirt_arch_arm, in);
  else if (in == 0)
    obfd->target->set_arch_mach (obfd, mirt_arch_arm, 0);
  else if (in > out)
    obfd->target->set_arch_mach (obfd, mirt_arch_arm, in);
  return true;
}
