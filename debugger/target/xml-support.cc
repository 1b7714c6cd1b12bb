/* The XML parsing layer over expat.  */

#include "debugger/target/xml-support.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <expat.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "libtorv/safe-ctype.h"

bool debug_xml;

/* The namespace name of XInclude and the separator expat puts between
   namespace names and local names.  */
#define XINCLUDE_NS "http://www.w3.org/2001/XInclude"
#define NS_SEPARATOR '!'

/* How deeply XInclude documents may nest.  */
#define MAX_XINCLUDE_DEPTH 30

/* The built-in documents.  */

static const char btrace_dtd[] = "\
<!ELEMENT btrace  (block* | pt)>\n\
<!ATTLIST btrace  version CDATA   #FIXED \"1.0\">\n\
\n\
<!ELEMENT block        EMPTY>\n\
<!ATTLIST block        begin  CDATA   #REQUIRED\n\
                       end    CDATA   #REQUIRED>\n\
\n\
<!ELEMENT pt (pt-config?, raw?)>\n\
\n\
<!ELEMENT pt-config (cpu?)>\n\
\n\
<!ELEMENT cpu EMPTY>\n\
<!ATTLIST cpu vendor   CDATA #REQUIRED\n\
              family   CDATA #REQUIRED\n\
              model    CDATA #REQUIRED\n\
              stepping CDATA #REQUIRED>\n\
\n\
<!ELEMENT raw (#PCDATA)>\n";

static const char btrace_conf_dtd[] = "\
<!ELEMENT btrace-conf  (bts?, pt?)>\n\
<!ATTLIST btrace-conf  version CDATA   #FIXED \"1.0\">\n\
\n\
<!ELEMENT bts  EMPTY>\n\
<!ATTLIST bts  size  CDATA #IMPLIED>\n\
\n\
<!ELEMENT pt  EMPTY>\n\
<!ATTLIST pt  size  CDATA #IMPLIED>\n";

static const char kiv_target_dtd[] = "\
<!-- The root element of a KIV target description is <target>.  -->\n\
\n\
<!ELEMENT target\n\
\t(architecture?, osabi?, compatible*, feature*)>\n\
<!ATTLIST target\n\
\tversion\tCDATA\t#FIXED \"1.0\">\n\
\n\
<!ELEMENT architecture\t(#PCDATA)>\n\
\n\
<!ELEMENT osabi\t(#PCDATA)>\n\
\n\
<!ELEMENT compatible\t(#PCDATA)>\n\
\n\
<!ELEMENT feature\n\
\t((vector | flags | struct | union )*, reg*)>\n\
<!ATTLIST feature\n\
\tname\t\tID\t#REQUIRED>\n\
\n\
<!ELEMENT reg\t\t(description*)>\n\
<!ATTLIST reg\n\
\tname\t\tCDATA\t#REQUIRED\n\
\tbitsize\t\tCDATA\t#REQUIRED\n\
\tregnum\t\tCDATA\t#IMPLIED\n\
\tsave-restore\t(yes | no) 'yes'\n\
\ttype\t\tCDATA\t'int'\n\
\tgroup\t\tCDATA\t#IMPLIED\n\
\t>\n\
\n\
<!ELEMENT vector\tEMPTY>\n\
<!ATTLIST vector\n\
\tid\t\tCDATA\t#REQUIRED\n\
\ttype\t\tCDATA\t#REQUIRED\n\
\tcount\t\tCDATA\t#REQUIRED>\n\
\n\
<!ELEMENT flags\t\t(field+)>\n\
<!ATTLIST flags\n\
\tid\t\tCDATA\t#REQUIRED\n\
\tsize\t\tCDATA\t#REQUIRED>\n\
\n\
<!ELEMENT enum\t\t(evalue+)>\n\
<!ATTLIST enum\n\
\tid\t\tCDATA\t#REQUIRED\n\
\tsize\t\tCDATA\t#REQUIRED>\n\
\n\
<!ELEMENT struct\t(field+)>\n\
<!ATTLIST struct\n\
\tid\t\tCDATA\t#REQUIRED\n\
\tsize\t\tCDATA\t#IMPLIED>\n\
\n\
<!ELEMENT union\t\t(field+)>\n\
<!ATTLIST union\n\
\tid\t\tCDATA\t#REQUIRED>\n\
\n\
<!ELEMENT field\t\tEMPTY>\n\
<!ATTLIST field\n\
\tname\t\tCDATA\t#REQUIRED\n\
\ttype\t\tCDATA\t#IMPLIED\n\
\tstart\t\tCDATA\t#IMPLIED\n\
\tend\t\tCDATA\t#IMPLIED>\n\
\n\
<!ELEMENT evalue\tEMPTY>\n\
<!ATTLIST evalue\n\
\tname\t\tCDATA\t#REQUIRED\n\
\tvalue\t\tCDATA\t#REQUIRED>\n\
\n\
<!ENTITY % xinclude SYSTEM \"xinclude.dtd\">\n\
%xinclude;\n";

