// Stand-in for libFuzzer's driver in ordinary builds: feeds every file
// named on the command line (directories are walked) to the fuzz target
// once, so the seed corpora double as regression tests.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

static int
replay_file (const std::filesystem::path &path)
{
  std::ifstream in (path, std::ios::binary);
  if (!in)
    {
      std::fprintf (stderr, "cannot read %s\n", path.c_str ());
      return 1;
    }
  std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)),
			      std::istreambuf_iterator<char> ());
  LLVMFuzzerTestOneInput (bytes.data (), bytes.size ());
  return 0;
}

int
main (int argc, char **argv)
{
  int failures = 0;
  size_t count = 0;
  for (int i = 1; i < argc; i++)
    {
      std::filesystem::path arg (argv[i]);
      if (std::filesystem::is_directory (arg))
	{
	  for (const auto &entry
		 : std::filesystem::recursive_directory_iterator (arg))
	    if (entry.is_regular_file ())
	      {
		failures += replay_file (entry.path ());
		count++;
	      }
	}
      else if (std::filesystem::exists (arg))
	{
	  failures += replay_file (arg);
	  count++;
	}
    }
  std::printf ("replayed %zu inputs\n", count);
  return failures != 0;
}
