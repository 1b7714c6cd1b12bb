/* Target descriptions: what a target is (architecture, OS ABI, the
   architectures it is compatible with, properties, and features holding
   registers and their types), how each inferior's description is chosen,
   and how a description becomes an architecture's registers.  */

#ifndef DEBUGGER_TARGET_TARGET_DESCRIPTIONS_H
#define DEBUGGER_TARGET_TARGET_DESCRIPTIONS_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/kivarch/osabi.h"
#include "kivsupport/tdesc.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct mirt_arch_info;
struct kivarch;
struct type;
struct reggroup;
struct target_ops;

/* One architecture a description is compatible with.  */
struct tdesc_compatible_info
{
  explicit tdesc_compatible_info (const mirt_arch_info *arch)
    : m_arch (arch)
  {}

  const mirt_arch_info *arch () const { return m_arch; }

private:
  const mirt_arch_info *m_arch;
};

struct property
{
  property (const std::string &key_, const std::string &value_)
    : key (key_), value (value_)
  {}

  std::string key;
  std::string value;
};

struct target_desc : tdesc_element
{
  target_desc () = default;
  ~target_desc () override = default;
  target_desc (const target_desc &) = delete;
  void operator= (const target_desc &) = delete;

  const mirt_arch_info *arch = nullptr;
  enum kiv_osabi osabi = KIV_OSABI_UNKNOWN;
  std::vector<tdesc_compatible_info_up> compatible;
  std::vector<property> properties;
  std::vector<tdesc_feature_up> features;
  /* The XML form, made on first request.  */
  mutable kiv::unique_xmalloc_ptr<char> xmltarget;

  void accept (tdesc_element_visitor &v) const override;

  bool operator== (const target_desc &other) const;
  bool operator!= (const target_desc &other) const
  { return !(*this == other); }
};

struct target_desc_deleter
{
  void operator() (target_desc *desc) const { delete desc; }
};

typedef std::unique_ptr<target_desc, target_desc_deleter> target_desc_up;

/* Each inferior's description bookkeeping.  */
struct target_description_state
{
  /* A lookup has been done since the last clear.  */
  bool fetched = false;
  /* The description in use (not owned).  */
  const target_desc *description = nullptr;
  /* The file named by "set tdesc filename" for this inferior.  */
  std::string file_name;
};

/* Building.  */
extern target_desc_up allocate_target_description ();
extern tdesc_feature *tdesc_create_feature (target_desc *tdesc,
					    const char *name);
extern void tdesc_add_compatible (target_desc *target_desc,
				  const mirt_arch_info *compatible);
extern void set_tdesc_property (target_desc *target_desc, const char *key,
				const char *value);
extern void set_tdesc_architecture (target_desc *target_desc,
				    const char *name);
extern void set_tdesc_architecture (target_desc *target_desc,
				    const mirt_arch_info *arch);
extern void set_tdesc_osabi (target_desc *target_desc, const char *name);
extern void set_tdesc_osabi (target_desc *target_desc,
			     enum kiv_osabi osabi);

/* Queries.  */
extern bool tdesc_has_registers (const target_desc *target_desc);
extern const mirt_arch_info *tdesc_architecture (const target_desc *);
extern enum kiv_osabi tdesc_osabi (const target_desc *target_desc);
extern bool tdesc_compatible_p (const target_desc *target_desc,
				const mirt_arch_info *arch);
extern const char *tdesc_property (const target_desc *target_desc,
				   const char *key);
extern const tdesc_feature *tdesc_find_feature (const target_desc *tdesc,
						const char *name);
extern const char *tdesc_feature_name (const tdesc_feature *feature);
/* "@" and the XML form; cached in the description.  */
extern const char *tdesc_get_features_xml (const target_desc *tdesc);

/* Choosing each inferior's description.  */
extern void target_find_description ();
extern void target_clear_description ();
extern const target_desc *target_current_description ();

/* Register use.  */

struct tdesc_arch_reg
{
  tdesc_arch_reg (tdesc_reg *reg_, type *type_) : reg (reg_), type (type_)
  {}

  tdesc_reg *reg;
  struct type *type;
};

struct tdesc_arch_data;

struct tdesc_arch_data_deleter
{
  void operator() (tdesc_arch_data *data) const;
};

typedef std::unique_ptr<tdesc_arch_data, tdesc_arch_data_deleter>
  tdesc_arch_data_up;

typedef const char *(*pseudo_register_name_ftype) (kivarch *arch,
						    int regnum);
typedef type *(*pseudo_register_type_ftype) (kivarch *arch, int regnum);
typedef int (*pseudo_register_reggroup_p_ftype) (kivarch *arch, int regnum,
						  const reggroup *group);

typedef int (*tdesc_unknown_register_ftype) (kivarch *arch,
					     tdesc_feature *feature,
					     const char *reg_name,
					     int possible_regnum);

extern tdesc_arch_data_up tdesc_data_alloc ();
extern int tdesc_numbered_register (const tdesc_feature *feature,
				    tdesc_arch_data *data, int regno,
				    const char *name);
extern int tdesc_numbered_register_choices (const tdesc_feature *feature,
					    tdesc_arch_data *data,
					    int regno,
					    const char *const names[]);
extern int tdesc_unnumbered_register (const tdesc_feature *feature,
				      const char *name);
extern int tdesc_register_bitsize (const tdesc_feature *feature,
				   const char *name);
extern bool tdesc_found_register (tdesc_arch_data *data, int regno);
extern void set_tdesc_pseudo_register_name (kivarch *arch,
					    pseudo_register_name_ftype pseudo_name);
extern void set_tdesc_pseudo_register_type (kivarch *arch,
					    pseudo_register_type_ftype pseudo_type);
extern void set_tdesc_pseudo_register_reggroup_p
  (kivarch *arch, pseudo_register_reggroup_p_ftype pseudo_reggroup_p);
extern void tdesc_use_registers (kivarch *arch, const target_desc *target_desc,
				 tdesc_arch_data_up &&early_data,
				 tdesc_unknown_register_ftype unk_reg_cb
				   = nullptr);
extern const char *tdesc_register_name (kivarch *arch, int regno);
extern type *tdesc_register_type (kivarch *arch, int regno);
extern int tdesc_register_in_reggroup_p (kivarch *arch, int regno,
					 const reggroup *reggroup);
extern type *tdesc_find_type (kivarch *arch, const char *id);
extern type *make_kiv_type (kivarch *arch, tdesc_type *ttype);

/* Whether ARCH numbered its registers from a description.  */
extern bool tdesc_arch_uses_registers (kivarch *arch);

/* The XML reader (xml-tdesc.cc).  */
extern const target_desc *file_read_description_xml (const char *filename);
extern const target_desc *target_read_description_xml (target_ops *ops);
extern const target_desc *string_read_description_xml (const char *xml);
extern std::optional<std::string> target_fetch_description_xml
  (target_ops *ops);

/* Descriptions a builder records for "maintenance check
   xml-descriptions": a file name relative to a features directory and
   the description built in.  */
extern void record_xml_tdesc (const char *xml_file,
			      const target_desc *tdesc);

#endif /* DEBUGGER_TARGET_TARGET_DESCRIPTIONS_H */
