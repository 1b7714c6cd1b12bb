/* Tables of operating-system data that a target reports as XML, and the
   info os command.  */

#ifndef DEBUGGER_KIVARCH_OSDATA_H
#define DEBUGGER_KIVARCH_OSDATA_H

#include <memory>
#include <string>
#include <vector>

struct osdata_column
{
  osdata_column (std::string &&name_, std::string &&value_)
    : name (std::move (name_)), value (std::move (value_))
  {}

  std::string name;
  std::string value;
};

struct osdata_item
{
  std::vector<osdata_column> columns;
};

struct osdata
{
  explicit osdata (std::string &&type_)
    : type (std::move (type_))
  {}

  std::string type;
  std::vector<osdata_item> items;
};

/* The table of the OS-data document XML, or null when it cannot be
   parsed.  */
extern std::unique_ptr<osdata> osdata_parse (const char *xml);

/* The current target's OS data of TYPE (null: the list of types).  */
extern std::unique_ptr<osdata> get_osdata (const char *type);

/* The value of the first column named NAME of ITEM, or null.  */
extern const std::string *get_osdata_column (const osdata_item &item,
					     const char *name);

/* The body of "info os TYPE".  */
extern void info_osdata (const char *type);

#endif /* DEBUGGER_KIVARCH_OSDATA_H */
