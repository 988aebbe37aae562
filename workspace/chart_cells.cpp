/*
 * Answers what a timetable cell holds, where a dragged lesson may land and how the cell's text is
 * shown. FillLists spreads the elements of a TPicAbout into its lists of courses, classes,
 * teachers and venues. During a drag, TryGetDropPosite turns the target period into a position,
 * which CandidateAt rates through the active hand move, and FinishLessonDrag closes the gesture
 * even when its body throws. The remaining functions choose colours and shorten text without
 * touching the model.
 */
#include "workspace/chart_cells.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "workspace/hand_move.h"
#include "workspace/studio_form.h"

namespace chart_cells {

namespace {
template <class T>
void AddOnce(std::vector<T *> &list, T *p) {
  if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}
}  // namespace

// A class cell holds one entry at most, teacher and venue cells a list; a null cell or an object
// of another kind gives an empty result. Nothing here checks w, d and h, so the caller must pass
// valid indexes.
std::vector<TElem *> ElemsOfWeek(const TCBTRObj &Obj, int w, int d, int h) {
  std::vector<TElem *> r;
  if (TBan *b = CBTRAs<TBan>(Obj)) {
    if (TBanWDHour *c = b->FArrayWDHours[w][d][h]; c && c->FEleanet) r.push_back(c->FEleanet->FElem);
  } else if (TTeacher *t = CBTRAs<TTeacher>(Obj)) {
    if (TTeacherWDHour *c = t->FArrayWDHours[w][d][h])
      for (TParketElemWHour *e : c->FEleanets) r.push_back(e->FElem);
  } else if (TRes *v = CBTRAs<TRes>(Obj)) {
    if (TResWDHour *c = v->FArrayWDHours[w][d][h])
      for (TParketElemWHour *e : c->FEleanets) r.push_back(e->FElem);
  }
  return r;
}

bool BusyOfWeek(const TCBTRObj &Obj, int w, int d, int h) {
  if (TBan *b = CBTRAs<TBan>(Obj)) {
    TBanWDHour *c = b->FArrayWDHours[w][d][h];
    return c && c->FEleanet;
  }
  if (TTeacher *t = CBTRAs<TTeacher>(Obj)) {
    TTeacherWDHour *c = t->FArrayWDHours[w][d][h];
    return c && !c->FEleanets.empty();
  }
  if (TRes *v = CBTRAs<TRes>(Obj)) {
    TResWDHour *c = v->FArrayWDHours[w][d][h];
    return c && !c->FEleanets.empty();
  }
  return false;
}

bool SameInEveryWeek(const std::vector<TElem *> &Week0, const std::vector<TElem *> &Week1, int Weeks) {
  if (Weeks != 2) return true;
  // Order doesn't matter: {a, b} equals {b, a}, while {a} and {a, b} differ by size. The test
  // relies on a week not listing an element twice.
  return Week0.size() == Week1.size() && std::all_of(Week0.begin(), Week0.end(), [&](TElem *e) {
           return std::find(Week1.begin(), Week1.end(), e) != Week1.end();
         });
}

// Appends, so the lists should start empty. Courses gets one entry per element, in step with
// Elems, while a teacher or venue shared by several elements is added once.
void FillLists(TPicAbout &About) {
  for (TElem *e : About.Elems) {
    About.Courses.push_back(e->Course());
    About.Bans.insert(About.Bans.end(), e->Bans().begin(), e->Bans().end());
    for (TTeacher *t : e->Teachers()) AddOnce(About.Teachers, t);
    for (const TElem::TResNeed &rn : e->ResNeeds()) AddOnce(About.Reses, rn.first);
  }
}

int UnitsOf(const TPicAbout &About, const TRes *Res) {
  int n = 0;
  for (const TElem *e : About.Elems) n += e->ResNeedOf(Res);
  return n;
}

bool TryGetDropPosite(const TDragingInfo &Info, TDHour *DHour, TPosite *&Posite) {
  Posite = nullptr;
  // Hur is the grabbed period's offset within the piece, so the piece starts that many periods
  // before the target. With Hur 2, index 5 means a start at 3, while index 1 fails because the
  // start would lie before the day.
  if (!Info.TheParket || Info.Hur < 0 || DHour->Hour->Index < Info.Hur) return false;
  TPigure *pigure = Info.TheParket->FPatt ? Info.TheParket->FPatt->FPigure : nullptr;
  if (!pigure) return false;
  Posite = pigure->FindPosite(DHour->GetAnother_SubtractHourDiff(Info.Hur));
  return Posite != nullptr;
}

TDropCandidate CandidateAt(const TDragingInfo &Info, TDHour *DHour) {
  TDropCandidate c;
  TPosite *posite = nullptr;
  c.HasPosite = TryGetDropPosite(Info, DHour, posite);
  // The hand move may have been opened by another view (the tray), so the piece is the
  // drag record's.
  THandMove *hm = ActiveHandMove();
  if (c.HasPosite && hm && Info.TheParket) c.HasMove = hm->Candidate(Info.TheParket, posite, c);
  // Without a move the flags are cleared, so the target can't look passable.
  if (!c.HasMove) {
    c.Passable = false;
    c.StrictWorsened = false;
  }
  return c;
}

bool IsEquivalentDropTarget(const TDragingInfo &Info, TViewDim Dim, TParketBanHour *CellBellet, TDHour *DHour) {
  if (!Info.TheParket) return false;
  switch (Dim) {
  case TDim::班: {
    auto *grabbed = static_cast<TParketBanHour *>(Info.TheElletObj);
    return CellBellet && grabbed && CellBellet->FParket->FPatt == Info.TheParket->FPatt &&
           CellBellet->FBell == grabbed->FBell;
  }
  case TDim::师: {
    // The comparison goes by the lodger matched at the drop position, so CellBellet isn't used in
    // this view.
    TPosite *posite = nullptr;
    if (!TryGetDropPosite(Info, DHour, posite)) return false;
    TParket *lodger = nullptr;
    return posite->CheckMatchedParket(lodger) && lodger && lodger->FPatt == Info.TheParket->FPatt;
  }
  default: return false;
  }
}

void ReportDragFault(const std::exception &e) {
  const auto *fault = dynamic_cast<const EZoFault *>(&e);
  const QString what = fault ? fault->message() : QString::fromUtf8(e.what());
  NotifyError(QStringLiteral("错误"), QStringLiteral("操作失败，出现意外错误，请重新尝试！") + u'\n' + what);
}

void FinishLessonDrag(THandMoveScope &Scope, TDragingInfo &Info, const std::function<void()> &Body,
                      const std::function<void()> &Repaint) {
  struct TCloseOnExit {
    THandMoveScope &Scope;
    TDragingInfo &Info;
    const std::function<void()> &Repaint;
    // Runs after any fault from Body has been reported. An open move is cancelled before the drag
    // record is cleared and the view repainted. Cancel's exceptions are swallowed because one
    // leaving a destructor ends the program; Repaint must not throw for the same reason.
    ~TCloseOnExit() {
      if (Scope.Open()) {
        try {
          Scope.Cancel();
        } catch (...) {
        }
      }
      Info.Clear();
      Repaint();
    }
  } closer{Scope, Info, Repaint};
  try {
    Body();
  } catch (const std::exception &e) {
    ReportDragFault(e);
  }
}

namespace {
// Relative luminance of a colour given as $00BBGGRR.
double Luminance(TColor c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
}
}  // namespace

TColor ReadableInkOn(TColor Back) {
  // Comparing the two ratios multiplied out makes black win from a luminance of about 0.179 up:
  // mid grey 0x808080 (about 0.216) gets black ink, pure blue 0xFF0000 (0.0722) gets white.
  const double l = Luminance(Back);
  // Contrast with black (l + 0.05) / 0.05 against white 1.05 / (l + 0.05).
  return (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? TColor(0) : TColor(0xFFFFFF);
}

TColor EntryTextBack(bool Overlap, TColor OverlapColor, bool Marked, TColor Highlight, TColor Ground) {
  // An overlap outranks the highlight, so a marked entry that overlaps shows OverlapColor.
  if (Overlap) return OverlapColor;
  return Marked ? Highlight : Ground;
}

QString FittedCellText(const QFontMetrics &Metrics, const QString &Text, int Width) {
  QStringList lines = Text.split(u'\n');
  for (QString &line : lines) {
    // An empty line comes back unchanged and leaves at the test below, so line.at(0) further down
    // has a character to read.
    const QString elided = Metrics.elidedText(line, Qt::ElideRight, Width);
    // Where no character fits before the "…" (a subject's full name in a brief cell), the
    // ellipsis alone would tell nothing: the line's start stands there instead, as much
    // of it as fits and at least its first character.
    if (elided == line || elided.size() > 1) {
      line = elided;
      continue;
    }
    // Steps over a surrogate pair as one character, so a cut doesn't leave half of one.
    const auto next = [&line](qsizetype n) { return n + (line.at(n).isHighSurrogate() && n + 1 < line.size() ? 2 : 1); };
    // Starting after the first character keeps it even when it is wider than Width.
    qsizetype n = next(0);
    while (n < line.size() && Metrics.horizontalAdvance(line.left(next(n))) <= Width) n = next(n);
    line.truncate(n);
  }
  return lines.join(u'\n');
}

bool CellTextFits(const QFontMetrics &Metrics, const QString &Text, int Width) {
  const QStringList lines = Text.split(u'\n');
  // Each line is measured by itself, so a single line that is too wide makes the whole text fail.
  return std::all_of(lines.begin(), lines.end(), [&](const QString &l) { return Metrics.horizontalAdvance(l) <= Width; });
}

}  // namespace chart_cells
