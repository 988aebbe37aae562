/*
 * Builds, empties, reloads and frees a whole task, and keeps GInst pointing at the one being
 * worked on. The static constructors run through Build, which leaves the new task current on
 * success and restores the earlier one on failure. A reload reads the document into a second
 * instance, exchanges the contents with SwapContent and lets that instance free the old content.
 * Freeing closes an open scene first, then takes the document items, the calendar, and the
 * settings and remarks.
 */
#include "model/inst.h"

#include <QDebug>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "common/text_split.h"
#include "common/uc_books.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/document_sections.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;

TInst *GInst = nullptr;

namespace {

// The counts of the current task for the calendar-shaped arrays.
int CurrentTaskCount(TCalCount c) {
  // The count X comes from the entity list, so it is answered before the calendar is asked for and
  // needs none.
  if (c == TCalCount::X) {
    if (!GInst) ZoRaise(u"CreateArray"_s);
    return static_cast<int>(GInst->FXiaos.size());
  }
  const TCalen &cal = CurrentCalen(u"CreateArray"_s);
  switch (c) {
    case TCalCount::W: return cal.NUM_W();
    case TCalCount::D: return cal.NUM_D();
    case TCalCount::H: return cal.NUM_H();
    case TCalCount::J: return cal.NUM_J();
    case TCalCount::SEG: return cal.NUM_SEG();
    case TCalCount::SEGA: return cal.NUM_SEGA();
    case TCalCount::X: break;
  }
  return 0;
}

}  // namespace

TInst::TInst() {
  RegisterStandardDocSections();
  // The function looks at GInst when it is called, so it serves whichever task is current then,
  // not just this one.
  SetCalCountReader(&CurrentTaskCount);
  // The task current before is not remembered here; a caller that wants it back holds a
  // TInstCurrentGuard, as Build does.
  GInst = this;
  for (QType q : AllQTypes) FLLLEnabled[q].Fill(true);
  FQECSetting[QType::正].SetValue(1.0f, true, true);
  FQECSetting[QType::补].SetValue(1.0f, true, true);
  FQECSetting[QType::早].SetValue(0.5f, true, false);
  FQECSetting[QType::晚].SetValue(0.5f, true, true);
}

TInst::~TInst() {
  // Freeing works on the current task, so this one must be current even when another was.
  GInst = this;
  // A destructor cannot fail: a fault is logged under the routine's name, and what could
  // not be freed safely is left.
  auto guarded = [](auto &&step) {
    try {
      step();
    } catch (const std::exception &e) {
      qCritical().noquote() << u"TInst.Destroy: "_s + QString::fromUtf8(e.what());
    } catch (...) {
      qCritical().noquote() << u"TInst.Destroy"_s;
    }
  };
  // Each step has its own guard, so a fault while closing the scene does not keep FreeContent from
  // running.
  guarded([this] {
    if (FThescened) 战阵收场();
  });
  guarded([this] { FreeContent(); });
  if (FInstPERM) {
    GInst = FInstPERM.get();
    FInstPERM.reset();
  }
  // The permanent instance's destructor ends here too, so after a copy and its permanent instance
  // are gone no task is current.
  GInst = nullptr;
}

void TInst::FreeContent() {
  // Items first, dependants before what they name; then the calendar, whose destructor
  // only undoes its own entries; then the settings and remarks.
  FreeDocSectionItems();
  try {
    delete FCalen;
  } catch (...) {
  }
  FCalen = nullptr;
  FRUSettings.clear();
  if (const TDocSectionHooks *h = FindDocSection(TDocSection::Remarks); h && h->Free) h->Free();
  // Runs whether or not a Remarks hook is registered, so no remark outlives the content.
  FRemarks.Clear();
}

void TInst::Clear() {
  TInstCurrentGuard current(this);
  if (FThescened) 战阵收场();
  // The highlight index empties itself: each entity leaves it when freed.
  FreeContent();
  // The array is sized to the calendar just freed; GetArray周期影响波单元 builds it again once there is a
  // new one.
  FWADArray_周期影响波单元.clear();
}

void TInst::Clear_PattsParkets() {
  if (const TDocSectionHooks *h = FindDocSection(TDocSection::Patts); h && h->Free) h->Free();
}

std::unique_ptr<TInst> TInst::Build(const std::function<void(TInst &)> &f) {
  // Passing GInst changes nothing yet: the guard only records the task to return to, should the
  // constructor or f raise.
  TInstCurrentGuard before(GInst);
  auto inst = std::make_unique<TInst>();
  try {
    f(*inst);
  } catch (...) {
    inst.reset();  // the destructor makes the half-built task current while it frees it
    throw;
  }
  before.Release();  // the new task stays current
  return inst;
}