static const char library_list_dtd[] = "\
<!ELEMENT library-list  (library)*>\n\
<!ATTLIST library-list  version CDATA   #FIXED  \"1.0\">\n\
\n\
<!ELEMENT library       (segment*, section*)>\n\
<!ATTLIST library       name    CDATA   #REQUIRED>\n\
\n\
<!ELEMENT segment       EMPTY>\n\
<!ATTLIST segment       address CDATA   #REQUIRED>\n\
\n\
<!ELEMENT section       EMPTY>\n\
<!ATTLIST section       address CDATA   #REQUIRED>\n";

static const char library_list_aix_dtd[] = "\
<!ELEMENT library-list-aix  (library)*>\n\
<!ATTLIST library-list-aix  version CDATA   #FIXED  \"1.0\">\n\
\n\
<!ELEMENT library (name, member, text_addr, text_size, data_addr, data_size)>\n\
<!ATTLIST library name      CDATA   #REQUIRED>\n\
<!ATTLIST library member    CDATA   #REQUIRED>\n\
<!ATTLIST library text_addr CDATA   #REQUIRED>\n\
<!ATTLIST library text_size CDATA   #REQUIRED>\n\
<!ATTLIST library data_addr CDATA   #REQUIRED>\n\
<!ATTLIST library data_size CDATA   #REQUIRED>\n";

static const char library_list_svr4_dtd[] = "\
<!ELEMENT library-list-svr4  (library)*>\n\
<!ATTLIST library-list-svr4  version CDATA   #FIXED  \"1.0\">\n\
<!ATTLIST library-list-svr4  main-lm CDATA   #IMPLIED>\n\
\n\
<!ELEMENT library            EMPTY>\n\
<!ATTLIST library            name    CDATA   #REQUIRED>\n\
<!ATTLIST library            lm      CDATA   #REQUIRED>\n\
<!ATTLIST library            l_addr  CDATA   #REQUIRED>\n\
<!ATTLIST library            l_ld    CDATA   #REQUIRED>\n\
<!ATTLIST library            lmid    CDATA   #IMPLIED>\n";

static const char osdata_dtd[] = "\
<!ELEMENT osdata (item*)>\n\
<!ATTLIST osdata type CDATA #REQUIRED>\n\
<!ATTLIST osdata version CDATA #FIXED \"1.0\">\n\
\n\
<!ELEMENT item (column*)>\n\
\n\
<!ELEMENT column (#PCDATA)>\n\
<!ATTLIST column name CDATA #REQUIRED>\n";

static const char threads_dtd[] = "\
<!ELEMENT threads (thread*)>\n\
<!ATTLIST threads version CDATA #FIXED \"1.0\">\n\
\n\
<!ELEMENT thread (#PCDATA)>\n\
<!ATTLIST thread\n\
          id       CDATA #REQUIRED\n\
          core     CDATA #IMPLIED>\n";

