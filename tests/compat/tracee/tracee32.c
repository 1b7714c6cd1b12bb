/* A 32-bit program for the tracing-layer tests: it only exits.  */

int
main (void)
{
  return 4;
}
