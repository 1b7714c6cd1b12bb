/* Message translation for the disassembler library's own texts.  The
   message domain is "zandle"; until a catalogue is bound the texts are
   shown as written.  */

#ifndef ZANDLE_ZANDLE_INTL_H
#define ZANDLE_ZANDLE_INTL_H

#define ZANDLE_DOMAIN "zandle"
#define _(text) (text)

#endif /* ZANDLE_ZANDLE_INTL_H */