static const char traceframe_info_dtd[] = "\
<!ELEMENT traceframe-info  (memory | tvar)* >\n\
<!ATTLIST traceframe-info  version CDATA   #FIXED \"1.0\">\n\
\n\
<!ELEMENT memory        EMPTY>\n\
<!ATTLIST memory        start   CDATA   #REQUIRED\n\
                        length  CDATA   #REQUIRED>\n\
\n\
<!ELEMENT tvar          EMPTY>\n\
<!ATTLIST tvar          id      CDATA   #REQUIRED>\n";

static const char xinclude_dtd[] = "\
<!ELEMENT xi:include (EMPTY)>\n\
<!ATTLIST xi:include\n\
  xmlns:xi\tCDATA\t#FIXED\t\"" XINCLUDE_NS "\"\n\
  href\t\tCDATA\t#REQUIRED>\n";

static const char *const xml_builtin[][2] = {
  { "btrace.dtd", btrace_dtd },
  { "btrace-conf.dtd", btrace_conf_dtd },
  { "kiv-target.dtd", kiv_target_dtd },
  { "library-list.dtd", library_list_dtd },
  { "library-list-aix.dtd", library_list_aix_dtd },
  { "library-list-svr4.dtd", library_list_svr4_dtd },
  { "osdata.dtd", osdata_dtd },
  { "threads.dtd", threads_dtd },
  { "traceframe-info.dtd", traceframe_info_dtd },
  { "xinclude.dtd", xinclude_dtd },
  { nullptr, nullptr }
};

const char *
fetch_xml_builtin (const char *filename)
{
  for (const auto &p : xml_builtin)
    {
      if (p[0] == nullptr)
	break;
      if (strcmp (p[0], filename) == 0)
	return p[1];
    }
  return nullptr;
}

LONGEST
xml_builtin_xfer_partial (const char *filename, unsigned char *readbuf,
			  const unsigned char *writebuf, ULONGEST offset,
			  LONGEST len)
{
  kiv_assert (readbuf != NULL && writebuf == NULL);
  kiv_assert (filename != NULL);

  const char *buf = fetch_xml_builtin (filename);
  if (buf == NULL)
    return -1;

  size_t len_avail = strlen (buf);
  if (offset >= len_avail)
    return 0;

  if (len > (LONGEST) (len_avail - offset))
    len = len_avail - offset;
  memcpy (readbuf, buf + offset, len);
  return len;
}

/* The parser.  */

/* One open element, or the document level.  */
struct scope_level
{
  explicit scope_level (const kiv_xml_element *elements_ = nullptr)
    : elements (elements_)
  {}

  /* The elements allowed here.  */
  const kiv_xml_element *elements;
  /* The element that opened this level; null for the document level and
     for unknown elements.  */
  const kiv_xml_element *element = nullptr;
  /* Bit I: the I-th allowed element has been seen.  */
  unsigned int seen = 0;
  std::string body;
};

struct kiv_xml_parser
{
  kiv_xml_parser (const char *name, const kiv_xml_element *elements,
		  void *user_data);
  ~kiv_xml_parser ();

  void use_dtd (const char *dtd_name);
  int parse (const char *buffer);

  void vdebug (const char *format, va_list ap) ATTRIBUTE_PRINTF (2, 0);
  [[noreturn]] void verror (const char *format, va_list ap)
    ATTRIBUTE_PRINTF (2, 0);

  void body_text (const XML_Char *text, int length);
  void start_element (const XML_Char *name, const XML_Char **attrs);
  void end_element (const XML_Char *name);

  const char *name () const { return m_name; }
  void *user_data () const { return m_user_data; }
  XML_Parser expat_parser () { return m_expat_parser; }
  const char *dtd_name () { return m_dtd_name; }
  void set_is_xinclude (bool is_xinclude) { m_is_xinclude = is_xinclude; }
  void set_error (kiv_exception &&error)
  {
    if (m_error.reason == 0)
      m_error = std::move (error);
  }
  bool failed () const { return m_error.reason != 0; }

  XML_Parser m_expat_parser;
  const char *m_name;
  void *m_user_data;
  std::vector<scope_level> m_scopes;
  kiv_exception m_error;
  int m_last_line = 0;
  const char *m_dtd_name = nullptr;
  bool m_is_xinclude = false;
};