std::unique_ptr<TInst> TInst::CreateFromJosn(const nlohmann::ordered_json &jo) {
  return Build([&](TInst &t) { t.LoadFromJosn(jo); });
}

bool ReadsAsTask(const nlohmann::ordered_json &jo, QString &error, const std::function<void(TInst &)> &with) {
  // Declared first, so that it makes the task before current again after the trial
  // task's destructor has left no task current.
  TInstCurrentGuard current(GInst);
  try {
    std::unique_ptr<TInst> trial = TInst::CreateFromJosn(jo);
    // Runs inside the try, so what it raises becomes a refusal just like a fault of the reader.
    if (with) with(*trial);
    return true;
  } catch (const EZoFault &e) {
    error = e.message();
  } catch (const std::bad_alloc &) {
    throw;  // the reader's want of memory, not the document's fault
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
  }
  return false;
}

bool ReadsAsTaskQuietly(const nlohmann::ordered_json &jo, QString &error) {
  TQuietNotices quiet;
  return ReadsAsTask(jo, error);
}

std::unique_ptr<TInst> TInst::CreateFromJosn正式(const nlohmann::ordered_json &jo, bool doBack0,
                                                QChar _存储位置, const QString &_CTID,
                                                const QString &_Name, bool _Living) {
  return Build([&](TInst &t) {
    t.F存储位置 = _存储位置;
    t.FCTID = _CTID;
    t.FName = _Name;
    t.FStoraged = true;
    t.FLiving = _Living;
    t.LoadFromJosn(jo);
    // Called for its side effect on FBack0AsString; the returned document is dropped. The text
    // kept is what this task writes, which may differ from jo.
    if (doBack0) t.SaveToJosn(true);
  });
}

std::unique_ptr<TInst> TInst::CreateFromJosn调整(const nlohmann::ordered_json &jo,
                                                std::unique_ptr<TInst> &&_InstPERM) {
  // Checked before Build, so a nil instance is refused with no task created and GInst unchanged.
  if (!_InstPERM) ZoRaise(u"TInst.CreateFromJosn调整"_s);
  auto copy = Build([&](TInst &t) {
    t.F存储位置 = _InstPERM->F存储位置;
    t.FName = u"临时调整~"_s + _InstPERM->FName;
    t.FStoraged = false;
    t.FLiving = true;
    t.LoadFromJosn(jo);
  });
  // Ownership moves only after the load succeeded; until then the caller still holds the instance,
  // and IsLSTZ is false while the document is read.
  copy->FInstPERM = std::move(_InstPERM);
  return copy;
}

void TInst::ReloadFromJosn(const nlohmann::ordered_json &jo, bool exact) {
  TInstCurrentGuard before(GInst);
  std::unique_ptr<TInst> fresh = Build([&](TInst &t) {
    t.LoadFromJosn(jo);
    // Raising inside the callback lets Build free the fresh task before any content is exchanged.
    if (exact) RefuseUnlessReadBack(jo, t.SaveToJosn(false), u"TInst.ReloadFromJosn"_s, u"任务文本"_s);
  });
  SwapContent(*fresh);
  // The fresh instance now holds the old content and frees it with itself current.
  fresh.reset();
}

