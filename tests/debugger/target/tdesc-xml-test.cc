/* Target descriptions read from XML, checked, cached and written back as
   XML.  */

#include <gtest/gtest.h>

#include <fstream>

#include "debugger/target/target-descriptions.h"
#include "debugger/target/xml-support.h"
#include "mirt/arch-info.h"
#include "target-test-env.h"
#include "tests/support/session-test.h"

namespace {

const char full_description[] = R"(<?xml version="1.0"?>
<!DOCTYPE target SYSTEM "kiv-target.dtd">
<target version="1.0">
  <architecture>i386:x86-64</architecture>
  <osabi>ZERU/Linux</osabi>
  <compatible>i386</compatible>
  <feature name="org.kiv.test.core">
    <vector id="v4f" type="ieee_single" count="4"/>
    <flags id="eflags" size="4">
      <field name="CF" start="0" end="0"/>
      <field name="IOPL" start="12" end="13"/>
    </flags>
    <struct id="pair">
      <field name="lo" type="uint32"/>
      <field name="hi" type="uint32"/>
    </struct>
    <union id="vec">
      <field name="f" type="v4f"/>
      <field name="p" type="pair"/>
    </union>
    <enum id="mode" size="4">
      <evalue name="off" value="0"/>
      <evalue name="on" value="1"/>
    </enum>
    <reg name="rax" bitsize="64" type="int64"/>
    <reg name="rip" bitsize="64" type="code_ptr" regnum="16"/>
    <reg name="eflags" bitsize="32" type="eflags" group="general"/>
    <reg name="xmm0" bitsize="128" type="vec" save-restore="no"/>
  </feature>
  <feature name="org.kiv.test.fp">
    <reg name="st0" bitsize="80" type="i387_ext"/>
  </feature>
</target>
)";

class TdescXmlTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_target_test_env (); }

  /* Parse TEXT, returning the description and what was warned.  */
  const target_desc *parse (const std::string &text, std::string *warn)
  {
    const target_desc *result = nullptr;
    *warn = output_of ([&] ()
      {
	result = string_read_description_xml (text.c_str ());
      });
    return result;
  }

  std::string parse_error (const std::string &text)
  {
    std::string warn;
    const target_desc *d = parse (text, &warn);
    EXPECT_EQ (d, nullptr) << text;
    return warn;
  }
};

TEST_F (TdescXmlTest, FullDescriptionRoundTrip)
{
  std::string warn;
  const target_desc *d = parse (full_description, &warn);
  ASSERT_NE (d, nullptr) << warn;
  EXPECT_EQ (warn, "");

  EXPECT_STREQ (tdesc_architecture_name (d), "i386:x86-64");
  EXPECT_EQ (tdesc_osabi (d), osabi_from_tdesc_string ("ZERU/Linux"));
  ASSERT_EQ (d->features.size (), 2u);
  const tdesc_feature *core = tdesc_find_feature (d, "org.kiv.test.core");
  ASSERT_NE (core, nullptr);
  ASSERT_EQ (core->registers.size (), 4u);
  EXPECT_EQ (core->registers[0]->target_regnum, 0);
  EXPECT_EQ (core->registers[1]->target_regnum, 16);
  /* Numbering goes on after an explicit number, across features.  */
  EXPECT_EQ (core->registers[2]->target_regnum, 17);
  EXPECT_EQ (core->registers[3]->save_restore, 0);
  EXPECT_EQ (d->features[1]->registers[0]->target_regnum, 19);
  EXPECT_TRUE (tdesc_has_registers (d));

  /* The XML form reads back into an equal description, and the same
     text gives the same (cached) record.  */
  const char *xml = tdesc_get_features_xml (d);
  ASSERT_EQ (xml[0], '@');
  const target_desc *again = parse (xml + 1, &warn);
  ASSERT_NE (again, nullptr) << warn << xml;
  EXPECT_TRUE (*again == *d);
  std::string xml2 = tdesc_get_features_xml (again);
  EXPECT_EQ (xml2, xml);

  EXPECT_EQ (string_read_description_xml (full_description), d);
}

