/*
 * Searches a step's events and empties both lists while keeping their capacity.
 */
#include "model/events.h"

bool GV_Events::Has(GV_Event_Kind kind) const {
  for (const GV_Event& event : list) {
    if (event.kind == kind) return true;
  }
  return false;
}

void GV_Events::Clear() {
  list.clear();
  cells.clear();
}
