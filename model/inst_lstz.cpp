// What a temporary-adjustment copy changed against its permanent task, class by class
// and teacher by teacher, for the export of the adjustments.
#include "engine/cells/lstz_reports.h"
#include "model/ban.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// Appends to both lists in step, so aLSTZReportBans[i] is the report on aBans[i]. Neither list is
// cleared first: the result speaks for this call alone when aBans comes in empty.
bool TInst::LSTZ_CheckBansAdjusted(std::vector<TBan *> &aBans,
                                   std::vector<TLSTZReportBan> &aLSTZReportBans) const {
  if (!FInstPERM) ZoRaise(u"TInst.LSTZ_CheckBansAdjusted"_s);
  for (TBan *b : FBans) {
    // Counterparts are matched by name; a class whose name the permanent task lacks is skipped,
    // not reported as a change.
    TBan *perm = FInstPERM->FNames_Ban.value(b->Name(), nullptr);
    if (!perm) continue;
    TLSTZReportBan report;
    if (!b->LSTZ_CheckAdjusted(perm, report)) continue;
    aBans.push_back(b);
    aLSTZReportBans.push_back(std::move(report));
  }
  return !aBans.empty();
}

// Follows the scheme of LSTZ_CheckBansAdjusted, with teachers matched by name and the same pairing
// of the two lists.
bool TInst::LSTZ_CheckTeachersAdjusted(std::vector<TTeacher *> &aTeachers,
                                       std::vector<TLSTZReportTeacher> &aLSTZReportTeachers) const {
  if (!FInstPERM) ZoRaise(u"TInst.LSTZ_CheckTeachersAdjusted"_s);
  for (TTeacher *t : FTeachers) {
    TTeacher *perm = FInstPERM->FNames_Teacher.value(t->Name(), nullptr);
    if (!perm) continue;
    TLSTZReportTeacher report;
    if (!t->LSTZ_CheckAdjusted(perm, report)) continue;
    aTeachers.push_back(t);
    aLSTZReportTeachers.push_back(std::move(report));
  }
  return !aTeachers.empty();
}