void
kiv_xml_parser::vdebug (const char *format, va_list ap)
{
  int line = XML_GetCurrentLineNumber (m_expat_parser);

  std::string message = string_vprintf (format, ap);
  if (line)
    kiv_printf (kiv_stderr, "%s (line %d): %s\n", m_name, line,
		message.c_str ());
  else
    kiv_printf (kiv_stderr, "%s: %s\n", m_name, message.c_str ());
}

void
kiv_xml_debug (kiv_xml_parser *parser, const char *format, ...)
{
  if (!debug_xml)
    return;

  va_list ap;
  va_start (ap, format);
  parser->vdebug (format, ap);
  va_end (ap);
}

void
kiv_xml_parser::verror (const char *format, va_list ap)
{
  int line = XML_GetCurrentLineNumber (m_expat_parser);

  m_last_line = line;
  throw_verror (ERROR_XML_PARSE, format, ap);
}

void
kiv_xml_error (kiv_xml_parser *parser, const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  parser->verror (format, ap);
  va_end (ap);
}

kiv_xml_value *
xml_find_attribute (std::vector<kiv_xml_value> &attributes,
		    const char *name)
{
  for (kiv_xml_value &value : attributes)
    if (strcmp (value.name, name) == 0)
      return &value;

  return NULL;
}

void
kiv_xml_parser::body_text (const XML_Char *text, int length)
{
  if (failed ())
    return;

  scope_level &scope = m_scopes.back ();
  scope.body.append (text, length);
}

static void
kiv_xml_body_text (void *data, const XML_Char *text, int length)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) data;
  parser->body_text (text, length);
}

void
kiv_xml_parser::start_element (const XML_Char *name, const XML_Char **attrs)
{
  if (failed ())
    return;

  /* Push an error scope.  If we return or throw an exception before
     filling this in, it will tell us to ignore children of this
     element.  Note we don't take a reference to the element as
     emplace_back invalidates references.  */
  m_scopes.emplace_back ();

  /* Get a reference to the current scope.  */
  scope_level &scope = m_scopes[m_scopes.size () - 2];

  kiv_xml_debug (this, "Entering element <%s>", name);

  /* Find this element in the list of the current scope's allowed
     children.  Record that we've seen it.  */

  unsigned int seen;
  const kiv_xml_element *element;
  for (element = scope.elements, seen = 1;
       element != NULL && element->name != NULL;
       element++, seen <<= 1)
    if (strcmp (element->name, name) == 0)
      break;

  if (element == NULL || element->name == NULL)
    {
      /* If we're working on XInclude, <xi:include> can be the child
	 of absolutely anything.  Copy the previous scope's element
	 list into the new scope even if there was no match.  */
      if (m_is_xinclude)
	{
	  XML_DefaultCurrent (m_expat_parser);

	  scope_level &unknown_scope = m_scopes.back ();
	  unknown_scope.elements = scope.elements;
	  return;
	}

      kiv_xml_debug (this, "Element <%s> unknown", name);
      return;
    }

  if (!(element->flags & KIV_XML_EF_REPEATABLE) && (seen & scope.seen))
    kiv_xml_error (this, "Element <%s> only expected once", element->name);

  scope.seen |= seen;

  std::vector<kiv_xml_value> attributes;

  for (const kiv_xml_attribute *attribute = element->attributes;
       attribute != NULL && attribute->name != NULL;
       attribute++)
    {
      const char *val = NULL;
      const XML_Char **p;
      void *parsed_value;

      for (p = attrs; *p != NULL; p += 2)
	if (!strcmp (attribute->name, p[0]))
	  {
	    val = p[1];
	    break;
	  }

      if (*p != NULL && val == NULL)
	{
	  kiv_xml_debug (this, "Attribute \"%s\" missing a value",
			 attribute->name);
	  continue;
	}

      if (*p == NULL && !(attribute->flags & KIV_XML_AF_OPTIONAL))
	{
	  kiv_xml_error (this, "Required attribute \"%s\" of "
			 "<%s> not specified",
			 attribute->name, element->name);
	  continue;
	}

      if (*p == NULL)
	continue;

      kiv_xml_debug (this, "Parsing attribute %s=\"%s\"",
		     attribute->name, val);

      if (attribute->handler)
	parsed_value = attribute->handler (this, attribute, val);
      else
	parsed_value = xstrdup (val);

      attributes.emplace_back (attribute->name, parsed_value);
    }

  /* Check for unrecognized attributes.  */
  if (debug_xml)
    {
      const XML_Char **p;

      for (p = attrs; *p != NULL; p += 2)
	{
	  const kiv_xml_attribute *attribute;

	  for (attribute = element->attributes;
	       attribute != NULL && attribute->name != NULL;
	       attribute++)
	    if (strcmp (attribute->name, *p) == 0)
	      break;

	  if (attribute == NULL || attribute->name == NULL)
	    kiv_xml_debug (this, "Ignoring unknown attribute %s", *p);
	}
    }

  /* Call the element handler if there is one.  */
  if (element->start_handler)
    element->start_handler (this, element, m_user_data, attributes);

  /* Fill in a new scope level.  Note that we must delay getting a
     back reference till here because above we might have recursed,
     which may have reallocated the vector which invalidates
     iterators/pointers/references.  */
  scope_level &nscope = m_scopes.back ();
  nscope.element = element;
  nscope.elements = element->children;
}

