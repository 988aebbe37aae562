#pragma once
// THITElem: the evaluation station of one teaching-plan item: its course's blocked
// periods, illegal runs, too many blocks in a day or half-day, the days with lessons, the
// lessons per day within bounds and the balance of its lesson value over the cycle. It
// adds nothing into the root: its values go into the stations of its classes and
// teachers, weighted by the importance of its subdivision. It also keeps where its
// genuine runs lie, which the teachers' progress groups read.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "common/cycle_wave.h"
#include "engine/hito/hit_node.h"

class TElem;
class TWDHour;
class TWDSegmenta;
class TWDKob;
class TWDay;
class TPITElem;
class TPITElemWeek;
class THITElem;

// One working week-day-period of the item.
class THITElemWDHour final : public THITEM {
public:
  THITElemWDHour(THITElem *vHITElem, TWDHour *vWDHour);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITElem *HITElem() const;

  TWDHour *WDHour;
  int 课数 = 0;
  TEVHaonao EV科目指定日节不排;
};

// One week-day segmenta with a working period.
class THITElemWDSegmenta final : public THITEM {
public:
  THITElemWDSegmenta(THITElem *vHITElem, TWDSegmenta *vWDSegmenta);
  // One week of a placed piece starting at period Start of the day.
  void PriACCUM(int Start, const TPITElemWeek *PIT);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITElem *HITElem() const;
  // Whether the segmenta is scanned from its last period to its first (early lessons).
  bool ScannedBackwards() const;
  void Calc起位续长序列();
  int Calc实有堂数() const;

  // Scans has-lesson flags (in scan order) into runs: out[i] is the length of the run
  // that starts at scan position i, 0 elsewhere. out has the flags' size. Returns the
  // number of runs.
  static int Calc起位续长(std::span<const uint8_t> Flags, std::span<uint8_t> Out);

  TWDSegmenta *WDSegmenta;
  // [period of the segmenta]: lessons of the item there; more than 1 only where pieces of
  // an item without classes meet, as nothing keeps them apart. Occupied when not 0.
  std::vector<uint8_t> ArrayHours_课数;
  int 课数 = 0;
  int 应有堂数 = 0;  // blocks the placed pieces make
  std::vector<uint8_t> 实际起位续长序列;  // [scan position]: run length starting there
  int 实有堂数 = 0;
  TEVHaonao EV不得非法连堂;

private:
  std::vector<uint8_t> FScan;  // the flags in scan order, for a segmenta read backwards
};

// One week-day half-day with working regular periods (half-day mode of the item's gate).
class THITElemWDKob final : public THITEM {
public:
  THITElemWDKob(THITElem *vHITElem, TWDKob *vWDKob);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITElem *HITElem() const;
  // The lesson counts of the blocks in the half-day's regular segmentas.
  std::span<const uint8_t> Calc各堂课数序列();

  TWDKob *WDKob;
  TEVHaonao EV正课不多堂;

private:
  std::vector<uint8_t> FSeq;  // the last sequence, kept to be reused
};

// One week-day with a working regular half-day.
class THITElemWDay final : public THITEM {
public:
  THITElemWDay(THITElem *vHITElem, TWDay *vWDay);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITElem *HITElem() const;
  std::span<const uint8_t> Calc正课各堂课数序列();
  int Calc日有正课标记() const { return 正课数 != 0 ? 1 : 0; }

  TWDay *WDay;
  int 正课数 = 0;
  int 日有正课标记 = 0;
  TEVHaonao EV正课不多堂;
  TEVHaonao EV安排节数上限;
  TEVHaonao EV安排节数下限;

private:
  std::vector<uint8_t> FSeq;
};

