/* Target descriptions: features, registers and types, the predefined
   types, their creation functions, and the printer of the XML form.  The
   description itself (target_desc) belongs to the target layer, which
   defines the accessors declared at the end.  */

#ifndef KIVSUPPORT_TDESC_H
#define KIVSUPPORT_TDESC_H

#include <memory>
#include <string>
#include <vector>

#include "kivsupport/attributes.h"

struct target_desc;
struct tdesc_feature;
struct tdesc_type_builtin;
struct tdesc_type_vector;
struct tdesc_type_with_fields;
struct tdesc_reg;

class tdesc_element_visitor
{
public:
  virtual void visit_pre (const target_desc *) {}
  virtual void visit_post (const target_desc *) {}
  virtual void visit_pre (const tdesc_feature *) {}
  virtual void visit_post (const tdesc_feature *) {}
  virtual void visit (const tdesc_type_builtin *) {}
  virtual void visit (const tdesc_type_vector *) {}
  virtual void visit (const tdesc_type_with_fields *) {}
  virtual void visit (const tdesc_reg *) {}

protected:
  ~tdesc_element_visitor () = default;
};

class tdesc_element
{
public:
  virtual void accept (tdesc_element_visitor &v) const = 0;
  virtual ~tdesc_element () = default;
};

enum tdesc_type_kind
{
  /* Predefined types.  */
  TDESC_TYPE_BOOL,
  TDESC_TYPE_INT8,
  TDESC_TYPE_INT16,
  TDESC_TYPE_INT32,
  TDESC_TYPE_INT64,
  TDESC_TYPE_INT128,
  TDESC_TYPE_UINT8,
  TDESC_TYPE_UINT16,
  TDESC_TYPE_UINT32,
  TDESC_TYPE_UINT64,
  TDESC_TYPE_UINT128,
  TDESC_TYPE_CODE_PTR,
  TDESC_TYPE_DATA_PTR,
  TDESC_TYPE_IEEE_HALF,
  TDESC_TYPE_IEEE_SINGLE,
  TDESC_TYPE_IEEE_DOUBLE,
  TDESC_TYPE_ARM_FPA_EXT,
  TDESC_TYPE_I387_EXT,
  TDESC_TYPE_BFLOAT16,

  /* Types defined by a description.  */
  TDESC_TYPE_VECTOR,
  TDESC_TYPE_STRUCT,
  TDESC_TYPE_UNION,
  TDESC_TYPE_FLAGS,
  TDESC_TYPE_ENUM
};

struct tdesc_type : tdesc_element
{
  tdesc_type (const std::string &name_, enum tdesc_type_kind kind_)
    : name (name_), kind (kind_)
  {}

  /* The name, as descriptions refer to the type.  */
  std::string name;
  enum tdesc_type_kind kind;

  bool operator== (const tdesc_type &other) const
  {
    return name == other.name && kind == other.kind;
  }

  bool operator!= (const tdesc_type &other) const
  {
    return !(*this == other);
  }
};

typedef std::unique_ptr<tdesc_type> tdesc_type_up;

struct tdesc_type_builtin : tdesc_type
{
  tdesc_type_builtin (const std::string &name, enum tdesc_type_kind kind)
    : tdesc_type (name, kind)
  {}

  void accept (tdesc_element_visitor &v) const override { v.visit (this); }
};

struct tdesc_type_vector : tdesc_type
{
  tdesc_type_vector (const std::string &name, tdesc_type *element_type_,
		     int count_)
    : tdesc_type (name, TDESC_TYPE_VECTOR),
      element_type (element_type_), count (count_)
  {}

  void accept (tdesc_element_visitor &v) const override { v.visit (this); }

  /* Not owned.  */
  struct tdesc_type *element_type;
  int count;
};

/* One field of a structure, union, flags or enumeration type.  */
struct tdesc_type_field
{
  tdesc_type_field (const std::string &name_, tdesc_type *type_,
		    int start_, int end_)
    : name (name_), type (type_), start (start_), end (end_)
  {}

  std::string name;
  /* Not owned.  */
  struct tdesc_type *type;
  /* Bit range of a bit field or flag, -1 for a plain field; for an
     enumeration value START holds the value.  */
  int start, end;
};

struct tdesc_type_with_fields : tdesc_type
{
  tdesc_type_with_fields (const std::string &name, tdesc_type_kind kind,
			  int size_ = 0)
    : tdesc_type (name, kind), size (size_)
  {}

  void accept (tdesc_element_visitor &v) const override { v.visit (this); }

  std::vector<tdesc_type_field> fields;
  /* In bytes; 0 when not given.  */
  int size;
};