static void
kiv_xml_start_element_wrapper (void *data, const XML_Char *name,
			       const XML_Char **attrs)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) data;

  try
    {
      parser->start_element (name, attrs);
    }
  catch (kiv_exception &ex)
    {
      parser->set_error (std::move (ex));

      XML_StopParser (parser->expat_parser (), XML_FALSE);
    }
}

/* Strip the characters isspace accepts from both ends of S.  */

static const char *
trim_body (std::string &s)
{
  size_t start = 0;
  while (start < s.size () && ISSPACE (s[start]))
    start++;
  size_t end = s.size ();
  while (end > start && ISSPACE (s[end - 1]))
    end--;
  s = s.substr (start, end - start);
  return s.c_str ();
}

void
kiv_xml_parser::end_element (const XML_Char *name)
{
  if (failed ())
    return;

  kiv_xml_debug (this, "Leaving element <%s>", name);

  scope_level *scope = &m_scopes.back ();

  /* Check that all required elements were seen.  */
  const kiv_xml_element *element;
  unsigned int seen;
  for (element = scope->elements, seen = 1;
       element != NULL && element->name != NULL;
       element++, seen <<= 1)
    if ((scope->seen & seen) == 0
	&& (element->flags & KIV_XML_EF_OPTIONAL) == 0)
      kiv_xml_error (this, "Required element <%s> is missing",
		     element->name);

  /* Call the element processor.  */
  if (scope->element != NULL && scope->element->end_handler)
    {
      const char *body = trim_body (scope->body);
      scope->element->end_handler (this, scope->element, m_user_data, body);
      /* The handler may have parsed further text; re-find the scope.  */
      scope = &m_scopes.back ();
    }
  else if (scope->element == NULL)
    XML_DefaultCurrent (m_expat_parser);

  /* Pop the scope level.  */
  m_scopes.pop_back ();
}

static void
kiv_xml_end_element_wrapper (void *data, const XML_Char *name)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) data;

  try
    {
      parser->end_element (name);
    }
  catch (kiv_exception &ex)
    {
      parser->set_error (std::move (ex));
      XML_StopParser (parser->expat_parser (), XML_FALSE);
    }
}

kiv_xml_parser::~kiv_xml_parser ()
{
  XML_ParserFree (m_expat_parser);
}

kiv_xml_parser::kiv_xml_parser (const char *name,
				const kiv_xml_element *elements,
				void *user_data)
  : m_name (name),
    m_user_data (user_data)
{
  m_expat_parser = XML_ParserCreateNS (NULL, NS_SEPARATOR);
  if (m_expat_parser == NULL)
    xmalloc_failed (0);

  XML_SetUserData (m_expat_parser, this);

  /* Set the callbacks.  */
  XML_SetElementHandler (m_expat_parser, kiv_xml_start_element_wrapper,
			 kiv_xml_end_element_wrapper);
  XML_SetCharacterDataHandler (m_expat_parser, kiv_xml_body_text);

  /* Initialize the outer scope.  */
  m_scopes.emplace_back (elements);
}

