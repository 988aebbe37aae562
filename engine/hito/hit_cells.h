#pragma once
// Building a station's items over the calendar: one per working week-day-period.
#include "engine/hito/hit_node.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"

// Adds to grid, in week, day, period order, an item Item(Station, WDHour) for every
// working week-day-period of the calendar c.
template <class Item, class Station>
void HITAddWorkingWDHours(THITGrid<Item> &grid, Station *station, const TCalen &c, const THITShape &s) {
  grid.Init(s.CellsWDH());
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      for (int h = 0; h < s.H; ++h)
        if (c.ArrayDHours()[d][h]->Work()) grid.Add(s.WDH(w, d, h), station, c.ArrayWDHours()[w][d][h]);
}
