/* Escaping text for XML documents.  */

#ifndef KIVSUPPORT_XML_UTILS_H
#define KIVSUPPORT_XML_UTILS_H

#include <string>

/* TEXT with the five XML special characters replaced by entities.  */
extern std::string xml_escape_text (const char *text);

/* Append TEXT, escaped, to RESULT.  */
extern void xml_escape_text_append (std::string &result, const char *text);

/* Append FORMAT to BUFFER, escaping each substituted value.  Understands
   %s, and %d %o %u %x with no, one or two "l"s; any other "%" sequence
   is copied as it stands and consumes no argument, which is why the
   compiler is not asked to check calls against printf.  */
extern void string_xml_appendf (std::string &buffer, const char *format, ...);

#endif /* KIVSUPPORT_XML_UTILS_H */