TEST_F (TdescXmlTest, DefaultsFromTheDtd)
{
  std::string warn;
  const target_desc *d = parse (R"(<target>
    <feature name="f"><reg name="r0" bitsize="32"/></feature>
  </target>)", &warn);
  ASSERT_NE (d, nullptr) << warn;
  const tdesc_reg *r0 = d->features[0]->registers[0].get ();
  EXPECT_EQ (r0->type, "int");
  EXPECT_EQ (r0->save_restore, 1);
}

struct error_case
{
  const char *body;
  const char *message;
};

TEST_F (TdescXmlTest, Errors)
{
  const error_case cases[] = {
    { R"(<target version="2.0"/>)",
      "Target description has unsupported version \"2.0\"" },
    { R"(<target><architecture>no-such-arch</architecture></target>)",
      "Target description specified unknown architecture \"no-such-arch\"" },
    { R"(<target><feature name="f">
	   <reg name="r" bitsize="32" type="later"/>
	   <vector id="later" type="int8" count="4"/></feature></target>)",
      "Register \"r\" has unknown type \"later\"" },
    { R"(<target><feature name="f"><vector id="v" type="int8"
	   count="65537"/></feature></target>)",
      "Vector size 65537 is larger than maximum (65536)" },
    { R"(<target><feature name="f"><flags id="fl" size="4">
	   <field name="x" start="32" end="32"/></flags></feature></target>)",
      "Bitfield \"x\" does not fit in struct" },
    { R"(<target><feature name="f"><struct id="s" size="4">
	   <field name="x" type="int8"/></struct></feature></target>)",
      "Explicitly sized type cannot contain non-bitfield \"x\"" },
    { R"(<target><feature name="f"><struct id="s">
	   <field name="x" start="0" end="3"/></struct></feature></target>)",
      "Bitfields must live in explicitly sized types" },
    { R"(<target><feature name="f"><enum id="e" size="4294967297">
	   <evalue name="a" value="1"/></enum></feature></target>)",
      "Enum size 4294967297 is larger than maximum (65536)" },
    { R"(<target><feature name="f"><reg name="r" bitsize="12ab"/>
	   </feature></target>)",
      "Can't convert bitsize=\"12ab\" to an integer" },
    { R"(<target><architecture>i386</architecture>
	 <architecture>i386</architecture></target>)",
      "Element <architecture> only expected once" },
    /* A type that contains itself would make its conversion endless.  */
    { R"(<target><feature name="f"><union id="u">
	   <field name="self" type="u"/></union></feature></target>)",
      "Type \"u\" refers to itself" },
    { R"(<target><feature name="f"><struct id="s">
	   <field name="self" type="s"/></struct></feature></target>)",
      "Type \"s\" refers to itself" },
    /* Sizes the builders cannot take.  */
    { R"(<target><feature name="f"><flags id="fl" size="0">
	   <field name="x" start="0" end="0"/></flags></feature></target>)",
      "Flags size must be positive" },
  };

  for (const error_case &c : cases)
    {
      std::string warn = parse_error (c.body);
      EXPECT_NE (warn.find (c.message), std::string::npos)
	<< c.body << "\n" << warn;
      EXPECT_NE (warn.find ("Could not load XML target description; "
			    "ignoring"),
		 std::string::npos) << warn;
    }
}

TEST_F (TdescXmlTest, ErrorsCarryTheLine)
{
  std::string warn = parse_error ("<target>\n<feature name=\"f\">\n"
				  "<reg name=\"r\" bitsize=\"1\" type=\"x\"/>\n"
				  "</feature></target>");
  EXPECT_NE (warn.find ("while parsing target description (at line 3): "
			"Register \"r\" has unknown type \"x\""),
	     std::string::npos) << warn;
}

