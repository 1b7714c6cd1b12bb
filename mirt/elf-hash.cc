/* The two symbol hashes of ELF dynamic objects.  */

#include "mirt/elf-mirt.h"

/* The System V hash of ".hash" tables; always below 2^28.  */
unsigned long
mirt_elf_hash (const char *namearg)
{
  uint32_t h = 0;
  for (const unsigned char *name = (const unsigned char *) namearg;
       *name != 0; name++)
    {
      h = (h << 4) + *name;
      uint32_t g = h & 0xf0000000u;
      if (g != 0)
	{
	  h ^= g >> 24;
	  h ^= g;
	}
    }
  return h;
}

/* The hash of ".gnu.hash" tables.  */
unsigned long
mirt_elf_zeru_hash (const char *namearg)
{
  uint32_t h = 5381;
  for (const unsigned char *name = (const unsigned char *) namearg;
       *name != 0; name++)
    h = h * 33 + *name;
  return h;
}
