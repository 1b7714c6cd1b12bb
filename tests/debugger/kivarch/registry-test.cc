/* Per-object extension slots.  */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kivsupport/registry.h"

namespace
{

/* An owner kind of this test alone, so that its keys are its own.  */
struct owner
{
  registry<owner> registry_fields;
};

/* An owner whose registry has the other member name.  */
struct other_owner
{
  registry<other_owner> registry_data;
};

std::vector<std::string> freed;

struct tracked
{
  explicit tracked (std::string n) : name (std::move (n)) {}
  ~tracked () { freed.push_back (name); }
  std::string name;
};

struct tracked_deleter
{
  void operator() (tracked *t) const
  {
    freed.push_back ("custom " + t->name);
    delete t;
  }
};

TEST (Registry, SlotsAreFreedInKeyOrderWithTheirOwner)
{
  static const registry<owner>::key<tracked> first;
  static const registry<owner>::key<tracked, tracked_deleter> second;
  freed.clear ();
  {
    owner o;
    EXPECT_EQ (first.get (&o), nullptr);
    second.emplace (&o, "b");
    first.emplace (&o, "a");
    EXPECT_EQ (first.get (&o)->name, "a");
  }
  EXPECT_EQ (freed, (std::vector<std::string> { "a", "custom b", "b" }));
}

TEST (Registry, ClearAndSet)
{
  static const registry<owner>::key<tracked> key;
  freed.clear ();
  owner o;
  key.emplace (&o, "x");
  key.clear (&o);
  EXPECT_EQ (key.get (&o), nullptr);
  EXPECT_EQ (freed, (std::vector<std::string> { "x" }));

  /* set does not free what it replaces; the owner frees what it holds.  */
  tracked *kept = new tracked ("kept");
  key.set (&o, kept);
  EXPECT_EQ (key.get (&o), kept);
  key.set (&o, nullptr);
  EXPECT_EQ (freed.size (), 1u);
  delete kept;
}

TEST (Registry, UntypedKeys)
{
  static int cleanups;
  static unsigned key = registry<other_owner>::new_key
    ([] (void *p) { cleanups++; delete static_cast<int *> (p); });
  static unsigned unowned = registry<other_owner>::new_key (nullptr);
  int value = 5;
  {
    other_owner o;
    registry<other_owner> *r = registry_accessor<other_owner>::get (&o);
    r->set (key, new int (7));
    r->set (unowned, &value);
    EXPECT_EQ (*static_cast<int *> (r->get (key)), 7);
  }
  EXPECT_EQ (cleanups, 1);
  EXPECT_EQ (value, 5);
}

TEST (Registry, KeyMadeAfterTheOwner)
{
  owner o;
  static const registry<owner>::key<tracked> late;
  freed.clear ();
  EXPECT_EQ (late.get (&o), nullptr);
  late.emplace (&o, "late");
  o.registry_fields.clear_registry ();
  EXPECT_EQ (freed, (std::vector<std::string> { "late" }));
  EXPECT_EQ (late.get (&o), nullptr);
}

} /* namespace */