TEST_F (TdescXmlTest, DuplicateCompatibleWarns)
{
  std::string warn;
  const target_desc *d = parse (R"(<target>
    <compatible>i386</compatible><compatible>i386</compatible>
    <compatible>no-such</compatible></target>)", &warn);
  ASSERT_NE (d, nullptr) << warn;
  EXPECT_EQ (d->compatible.size (), 1u);
  EXPECT_NE (warn.find ("warning: "), std::string::npos) << warn;
}

TEST_F (TdescXmlTest, UnknownOsabiWarnsButReads)
{
  std::string warn;
  const target_desc *d = parse (R"(<target><osabi>Plan9</osabi></target>)",
				&warn);
  ASSERT_NE (d, nullptr);
  EXPECT_NE (warn.find ("Target description specified unknown osabi "
			"\"Plan9\""),
	     std::string::npos) << warn;
  EXPECT_EQ (tdesc_osabi_name (d), nullptr);
}

TEST_F (TdescXmlTest, NoExternalEntities)
{
  /* Only the built-in documents resolve; files and URLs never do.  */
  std::string warn = parse_error
    ("<!DOCTYPE target SYSTEM \"/etc/passwd\"><target/>");
  EXPECT_NE (warn.find ("while parsing target description: "),
	     std::string::npos) << warn;

  warn = parse_error (R"(<?xml version="1.0"?>
<!DOCTYPE target [ <!ENTITY e SYSTEM "file:///etc/hostname"> ]>
<target><architecture>&e;</architecture></target>)");
  EXPECT_NE (warn.find ("while parsing target description"),
	     std::string::npos) << warn;

  /* A string description cannot include anything.  */
  warn = parse_error (R"(<target><xi:include href="other.xml"/></target>)");
  EXPECT_NE (warn.find ("Could not load XML target description"),
	     std::string::npos) << warn;
}

TEST_F (TdescXmlTest, FilesAndIncludes)
{
  std::string dir = std::string (KIV_BUILD_DIR) + "/tests/tdesc-xml-test";
  std::string mkdir = "mkdir -p " + dir;
  ASSERT_EQ (system (mkdir.c_str ()), 0);
  std::ofstream (dir + "/main.xml")
    << "<target><xi:include href=\"core.xml\"/></target>";
  std::ofstream (dir + "/core.xml")
    << "<feature name=\"core\"><reg name=\"a\" bitsize=\"8\"/></feature>";

  std::string main = dir + "/main.xml";
  std::string warn;
  const target_desc *d = nullptr;
  warn = output_of ([&] () { d = file_read_description_xml (main.c_str ()); });
  ASSERT_NE (d, nullptr) << warn;
  ASSERT_EQ (d->features.size (), 1u);
  EXPECT_EQ (d->features[0]->name, "core");
  EXPECT_EQ (file_read_description_xml (main.c_str ()), d);

  std::string missing = dir + "/missing.xml";
  warn = output_of ([&] ()
    {
      EXPECT_EQ (file_read_description_xml (missing.c_str ()), nullptr);
    });
  EXPECT_NE (warn.find ("Could not open \"" + missing + "\""),
	     std::string::npos) << warn;

  /* The description printed as XML.  */
  std::string printed = run (("maintenance print xml-tdesc " + main).c_str ());
  EXPECT_NE (printed.find ("<feature name=\"core\">"), std::string::npos)
    << printed;
  EXPECT_NE (printed.find ("<reg name=\"a\" bitsize=\"8\" type=\"int\" "
			   "regnum=\"0\"/>"),
	     std::string::npos) << printed;
}

TEST_F (TdescXmlTest, FromTheTarget)
{
  fake_process_target t;
  t.objects["target.xml"]
    = "<target><xi:include href=\"f.xml\"/></target>";
  t.objects["f.xml"] = "<feature name=\"remote\"/>";
  start_fake_process (&t);

  const target_desc *d = nullptr;
  std::string warn = output_of ([&] ()
    {
      d = target_read_description_xml (current_inferior ()->top_target ());
    });
  ASSERT_NE (d, nullptr) << warn;
  EXPECT_EQ (d->features[0]->name, "remote");

  std::optional<std::string> text
    = target_fetch_description_xml (current_inferior ()->top_target ());
  ASSERT_TRUE (text.has_value ());
  EXPECT_EQ (*text, "<target><feature name=\"remote\"/></target>");

  stop_fake_process (&t);
}