struct tdesc_reg : tdesc_element
{
  tdesc_reg (struct tdesc_feature *feature, const std::string &name_,
	     long regnum, int save_restore_, const char *group_,
	     int bitsize_, const char *type_);

  void accept (tdesc_element_visitor &v) const override { v.visit (this); }

  bool operator== (const tdesc_reg &other) const;
  bool operator!= (const tdesc_reg &other) const
  {
    return !(*this == other);
  }

  std::string name;
  long target_regnum;
  int save_restore;
  /* Empty when none was given.  */
  std::string group;
  int bitsize;
  /* "<unknown>" when none was given.  */
  std::string type;
  /* Resolved by name when the register was made; not owned.  */
  struct tdesc_type *resolved_type;
};

typedef std::unique_ptr<tdesc_reg> tdesc_reg_up;

struct tdesc_feature : tdesc_element
{
  explicit tdesc_feature (const std::string &name_) : name (name_) {}

  void accept (tdesc_element_visitor &v) const override;

  bool operator== (const tdesc_feature &other) const;
  bool operator!= (const tdesc_feature &other) const
  {
    return !(*this == other);
  }

  std::string name;
  std::vector<tdesc_reg_up> registers;
  std::vector<tdesc_type_up> types;
};

typedef std::unique_ptr<tdesc_feature> tdesc_feature_up;

/* Creation.  Names must not be null.  */

extern void tdesc_create_reg (struct tdesc_feature *feature, const char *name,
			      long regnum, int save_restore, const char *group,
			      int bitsize, const char *type);

/* The feature's type NAME, else the predefined one, else null.  */
extern struct tdesc_type *tdesc_named_type (const struct tdesc_feature *feature,
					    const char *id);

extern struct tdesc_type *tdesc_predefined_type (enum tdesc_type_kind kind);

extern struct tdesc_type *tdesc_create_vector (struct tdesc_feature *feature,
					       const char *name,
					       struct tdesc_type *field_type,
					       int count);
extern tdesc_type_with_fields *tdesc_create_struct (struct tdesc_feature *feature,
						    const char *name);
extern void tdesc_set_struct_size (tdesc_type_with_fields *type, int size);
extern tdesc_type_with_fields *tdesc_create_union (struct tdesc_feature *feature,
						   const char *name);
extern tdesc_type_with_fields *tdesc_create_flags (struct tdesc_feature *feature,
						   const char *name, int size);
extern tdesc_type_with_fields *tdesc_create_enum (struct tdesc_feature *feature,
						  const char *name, int size);

extern void tdesc_add_field (tdesc_type_with_fields *type, const char *field_name,
			     struct tdesc_type *field_type);
extern void tdesc_add_typed_bitfield (tdesc_type_with_fields *type,
				      const char *field_name,
				      int start, int end,
				      struct tdesc_type *field_type);
extern void tdesc_add_bitfield (tdesc_type_with_fields *type,
				const char *field_name, int start, int end);
extern void tdesc_add_flag (tdesc_type_with_fields *type, int start,
			    const char *flag_name);
extern void tdesc_add_enum_value (tdesc_type_with_fields *type, int value,
				  const char *name);

/* The XML form of a description, appended line by line to a string.  */
class print_xml_feature : public tdesc_element_visitor
{
public:
  explicit print_xml_feature (std::string *buffer_) : m_buffer (buffer_) {}

  void visit_pre (const target_desc *e) override;
  void visit_post (const target_desc *e) override;
  void visit_pre (const tdesc_feature *e) override;
  void visit_post (const tdesc_feature *e) override;
  void visit (const tdesc_type_builtin *type) override;
  void visit (const tdesc_type_vector *type) override;
  void visit (const tdesc_type_with_fields *type) override;
  void visit (const tdesc_reg *reg) override;

private:
  /* Append DEPTH spaces, the formatted text and a newline.  */
  void add_line (const char *fmt, ...) ATTRIBUTE_PRINTF (2, 3);
  void add_line (const std::string &str);

  std::string *m_buffer;
  int m_depth = 0;
};

/* What the target layer provides about a whole description.  */

struct tdesc_compatible_info;
typedef std::unique_ptr<tdesc_compatible_info> tdesc_compatible_info_up;

/* The architecture's printable name, or null.  */
extern const char *tdesc_architecture_name (const struct target_desc *);

/* The OS ABI's name, or null (also for the unknown OS ABI).  */
extern const char *tdesc_osabi_name (const struct target_desc *);

/* The architectures the description is also compatible with, in order.  */
extern const std::vector<tdesc_compatible_info_up> &
  tdesc_compatible_info_list (const target_desc *);

/* The printable name of one compatible architecture.  */
extern const char *tdesc_compatible_info_arch_name
  (const tdesc_compatible_info_up &c_info);

#endif /* KIVSUPPORT_TDESC_H */
