/* Automatic displays, shown at every stop.  */

#ifndef DEBUGGER_VALUES_DISPLAY_H
#define DEBUGGER_VALUES_DISPLAY_H

/* Show every enabled display (at a stop).  */
extern void do_displays ();

/* Delete every display (when symbols are reloaded).  */
extern void clear_displays ();

/* Disable display NUM.  */
extern void disable_display (int num);

/* Disable the display being shown, if any (an error while showing it
   stopped the program again).  */
extern void disable_current_display ();

#endif /* DEBUGGER_VALUES_DISPLAY_H */
