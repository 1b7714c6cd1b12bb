#include "kivsupport/tdesc.h"

#include <vector>

#include <gtest/gtest.h>

#include "internal-problem.h"
#include "kivsupport/xml-utils.h"

/* The least of a target description, as the target layer keeps it: an
   architecture, an OS ABI, compatible architectures and features.  */
struct tdesc_compatible_info
{
  std::string arch;
};

struct target_desc
{
  const char *arch = nullptr;
  const char *osabi = nullptr;
  std::vector<tdesc_compatible_info_up> compatible;
  std::vector<tdesc_feature_up> features;

  void accept (tdesc_element_visitor &v) const
  {
    v.visit_pre (this);
    for (const tdesc_feature_up &feature : features)
      feature->accept (v);
    v.visit_post (this);
  }
};

const char *
tdesc_architecture_name (const target_desc *d)
{
  return d->arch;
}

const char *
tdesc_osabi_name (const target_desc *d)
{
  return d->osabi;
}

const std::vector<tdesc_compatible_info_up> &
tdesc_compatible_info_list (const target_desc *d)
{
  return d->compatible;
}

const char *
tdesc_compatible_info_arch_name (const tdesc_compatible_info_up &c)
{
  return c->arch.c_str ();
}

namespace
{

TEST (TdescTest, PredefinedTypes)
{
  const char *names[] = {
    "bool", "int8", "int16", "int32", "int64", "int128", "uint8", "uint16",
    "uint32", "uint64", "uint128", "code_ptr", "data_ptr", "ieee_half",
    "ieee_single", "ieee_double", "arm_fpa_ext", "i387_ext", "bfloat16",
  };
  tdesc_feature empty ("f");
  for (int kind = 0; kind <= TDESC_TYPE_BFLOAT16; kind++)
    {
      tdesc_type *t = tdesc_predefined_type ((tdesc_type_kind) kind);
      EXPECT_EQ (t->name, names[kind]);
      EXPECT_EQ (t->kind, kind);
      EXPECT_EQ (tdesc_named_type (&empty, names[kind]), t);
    }
  EXPECT_EQ (tdesc_named_type (&empty, "no_such_type"), nullptr);

  EXPECT_EQ (internal_error_of ([] ()
    { tdesc_predefined_type (TDESC_TYPE_VECTOR); }),
	     "tdesc_predefined_type: bad predefined tdesc type");
}

TEST (TdescTest, RegistersResolveTypesByName)
{
  tdesc_feature f ("org.zeru.kiv.test");

  /* A feature type shadows the predefined one.  */
  tdesc_type_with_fields *own_int64 = tdesc_create_struct (&f, "int64");
  EXPECT_EQ (tdesc_named_type (&f, "int64"), own_int64);

  tdesc_feature g ("other");
  tdesc_create_reg (&g, "r0", 0, 1, nullptr, 64, "int64");
  tdesc_create_reg (&g, "r1", 1, 1, "general", 64, nullptr);
  tdesc_create_reg (&g, "r2", 2, 0, "", 128, "later_type");
  tdesc_create_vector (&g, "later_type", tdesc_predefined_type (TDESC_TYPE_UINT8),
		       16);

  ASSERT_EQ (g.registers.size (), 3u);
  EXPECT_EQ (g.registers[0]->resolved_type,
	     tdesc_predefined_type (TDESC_TYPE_INT64));
  EXPECT_EQ (g.registers[0]->group, "");
  EXPECT_EQ (g.registers[1]->type, "<unknown>");
  EXPECT_EQ (g.registers[1]->resolved_type, nullptr);
  EXPECT_EQ (g.registers[1]->group, "general");
  /* Types defined after the register are not found.  */
  EXPECT_EQ (g.registers[2]->resolved_type, nullptr);
}

TEST (TdescTest, FieldsAndTheirChecks)
{
  tdesc_feature f ("f");
  tdesc_type_with_fields *flags8 = tdesc_create_flags (&f, "fl8", 8);
  tdesc_type_with_fields *flags4 = tdesc_create_flags (&f, "fl4", 4);
  tdesc_add_bitfield (flags8, "wide", 0, 40);
  tdesc_add_bitfield (flags4, "narrow", 3, 5);
  tdesc_add_flag (flags4, 7, "F");
  EXPECT_EQ (flags8->fields[0].type->name, "uint64");
  EXPECT_EQ (flags4->fields[0].type->name, "uint32");
  EXPECT_EQ (flags4->fields[0].start, 3);
  EXPECT_EQ (flags4->fields[0].end, 5);
  EXPECT_EQ (flags4->fields[1].type->name, "bool");
  EXPECT_EQ (flags4->fields[1].start, 7);
  EXPECT_EQ (flags4->fields[1].end, 7);

  tdesc_type_with_fields *e = tdesc_create_enum (&f, "e", 4);
  tdesc_add_enum_value (e, 7, "X");
  EXPECT_EQ (e->fields[0].type->name, "int32");
  EXPECT_EQ (e->fields[0].start, 7);
  EXPECT_EQ (e->fields[0].end, -1);

  tdesc_type_with_fields *u = tdesc_create_union (&f, "u");
  tdesc_type_with_fields *s = tdesc_create_struct (&f, "s");
  EXPECT_EQ (s->size, 0);
  tdesc_set_struct_size (s, 12);
  EXPECT_EQ (s->size, 12);

  struct
  {
    std::function<void ()> call;
    const char *message;
  } cases[] = {
    { [&] () { tdesc_create_flags (&f, "bad", 0); },
      "tdesc_create_flags: Assertion `size > 0' failed." },
    { [&] () { tdesc_create_enum (&f, "bad", -1); },
      "tdesc_create_enum: Assertion `size > 0' failed." },
    { [&] () { tdesc_set_struct_size (u, 4); },
      "tdesc_set_struct_size: Assertion `type->kind == TDESC_TYPE_STRUCT' failed." },
    { [&] () { tdesc_set_struct_size (s, 0); },
      "tdesc_set_struct_size: Assertion `size > 0' failed." },
    { [&] () { tdesc_add_field (flags4, "x", e); },
      "tdesc_add_field: Assertion `type->kind == TDESC_TYPE_UNION || "
      "type->kind == TDESC_TYPE_STRUCT' failed." },
    { [&] () { tdesc_add_typed_bitfield (u, "x", 0, 1, e); },
      "tdesc_add_typed_bitfield: Assertion `type->kind == TDESC_TYPE_STRUCT "
      "|| type->kind == TDESC_TYPE_FLAGS' failed." },
    { [&] () { tdesc_add_typed_bitfield (s, "x", 4, 3, e); },
      "tdesc_add_typed_bitfield: Assertion `start >= 0 && end >= start' "
      "failed." },
    { [&] () { tdesc_add_bitfield (s, "x", -1, 3); },
      "tdesc_add_bitfield: Assertion `start >= 0 && end >= start' failed." },
    { [&] () { tdesc_add_flag (u, 1, "x"); },
      "tdesc_add_flag: Assertion `type->kind == TDESC_TYPE_FLAGS || "
      "type->kind == TDESC_TYPE_STRUCT' failed." },
    { [&] () { tdesc_add_enum_value (s, 1, "x"); },
      "tdesc_add_enum_value: Assertion `type->kind == TDESC_TYPE_ENUM' "
      "failed." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (internal_error_of (c.call), c.message);

  /* Nothing was added by the failed calls.  */
  EXPECT_TRUE (u->fields.empty ());
  EXPECT_TRUE (s->fields.empty ());
}

/* Two features from the same builder calls.  */
tdesc_feature_up
build_feature (const char *reg1_name)
{
  tdesc_feature_up f (new tdesc_feature ("org.zeru.kiv.i386.core"));
  tdesc_type_with_fields *eflags = tdesc_create_flags (f.get (), "i386_eflags", 4);
  tdesc_add_flag (eflags, 0, "CF");
  tdesc_create_reg (f.get (), "rip", 16, 1, nullptr, 64, "code_ptr");
  tdesc_create_reg (f.get (), reg1_name, 17, 1, "general", 32, "i386_eflags");
  return f;
}

TEST (TdescTest, Equality)
{
  tdesc_feature_up a = build_feature ("eflags");
  tdesc_feature_up b = build_feature ("eflags");
  EXPECT_TRUE (*a == *b);
  EXPECT_TRUE (*a == *a);

  tdesc_feature_up renamed = build_feature ("rflags");
  EXPECT_FALSE (*a == *renamed);

  /* Register fields that count, one at a time.  */
  tdesc_reg base (a.get (), "r", 1, 1, "g", 32, "int32");
  EXPECT_TRUE (base == tdesc_reg (a.get (), "r", 1, 1, "g", 32, "int32"));
  EXPECT_FALSE (base == tdesc_reg (a.get (), "r", 2, 1, "g", 32, "int32"));
  EXPECT_FALSE (base == tdesc_reg (a.get (), "r", 1, 0, "g", 32, "int32"));
  EXPECT_FALSE (base == tdesc_reg (a.get (), "r", 1, 1, "h", 32, "int32"));
  EXPECT_FALSE (base == tdesc_reg (a.get (), "r", 1, 1, "g", 64, "int32"));
  EXPECT_FALSE (base == tdesc_reg (a.get (), "r", 1, 1, "g", 32, "int64"));

  /* Types compare by name and kind only.  */
  tdesc_add_flag ((tdesc_type_with_fields *) b->types[0].get (), 1, "PF");
  EXPECT_TRUE (*a == *b);
  tdesc_create_union (b.get (), "extra");
  EXPECT_FALSE (*a == *b);
}

/* Checks that a visit reaches types before registers, in order.  */
struct order_visitor : tdesc_element_visitor
{
  void visit_pre (const tdesc_feature *f) override
  { seen.push_back ("pre " + f->name); }
  void visit_post (const tdesc_feature *f) override
  { seen.push_back ("post " + f->name); }
  void visit (const tdesc_type_vector *t) override
  { seen.push_back ("vector " + t->name); }
  void visit (const tdesc_type_with_fields *t) override
  { seen.push_back ("fields " + t->name); }
  void visit (const tdesc_reg *r) override
  { seen.push_back ("reg " + r->name); }

  std::vector<std::string> seen;
};

TEST (TdescTest, VisitOrder)
{
  tdesc_feature f ("f");
  tdesc_create_reg (&f, "r0", 0, 1, nullptr, 32, "int32");
  tdesc_create_vector (&f, "v", tdesc_predefined_type (TDESC_TYPE_INT8), 4);
  tdesc_create_reg (&f, "r1", 1, 1, nullptr, 32, "v");
  tdesc_create_struct (&f, "s");

  order_visitor v;
  f.accept (v);
  EXPECT_EQ (v.seen, (std::vector<std::string> {
    "pre f", "vector v", "fields s", "reg r0", "reg r1", "post f" }));
}

std::string
print_xml (const target_desc &desc)
{
  std::string out;
  print_xml_feature printer (&out);
  desc.accept (printer);
  return out;
}

TEST (TdescXmlTest, ExampleDescription)
{
  target_desc desc;
  desc.arch = "i386:x86-64";
  tdesc_feature *f = new tdesc_feature ("org.zeru.kiv.i386.core");
  desc.features.emplace_back (f);
  tdesc_type_with_fields *eflags = tdesc_create_flags (f, "i386_eflags", 4);
  tdesc_add_flag (eflags, 0, "CF");
  tdesc_create_reg (f, "rip", 16, 1, nullptr, 64, "code_ptr");

  EXPECT_EQ (print_xml (desc),
	     "<?xml version=\"1.0\"?>\n"
	     "<!DOCTYPE target SYSTEM \"kiv-target.dtd\">\n"
	     "<target>\n"
	     "  <architecture>i386:x86-64</architecture>\n"
	     "  <feature name=\"org.zeru.kiv.i386.core\">\n"
	     "    <flags id=\"i386_eflags\" size=\"4\">\n"
	     "      <field name=\"CF\" start=\"0\" end=\"0\" type=\"bool\"/>\n"
	     "    </flags>\n"
	     "    <reg name=\"rip\" bitsize=\"64\" type=\"code_ptr\" regnum=\"16\"/>\n"
	     "  </feature>\n"
	     "</target>\n");
}

TEST (TdescXmlTest, EveryKindOfElement)
{
  target_desc desc;
  desc.osabi = "FreeBSD";
  desc.compatible.emplace_back (new tdesc_compatible_info { "i386" });
  desc.compatible.emplace_back (new tdesc_compatible_info { "i8086" });
  tdesc_feature *f = new tdesc_feature ("feat");
  desc.features.emplace_back (f);

  tdesc_create_vector (f, "v4i8", tdesc_predefined_type (TDESC_TYPE_INT8), 4);
  tdesc_type_with_fields *s0 = tdesc_create_struct (f, "s0");
  tdesc_add_field (s0, "a", tdesc_predefined_type (TDESC_TYPE_UINT32));
  tdesc_type_with_fields *s8 = tdesc_create_struct (f, "s8");
  tdesc_set_struct_size (s8, 8);
  tdesc_add_bitfield (s8, "bits", 1, 3);
  tdesc_type_with_fields *u = tdesc_create_union (f, "u");
  tdesc_add_field (u, "x", tdesc_predefined_type (TDESC_TYPE_IEEE_SINGLE));
  tdesc_type_with_fields *e = tdesc_create_enum (f, "e", 4);
  tdesc_add_enum_value (e, 7, "X");
  tdesc_create_reg (f, "r", 3, 0, "vector", 32, "v4i8");

  EXPECT_EQ (print_xml (desc),
	     "<?xml version=\"1.0\"?>\n"
	     "<!DOCTYPE target SYSTEM \"kiv-target.dtd\">\n"
	     "<target>\n"
	     "  <osabi>FreeBSD</osabi>\n"
	     "  <compatible>i386</compatible>\n"
	     "  <compatible>i8086</compatible>\n"
	     "  <feature name=\"feat\">\n"
	     "    <vector id=\"v4i8\" type=\"int8\" count=\"4\"/>\n"
	     "    <struct id=\"s0\">\n"
	     "      <field name=\"a\" type=\"uint32\"/>\n"
	     "    </struct>\n"
	     "    <struct id=\"s8\" size=\"8\">\n"
	     "      <field name=\"bits\" start=\"1\" end=\"3\" type=\"uint64\"/>\n"
	     "    </struct>\n"
	     "    <union id=\"u\">\n"
	     "      <field name=\"x\" type=\"ieee_single\"/>\n"
	     "    </union>\n"
	     "    <enum id=\"e\" size=\"4\">\n"
	     "      <evalue name=\"X\" value=\"7\"/>\n"
	     "    </enum>\n"
	     "    <reg name=\"r\" bitsize=\"32\" type=\"v4i8\" regnum=\"3\""
	     " group=\"vector\" save-restore=\"no\"/>\n"
	     "  </feature>\n"
	     "</target>\n");
}

TEST (TdescXmlTest, BuiltinTypeIsAnError)
{
  std::string out = "@";
  print_xml_feature printer (&out);
  try
    {
      tdesc_predefined_type (TDESC_TYPE_INT8)->accept (printer);
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "xml output is not supported for type \"int8\".");
    }
  EXPECT_EQ (out, "@");
}

TEST (XmlEscapeTest, EscapeText)
{
  EXPECT_EQ (xml_escape_text ("a<b&c'd\"e>f"),
	     "a&lt;b&amp;c&apos;d&quot;e&gt;f");
  EXPECT_EQ (xml_escape_text (""), "");
  std::string s = "keep:";
  xml_escape_text_append (s, "\xc3\xa9<");
  EXPECT_EQ (s, "keep:\xc3\xa9&lt;");
}

TEST (XmlEscapeTest, StringXmlAppendf)
{
  std::string s;
  string_xml_appendf (s, "%s=%d", "<x>", 5);
  EXPECT_EQ (s, "&lt;x&gt;=5");

  s.clear ();
  string_xml_appendf (s, "<a n=\"%s\" v=\"%x\" w=\"%lu\" z=\"%llo\"/>",
		      "q\"", 255, (int64_t) 1 << 40, (int64_t) 8);
  EXPECT_EQ (s, "<a n=\"q&quot;\" v=\"ff\" w=\"1099511627776\" z=\"10\"/>");

  s.clear ();
  string_xml_appendf (s, "100%%");
  EXPECT_EQ (s, "100%%");

  /* Unknown conversions consume nothing; later ones still get their
     arguments.  */
  s.clear ();
  string_xml_appendf (s, "%5d %s", "&");
  EXPECT_EQ (s, "%5d &amp;");

  s.clear ();
  string_xml_appendf (s, "end %");
  EXPECT_EQ (s, "end %");
}

}
