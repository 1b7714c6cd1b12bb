/* System-call tables read from XML.  */

#include "debugger/target/xml-syscall.h"

#include <cstring>
#include <memory>
#include <string>

#include "debugger/kivarch/kivarch.h"
#include "debugger/target/xml-support.h"
#include "debugger/top/init-files.h"
#include "kivsupport/errors.h"
#include "zerulib/filenames.h"

/* One system call of a table.  */

struct syscall_desc
{
  syscall_desc (int number_, std::string name_, std::string alias_)
    : number (number_), name (std::move (name_)), alias (std::move (alias_))
  {}

  int number;
  std::string name;
  /* Empty when there is none.  */
  std::string alias;
};

typedef std::unique_ptr<syscall_desc> syscall_desc_up;

struct syscall_group_desc
{
  explicit syscall_group_desc (const std::string &name_)
    : name (name_)
  {}

  std::string name;
  /* The members, in the order they joined; not owned.  */
  std::vector<syscall_desc *> calls;
};

typedef std::unique_ptr<syscall_group_desc> syscall_group_desc_up;

struct syscalls_info
{
  std::vector<syscall_desc_up> calls;
  std::vector<syscall_group_desc_up> groups;
  /* The data directory in force when the table was read.  */
  std::string my_kiv_datadir;
};

/* The group named GROUP, made (and appended) when there is none.  */

static syscall_group_desc *
syscall_group_get_group_by_name (const syscalls_info *syscalls_info,
				 const char *group)
{
  if (syscalls_info == NULL)
    return NULL;

  if (group == NULL)
    return NULL;

  for (const syscall_group_desc_up &groupdesc : syscalls_info->groups)
    if (groupdesc->name == group)
      return groupdesc.get ();

  return NULL;
}

static void
syscall_group_add_syscall (syscalls_info *syscalls_info,
			   syscall_desc *syscall, const char *group)
{
  syscall_group_desc *groupdesc
    = syscall_group_get_group_by_name (syscalls_info, group);

  if (groupdesc == NULL)
    {
      syscalls_info->groups.emplace_back (new syscall_group_desc (group));
      groupdesc = syscalls_info->groups.back ().get ();
    }

  groupdesc->calls.push_back (syscall);
}

static void
syscall_create_syscall_desc (syscalls_info *syscalls_info,
			     const char *name, int number, const char *alias,
			     char *groups)
{
  syscall_desc *sysdesc = new syscall_desc (number, name,
					    alias != NULL ? alias : "");

  syscalls_info->calls.emplace_back (sysdesc);

  /* Add syscall to its groups; empty pieces name no group.  */
  if (groups != NULL)
    {
      char *saveptr;
      for (char *group = strtok_r (groups, ",", &saveptr);
	   group != NULL;
	   group = strtok_r (NULL, ",", &saveptr))
	syscall_group_add_syscall (syscalls_info, sysdesc, group);
    }
}

/* Handle the start of a <syscall> element.  */

static void
syscall_start_syscall (kiv_xml_parser *parser,
		       const kiv_xml_element *element,
		       void *user_data,
		       std::vector<kiv_xml_value> &attributes)
{
  syscalls_info *data = (syscalls_info *) user_data;
  /* syscall info.  */
  char *name = NULL;
  int number = 0;
  char *alias = NULL;
  char *groups = NULL;

  for (const kiv_xml_value &attr : attributes)
    {
      if (strcmp (attr.name, "name") == 0)
	name = (char *) attr.value.get ();
      else if (strcmp (attr.name, "number") == 0)
	number = * (ULONGEST *) attr.value.get ();
      else if (strcmp (attr.name, "alias") == 0)
	alias = (char *) attr.value.get ();
      else if (strcmp (attr.name, "groups") == 0)
	groups = (char *) attr.value.get ();
      else
	internal_error ("Unknown attribute name '%s'.", attr.name);
    }

  kiv_assert (name);
  syscall_create_syscall_desc (data, name, number, alias, groups);
}

