/* Minimal symbols: hashing, the reader's recording and installation, the
   ELF reader's symbol kinds on real programs of this machine (checked
   against llvm-nm), and the lookups by name and address.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <unistd.h>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "objfiles-test-env.h"

namespace {

TEST (MsymbolHashTest, HashFoldsCaseAndSkipsBlanks)
{
  /* h = h * 67 + tolower (c) - 113, in 32 bits.  */
  EXPECT_EQ (msymbol_hash ("main"), 4293691881u);
  EXPECT_EQ (msymbol_hash ("puts@plt"), 324493204u);
  EXPECT_EQ (msymbol_hash ("MAIN"), msymbol_hash ("main"));
  EXPECT_EQ (msymbol_hash (""), 0u);

  /* The blank-insensitive hash stops at the parameter list.  */
  EXPECT_EQ (msymbol_hash_iw ("ns::foo (int)"), msymbol_hash ("ns::foo"));
  EXPECT_EQ (msymbol_hash_iw ("ns :: foo(int)"), msymbol_hash ("ns::foo"));
  EXPECT_EQ (msymbol_hash_iw ("foo"), msymbol_hash ("foo"));
}

TEST (MsymbolHashTest, TypeNames)
{
  EXPECT_STREQ (mst_str (mst_text_zeru_ifunc), "mst_text_zeru_ifunc");
  EXPECT_STREQ (mst_str (mst_file_bss), "mst_file_bss");
  EXPECT_STREQ (mst_str ((minimal_symbol_type) 12), "mst_???");
  EXPECT_EQ (msym_prefer_to_msym_type (lookup_msym_prefer::trampoline),
	     mst_solib_trampoline);
}

/* An objfile without a file, for recording symbols by hand.  */
class scoped_anonymous_objfile
{
public:
  scoped_anonymous_objfile ()
  {
    ensure_objfiles_test_env ();
    m_objfile = objfile::make (nullptr, nullptr, OBJF_NOT_FILENAME);
  }
  ~scoped_anonymous_objfile () { m_objfile->unlink (); }

  objfile *get () const { return m_objfile; }

private:
  objfile *m_objfile;
};

TEST (MinimalSymbolReaderTest, InstallSortsAndCompacts)
{
  scoped_anonymous_objfile objf;

  minimal_symbol_reader reader (objf.get ());
  reader.record_full ("zeta", true, unrelocated_addr (0x20), mst_text, -1);
  reader.record_full ("alpha", true, unrelocated_addr (0x20), mst_text, -1);
  reader.record_full ("dup", true, unrelocated_addr (0x10), mst_text, -1);
  reader.record_full ("dup", true, unrelocated_addr (0x10), mst_unknown, -1);
  /* The same name and address in another section stays a symbol of its
     own.  */
  reader.record_full ("dup", true, unrelocated_addr (0x10), mst_data, 3);
  /* Markers of compiled plug-in code are never kept.  */
  EXPECT_EQ (reader.record_full ("lenc_compiled.", true,
				 unrelocated_addr (0x30), mst_file_text, -1),
	     nullptr);
  EXPECT_NE (reader.record_full ("lenc_compiled.", true,
				 unrelocated_addr (0x30), mst_data, -1),
	     nullptr);
  /* More than one block of records.  */
  for (int i = 0; i < 300; i++)
    reader.record_full ("many" + std::to_string (i), true,
			unrelocated_addr (0x1000 + i), mst_file_text, -1);
  reader.install ();

  objfile_per_mirt_storage *storage = objf.get ()->per_mirt;
  ASSERT_EQ (storage->minimal_symbol_count, 305);
  minimal_symbol *syms = storage->msymbols.get ();
  for (int i = 1; i < storage->minimal_symbol_count; i++)
    ASSERT_LE (syms[i - 1].unrelocated_address (),
	       syms[i].unrelocated_address ());

  /* At 0x10: the two "dup" of section -1 became one of type text.  */
  int dups = 0;
  for (int i = 0; i < storage->minimal_symbol_count; i++)
    if (strcmp (syms[i].linkage_name (), "dup") == 0)
      {
	dups++;
	if (syms[i].section_index () == -1)
	  EXPECT_EQ (syms[i].type (), mst_text);
	else
	  EXPECT_EQ (syms[i].type (), mst_data);
      }
  EXPECT_EQ (dups, 2);

  /* Names at one address sort by strcmp.  */
  bound_minimal_symbol alpha = lookup_minimal_symbol ("alpha", nullptr,
						      objf.get ());
  bound_minimal_symbol zeta = lookup_minimal_symbol ("zeta", nullptr,
						     objf.get ());
  ASSERT_NE (alpha.minsym, nullptr);
  ASSERT_NE (zeta.minsym, nullptr);
  EXPECT_LT (alpha.minsym, zeta.minsym);

  EXPECT_NE (lookup_minimal_symbol ("many299", nullptr, objf.get ()).minsym,
	     nullptr);
  CORE_ADDR addr = 1;
  EXPECT_TRUE (find_minimal_symbol_address ("nothing", &addr, objf.get ()));
  EXPECT_EQ (addr, 1u);
  EXPECT_FALSE (find_minimal_symbol_address ("many1", &addr, objf.get ()));
  EXPECT_EQ (addr, 0x1001u);
}

