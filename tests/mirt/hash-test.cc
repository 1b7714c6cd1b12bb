// String hash tables and string tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

struct MirtHashTable : testing::Test
{
  mirt_hash_table table {};
  std::vector<std::string> keys;

  void SetUp () override
  {
    ASSERT_TRUE (mirt_hash_table_init_n (&table, mirt_hash_newfunc,
					 sizeof (mirt_hash_entry), 31));
  }
  void TearDown () override { mirt_hash_table_free (&table); }
};

TEST_F (MirtHashTable, GrowsPastThreeQuarters)
{
  for (int i = 0; i < 23; i++)
    ASSERT_NE (mirt_hash_lookup (&table, ("k" + std::to_string (i)).c_str (),
				 true, true), nullptr);
  EXPECT_EQ (table.size, 31u);
  mirt_hash_lookup (&table, "k23", true, true);
  EXPECT_EQ (table.size, 61u);
  EXPECT_EQ (table.count, 24u);
  for (int i = 0; i < 24; i++)
    EXPECT_NE (mirt_hash_lookup (&table, ("k" + std::to_string (i)).c_str (),
				 false, false), nullptr) << i;
  EXPECT_EQ (mirt_hash_lookup (&table, "k24", false, false), nullptr);
}

TEST_F (MirtHashTable, DuplicatesKeepTheirOrderAcrossGrowth)
{
  const char *name = "dup";
  uint64_t h = _mirt_hash_string (name);
  mirt_hash_entry *first = mirt_hash_insert (&table, name, h);
  mirt_hash_entry *second = mirt_hash_insert (&table, name, h);
  EXPECT_EQ (mirt_hash_lookup (&table, name, false, false), second);
  for (int i = 0; i < 100; i++)
    mirt_hash_lookup (&table, ("x" + std::to_string (i)).c_str (), true,
		      true);
  EXPECT_GT (table.size, 61u);
  EXPECT_EQ (mirt_hash_lookup (&table, name, false, false), second);
  EXPECT_EQ (second->next, first);
}

TEST_F (MirtHashTable, CopiedKeysOutliveTheCaller)
{
  {
    std::string temp = "transient";
    mirt_hash_lookup (&table, temp.c_str (), true, true);
    temp.assign (temp.size (), 'X');
  }
  EXPECT_NE (mirt_hash_lookup (&table, "transient", false, false), nullptr);
}

TEST_F (MirtHashTable, TraversalStopsAndUnfreezes)
{
  for (int i = 0; i < 10; i++)
    mirt_hash_lookup (&table, ("t" + std::to_string (i)).c_str (), true,
		      true);
  int visited = 0;
  mirt_hash_traverse (&table,
		      [] (mirt_hash_entry *, void *info) {
			return ++*static_cast<int *> (info) < 3;
		      },
		      &visited);
  EXPECT_EQ (visited, 3);
  EXPECT_EQ (table.frozen, 0u);
}

TEST_F (MirtHashTable, RenameMovesTheEntry)
{
  mirt_hash_entry *e = mirt_hash_lookup (&table, "old", true, false);
  mirt_hash_rename (&table, "new", e);
  EXPECT_EQ (mirt_hash_lookup (&table, "old", false, false), nullptr);
  EXPECT_EQ (mirt_hash_lookup (&table, "new", false, false), e);
}

TEST (MirtHash, TableWithoutBuckets)
{
  mirt_hash_table t {};
  ASSERT_TRUE (mirt_hash_table_init_n (&t, mirt_hash_newfunc,
				       sizeof (mirt_hash_entry), 0));
  EXPECT_EQ (mirt_hash_lookup (&t, "a", false, false), nullptr);
  mirt_hash_entry *e = mirt_hash_lookup (&t, "a", true, true);
  ASSERT_NE (e, nullptr);
  EXPECT_EQ (mirt_hash_lookup (&t, "a", false, false), e);
  mirt_hash_table_free (&t);
}

TEST (MirtHash, DefaultSize)
{
  EXPECT_EQ (mirt_hash_set_default_size (4051), 4093u);
  EXPECT_EQ (mirt_hash_set_default_size (0), 31u);
  EXPECT_EQ (mirt_hash_set_default_size (31), 31u);
  EXPECT_EQ (mirt_hash_set_default_size (0x7fffffff), 134217689u);
  mirt_hash_set_default_size (4051);
}

TEST (MirtHash, StringTables)
{
  mirt_strtab_hash *t = _mirt_string_hash_create ();
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (_mirt_string_hash_add (t, "abc", true, true), 0u);
  EXPECT_EQ (_mirt_string_hash_add (t, "abc", true, true), 0u);
  EXPECT_EQ (_mirt_string_hash_add (t, "abc", false, true), 4u);
  EXPECT_EQ (_mirt_string_hash_add (t, "", true, false), 8u);
  EXPECT_EQ (_mirt_string_hash_size (t), 9u);
  _mirt_string_hash_free (t);

  t = _mirt_string_hash_create_prefixed (false);
  EXPECT_EQ (_mirt_string_hash_add (t, "abc", true, true), 2u);
  EXPECT_EQ (_mirt_string_hash_size (t), 6u);
  _mirt_string_hash_free (t);
}

TEST (MirtHash, StringTableEmission)
{
  const mirt_target *vec = toy::make_vector ("toy-strtab", 1, { "STR1" });
  toy::scoped_targets targets ({ vec });
  mirt *out = toy::memory_output ("toy-strtab");
  ASSERT_NE (out, nullptr);

  mirt_strtab_hash *t = _mirt_string_hash_create_prefixed (true);
  _mirt_string_hash_add (t, "ab", true, false);
  _mirt_string_hash_add (t, "c", true, false);
  ASSERT_TRUE (_mirt_string_hash_emit (out, t));
  _mirt_string_hash_free (t);

  mirt_in_memory *bim = static_cast<mirt_in_memory *> (out->stream);
  EXPECT_EQ (std::string (reinterpret_cast<char *> (bim->buffer), bim->size),
	     std::string ("\3\0\0\0ab\0\2\0\0\0c\0", 13));
  mirt_close_all_done (out);
}

} // namespace
