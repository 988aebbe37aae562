#include "model/inst.h"

#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/calendar.h"

using namespace Qt::StringLiterals;

TInst *GInst = nullptr;

namespace {

// The counts of the current task for the calendar-shaped arrays.
int CurrentTaskCount(TCalCount c) {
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
  SetCalCountReader(&CurrentTaskCount);
  GInst = this;
  for (QType q : AllQTypes) FLLLEnabled[q].Fill(true);
  FQECSetting[QType::正].SetValue(1.0f, true, true);
  FQECSetting[QType::补].SetValue(1.0f, true, true);
  FQECSetting[QType::早].SetValue(0.5f, true, false);
  FQECSetting[QType::晚].SetValue(0.5f, true, true);
}

TInst::~TInst() {
  GInst = this;
  // The calendar's destructor cannot fail: its items only undo their own entries.
  delete FCalen;
  FCalen = nullptr;
  FRUSettings.clear();
  if (FInstPERM) {
    GInst = FInstPERM.get();
    FInstPERM.reset();
  }
  GInst = nullptr;
}

QString TInst::GetSSOf节次起止时间标签Array() const {
  QString s;
  JoinWithChar(F节次起止时间标签Array, u',', s);
  return s;
}

void TInst::Set节次起止时间标签ArrayBySS(const QString &ss) {
  SplitByChar(ss, u',', F节次起止时间标签Array);
}

void TInst::GetArray周期影响波单元() {
  if (!FCalen) ZoRaise(u"TInst.GetArray周期影响波单元"_s);
  const int W = FCalen->NUM_W();
  const int D = FCalen->NUM_D();
  TCalShapeWD::CreateArray<T周期影响波>(W, D, FWADArray_周期影响波单元);
  for (int w = 0; w < W; ++w)
    for (int d = 0; d < D; ++d)
      FWADArray_周期影响波单元[w][d] = T周期影响波::CreateAs单元波(W, D, w, d);
}