TEST (MinimalSymbolReaderTest, SecondInstallMergesAndEmptyOneDoesNothing)
{
  scoped_anonymous_objfile objf;

  {
    minimal_symbol_reader reader (objf.get ());
    reader.record_full ("first", true, unrelocated_addr (0x40), mst_text, -1);
    reader.install ();
  }
  {
    minimal_symbol_reader reader (objf.get ());
    reader.install ();
  }
  EXPECT_EQ (objf.get ()->per_mirt->minimal_symbol_count, 1);
  {
    minimal_symbol_reader reader (objf.get ());
    reader.record_full ("second", true, unrelocated_addr (0x20), mst_text,
			-1);
    reader.install ();
  }
  EXPECT_EQ (objf.get ()->per_mirt->minimal_symbol_count, 2);
  EXPECT_NE (lookup_minimal_symbol ("first", nullptr, objf.get ()).minsym,
	     nullptr);
  EXPECT_NE (lookup_minimal_symbol ("second", nullptr, objf.get ()).minsym,
	     nullptr);

  /* Once the file's symbols are read, readers of it keep nothing.  */
  objf.get ()->per_mirt->minsyms_read = true;
  minimal_symbol_reader reader (objf.get ());
  reader.record_full ("third", true, unrelocated_addr (0x60), mst_text, -1);
  reader.install ();
  EXPECT_EQ (objf.get ()->per_mirt->minimal_symbol_count, 2);
}

TEST (MinimalSymbolLookupTest, GlobalBeatsFileLocalBeatsTrampoline)
{
  scoped_anonymous_objfile first;
  scoped_anonymous_objfile second;

  {
    minimal_symbol_reader reader (first.get ());
    minimal_symbol *m
      = reader.record_full ("sym", true, unrelocated_addr (0x10),
			    mst_file_text, -1);
    m->filename = "a.c";
    reader.record_full ("tramp", true, unrelocated_addr (0x20),
			mst_solib_trampoline, -1);
    reader.install ();
  }
  {
    minimal_symbol_reader reader (second.get ());
    reader.record_full ("sym", true, unrelocated_addr (0x30), mst_text, -1);
    reader.record_full ("tramp", true, unrelocated_addr (0x40),
			mst_solib_trampoline, -1);
    reader.install ();
  }

  bound_minimal_symbol found = lookup_minimal_symbol ("sym");
  ASSERT_NE (found.minsym, nullptr);
  EXPECT_EQ (found.objfile, second.get ());
  EXPECT_EQ (found.minsym->type (), mst_text);

  /* The first trampoline scanned wins.  */
  found = lookup_minimal_symbol ("tramp");
  ASSERT_NE (found.minsym, nullptr);
  EXPECT_EQ (found.objfile, first.get ());

  /* With a source file, file-local symbols count only when theirs
     matches its base name.  */
  found = lookup_minimal_symbol ("sym", "/src/a.c", first.get ());
  ASSERT_NE (found.minsym, nullptr);
  EXPECT_EQ (found.minsym->type (), mst_file_text);
  EXPECT_EQ (lookup_minimal_symbol ("sym", "b.c", first.get ()).minsym,
	     nullptr);

  found = lookup_minimal_symbol_text ("sym", nullptr);
  ASSERT_NE (found.minsym, nullptr);
  EXPECT_EQ (found.minsym->type (), mst_text);
  found = lookup_minimal_symbol_text ("sym", first.get ());
  ASSERT_NE (found.minsym, nullptr);
  EXPECT_EQ (found.minsym->type (), mst_file_text);
}

/* The defined symbols of FILE as llvm-nm lists them: name -> (type
   letter, value, size).  */
struct nm_symbol
{
  char type;
  uint64_t value;
  uint64_t size;
};