/* The elements and attributes of an XML syscall document.  */
static const kiv_xml_attribute syscall_attr[] = {
  { "number", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, NULL },
  { "name", KIV_XML_AF_NONE, NULL, NULL },
  { "alias", KIV_XML_AF_OPTIONAL, NULL, NULL },
  { "groups", KIV_XML_AF_OPTIONAL, NULL, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_element syscalls_info_children[] = {
  { "syscall", syscall_attr, NULL,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    syscall_start_syscall, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const kiv_xml_element syselements[] = {
  { "syscalls_info", NULL, syscalls_info_children,
    KIV_XML_EF_NONE, NULL, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static syscalls_info *
syscall_parse_xml (const char *document)
{
  std::unique_ptr<syscalls_info> sysinfo (new syscalls_info ());

  if (kiv_xml_parse_quick ("syscalls info", NULL,
			   syselements, document, sysinfo.get ()) == 0)
    return sysinfo.release ();
  else
    {
      warning ("Could not load XML syscalls info; ignoring");
      return NULL;
    }
}

/* Read the file of system calls FILENAME (relative to the data
   directory) and parse it.  */

static syscalls_info *
xml_init_syscalls_info (const char *filename)
{
  std::optional<std::string> full_file
    = xml_fetch_content_from_file (filename, kiv_datadir.c_str ());
  if (!full_file)
    return NULL;

  return syscall_parse_xml (full_file->c_str ());
}

/* Make ARCH's table current: read it on first use, and again after the
   data directory changed.  */

static void
init_syscalls_info (kivarch *arch)
{
  syscalls_info *syscalls_info = kivarch_syscalls_info (arch);
  const char *xml_syscall_file = kivarch_xml_syscall_file (arch);

  /* Should we re-read the XML info for this target?  */
  if (syscalls_info != NULL && !syscalls_info->my_kiv_datadir.empty ()
      && filename_cmp (syscalls_info->my_kiv_datadir.c_str (),
		       kiv_datadir.c_str ()) != 0)
    {
      /* The data-directory changed from the last time we used it.
	 It means that we have to re-read the XML info.  */
      delete syscalls_info;
      syscalls_info = NULL;
      set_kivarch_syscalls_info (arch, NULL);
    }

  /* Did we succeed at initializing this?  */
  if (syscalls_info != NULL)
    return;

  if (xml_syscall_file != nullptr)
    syscalls_info = xml_init_syscalls_info (xml_syscall_file);

  /* Did we succeed?  */
  if (syscalls_info == NULL)
    syscalls_info = new struct syscalls_info ();

  if (syscalls_info->calls.empty ())
    {
      if (xml_syscall_file != NULL)
	warning ("Could not load the syscall XML file `%s/%s'.",
		 kiv_datadir.c_str (), xml_syscall_file);
      else
	warning ("There is no XML file to open.");

      warning ("KIV will not be able to display "
	       "syscall names nor to verify if\n"
	       "any provided syscall numbers are valid.");
    }

  /* Saving the data-directory used to read this XML info.  */
  syscalls_info->my_kiv_datadir.assign (kiv_datadir);

  set_kivarch_syscalls_info (arch, syscalls_info);
}

void
set_xml_syscall_file_name (kivarch *arch, const char *name)
{
  set_kivarch_xml_syscall_file (arch, name);
}

void
get_syscall_by_number (kivarch *arch, int syscall_number, struct syscall *s)
{
  init_syscalls_info (arch);

  s->number = syscall_number;
  s->name = NULL;

  if (syscall_number < 0)
    return;

  syscalls_info *syscalls_info = kivarch_syscalls_info (arch);
  for (const syscall_desc_up &sysdesc : syscalls_info->calls)
    if (sysdesc->number == syscall_number)
      {
	s->name = sysdesc->name.c_str ();
	return;
      }
}

bool
get_syscalls_by_name (kivarch *arch, const char *syscall_name,
		      std::vector<int> *syscall_numbers)
{
  init_syscalls_info (arch);

  if (syscall_name == NULL || syscall_numbers == NULL)
    return false;

  syscalls_info *syscalls_info = kivarch_syscalls_info (arch);
  bool found = false;
  for (const syscall_desc_up &sysdesc : syscalls_info->calls)
    if (sysdesc->name == syscall_name || sysdesc->alias == syscall_name)
      {
	syscall_numbers->push_back (sysdesc->number);
	found = true;
      }

  return found;
}

const char **
get_syscall_names (kivarch *arch)
{
  init_syscalls_info (arch);

  syscalls_info *syscalls_info = kivarch_syscalls_info (arch);
  size_t n = syscalls_info->calls.size ();
  const char **names = (const char **) xmalloc ((n + 1) * sizeof (char *));

  for (size_t i = 0; i < n; i++)
    names[i] = syscalls_info->calls[i]->name.c_str ();
  names[n] = NULL;

  return names;
}

bool
get_syscalls_by_group (kivarch *arch, const char *group,
		       std::vector<int> *syscalls)
{
  init_syscalls_info (arch);

  if (group == NULL || syscalls == NULL)
    return false;

  syscall_group_desc *groupdesc
    = syscall_group_get_group_by_name (kivarch_syscalls_info (arch), group);
  if (groupdesc == NULL)
    return false;

  for (const syscall_desc *sysdesc : groupdesc->calls)
    syscalls->push_back (sysdesc->number);

  return true;
}

const char **
get_syscall_group_names (kivarch *arch)
{
  init_syscalls_info (arch);

  syscalls_info *syscalls_info = kivarch_syscalls_info (arch);
  size_t ngroups = syscalls_info->groups.size ();
  const char **names
    = (const char **) xmalloc ((ngroups + 1) * sizeof (char *));

  for (size_t i = 0; i < ngroups; i++)
    names[i] = syscalls_info->groups[i]->name.c_str ();
  names[ngroups] = NULL;

  return names;
}
