#pragma once
// The calendar object "Calen" of the task document. It stores only the inputs of the
// timing record; segments, breaks, lesson kinds and the items are derived again when it
// is read.
#include <nlohmann/json_fwd.hpp>

class TCalen;

struct TCalenJosn {
  // The sixteen keys in their fixed order: counts as JSON integers, the rest as text.
  static nlohmann::ordered_json SaveToJosn(const TCalen &Calen);
  // Reads jo and builds the calendar, which becomes the current task's calendar (the
  // task owns it; the calendar it held before is freed). The object is outside input:
  // every key is checked and the whole timing record is made before anything is built,
  // so a refused object raises a named fault ("TCalen.CreateFromJosn…", or the fault of
  // the text reader that refused it) and leaves the task's calendar as it was. Needs a
  // current task ("TCalen.Create").
  static TCalen *CreateFromJosn(const nlohmann::ordered_json &jo);
};