TEST_F (TdescXmlTest, PrintAsC)
{
  std::string dir = std::string (KIV_BUILD_DIR) + "/tests/tdesc-xml-test";
  ASSERT_EQ (system (("mkdir -p " + dir + "/features/i386").c_str ()), 0);
  std::string file = dir + "/features/i386/64bit-test.xml";
  std::ofstream (file) << R"(<target><feature name="org.kiv.i386.test">
  <flags id="fl" size="4"><field name="a" start="0" end="0"/>
  <field name="b" start="1" end="2"/></flags>
  <reg name="r0" bitsize="32"/><reg name="r1" bitsize="32" regnum="8"/>
</feature></target>)";

  std::string out = run (("maintenance print c-tdesc " + file).c_str ());
  EXPECT_NE (out.find ("  Original: 64bit-test.xml */"), std::string::npos)
    << out;
  EXPECT_NE (out.find ("initialize_tdesc_64bit_test (void)"),
	     std::string::npos) << out;
  EXPECT_NE (out.find ("  tdesc_add_flag (type_with_fields, 0, \"a\");"),
	     std::string::npos) << out;
  EXPECT_NE (out.find ("  tdesc_create_reg (feature, \"r1\", 8, 1, NULL, "
		       "32, \"int\");"),
	     std::string::npos) << out;

  out = run (("maintenance print c-tdesc -single-feature " + file).c_str ());
  EXPECT_NE (out.find ("create_feature_i386_64bit_test "
		       "(struct target_desc *result, long regnum)"),
	     std::string::npos) << out;
  EXPECT_NE (out.find ("  regnum = 8;\n"), std::string::npos) << out;

  EXPECT_EQ (run ("maintenance print c-tdesc"),
	     "ERROR: There is no target description to print.");
}

TEST (XmlSupportTest, BuiltinsAndNumbers)
{
  ensure_target_test_env ();
  EXPECT_NE (fetch_xml_builtin ("kiv-target.dtd"), nullptr);
  EXPECT_EQ (fetch_xml_builtin ("nope.dtd"), nullptr);

  unsigned char buf[8];
  EXPECT_EQ (xml_builtin_xfer_partial ("nope.dtd", buf, nullptr, 0, 8), -1);
  LONGEST len = strlen (fetch_xml_builtin ("xinclude.dtd"));
  EXPECT_EQ (xml_builtin_xfer_partial ("xinclude.dtd", buf, nullptr, len, 8),
	     0);
  EXPECT_EQ (xml_builtin_xfer_partial ("xinclude.dtd", buf, nullptr,
				       len - 3, 8),
	     3);
}

/* XInclude nesting: a chain of 31 documents below the top one expands,
   one more does not.  */
TEST (XmlSupportTest, IncludeDepth)
{
  ensure_target_test_env ();
  auto chain = [] (int depth)
    {
      return [depth] (const char *href) -> std::optional<std::string>
	{
	  int n = atoi (href);
	  if (n >= depth)
	    return std::string ("<leaf/>");
	  return string_printf ("<xi:include href=\"%d\"/>", n + 1);
	};
    };

  std::string out;
  auto ok = chain (31);
  std::string warn = output_of ([&] ()
    {
      EXPECT_TRUE (xml_process_xincludes (out, "test", "<a><xi:include "
					  "href=\"1\"/></a>", ok, 0));
    });
  EXPECT_EQ (out, "<a><leaf/></a>");

  auto deep = chain (32);
  out.clear ();
  warn = output_of ([&] ()
    {
      EXPECT_FALSE (xml_process_xincludes (out, "test", "<a><xi:include "
					   "href=\"1\"/></a>", deep, 0));
    });
  EXPECT_NE (warn.find ("Maximum XInclude depth (30) exceeded"),
	     std::string::npos) << warn;
}

} /* namespace */
