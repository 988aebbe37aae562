/*
 * Copies the current calendar's dimensions into a small value that grids keep, and supplies the
 * text helpers they share for cell codes and object names. Since the copy does not follow the
 * calendar, Work compares the two on every call, so a grid that outlives a change of shape raises
 * instead of reading another cell's flag.
 */
#include "engine/grids/grid_shape.h"

#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

TGridShape TGridShape::Current(const QString &routine) {
  if (GInst == nullptr || GInst->FCalen == nullptr) ZoRaise(routine);
  const TCalen &c = *GInst->FCalen;
  return TGridShape{c.NUM_W(), c.NUM_D(), c.NUM_H()};
}

bool TGridShape::Work(int d, int h, const QString &routine) const {
  if (GInst == nullptr || GInst->FCalen == nullptr) ZoRaise(routine);
  const TCalen &c = *GInst->FCalen;
  if (c.NUM_D() != D || c.NUM_H() != H || c.NUM_W() != W || !InDH(d, h)) ZoRaise(routine);
  return c.CheckWork_DH(d, h);
}

QString DHCode(int d, int h) {
  return u"D"_s + QString::number(d) + u"H"_s + QString::number(h);
}

void LeftPickupDH(QString &s, int &d, int &h) {
  TDay::LeftPickupDIndex(s, d);
  THour::LeftPickupHIndex(s, h);
}

bool CheckFNSNameStorable(const QString &name) {
  if (name.isEmpty()) return false;
  for (const QChar c : name) {
    switch (c.unicode()) {
      case u',': case u'|': case u'&': case u':': case u'(': case u')': case u'_':
        return false;
      default:
        if (c.isSpace()) return false;
    }
  }
  return true;
}

void RequireFNSName(const QString &name, const QString &routine) {
  if (!CheckFNSNameStorable(name)) ZoRaise(routine);
}

QString GridObjName(TDim dim, const TObjectRef obj, const QString &routine) {
  if (obj == nullptr) ZoRaise(routine);
  switch (dim) {
    // The pointer carries no type, so dim must match what obj really points to; the casts cannot
    // detect a mismatch.
    case TDim::科: return static_cast<const TCoursub *>(obj)->FExt;
    case TDim::班: return static_cast<const TBan *>(obj)->FName;
    case TDim::师: return static_cast<const TTeacher *>(obj)->FName;
    default: ZoRaise(routine);
  }
}

QStringList SplitWeekParts(const QString &fns) {
  QStringList parts;
  qsizetype start = 0;
  // The index runs one step past the end so that the last part is appended too: "a| b" gives "a",
  // "" and "b", and an empty text gives one empty part.
  for (qsizetype i = 0; i <= fns.size(); ++i) {
    if (i == fns.size() || fns.at(i) == u'|' || fns.at(i) == u' ') {
      parts.append(fns.mid(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}
