/* Connection specifications.  */

#include "kivsupport/netstuff.h"

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

#include "kivsupport/errors.h"

namespace {

struct transport_prefix
{
  const char *prefix;
  int family;
  int socktype;
};

/* Tried in this order.  */
const transport_prefix prefixes[] = {
  { "udp:", AF_UNSPEC, SOCK_DGRAM },
  { "tcp:", AF_UNSPEC, SOCK_STREAM },
  { "udp4:", AF_INET, SOCK_DGRAM },
  { "tcp4:", AF_INET, SOCK_STREAM },
  { "udp6:", AF_INET6, SOCK_DGRAM },
  { "tcp6:", AF_INET6, SOCK_STREAM },
};

} // namespace

scoped_free_addrinfo::~scoped_free_addrinfo ()
{
  if (m_res != nullptr)
    freeaddrinfo (m_res);
}

parsed_connection_spec
parse_connection_spec (const char *spec, struct addrinfo *hint)
{
  for (const transport_prefix &p : prefixes)
    {
      size_t len = strlen (p.prefix);
      if (strncmp (spec, p.prefix, len) == 0)
	{
	  hint->ai_family = p.family;
	  hint->ai_socktype = p.socktype;
	  hint->ai_protocol = p.socktype == SOCK_DGRAM ? IPPROTO_UDP
						       : IPPROTO_TCP;
	  spec += len;
	  break;
	}
    }

  parsed_connection_spec ret;
  std::string text = spec;

  const char *first_colon = strchr (spec, ':');
  bool two_colons = first_colon != nullptr
		    && strchr (first_colon + 1, ':') != nullptr;
  bool is_ipv6 = hint->ai_family == AF_INET6
		 || (hint->ai_family != AF_INET
		     && (spec[0] == '[' || two_colons));

  bool split_at_colon = true;
  if (is_ipv6 && spec[0] == '[')
    {
      size_t close = text.find (']');
      if (close == std::string::npos)
	error ("Missing close bracket in hostname '%s'", spec);
      hint->ai_family = AF_INET6;
      if (close + 1 < text.size () && text[close + 1] != ':')
	error ("Invalid cruft after close bracket in '%s'", spec);
      if (close + 1 == text.size ())
	{
	  ret.host_text = text.substr (1, close - 1);
	  split_at_colon = false;
	}
      else
	text = text.substr (1, close - 1) + text.substr (close + 1);
    }
  else if (is_ipv6 && text.find (']') != std::string::npos)
    error ("Missing open bracket in hostname '%s'", spec);

  if (split_at_colon)
    {
      size_t last_colon = text.rfind (':');
      if (last_colon == std::string::npos)
	ret.host_text = text;
      else
	{
	  ret.host_text = text.substr (0, last_colon);
	  ret.port_text = text.substr (last_colon + 1);
	}
    }

  if (ret.host_text.empty ())
    ret.host_text = "localhost";
  return ret;
}
