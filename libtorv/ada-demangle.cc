/* Decoding of Ada encoded names ("pkg__proc", "pkg__Oadd",
   "pkg__t___elabs", ...) into their dotted Ada form.  What the rules do
   not accept is returned between angle brackets, the convention by
   which Ada tools show a name they could not decode.  */

#include "libtorv/demangle.h"
#include "libtorv/libtorv.h"

#include <cstring>
#include <string>

namespace
{

bool
ada_lower (char c)
{
  return c >= 'a' && c <= 'z';
}

bool
ada_digit (char c)
{
  return c >= '0' && c <= '9';
}

struct ada_pair
{
  const char *encoded;
  const char *text;
};

/* Searched in this order: the first encoding P begins with wins.  */
const ada_pair ada_operators[] = {
  { "Oabs", "abs" }, { "Oand", "and" }, { "Omod", "mod" },
  { "Onot", "not" }, { "Oor", "or" }, { "Orem", "rem" },
  { "Oxor", "xor" }, { "Oeq", "=" }, { "One", "/=" },
  { "Olt", "<" }, { "Ole", "<=" }, { "Ogt", ">" },
  { "Oge", ">=" }, { "Oadd", "+" }, { "Osubtract", "-" },
  { "Oconcat", "&" }, { "Omultiply", "*" }, { "Odivide", "/" },
  { "Oexpon", "**" },
};

/* After three underscores (the third is the suffix's own "_").  */
const ada_pair ada_special_suffixes[] = {
  { "_elabb", "'Elab_Body" }, { "_elabs", "'Elab_Spec" },
  { "_size", "'Size" }, { "_alignment", "'Alignment" },
  { "_assign", ".\":=\"" },
};

char *
ada_bracketed (const char *name)
{
  size_t len = strlen (name);
  char *out = static_cast<char *> (xmalloc (len + 3));
  if (name[0] == '<')
    memcpy (out, name, len + 1);
  else
    {
      out[0] = '<';
      memcpy (out + 1, name, len);
      out[len + 1] = '>';
      out[len + 2] = '\0';
    }
  return out;
}

/* Decodes P into OUT; false when the rules do not accept it.  The
   output is built in a growable string: stream attributes lengthen the
   text ("SR" becomes "'Read"), so no fixed bound on the input length
   holds for every accepted name.  */
bool
ada_decode (const char *p, std::string &out)
{
  for (;;)
    {
      /* The entity name.  */
      if (ada_lower (*p))
	{
	  do
	    out += *p++;
	  while (ada_lower (*p) || ada_digit (*p)
		 || (p[0] == '_' && (ada_lower (p[1]) || ada_digit (p[1]))));
	}
      else if (*p == 'O')
	{
	  const ada_pair *op = nullptr;
	  for (const ada_pair &o : ada_operators)
	    if (strncmp (p, o.encoded, strlen (o.encoded)) == 0)
	      {
		op = &o;
		break;
	      }
	  if (!op)
	    return false;
	  out += '"';
	  out += op->text;
	  out += '"';
	  p += strlen (op->encoded);
	}
      else
	return false;

      /* Suffixes of the entity.  */
      if (p[0] == 'T' && p[1] == 'K')
	{
	  if (p[2] == 'B' && p[3] == '\0')
	    return true;	/* a task body */
	  if (p[2] == '_' && p[3] == '_')
	    {
	      out += '.';
	      p += 4;
	      continue;
	    }
	  return false;
	}
      if (p[0] == 'E')
	return false;		/* exception names */
      if ((p[0] == 'P' || p[0] == 'N') && p[1] == '\0')
	return true;		/* protected subprograms */
      if (p[0] == 'S' && p[1] == '\0')
	return false;
      if (p[0] == 'X')
	{
	  /* Nested bodies.  */
	  p++;
	  while (*p == 'n' || *p == 'b')
	    p++;
	}
      else if (p[0] == 'S' && p[1] != '\0' && (p[2] == '_' || p[2] == '\0'))
	{
	  switch (p[1])
	    {
	    case 'R': out += "'Read"; break;
	    case 'W': out += "'Write"; break;
	    case 'I': out += "'Input"; break;
	    case 'O': out += "'Output"; break;
	    default: return false;
	    }
	  p += 2;
	}
      else if (p[0] == 'D')
	{
	  if (p[1] == 'F')
	    {
	      out += ".Finalize";
	      return true;
	    }
	  if (p[1] == 'A')
	    {
	      out += ".Adjust";
	      return true;
	    }
	  return false;
	}

      /* Separators.  */
      if (p[0] == '_')
	{
	  if (p[1] == '_' && ada_digit (p[2]))
	    {
	      /* An overloading number.  */
	      p += 2;
	      while (ada_digit (*p) || (p[0] == '_' && ada_digit (p[1])))
		p++;
	      if (*p == 'X')
		{
		  p++;
		  while (*p == 'n' || *p == 'b')
		    p++;
		}
	    }
	  else if (p[1] == '_' && p[2] == '_' && p[3] != '_')
	    {
	      for (const ada_pair &s : ada_special_suffixes)
		if (strncmp (p + 2, s.encoded, strlen (s.encoded)) == 0)
		  {
		    out += s.text;
		    return true;
		  }
	      return false;
	    }
	  else if (p[1] == '_')
	    {
	      out += '.';
	      p += 2;
	      continue;
	    }
	  else if (p[1] == 'B' || p[1] == 'E')
	    {
	      /* Entry body or barrier.  */
	      p += 2;
	      while (ada_digit (*p))
		p++;
	      return p[0] == 's' && p[1] == '\0';
	    }
	  else
	    return false;
	}

      /* A nested subprogram's number.  */
      if (p[0] == '.' && ada_digit (p[1]))
	{
	  p++;
	  while (ada_digit (*p))
	    p++;
	}
      return *p == '\0';
    }
}

} // namespace

char *
ada_demangle (const char *mangled, int options)
{
  (void) options;
  if (strncmp (mangled, "_ada_", 5) == 0)
    mangled += 5;
  std::string out;
  if (!ada_lower (mangled[0]) || !ada_decode (mangled, out))
    return ada_bracketed (mangled);
  return xstrndup (out.data (), out.size ());
}
