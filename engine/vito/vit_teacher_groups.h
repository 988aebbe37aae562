#pragma once
// The teacher station's items that mirror a group of the teacher rather than a calendar
// slot: a teaching-progress group (its regular lessons across the classes it spans) and
// a lesson-count distribution.
#include <cstdint>

#include "common/calendar_arrays.h"
#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"

class TTeacherTPG;
class TTist;
class TPITTeacherTPG;
class THITTeacherTPG;
class THITTeacherTist;
class TVITTeacher;

// One teaching-progress group. Its two rules are judged only while the group is fully
// placed before or after the move.
class TVITTeacherTPG final : public TVITEM {
public:
  using HITClass = THITTeacherTPG;
  TVITTeacherTPG(TVITTeacher *vVITTeacher, THITTeacherTPG *vHIT);
  // Regular pieces only: their lessons of the group.
  void PriACCUM(const TPITTeacherTPG *PIT, QType Q, int dr);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV正课进度对齐Change); io(EV同组正课一天不多头Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherTPG *HITTeacherTPG() const;
  TTeacherTPG *TeacherTPG() const;

  bool Calc排完态After() const;
  // 0: incomplete before and after; 1: completed by the move; 2: no longer complete;
  // 3: complete before and after.
  int Calc排完态转变() const;
  // The group's progress difference summed over the regular periods, after the move.
  int Calc进度积数累计差值After() const;
  // Per week, day and head: how many members are at that head that day, after the move.
  const TWArray<TDArray<T课头Array<uint8_t>>> &Calc各天各头路数After();

  int 课数Change = 0;
  TEVHaonao EV正课进度对齐Change;
  TEVHaonao EV同组正课一天不多头Change;

private:
  TWArray<TDArray<T课头Array<uint8_t>>> F各天各头路数;
};

// One lesson-count distribution of the teacher whose gate is on.
class TVITTeacherTist final : public TVITEM {
public:
  using HITClass = THITTeacherTist;
  TVITTeacherTist(TVITTeacher *vVITTeacher, THITTeacherTist *vHIT);
  // One lesson record of the teacher in the distribution's map.
  void PriACCUM(int dr) { 课数Change += dr; }
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV指定时间课数分布Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherTist *HITTeacherTist() const;
  TTist *Tist() const;
  // The ratio the distribution's value is scaled by: always 1.
  float Calc相关课数SRAfter() const { return 1; }

  int 课数Change = 0;
  TEVHaonao EV指定时间课数分布Change;
};