std::multimap<std::string, nm_symbol>
llvm_nm (const std::string &file)
{
  std::multimap<std::string, nm_symbol> result;
  std::string cmd = "llvm-nm -P --defined-only '" + file + "' 2>/dev/null";
  FILE *p = popen (cmd.c_str (), "r");
  if (p == nullptr)
    return result;
  char line[4096];
  while (fgets (line, sizeof line, p) != nullptr)
    {
      std::istringstream in (line);
      std::string name, value, size;
      char type;
      if (!(in >> name >> type >> value))
	continue;
      in >> size;
      nm_symbol sym { type, strtoull (value.c_str (), nullptr, 16),
		      size.empty () ? 0 : strtoull (size.c_str (), nullptr,
						    16) };
      result.emplace (name, sym);
    }
  pclose (p);
  return result;
}

/* The kinds the ELF reader gives to llvm-nm's type letters ('W' and 'V', weak
   of any kind, says too little).  */
minimal_symbol_type
expected_type (char nm_type)
{
  switch (nm_type)
    {
    case 'T': return mst_text;
    case 't': return mst_file_text;
    case 'i': return mst_text_zeru_ifunc;
    case 'D': case 'R': return mst_data;
    case 'd': case 'r': return mst_file_data;
    case 'B': return mst_bss;
    case 'b': return mst_file_bss;
    default: return nr_minsym_types;
    }
}

class ElfReaderTest : public ::testing::TestWithParam<const char *>
{
};

/* Every defined symbol llvm-nm sees is a minimal symbol of the same
   address and kind, with its size.  */
TEST_P (ElfReaderTest, AgreesWithLlvmNm)
{
  std::string path = fixture_path (GetParam ());
  auto nm = llvm_nm (path);
  if (nm.empty ())
    GTEST_SKIP () << "llvm-nm gives nothing for " << path;

  scoped_test_objfile objf (path);
  int checked = 0;
  for (const auto &[name, sym] : nm)
    {
      minimal_symbol_type want = expected_type (sym.type);
      if (want == nr_minsym_types || name.find ('@') != std::string::npos
	  || name.compare (0, 2, ".L") == 0)
	continue;
      if (nm.count (name) != 1)
	continue;

      SCOPED_TRACE (name);
      bound_minimal_symbol found = lookup_minimal_symbol (name.c_str (),
							  nullptr,
							  objf.get ());
      ASSERT_NE (found.minsym, nullptr);
      EXPECT_EQ ((CORE_ADDR) found.minsym->unrelocated_address (), sym.value);
      /* llvm-nm marks local indirect functions 'i' too; they are
	 file-local code.  */
      if (sym.type == 'i' && found.minsym->type () == mst_file_text)
	;
      else
	EXPECT_EQ (found.minsym->type (), want);
      EXPECT_TRUE (found.minsym->has_size ());
      EXPECT_EQ (found.minsym->size (), sym.size);
      checked++;
    }
  EXPECT_GT (checked, 5);
}

INSTANTIATE_TEST_SUITE_P (Programs, ElfReaderTest,
			  ::testing::Values ("nopie", "pie", "static"));

