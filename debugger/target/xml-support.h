/* The layer through which every XML document is read: a reader declares
   its grammar as static tables of elements and attributes with handlers;
   the parser checks the grammar, converts attribute values, gathers body
   text and calls the handlers.  DTDs resolve only to built-in documents;
   XInclude directives are expanded with a caller's fetcher.  */

#ifndef DEBUGGER_TARGET_XML_SUPPORT_H
#define DEBUGGER_TARGET_XML_SUPPORT_H

#include <optional>
#include <string>
#include <vector>

#include "kivsupport/attributes.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/function-view.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct kiv_xml_parser;
struct kiv_xml_element;
struct kiv_xml_attribute;

/* The debug setting "xml".  */
extern bool debug_xml;

/* A built-in document by name, or null.  */
extern const char *fetch_xml_builtin (const char *filename);

/* Read part of the built-in document FILENAME; -1 for an unknown name,
   else the number of bytes copied (0 at the end).  */
extern LONGEST xml_builtin_xfer_partial (const char *filename,
					 unsigned char *readbuf,
					 const unsigned char *writebuf,
					 ULONGEST offset, LONGEST len);

/* Fetches an included document by the name its href gives.  */
using xml_fetch_another
  = kiv::function_view<std::optional<std::string> (const char *)>;

/* Append to RESULT the document TEXT with its XInclude elements replaced
   by the documents they name.  NAME is the document's name in messages;
   DEPTH is 0 for the outermost document.  False after the warning of a
   failed parse.  */
extern bool xml_process_xincludes (std::string &result, const char *name,
				   const char *text,
				   xml_fetch_another fetcher, int depth);

/* One converted attribute value handed to a start handler.  */
struct kiv_xml_value
{
  kiv_xml_value (const char *name_, void *value_)
    : name (name_), value (value_)
  {}

  /* Points into the attribute table.  */
  const char *name;
  kiv::unique_xmalloc_ptr<void> value;
};

typedef void (kiv_xml_element_start_handler)
     (kiv_xml_parser *parser, const kiv_xml_element *element,
      void *user_data, std::vector<kiv_xml_value> &attributes);

typedef void (kiv_xml_element_end_handler)
     (kiv_xml_parser *parser, const kiv_xml_element *element,
      void *user_data, const char *body_text);

typedef void *(kiv_xml_attribute_handler) (kiv_xml_parser *parser,
					   const kiv_xml_attribute *attr,
					   const char *value);

enum kiv_xml_element_flag
{
  KIV_XML_EF_NONE = 0,
  /* May be absent.  */
  KIV_XML_EF_OPTIONAL = 1 << 0,
  /* May occur more than once.  */
  KIV_XML_EF_REPEATABLE = 1 << 1,
};

enum kiv_xml_attribute_flag
{
  KIV_XML_AF_NONE = 0,
  KIV_XML_AF_OPTIONAL = 1 << 0,
};

struct kiv_xml_attribute
{
  const char *name;
  int flags;
  kiv_xml_attribute_handler *handler;
  const void *handler_data;
};

struct kiv_xml_element
{
  const char *name;
  const kiv_xml_attribute *attributes;
  const kiv_xml_element *children;
  int flags;
  kiv_xml_element_start_handler *start_handler;
  kiv_xml_element_end_handler *end_handler;
};

/* Parse the NUL-terminated TEXT named NAME (for messages) against
   ELEMENTS, loading the built-in DTD DTD_NAME when it is not null.
   0 on success, -1 after a warning.  */
extern int kiv_xml_parse_quick (const char *name, const char *dtd_name,
				const kiv_xml_element *elements,
				const char *document, void *user_data);

/* A debug line of the parser, when XML debugging is on.  */
extern void kiv_xml_debug (kiv_xml_parser *parser, const char *format, ...)
  ATTRIBUTE_PRINTF (2, 3);

/* Reject the input: ends the parse with the formatted message.  */
[[noreturn]] extern void kiv_xml_error (kiv_xml_parser *parser,
					const char *format, ...)
  ATTRIBUTE_PRINTF (2, 3);

/* The first value named NAME, or null.  */
extern kiv_xml_value *xml_find_attribute (std::vector<kiv_xml_value> &attrs,
					  const char *attribute);

/* Attribute handlers: an unsigned number, and a word of an
   xml_enum_entry table (the attribute's handler data).  */
extern kiv_xml_attribute_handler kiv_xml_parse_attr_ulongest;
extern kiv_xml_attribute_handler kiv_xml_parse_attr_enum;

struct xml_enum_entry
{
  const char *name;
  ULONGEST value;
};

/* "yes" = 1, "no" = 0.  */
extern const xml_enum_entry kiv_xml_enums_boolean[];

/* VALUE as an unsigned number, or the parse error.  */
extern ULONGEST kiv_xml_parse_ulongest (kiv_xml_parser *parser,
					const char *value);

/* The contents of FILENAME (joined to DIRNAME when that is neither null
   nor empty), or nothing when it cannot be opened or read.  */
extern std::optional<std::string> xml_fetch_content_from_file
  (const char *filename, const char *dirname);

#endif /* DEBUGGER_TARGET_XML_SUPPORT_H */