// A new field that belongs to the content must be added here. If a list such as FZhurens were left
// out, this task would keep pointers to teachers that are freed with the old content.
void TInst::SwapContent(TInst &o) noexcept {
  using std::swap;
  swap(FSchoolKind, o.FSchoolKind);
  swap(FCalen, o.FCalen);
  swap(F节次起止时间标签Array, o.F节次起止时间标签Array);
  swap(F常规节连模式, o.F常规节连模式);
  swap(FLLLEnabled, o.FLLLEnabled);
  swap(F班维权重, o.F班维权重);
  swap(F师维权重, o.F师维权重);
  swap(F资维权重, o.F资维权重);
  swap(FCSNEnabled, o.FCSNEnabled);
  swap(FRUSettings, o.FRUSettings);
  swap(FCourses, o.FCourses);
  swap(FNames_Course, o.FNames_Course);
  swap(F前后节互斥科目对s, o.F前后节互斥科目对s);
  swap(FXiaos, o.FXiaos);
  swap(FNames_Xiao, o.FNames_Xiao);
  swap(FGrades, o.FGrades);
  swap(FNames_Grade, o.FNames_Grade);
  swap(FBans, o.FBans);
  swap(FNames_Ban, o.FNames_Ban);
  swap(FBanGroups, o.FBanGroups);
  swap(FNames_BanGroup, o.FNames_BanGroup);
  // Points into FBanGroups, so it has to travel with that list; the same holds for the two special
  // teacher groups below.
  swap(FBanGroupGKAll, o.FBanGroupGKAll);
  swap(FBanXs, o.FBanXs);
  swap(FNames_BanX, o.FNames_BanX);
  swap(FTeachers, o.FTeachers);
  swap(FNames_Teacher, o.FNames_Teacher);
  swap(FZhurens, o.FZhurens);
  swap(FTeacherGroups, o.FTeacherGroups);
  swap(FNames_TeacherGroup, o.FNames_TeacherGroup);
  swap(FTeacherGroupGKAll, o.FTeacherGroupGKAll);
  swap(FTeacherGroupGKZhuren, o.FTeacherGroupGKZhuren);
  swap(FTeacherXs, o.FTeacherXs);
  swap(FNames_TeacherX, o.FNames_TeacherX);
  swap(FReses, o.FReses);
  swap(FNames_Res, o.FNames_Res);
  swap(FElems, o.FElems);
  swap(F合班Elems, o.F合班Elems);
  swap(FCoursubs, o.FCoursubs);
  swap(FNames_Coursub, o.FNames_Coursub);
  swap(FCmxs, o.FCmxs);
  swap(FTmxs, o.FTmxs);
  swap(FBists, o.FBists);
  swap(FTists, o.FTists);
  swap(FBistls, o.FBistls);
  // Travels with FHITObj and the run lists, so the instance that ends up with an open scene's
  // content is the one whose destructor closes it.
  swap(FThescened, o.FThescened);
  swap(FWADArray_周期影响波单元, o.FWADArray_周期影响波单元);
  swap(FPigures, o.FPigures);
  swap(FPatts, o.FPatts);
  swap(FXPatts, o.FXPatts);
  swap(FParkets, o.FParkets);
  swap(FSettledParkets, o.FSettledParkets);
  swap(FWaitingParkets, o.FWaitingParkets);
  swap(FSOWMobilizedBellites, o.FSOWMobilizedBellites);
  swap(FSOWMobilizedPigures, o.FSOWMobilizedPigures);
  swap(FSOWMobilizedPatts, o.FSOWMobilizedPatts);
  swap(FSOWMobilizedParkets, o.FSOWMobilizedParkets);
  swap(FSOW允许触动消极课子, o.FSOW允许触动消极课子);
  swap(FSOWVaris, o.FSOWVaris);
  swap(FQECSetting, o.FQECSetting);
  swap(FHITObj, o.FHITObj);
  swap(FBans_HArray_Bell, o.FBans_HArray_Bell);
  swap(FBans_WAHArray_Bean, o.FBans_WAHArray_Bean);
  swap(FTeachers_HArray_Tell, o.FTeachers_HArray_Tell);
  swap(FTeachers_WAHArray_Tean, o.FTeachers_WAHArray_Tean);
  swap(FReses_HArray_Rell, o.FReses_HArray_Rell);
  swap(FReses_WAHArray_Rean, o.FReses_WAHArray_Rean);
  swap(FRemarks, o.FRemarks);
  swap(FHLC, o.FHLC);
}

QString TInst::GetXName(QChar user存储位置) const {
  if (user存储位置 != u'☉') return FName;
  if (F存储位置 == u'地') return u"【本地】"_s + FName;
  if (F存储位置 == u'网') return u"【云上】"_s + FName;
  // Reached with '☉' when the task is stored in neither place, for example with ' '.
  return FName;
}

const TUcBook &TInst::UcBook(const TSchoolKindAbouts &userSchoolKindAbouts) const {
  if (!GUcBooks) ZoRaise(u"TInst.UcBook"_s);
  return GUcBooks->Items(userSchoolKindAbouts[FSchoolKind].UcBook);
}

QString TInst::GetSSOf节次起止时间标签Array() const {
  QString s;
  JoinWithChar(F节次起止时间标签Array, u',', s);
  return s;
}

// A label must not contain a comma: "a,b" and "c" would be joined as "a,b,c" and come back as
// three labels.
void TInst::Set节次起止时间标签ArrayBySS(const QString &ss) {
  SplitByChar(ss, u',', F节次起止时间标签Array);
}

void TInst::GetArray周期影响波单元() {
  if (!FCalen) ZoRaise(u"TInst.GetArray周期影响波单元"_s);
  const int W = FCalen->NUM_W();
  const int D = FCalen->NUM_D();
  // Sizes and loop bounds both come from this task's own calendar: 2 weeks of 5 days give 10
  // entries, the last at [1][4].
  TCalShapeWD::CreateArray<T周期影响波>(W, D, FWADArray_周期影响波单元);
  for (int w = 0; w < W; ++w)
    for (int d = 0; d < D; ++d)
      FWADArray_周期影响波单元[w][d] = T周期影响波::CreateAs单元波(W, D, w, d);
}
