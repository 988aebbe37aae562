/*
 * Adds up the unit waves of the week-days whose value after the move passes the test, each scaled
 * by that value.
 */
#include "engine/vito/vit_wave.h"

#include "engine/hito/hito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"

void VITWaveAfter(T周期影响波 &Out, const THITO &Root, std::span<const float> Base,
                  std::span<const float> Change, bool PositiveOnWorkDays) {
  const THITShape &s = Root.Shape();
  if (Out.FNUM_W != s.W || Out.FNUM_D != s.D) Out = T周期影响波(s.W, s.D);
  Out.Clear();
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d) {
      const size_t i = static_cast<size_t>(s.WD(w, d));
      // Base 2 with change -2 gives 0, so that day adds nothing in either mode.
      const float v = Base[i] + Change[i];
      const bool counts = PositiveOnWorkDays ? v > 0 && !Root.Calen().ArrayDays()[d]->Check全息() : v != 0;
      if (counts) Out.Plus(Root.UnitWave(w, d), v);
    }
}