class THITElem final : public THITRootStation {
public:
  THITElem(THITO *vHITO, TElem *vElem);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITElem *PITElem);
  void BuildSelf() override;
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override;
  QString HITITLE() const override;

  // Whether the item keeps day items, and half-day items.
  bool Check_If_Do_HITWDays() const;
  bool Check_If_Do_HITWDKobs() const;
  // The value wave exists: the balance rule is on and the item asks for it.
  bool Has课值周期影响波() const { return FHasWave; }
  // Placed over planned; 0 for nothing planned.
  float Calc课素课值SR() const;
  float Calc课素课数SR(QType Q) const;
  // The regular lessons of the days that have some, days in order, weeks within a day.
  std::span<const uint8_t> Get各有正课日正课数序列(int n);

  THITElemWDHour *HITWDHour(int w, int d, int h) { return ArrayHITWDHours.At(FShape->WDH(w, d, h)); }
  THITElemWDSegmenta *HITWDSegmenta(int w, int d, int s) {
    return ArrayHITWDSegmentas.At(FShape->WDSEGA(w, d, s));
  }
  THITElemWDKob *HITWDKob(int w, int d, KType k) { return ArrayHITWDKobs.At(FShape->WDK(w, d, k)); }
  THITElemWDay *HITWDay(int w, int d) { return ArrayHITWDays.At(FShape->WD(w, d)); }
  // The length of the genuine run that starts at (covers) a week-day-period; 0 for none.
  int 节连起点At(int w, int d, int h) const { return 节连起点WDHours[static_cast<size_t>(FShape->WDH(w, d, h))]; }
  int 本真节连长度At(int w, int d, int h) const {
    return 点位本真节连长度[static_cast<size_t>(FShape->WDH(w, d, h))];
  }
  const TLLLArray<uint8_t> &节连起点计数At(int w, int d, int h) const {
    return 节连起点计数[static_cast<size_t>(FShape->WDH(w, d, h))];
  }
  const TLLLArray<uint8_t> &本真节连计数At(int w, int d, int h) const {
    return 本真节连计数[static_cast<size_t>(FShape->WDH(w, d, h))];
  }
  // The longest length counted, 0 for none.
  static int LongestOf(const TLLLArray<uint8_t> &Counts);
  // Counts a run of length lll in (dr 1) or out (dr −1) at a cell, and sets the cell of
  // Table to the longest run left there.
  static void CountRun(std::vector<TLLLArray<uint8_t>> &Counts, std::vector<int8_t> &Table, size_t Cell, int lll,
                       int dr);

  TElem *Elem;
  THITGrid<THITElemWDHour> ArrayHITWDHours;          // [(w * D + d) * H + h]
  THITGrid<THITElemWDSegmenta> ArrayHITWDSegmentas;  // [(w * D + d) * SEGA + segmenta]
  THITGrid<THITElemWDKob> ArrayHITWDKobs;            // [(w * D + d) * 2 + half]
  THITGrid<THITElemWDay> ArrayHITWDays;              // [w * D + d]
  std::vector<float> WADArray_课值;                  // [w * D + d]
  T周期影响波 课值周期影响波;                        // sized only when the wave exists
  TQArray<int> 课数{};
  float 课值 = 0;
  std::vector<TWDHour *> 有课WDHours;  // one entry per lesson cell, in the order added
  int 有正课日数 = 0;
  // Genuine runs by week-day-period: the run's length where one starts (covers), 0 else.
  std::vector<int8_t> 节连起点WDHours;    // [(w * D + d) * H + h]
  std::vector<int8_t> 点位本真节连长度;  // [(w * D + d) * H + h]
  // The runs behind the two tables, counted by length: pieces of an item without classes
  // may meet, and a period then reads its longest run whatever order the pieces came in.
  std::vector<TLLLArray<uint8_t>> 节连起点计数;  // [(w * D + d) * H + h][length]
  std::vector<TLLLArray<uint8_t>> 本真节连计数;  // [(w * D + d) * H + h][length]
  TEVGeneral EV科目指定日节不排;
  TEVHaonao EV不得非法连堂;
  TEVHaonao EV课值周期影响均衡;
  TEVHaonao EV一周安排天数;
  TEVHaonao EV一天半天不多堂;
  TEVHaonao EV一天安排节数上限;
  TEVHaonao EV一天安排节数下限;

private:
  void BuildItems();
  bool FHasWave = false;
  std::vector<uint8_t> FSeq;
};
