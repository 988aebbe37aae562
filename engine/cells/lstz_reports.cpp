/*
 * Answers the queries of an adjustment report from its two per-week text lists. The members at the
 * end only pick the list; the helpers above them treat removed and added texts alike.
 */
#include "engine/cells/lstz_reports.h"

#include "common/list_utils.h"

using namespace Qt::StringLiterals;

namespace {

bool AnyNotEmpty(const TWArray<QStringList> &wa) {
  for (const QStringList &l : wa)
    if (!l.isEmpty()) return true;
  return false;
}

// Same count and each text found in the other, case-insensitively, order ignored.
bool SameSet(const QStringList &a, const QStringList &b) {
  if (a.size() != b.size()) return false;
  for (const QString &t : a)
    if (!b.contains(t, Qt::CaseInsensitive)) return false;
  // Repeats make this second pass necessary: {A, A} against {A, B} passes the count and the first
  // loop, but B is missing from a.
  for (const QString &t : b)
    if (!a.contains(t, Qt::CaseInsensitive)) return false;
  return true;
}

bool WeeksSame(const TWArray<QStringList> &wa) {
  for (int w = 1; w < wa.size(); ++w)
    if (!SameSet(wa[w], wa[0])) return false;
  return true;
}

QString ExportText(const TWArray<QStringList> &wa) {
  if (wa.empty()) return QString();
  // Weeks {A, B} and {B, A} agree and give "A,B"; weeks {A} and {} differ and give "A|".
  if (WeeksSame(wa)) return wa[0].join(u',');
  QStringList weeks;
  for (const QStringList &l : wa) weeks.append(l.join(u','));
  return weeks.join(u'|');
}

}  // namespace

bool TLSTZReportDHBase::Check课减() const { return AnyNotEmpty(WArray_课减); }
bool TLSTZReportDHBase::Check课加() const { return AnyNotEmpty(WArray_课加); }
bool TLSTZReportDHBase::Check课减WArraySame() const { return WeeksSame(WArray_课减); }
bool TLSTZReportDHBase::Check课加WArraySame() const { return WeeksSame(WArray_课加); }
QString TLSTZReportDHBase::Calc课减ExportText() const { return ExportText(WArray_课减); }
QString TLSTZReportDHBase::Calc课加ExportText() const { return ExportText(WArray_课加); }