/* External entities resolve to the built-in documents only.  */

static int XMLCALL
kiv_xml_fetch_external_entity (XML_Parser expat_parser,
			       const XML_Char *context,
			       const XML_Char *base,
			       const XML_Char *systemId,
			       const XML_Char *publicId)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) XML_GetUserData (expat_parser);
  XML_Parser entity_parser;
  const char *text;
  enum XML_Status status;

  if (systemId == NULL)
    {
      text = fetch_xml_builtin (parser->dtd_name ());
      if (text == NULL)
	internal_error ("could not locate built-in DTD %s",
			parser->dtd_name ());
    }
  else
    {
      text = fetch_xml_builtin (systemId);
      if (text == NULL)
	return XML_STATUS_ERROR;
    }

  entity_parser = XML_ExternalEntityParserCreate (expat_parser,
						  context, NULL);

  /* Don't use our handlers (the DTD parser does not need them), and
     keep the document's data away from it.  */
  XML_SetElementHandler (entity_parser, NULL, NULL);
  XML_SetDoctypeDeclHandler (entity_parser, NULL, NULL);
  XML_SetXmlDeclHandler (entity_parser, NULL);
  XML_SetDefaultHandler (entity_parser, NULL);
  XML_SetUserData (entity_parser, NULL);

  status = XML_Parse (entity_parser, text, strlen (text), 1);

  XML_ParserFree (entity_parser);
  return status;
}

void
kiv_xml_parser::use_dtd (const char *dtd_name)
{
  enum XML_Error err;

  m_dtd_name = dtd_name;

  XML_SetParamEntityParsing (m_expat_parser,
			     XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
  XML_SetExternalEntityRefHandler (m_expat_parser,
				   kiv_xml_fetch_external_entity);

  /* Even if no DTD is provided, use the built-in DTD anyway.  */
  err = XML_UseForeignDTD (m_expat_parser, XML_TRUE);
  if (err != XML_ERROR_NONE)
    internal_error ("XML_UseForeignDTD failed: %s", XML_ErrorString (err));
}

int
kiv_xml_parser::parse (const char *buffer)
{
  enum XML_Status status;
  const char *error_string;

  kiv_xml_debug (this, "Starting:\n%s", buffer);

  status = XML_Parse (m_expat_parser, buffer, strlen (buffer), 1);

  if (status == XML_STATUS_OK && !failed ())
    return 0;

  if (failed () && m_error.reason == RETURN_ERROR
      && m_error.error == ERROR_XML_PARSE)
    error_string = m_error.what ();
  else if (status == XML_STATUS_ERROR)
    {
      enum XML_Error err = XML_GetErrorCode (m_expat_parser);

      error_string = XML_ErrorString (err);
    }
  else
    {
      kiv_assert (failed ());
      throw_exception (std::move (m_error));
    }

  if (m_last_line != 0)
    warning ("while parsing %s (at line %d): %s", m_name,
	     m_last_line, error_string);
  else
    warning ("while parsing %s: %s", m_name, error_string);

  return -1;
}

int
kiv_xml_parse_quick (const char *name, const char *dtd_name,
		     const kiv_xml_element *elements, const char *document,
		     void *user_data)
{
  kiv_xml_parser parser (name, elements, user_data);
  if (dtd_name != NULL)
    parser.use_dtd (dtd_name);
  return parser.parse (document);
}

/* XInclude expansion.  */

struct xinclude_parsing_data
{
  xinclude_parsing_data (std::string &output_, xml_fetch_another fetcher_,
			 int include_depth_)
    : output (output_), fetcher (fetcher_), include_depth (include_depth_)
  {}

  /* Where the output goes.  */
  std::string &output;

  xml_fetch_another fetcher;

  /* A count indicating whether we are in an element whose children
     should not be copied to the output, and if so, how deep we are
     nested.  This is used for anything inside <xi:include> and for
     the DTD.  */
  int skip_depth = 0;

  /* The number of <xi:include> elements currently being processed,
     to detect loops.  */
  int include_depth;
};

static void
xinclude_start_include (kiv_xml_parser *parser,
			const kiv_xml_element *element,
			void *user_data,
			std::vector<kiv_xml_value> &attributes)
{
  xinclude_parsing_data *data = (xinclude_parsing_data *) user_data;
  const char *href = (const char *) xml_find_attribute (attributes,
							"href")->value.get ();

  kiv_xml_debug (parser, "Processing XInclude of \"%s\"", href);

  if (data->include_depth > MAX_XINCLUDE_DEPTH)
    kiv_xml_error (parser, "Maximum XInclude depth (%d) exceeded",
		   MAX_XINCLUDE_DEPTH);

  std::optional<std::string> text = data->fetcher (href);
  if (!text.has_value ())
    kiv_xml_error (parser, "Could not load XML document \"%s\"", href);

  if (!xml_process_xincludes (data->output, parser->name (),
			      text->c_str (), data->fetcher,
			      data->include_depth + 1))
    kiv_xml_error (parser, "Parsing \"%s\" failed", href);

  data->skip_depth++;
}

static void
xinclude_end_include (kiv_xml_parser *parser,
		      const kiv_xml_element *element,
		      void *user_data, const char *body_text)
{
  xinclude_parsing_data *data = (xinclude_parsing_data *) user_data;

  if (data->skip_depth == 0)
    kiv_xml_error (parser, "Unexpected XInclude end");
  data->skip_depth--;
}

static void XMLCALL
xml_xinclude_default (void *data_, const XML_Char *s, int len)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) data_;
  xinclude_parsing_data *data = (xinclude_parsing_data *) parser->user_data ();

  /* If we are inside of e.g. xi:include or the DTD, don't save this
     string.  */
  if (data->skip_depth)
    return;

  /* Otherwise just add it to the end of the document we're building
     up.  */
  data->output.append (s, len);
}

