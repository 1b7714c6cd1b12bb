/* The plug-in target vector, last on the target list.  It recognises
   objects only through a registered link plug-in recogniser; with none
   registered it claims nothing.  */

#include "mirt/mirt.h"

namespace {

void
plugin_cleanup (mirt *)
{
}

mirt_cleanup
plugin_object_p (mirt *abfd)
{
  if (mirt_link_plugin_object_p (abfd))
    {
      abfd->flags |= MIRT_PLUGIN;
      return plugin_cleanup;
    }
  mirt_set_error (mirt_error_wrong_format);
  return nullptr;
}

mirt_target
make_plugin_vec ()
{
  mirt_target v {};
  v.name = "plugin";
  v.flavour = mirt_target_unknown_flavour;
  v.byteorder = MIRT_ENDIAN_LITTLE;
  v.header_byteorder = MIRT_ENDIAN_LITTLE;
  v.ar_pad_char = '/';
  v.ar_max_namelen = 15;
  v.match_priority = 255;
  _mirt_init_stub_target (&v);
  v.check_format[mirt_object] = plugin_object_p;
  return v;
}

} // namespace

const mirt_target plugin_vec = make_plugin_vec ();
