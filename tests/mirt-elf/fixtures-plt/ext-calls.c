/* A shared object without the C library that calls two functions of
   another module, one of them also through a pointer: it links for
   every x86-64 ABI, x32 included, without that ABI's libraries.  */
extern int ext_one (int);
extern int ext_two (int);
int (*volatile taken) (int);
int call_them (int x) { taken = ext_two; return ext_one (x) + ext_two (x) + taken (x); }