static void XMLCALL
xml_xinclude_start_doctype (void *data_, const XML_Char *doctypeName,
			    const XML_Char *sysid, const XML_Char *pubid,
			    int has_internal_subset)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) data_;
  xinclude_parsing_data *data = (xinclude_parsing_data *) parser->user_data ();

  /* Don't print out the doctype, or the contents of the DTD internal
     subset, if any.  */
  data->skip_depth++;
}

static void XMLCALL
xml_xinclude_end_doctype (void *data_)
{
  kiv_xml_parser *parser = (kiv_xml_parser *) data_;
  xinclude_parsing_data *data = (xinclude_parsing_data *) parser->user_data ();

  data->skip_depth--;
}

static void XMLCALL
xml_xinclude_xml_decl (void *data_, const XML_Char *version,
		       const XML_Char *encoding, int standalone)
{
  /* Do nothing - this function prevents the default handler from
     being called, thus suppressing the XML declaration from the
     output.  */
}

static const kiv_xml_attribute xinclude_attributes[] = {
  { "href", KIV_XML_AF_NONE, NULL, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_element xinclude_elements[] = {
  { XINCLUDE_NS "!include", xinclude_attributes, NULL,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    xinclude_start_include, xinclude_end_include },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

bool
xml_process_xincludes (std::string &result, const char *name,
		       const char *text, xml_fetch_another fetcher,
		       int depth)
{
  xinclude_parsing_data data (result, fetcher, depth);

  kiv_xml_parser parser (name, xinclude_elements, &data);
  parser.set_is_xinclude (true);

  XML_SetCharacterDataHandler (parser.expat_parser (), NULL);
  XML_SetDefaultHandler (parser.expat_parser (), xml_xinclude_default);

  /* Always discard the XML version declarations; the only important
     thing this provides is encoding, and our result will have been
     converted to UTF-8.  */
  XML_SetXmlDeclHandler (parser.expat_parser (), xml_xinclude_xml_decl);

  if (depth > 0)
    /* Discard the doctype for included documents.  */
    XML_SetDoctypeDeclHandler (parser.expat_parser (),
			       xml_xinclude_start_doctype,
			       xml_xinclude_end_doctype);

  parser.use_dtd ("xinclude.dtd");

  if (parser.parse (text) == 0)
    {
      if (depth == 0)
	kiv_xml_debug (&parser, "XInclude processing succeeded.");
      return true;
    }

  return false;
}

/* Attribute values.  */

const xml_enum_entry kiv_xml_enums_boolean[] = {
  { "yes", 1 },
  { "no", 0 },
  { NULL, 0 }
};

static bool
xml_parse_unsigned (const char *valstr, ULONGEST *valp)
{
  const char *endptr;
  ULONGEST result;

  if (*valstr == '\0')
    return false;

  result = strtoulst (valstr, &endptr, 0);
  if (*endptr != '\0')
    return false;

  *valp = result;
  return true;
}

ULONGEST
kiv_xml_parse_ulongest (kiv_xml_parser *parser, const char *value)
{
  ULONGEST result;

  if (!xml_parse_unsigned (value, &result))
    kiv_xml_error (parser, "Can't convert \"%s\" to an integer", value);

  return result;
}

void *
kiv_xml_parse_attr_ulongest (kiv_xml_parser *parser,
			     const kiv_xml_attribute *attribute,
			     const char *value)
{
  ULONGEST result;
  void *ret;

  if (!xml_parse_unsigned (value, &result))
    kiv_xml_error (parser, "Can't convert %s=\"%s\" to an integer",
		   attribute->name, value);

  ret = xmalloc (sizeof (result));
  memcpy (ret, &result, sizeof (result));
  return ret;
}

void *
kiv_xml_parse_attr_enum (kiv_xml_parser *parser,
			 const kiv_xml_attribute *attribute,
			 const char *value)
{
  const xml_enum_entry *enums
    = (const xml_enum_entry *) attribute->handler_data;
  void *ret;

  for (enums = (const xml_enum_entry *) attribute->handler_data;
       enums->name != NULL; enums++)
    if (strcasecmp (enums->name, value) == 0)
      break;

  if (enums->name == NULL)
    kiv_xml_error (parser, "Unknown attribute value %s=\"%s\"",
		   attribute->name, value);

  ret = xmalloc (sizeof (enums->value));
  memcpy (ret, &enums->value, sizeof (enums->value));
  return ret;
}

/* Files.  */

std::optional<std::string>
xml_fetch_content_from_file (const char *filename, const char *dirname)
{
  kiv_file_up file;

  if (dirname != nullptr && *dirname != '\0')
    {
      std::string fullname = std::string (dirname) + "/" + filename;
      file = kiv_fopen_cloexec (fullname.c_str (), "rb");
    }
  else
    file = kiv_fopen_cloexec (filename, "rb");

  if (file == NULL)
    return {};

  /* Read in the whole file.  */

  size_t len;

  if (fseek (file.get (), 0, SEEK_END) == -1)
    perror_with_name ("seek to end of file");
  long pos = ftell (file.get ());
  if (pos < 0)
    {
      warning ("Read error from \"%s\"", filename);
      return {};
    }
  len = pos;
  rewind (file.get ());

  std::string text (len, '\0');

  if ((len > 0 && fread (&text[0], 1, len, file.get ()) != len)
      || ferror (file.get ()))
    {
      warning ("Read error from \"%s\"", filename);
      return {};
    }

  return text;
}

static void
show_debug_xml (ui_file *file, int from_tty, cmd_list_element *c,
		const char *value)
{
  kiv_printf (file, "XML debugging is %s.\n", value);
}

void _initialize_xml_support ();
void
_initialize_xml_support ()
{
  add_setshow_boolean_cmd ("xml", class_maintenance, &debug_xml, "\
Set XML parser debugging.", "\
Show XML parser debugging.", "\
When set, debugging messages for XML parsers are displayed.",
			   NULL, show_debug_xml,
			   &setdebuglist, &showdebuglist);
}
