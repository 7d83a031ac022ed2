/*
 * Holds the one DeskEvents object, built on first use and shared by every caller.
 */
#include "state/deskevents.h"

DeskEvents &DeskEvents::instance() {
    static DeskEvents events;
    return events;
}
