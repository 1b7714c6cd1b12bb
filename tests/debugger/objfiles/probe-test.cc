/* The probe layer over a probe type of the test's own: searches,
   "info probes", enabling and disabling, the ignore filter.  */

#include <gtest/gtest.h>

#include <fstream>

#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/probe.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

struct test_probe_ops;
extern const test_probe_ops the_test_probe_ops;

/* A probe at a fixed unrelocated address that remembers whether it is
   enabled.  */
struct test_probe : public probe
{
  test_probe (const char *name, CORE_ADDR address, kivarch *arch)
    : probe (name, "prov", address, arch)
  {
  }

  CORE_ADDR get_relocated_address (objfile *objfile) override
  {
    return get_address () + objfile->text_section_offset ();
  }

  unsigned get_argument_count (kivarch *) override { return 2; }
  bool can_evaluate_arguments () const override { return true; }
  value *evaluate_argument (unsigned, const frame_info_ptr &) override
  {
    return nullptr;
  }
  void compile_to_ax (agent_expr *, axs_value *, unsigned) override {}
  const static_probe_ops *get_static_ops () const override;

  std::vector<const char *> gen_info_probes_table_values () const override
  {
    return { enabled ? "yes" : "no" };
  }

  void enable () override { enabled = true; }
  void disable () override { enabled = false; }

  bool enabled = false;
};

struct test_probe_ops : public static_probe_ops
{
  bool is_linespec (const char **linespecp) const override
  {
    static const char *const keywords[] = { "-probe-test", nullptr };
    return probe_is_linespec_by_keyword (linespecp, keywords);
  }

  void get_probes (std::vector<std::unique_ptr<probe>> *probes,
		   objfile *objfile) const override
  {
    CORE_ADDR base = objfile->sections_start[objfile->sect_index_text]
		       .the_mirt_section->vma;
    probes->emplace_back (new test_probe ("beta", base + 4, objfile->arch ()));
    probes->emplace_back (new test_probe ("alpha", base, objfile->arch ()));
  }

  const char *type_name () const override { return "test"; }
  bool can_enable () const override { return true; }

  std::vector<probe_table_column> gen_info_probes_table_header () const
    override
  {
    return { { "enabled", "Enabled" } };
  }
};

const test_probe_ops the_test_probe_ops {};

const static_probe_ops *
test_probe::get_static_ops () const
{
  return &the_test_probe_ops;
}

TEST (ProbeTest, SearchListEnableAndKeywords)
{
  ensure_objfiles_test_env ();
  static bool registered;
  if (!registered)
    {
      all_static_probe_ops.insert (all_static_probe_ops.begin (),
				   &the_test_probe_ops);
      registered = true;
    }

  /* A copy of its own, so that its probe list is read with the test
     type present.  */
  std::string path = scratch_dir () + "/probe-prog";
  {
    std::ifstream in (fixture_path ("nopie"), std::ios::binary);
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << in.rdbuf ();
  }
  scoped_test_objfile objf (path);

  std::vector<probe *> found = find_probes_in_objfile (objf.get (), "prov",
						       "alpha");
  ASSERT_EQ (found.size (), 1u);
  EXPECT_TRUE (find_probes_in_objfile (objf.get (), "prov", "gamma").empty ());

  CORE_ADDR alpha_pc = found[0]->get_relocated_address (objf.get ());
  bound_probe at = find_probe_by_pc (alpha_pc);
  EXPECT_EQ (at.prob, found[0]);
  EXPECT_EQ (at.objfile, objf.get ());
  EXPECT_EQ (find_probe_by_pc (alpha_pc + 1).prob, nullptr);

  /* Sorted by provider and name; the type's column.  */
  std::string listing = run ("info probes");
  size_t alpha_row = listing.find ("alpha");
  size_t beta_row = listing.find ("beta");
  ASSERT_NE (alpha_row, std::string::npos) << listing;
  EXPECT_LT (alpha_row, beta_row);
  EXPECT_NE (listing.find ("Enabled"), std::string::npos) << listing;
  EXPECT_EQ (run ("info probes all nothing-like-this"),
	     "No probes matched.\n");
  /* A word after "info probes" must be a type; "all" takes filters.  */
  EXPECT_NE (run ("info probes [").find ("Undefined info probes command"),
	     std::string::npos);
  std::string bad = run ("info probes all [");
  EXPECT_NE (bad.find ("Invalid provider regexp"), std::string::npos) << bad;


  /* A keyword needs a blank after it.  */
  const char *text = "-probe-test prov:alpha";
  EXPECT_EQ (probe_linespec_to_static_ops (&text), &the_test_probe_ops);
  EXPECT_STREQ (text, "prov:alpha");
  text = "-probe-testX p:n";
  EXPECT_EQ (probe_linespec_to_static_ops (&text), nullptr);
  text = "-p foo";
  EXPECT_EQ (probe_linespec_to_static_ops (&text), &any_static_probe_ops);
}

TEST (ProbeTest, IgnoreFilter)
{
  ensure_objfiles_test_env ();
  EXPECT_FALSE (ignore_probe_p ("prov", "name", "obj", "test"));

  EXPECT_EQ (run ("maintenance ignore-probes prov"),
	     "ignore-probes filter has been set to:\nPROVIDER: 'prov'\n"
	     "PROBE_NAME: ''\nOBJNAME: ''\n");
  EXPECT_TRUE (ignore_probe_p ("prov", "name", "obj", "test"));
  EXPECT_FALSE (ignore_probe_p ("other", "name", "obj", "test"));

  /* A bad expression keeps the filter in force.  */
  EXPECT_NE (run ("maintenance ignore-probes [").find ("Invalid provider "
						      "regexp"),
	     std::string::npos);
  EXPECT_TRUE (ignore_probe_p ("prov", "name", "obj", "test"));

  EXPECT_NE (run ("maintenance ignore-probes -reset now")
	       .find ("-reset: no arguments allowed"), std::string::npos);
  EXPECT_TRUE (ignore_probe_p ("prov", "name", "obj", "test"));
  EXPECT_EQ (run ("maintenance ignore-probes -reset"),
	     "ignore-probes filter has been reset\n");
  EXPECT_FALSE (ignore_probe_p ("prov", "name", "obj", "test"));
}

} // namespace
