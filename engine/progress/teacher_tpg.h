#pragma once
// TTeacherTPG: a teaching progress group: one teacher's plan items of one subject
// subdivision that share the same weekly plan of regular runs (lengths 1 … 4). It gives
// the progress rules their fixed numbers (ways, heads, the head index of a run, the
// least progress difference) and the automatic arrangement the number of combined
// pieces of the main-subject back-to-back step. Groups exist only while the scheduling
// scene is open; a group registers itself in its teacher's FTPGs and, under the
// teacher, in each item's FTPGs.
//
// Sums are 32-bit: a 16-bit sum would wrap for very large groups.
#include <cstdint>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/enums.h"

class TBan;
class TCoursub;
class TElem;
class TParket;
class TTeacher;

// Per run length 1 and 2.
template <class T> using TLL12Array = TRangeArray<int, T, 1, 2>;

class TTeacherTPG {
public:
  // Sets the fields in declaration order and registers the group. An empty item list,
  // a nil teacher or item raises "TTeacherTPG.Create" before anything is registered.
  TTeacherTPG(TTeacher *Teacher, const std::vector<TElem *> &Elems,
              const TLLLArray<int8_t> &节连数量设置, TCoursub *Coursub);
  // Unregisters from the teacher and the items.
  ~TTeacherTPG();
  TTeacherTPG(const TTeacherTPG &) = delete;
  TTeacherTPG &operator=(const TTeacherTPG &) = delete;

  // Per week and day, one byte per head, all initValue (sized by the current calendar).
  void Create各天各头路数(uint8_t initValue, TWArray<TDArray<T课头Array<uint8_t>>> &result) const;
  // The group's own shapes: ways × heads, and ways.
  template <class T>
  void CreateArray(T课路Array<T课头Array<T>> &A) const {
    A.resize(F课路数);
    for (auto &row : A) row.resize(F课头数);
  }
  template <class T>
  void CreateArray(T课路Array<T> &A) const {
    A.resize(F课路数);
  }

  // The head index of the a-th run of length n: the runs of the shorter lengths plus a.
  int Calc头序Of节连课次(LLLType n, int a) const;
  // For every run length the group plans, the sum over the items of how far each lags
  // behind the furthest; p gives per item (way) and run length its progress.
  int Calc进度积数差值(const T课路Array<TLLLArray<int16_t>> &p) const;
  // The least cumulative progress difference any timetable must have.
  int Calc进度节连积数累计至少差值() const;
  // The teacher's consecutive-period limit per item: the larger of the morning limit
  // (daily limit skipped) and the afternoon limit (daily limit applied), divided by the
  // number of items, truncated.
  int CalcMaxRunPerElem() const;
  // The same with the caller's flag for the morning; above 1 while the mode of the
  // teacher's gate 主科所教各班连上 is Ⅰ, 1.
  int CalcMaxRunPerElem(bool RG单日课数上限忽略OfA) const;
  // Combined pieces to build for run lengths 1 and 2: the smallest count over the items
  // of their unlocked pieces, in calledParkets2, of the simple whole-week regular
  // pattern of that run length; 0 beyond the per-item limit.
  TLL12Array<int> 教师主科所教班级连上_Calc拟建数OfParketX(
      const std::vector<TParket *> &calledParkets2) const;

  // Fields, in declaration order.
  TTeacher *FTeacher = nullptr;
  TCoursub *FCoursub = nullptr;
  std::vector<TElem *> FElems;  // the ways, in the teacher's order
  std::vector<TBan *> FBans;    // the classes of all items, item by item
  TLLLArray<int8_t> F节连数量设置{};
  int F课节总数 = 0;
  int F进度节连积数累计至少差值 = 0;
  int F课路数 = 0;
  int F课头数 = 0;
  bool F主科所教各班连上Enabled = false;
};