TEST (ElfReaderKindsTest, PltStubsIfuncsAndFileNames)
{
  scoped_test_objfile objf (fixture_path ("nopie"));

  bound_minimal_symbol plt = lookup_minimal_symbol ("puts@plt", nullptr,
						    objf.get ());
  ASSERT_NE (plt.minsym, nullptr);
  EXPECT_EQ (plt.minsym->type (), mst_text);
  obj_section *plt_section = plt.obj_section ();
  ASSERT_NE (plt_section, nullptr);
  EXPECT_EQ (strncmp (plt_section->the_mirt_section->name, ".plt", 4), 0);

  /* The stub's plain name is a trampoline of the same address, made up
     by the reader.  */
  bound_minimal_symbol tramp = lookup_minimal_symbol ("puts", nullptr,
						      objf.get ());
  ASSERT_NE (tramp.minsym, nullptr);
  EXPECT_EQ (tramp.minsym->type (), mst_solib_trampoline);
  EXPECT_EQ (tramp.value_address (), plt.value_address ());
  EXPECT_TRUE (tramp.minsym->created_by_kiv ());
  EXPECT_TRUE (tramp.minsym->has_size ());

  /* Its GOT slot, one data pointer wide.  */
  bound_minimal_symbol slot = lookup_minimal_symbol ("puts@got.plt", nullptr,
						     objf.get ());
  ASSERT_NE (slot.minsym, nullptr);
  EXPECT_EQ (slot.minsym->type (), mst_slot_got_plt);
  EXPECT_EQ (slot.minsym->size (), 8u);

  bound_minimal_symbol ifunc = lookup_minimal_symbol ("add", nullptr,
						      objf.get ());
  ASSERT_NE (ifunc.minsym, nullptr);
  EXPECT_EQ (ifunc.minsym->type (), mst_text_zeru_ifunc);

  bound_minimal_symbol local = lookup_minimal_symbol ("file_function",
						      nullptr, objf.get ());
  ASSERT_NE (local.minsym, nullptr);
  EXPECT_EQ (local.minsym->type (), mst_file_text);
  EXPECT_STREQ (local.minsym->filename, "minsym-prog.c");

  /* By address: inside main, main; at the stub, the stub by default and
     the trampoline when asked.  */
  bound_minimal_symbol main_sym = lookup_minimal_symbol ("main", nullptr,
							 objf.get ());
  ASSERT_NE (main_sym.minsym, nullptr);
  bound_minimal_symbol at
    = lookup_minimal_symbol_by_pc (main_sym.value_address () + 1);
  EXPECT_EQ (at.minsym, main_sym.minsym);
  EXPECT_EQ (minimal_symbol_upper_bound (main_sym),
	     main_sym.value_address () + main_sym.minsym->size ());

  at = lookup_minimal_symbol_by_pc (plt.value_address ());
  ASSERT_NE (at.minsym, nullptr);
  EXPECT_STREQ (at.minsym->linkage_name (), "puts@plt");
  at = lookup_minimal_symbol_by_pc_section (plt.value_address (), nullptr,
					    lookup_msym_prefer::trampoline);
  ASSERT_NE (at.minsym, nullptr);
  EXPECT_EQ (at.minsym->type (), mst_solib_trampoline);

  CORE_ADDR func;
  EXPECT_TRUE (msymbol_is_function (objf.get (), main_sym.minsym, &func));
  EXPECT_EQ (func, main_sym.value_address ());
}

TEST (ElfReaderKindsTest, RelocatedPieFindsSymbolsAtTheirNewAddresses)
{
  scoped_test_objfile objf (fixture_path ("pie"));
  bound_minimal_symbol main_sym = lookup_minimal_symbol ("main", nullptr,
							 objf.get ());
  ASSERT_NE (main_sym.minsym, nullptr);
  CORE_ADDR unrelocated = main_sym.value_address ();

  const CORE_ADDR slide = 0x555555554000;
  objfile_rebase (objf.get (), slide);
  EXPECT_EQ (main_sym.value_address (), unrelocated + slide);
  bound_minimal_symbol at
    = lookup_minimal_symbol_by_pc (unrelocated + slide + 2);
  EXPECT_EQ (at.minsym, main_sym.minsym);
  EXPECT_EQ (lookup_minimal_symbol_by_pc (unrelocated + 2).minsym, nullptr);

  /* Rebasing sets the offsets; it does not add to them.  */
  objfile_rebase (objf.get (), slide);
  EXPECT_EQ (main_sym.value_address (), unrelocated + slide);
}

TEST (ElfReaderKindsTest, TwoObjfilesOfOneFileShareTheirSymbols)
{
  scoped_test_objfile first (fixture_path ("nopie"));
  scoped_test_objfile second (fixture_path ("nopie"), objfile_flags ());
  EXPECT_EQ (first->obfd.get (), second->obfd.get ());
  EXPECT_EQ (first->per_mirt, second->per_mirt);
}

} // namespace

namespace {

TEST (MinimalSymbolLookupTest, DemangledNamesOfALibrary)
{
  const char *libstdcxx = "/usr/lib/x86_64-linux-gnu/libstdc++.so.6";
  if (access (libstdcxx, R_OK) != 0)
    GTEST_SKIP () << "no " << libstdcxx;
  scoped_test_objfile objf (libstdcxx, OBJF_SHARED);

  /* The C++ names are demangled when installed, and found by their
     demangled form as well as their linkage name.  */
  bound_minimal_symbol by_linkage
    = lookup_minimal_symbol ("_ZSt9terminatev", nullptr, objf.get ());
  ASSERT_NE (by_linkage.minsym, nullptr);
  EXPECT_EQ (by_linkage.minsym->language (), language_cplus);
  EXPECT_STREQ (by_linkage.minsym->demangled_name (), "std::terminate()");

  bound_minimal_symbol by_name
    = lookup_minimal_symbol ("std::terminate()", nullptr, objf.get ());
  EXPECT_EQ (by_name.minsym, by_linkage.minsym);
  EXPECT_NE (objf->per_mirt->demangled_hash_languages
	     & (1u << language_cplus), 0u);
}

} // namespace
