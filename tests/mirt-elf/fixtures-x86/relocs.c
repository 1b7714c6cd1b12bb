/* Data and code whose relocations, in a relocatable object, are of known
   types: absolute 64-bit and 32-bit addresses, and PC-relative calls and
   loads.  */

extern int target_var;
extern void target_func (void);

int *abs_pointer = &target_var;	/* R_X86_64_64 / R_386_32 */

int
use_them (void)
{
  target_func ();		/* R_X86_64_PLT32 / R_386_PC32 */
  return target_var;		/* R_X86_64_PC32 / R_386_32 */
}
