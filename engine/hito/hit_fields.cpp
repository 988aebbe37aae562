/*
 * Flattens a whole evaluation tree into one list of named numbers and compares two such lists
 * record by record. CollectHITFields walks the root totals first and then each group of stations,
 * and the helpers push records through one shared TCollector, which stamps them with the node last
 * set. CompareHITFields pairs records by index alone, so both lists must come from the same walk
 * over trees of the same shape. Floating values are compared within a tolerance, while counts and
 * pointers must match exactly. The records keep pointers to the tree's nodes, so the tree has to
 * outlive its list for a mismatch to be titled.
 */
#include "engine/hito/hit_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/exclusions/tmx.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace hit_fields {

// Appends records to a list owned by the caller. The overloads of Add choose by type how many
// records a value becomes and whether it is compared exactly. One name may therefore cover many
// records in a row, and a mismatch report gives the name without saying which of them differs.
class TCollector {
public:
  explicit TCollector(std::vector<THITField> &out) : FOut(out) {}
  // The node stays in force until the next call, so a station's own fields have to be added before
  // the loops over its items. Added afterwards, they would carry the title of the last item.
  void Node(const THITEM *n) { FNode = n; }
  void Add(const char *name, double v) { FOut.push_back({FNode, name, v}); }
  void Add(const char *name, const TEVHaonao &v) {
    Add(name, v.好);
    Add(name, v.孬);
  }
  void Add(const char *name, const TEVGeneral &v) {
    Add(name, v.好);
    Add(name, v.矬);
    Add(name, v.错);
  }
  // A wave that was not sized has an empty FData and gives no records. If one tree has the wave
  // and the other does not, the lists fall out of step here and the comparison stops on a value or
  // on differing names.
  void Add(const char *name, const T周期影响波 &v) {
    for (float x : v.FData) Add(name, x);
  }
  void Add(const char *name, const std::vector<float> &v) {
    // A float promotes to double, so this picks the tolerant overload and not the int one, which
    // would need a narrowing conversion.
    for (float x : v) Add(name, x);
  }
  void Add(const char *name, const std::vector<int> &v) {
    for (int x : v) Add(name, x);
  }
  template <class T>
  void AddBytes(const char *name, const std::vector<T> &v) {
    // The cast selects the int overload, so small counters and run lengths are compared exactly.
    for (T x : v) Add(name, static_cast<int>(x));
  }
  // Per cell, the count of each run length.
  void AddRunCounts(const char *name, const std::vector<TLLLArray<uint8_t>> &cells) {
    for (const TLLLArray<uint8_t> &cell : cells)
      for (uint8_t n : cell) Add(name, static_cast<int>(n));
  }
  template <class A>
  void AddAll(const char *name, const A &parts) {
    // The overload is chosen by the element type: an array of int gives one exact record per
    // element, an array of TEVHaonao two tolerant ones.
    for (const auto &p : parts) Add(name, p);
  }
  // Sets Exact, which makes the comparison ignore the tolerance. An int fits a double without
  // rounding, so plain equality is reliable.
  void Add(const char *name, int n) { FOut.push_back({FNode, name, static_cast<double>(n), true}); }
  // A list whose order carries no meaning (a tree kept current by moves adds and
  // removes entries in another order than a fresh build): its size, then its entries
  // sorted.
  template <class T>
  void AddSet(const char *name, const std::vector<T *> &v) {
    std::vector<const void *> sorted(v.begin(), v.end());
    std::sort(sorted.begin(), sorted.end());
    // The size goes first so that a missing entry shows as a count, such as 3 / 2, before the
    // following records shift. Duplicates are kept: entries A, B, A give size 3 and then A, A, B
    // in address order, so a doubled entry is told apart from a single one.
    Add(name, static_cast<int>(sorted.size()));
    for (const void *p : sorted) AddPtr(name, p);
  }
  // Records identity, not content: two lists agree here when both trees hold the very same
  // address. Trees built over separate copies of the pointed-to objects would differ even with
  // equal contents.
  void AddPtr(const char *name, const void *p) {
    FOut.push_back({FNode, name, static_cast<double>(reinterpret_cast<uintptr_t>(p)), true});
  }

private:
  std::vector<THITField> &FOut;
  const THITEM *FNode = nullptr;
};

void Totals(TCollector &c, const THITO &t) {
  // With no node set, a mismatch among these records is titled as the grand total.
  c.Node(nullptr);
  c.Add("EVTotal", t.EVTotal);
  c.Add("EV科目单时班数上限", t.EV科目单时班数上限);
  c.Add("EV科目指定日节不排", t.EV科目指定日节不排);
  c.Add("EV班级指定时间不排节连", t.EV班级指定时间不排节连);
  c.Add("EV课素不得非法连堂", t.EV课素不得非法连堂);
  c.Add("EV课素课值周期影响均衡", t.EV课素课值周期影响均衡);
  c.Add("EV课素一天半天不多堂", t.EV课素一天半天不多堂);
  c.Add("EV课素一周安排天数", t.EV课素一周安排天数);
  c.Add("EV课素一天安排节数上限", t.EV课素一天安排节数上限);
  c.Add("EV课素一天安排节数下限", t.EV课素一天安排节数下限);
  c.AddAll("EV班科时区分布", t.EV班科时区分布);
  c.Add("EV班级指定时间节连分布", t.EV班级指定时间节连分布);
  c.Add("EV班级指定周日节预排", t.EV班级指定周日节预排);
  c.Add("EV班级指定日节不排", t.EV班级指定日节不排);
  c.AddAll("EV班级非法空课尽量少", t.EV班级非法空课尽量少);
  c.AddAll("EV班级课性周期影响均衡", t.EV班级课性周期影响均衡);
  c.Add("EV班级课负周期影响均衡", t.EV班级课负周期影响均衡);
  c.Add("EV班级前后节互斥科目对", t.EV班级前后节互斥科目对);
  c.Add("EV班级科目前后节次不相邻", t.EV班级科目前后节次不相邻);
  c.Add("EV班级科目一天半天不相容", t.EV班级科目一天半天不相容);
  c.Add("EV教师指定周日节预排", t.EV教师指定周日节预排);
  c.Add("EV教师指定日节不排", t.EV教师指定日节不排);
  c.Add("EV教师指定时间课数分布", t.EV教师指定时间课数分布);
  c.Add("EV教师同嫌课量上限", t.EV教师同嫌课量上限);
  c.Add("EV教师单时课数禁超一", t.EV教师单时课数禁超一);
  c.Add("EV教师单趟课数上限", t.EV教师单趟课数上限);
  c.Add("EV教师区间不多趟", t.EV教师区间不多趟);
  c.Add("EV教师单口课数上限", t.EV教师单口课数上限);
  c.Add("EV教师单日课数上限", t.EV教师单日课数上限);
  c.Add("EV教师正课进度对齐", t.EV教师正课进度对齐);
  c.Add("EV教师同组正课一天不多头", t.EV教师同组正课一天不多头);
  c.Add("EV教师趟数尽量少", t.EV教师趟数尽量少);
  c.Add("EV教师有课口数多少", t.EV教师有课口数多少);
  c.Add("EV教师有课日数多少", t.EV教师有课日数多少);
  c.Add("EV教师有课日课数尽量均衡", t.EV教师有课日课数尽量均衡);
  c.Add("EV教师一天不多口", t.EV教师一天不多口);
  c.AddAll("EV教师饭从容", t.EV教师饭从容);
  c.Add("EV教师一天不多强备课组", t.EV教师一天不多强备课组);
  c.Add("EV教师一天半天不多校", t.EV教师一天半天不多校);
  c.Add("EV教师一天之内课时跨度上限", t.EV教师一天之内课时跨度上限);
  c.Add("EV教师周末周首不都有课", t.EV教师周末周首不都有课);
  c.Add("EV资源指定日节不排", t.EV资源指定日节不排);
  c.Add("EV资源单时用量不超限", t.EV资源单时用量不超限);
  c.Add("EV教师指定日节互斥", t.EV教师指定日节互斥);
  c.Add("EV教师主科所教各班连上", t.EV教师主科所教各班连上);
}

void Course(TCollector &c, const THITCourse &s) {
  c.Node(&s);
  c.Add("EVTotal", s.EVTotal);
  c.Add("EV单时班数上限", s.EV单时班数上限);
  for (const THITCourseWDHour &i : s.ArrayHITWDHours.Items()) {
    c.Node(&i);
    c.Add("班数", i.班数);
    c.Add("EV单时班数上限", i.EV单时班数上限);
  }
}

void Ban(TCollector &c, const THITBan &s) {
  c.Node(&s);
  c.Add("EVTotal", s.EVTotal);
  c.Add("WADArray_课负", s.WADArray_课负);
  c.Add("课负周期影响波", s.课负周期影响波);
  c.AddAll("已排课数", s.已排课数);
  c.AddAll("非法空课数", s.非法空课数);
  c.Add("课负", s.课负);
  c.Add("EV科目指定日节不排", s.EV科目指定日节不排);
  c.AddAll("EV班科时区分布", s.EV班科时区分布);
  c.Add("EV指定时间节连分布", s.EV指定时间节连分布);
  c.Add("EV指定时间不排节连", s.EV指定时间不排节连);
  c.Add("EV课素不得非法连堂", s.EV课素不得非法连堂);
  c.Add("EV课素课值周期影响均衡", s.EV课素课值周期影响均衡);
  c.Add("EV课素一天半天不多堂", s.EV课素一天半天不多堂);
  c.Add("EV课素一周安排天数", s.EV课素一周安排天数);
  c.Add("EV课素一天安排节数上限", s.EV课素一天安排节数上限);
  c.Add("EV课素一天安排节数下限", s.EV课素一天安排节数下限);
  c.Add("EV指定周日节预排", s.EV指定周日节预排);
  c.Add("EV指定日节不排", s.EV指定日节不排);
  c.AddAll("EV非法空课尽量少", s.EV非法空课尽量少);
  c.AddAll("EV课性周期影响均衡", s.EV课性周期影响均衡);
  c.Add("EV课负周期影响均衡", s.EV课负周期影响均衡);
  c.Add("EV前后节互斥科目对", s.EV前后节互斥科目对);
  c.Add("EV科目前后节次不相邻", s.EV科目前后节次不相邻);
  c.Add("EV科目一天半天不相容", s.EV科目一天半天不相容);
  for (const THITBanWDHour &i : s.ArrayHITWDHours.Items()) {
    c.Node(&i);
    c.AddPtr("Elem", i.Elem);
    c.Add("课数", i.课数);
    c.Add("EV指定周日节预排", i.EV指定周日节预排);
    c.Add("EV指定日节不排", i.EV指定日节不排);
    // Four records per cell, for indexes 1 to 4; index 0 is not collected.
    for (int l = 1; l <= 4; ++l) c.AddPtr("本真节连开头科", i.本真节连开头科[l]);
    c.Add("EV指定时间不排节连", i.EV指定时间不排节连);
  }
  for (const THITBanWDQob &i : s.ArrayHITWDQobs.Items()) {
    c.Node(&i);
    c.Add("非法空课数", i.非法空课数);
  }
  for (const THITBanKex &i : s.ArrayHITKexs.Items()) {
    c.Node(&i);
    c.Add("WADArray_KexValue", i.WADArray_KexValue);
    c.Add("周期影响波", i.周期影响波);
    c.Add("KexValue", i.KexValue);
    c.Add("EV周期影响均衡", i.EV周期影响均衡);
  }
  for (const THITBanWD无间 &i : s.ArrayHITWD无间s.Items()) {
    c.Node(&i);
    c.Add("EV前后节互斥科目对", i.EV前后节互斥科目对);
    c.Add("EV科目前后节次不相邻", i.EV科目前后节次不相邻);
  }
  for (const THITBanCmx2WDKob &i : s.ArrayHITCmx2WDKobs.Items()) {
    c.Node(&i);
    c.AddAll("科1科2课数", i.科1科2课数);
    c.Add("EV科目半天不相容", i.EV科目半天不相容);
  }
  for (const THITBanCmx3WDay &i : s.ArrayHITCmx3WDays.Items()) {
    c.Node(&i);
    c.AddAll("科1科2课数", i.科1科2课数);
    c.Add("EV科目一天不相容", i.EV科目一天不相容);
  }
  for (const THITBanBist &i : s.HITBists) {
    c.Node(&i);
    c.Add("课数", i.课数);
    c.Add("EV班科时区分布", i.EV班科时区分布);
  }
  for (const THITBanBistl &i : s.HITBistls) {
    c.Node(&i);
    c.Add("节连数", i.节连数);
    c.Add("EV指定时间节连分布", i.EV指定时间节连分布);
  }
}

void Elem(TCollector &c, const THITElem &s) {
  c.Node(&s);
  c.Add("EVTotal", s.EVTotal);
  c.Add("WADArray_课值", s.WADArray_课值);
  c.Add("课值周期影响波", s.课值周期影响波);
  c.AddAll("课数", s.课数);
  c.Add("课值", s.课值);
  // Compared as a set because the item appends its cells in the order the lessons were added,
  // which depends on the path of moves.
  c.AddSet("有课WDHours", s.有课WDHours);
  c.Add("有正课日数", s.有正课日数);
  c.AddBytes("节连起点WDHours", s.节连起点WDHours);
  c.AddBytes("点位本真节连长度", s.点位本真节连长度);
  // The counts reveal what the two tables above cannot, as those hold just the longest run per
  // cell. With two runs of length 2 starting at a cell in one tree and one in the other, both
  // tables read 2, while the counts for length 2 are 2 and 1.
  c.AddRunCounts("节连起点计数", s.节连起点计数);
  c.AddRunCounts("本真节连计数", s.本真节连计数);
  c.Add("EV科目指定日节不排", s.EV科目指定日节不排);
  c.Add("EV不得非法连堂", s.EV不得非法连堂);
  c.Add("EV课值周期影响均衡", s.EV课值周期影响均衡);
  c.Add("EV一周安排天数", s.EV一周安排天数);
  c.Add("EV一天半天不多堂", s.EV一天半天不多堂);
  c.Add("EV一天安排节数上限", s.EV一天安排节数上限);
  c.Add("EV一天安排节数下限", s.EV一天安排节数下限);
  for (const THITElemWDHour &i : s.ArrayHITWDHours.Items()) {
    c.Node(&i);
    c.Add("课数", i.课数);
    c.Add("EV科目指定日节不排", i.EV科目指定日节不排);
  }
  for (const THITElemWDSegmenta &i : s.ArrayHITWDSegmentas.Items()) {
    c.Node(&i);
    c.AddBytes("ArrayHours_课数", i.ArrayHours_课数);
    c.Add("课数", i.课数);
    c.Add("应有堂数", i.应有堂数);
    c.AddBytes("实际起位续长序列", i.实际起位续长序列);
    c.Add("实有堂数", i.实有堂数);
    c.Add("EV不得非法连堂", i.EV不得非法连堂);
  }
  for (const THITElemWDKob &i : s.ArrayHITWDKobs.Items()) {
    c.Node(&i);
    c.Add("EV正课不多堂", i.EV正课不多堂);
  }
  for (const THITElemWDay &i : s.ArrayHITWDays.Items()) {
    c.Node(&i);
    c.Add("正课数", i.正课数);
    c.Add("日有正课标记", i.日有正课标记);
    c.Add("EV正课不多堂", i.EV正课不多堂);
    c.Add("EV安排节数上限", i.EV安排节数上限);
    c.Add("EV安排节数下限", i.EV安排节数下限);
  }
}

void Teacher(TCollector &c, const THITTeacher &s) {
  c.Node(&s);
  c.Add("EVTotal", s.EVTotal);
  c.Add("课数", s.课数);
  c.Add("课数当作", s.课数当作);
  c.Add("同嫌时间课数", s.同嫌时间课数);
  c.Add("趟数", s.趟数);
  c.Add("有课口数当作", s.有课口数当作);
  c.Add("有课日数当作", s.有课日数当作);
  c.Add("日有课标记当作周期影响波", s.日有课标记当作周期影响波);
  c.Add("EV科目指定日节不排", s.EV科目指定日节不排);
  c.Add("EV指定时间课数分布", s.EV指定时间课数分布);
  c.Add("EV课素不得非法连堂", s.EV课素不得非法连堂);
  c.Add("EV课素课值周期影响均衡", s.EV课素课值周期影响均衡);
  c.Add("EV课素一周安排天数", s.EV课素一周安排天数);
  c.Add("EV课素一天半天不多堂", s.EV课素一天半天不多堂);
  c.Add("EV课素一天安排节数上限", s.EV课素一天安排节数上限);
  c.Add("EV课素一天安排节数下限", s.EV课素一天安排节数下限);
  c.Add("EV指定周日节预排", s.EV指定周日节预排);
  c.Add("EV指定日节不排", s.EV指定日节不排);
  c.Add("EV同嫌课量上限", s.EV同嫌课量上限);
  c.Add("EV单时课数禁超一", s.EV单时课数禁超一);
  c.Add("EV单趟课数上限", s.EV单趟课数上限);
  c.Add("EV区间不多趟", s.EV区间不多趟);
  c.Add("EV单口课数上限", s.EV单口课数上限);
  c.Add("EV单日课数上限", s.EV单日课数上限);
  c.Add("EV正课进度对齐", s.EV正课进度对齐);
  c.Add("EV同组正课一天不多头", s.EV同组正课一天不多头);
  c.Add("EV趟数尽量少", s.EV趟数尽量少);
  c.Add("EV有课日数多少", s.EV有课日数多少);
  c.Add("EV有课日课数尽量均衡", s.EV有课日课数尽量均衡);
  c.Add("EV一天不多口", s.EV一天不多口);
  c.AddAll("EV饭从容", s.EV饭从容);
  c.Add("EV一天不多强备课组", s.EV一天不多强备课组);
  c.Add("EV一天半天不多校", s.EV一天半天不多校);
  c.Add("EV一天之内课时跨度上限", s.EV一天之内课时跨度上限);
  c.Add("EV周末周首不都有课", s.EV周末周首不都有课);
  c.Add("EV有课口数多少", s.EV有课口数多少);
  c.Add("EV主科所教各班连上", s.EV主科所教各班连上);
  for (const THITTeacherWDHour &i : s.ArrayHITWDHours.Items()) {
    c.Node(&i);
    // The number of records here varies with the size of Elems, so a cell with a different number
    // of lessons is caught at the size record, before the names that follow go out of step.
    c.AddSet("Elems", i.Elems);
    c.Add("课数", i.课数);
    c.Add("EV单时课数禁超一", i.EV单时课数禁超一);
    c.Add("EV指定周日节预排", i.EV指定周日节预排);
    c.Add("EV指定日节不排", i.EV指定日节不排);
  }
  for (const THITTeacherWDSegment &i : s.ArrayHITWDSegments.Items()) {
    c.Node(&i);
    c.Add("ArrayHours_课数", i.ArrayHours_课数);
    c.Add("趟数", i.趟数);
    c.Add("EV单趟课数上限", i.EV单趟课数上限);
    c.Add("EV区间不多趟", i.EV区间不多趟);
  }
  for (const THITTeacherWDKob &i : s.ArrayHITWDKobs.Items()) {
    c.Node(&i);
    c.Add("课数当作", i.课数当作);
    c.Add("口有课标记当作", i.口有课标记当作);
    c.Add("Array校区课数s", i.Array校区课数s);
    c.Add("EV单口课数上限", i.EV单口课数上限);
    c.Add("EV避免多校区", i.EV避免多校区);
  }
  for (const THITTeacherWDay &i : s.ArrayHITWDays.Items()) {
    c.Node(&i);
    c.Add("课数当作", i.课数当作);
    c.Add("日有课标记当作", i.日有课标记当作);
    c.Add("强备课各组正课数", i.强备课各组正课数);
    c.Add("Array校区课数s", i.Array校区课数s);
    c.Add("HArray课数", i.HArray课数);
    c.Add("EV单日课数上限", i.EV单日课数上限);
    c.Add("EV一天不多口", i.EV一天不多口);
    c.Add("EV一天不多强备课组", i.EV一天不多强备课组);
    c.Add("EV避免多校区", i.EV避免多校区);
    c.Add("EV一天之内课时跨度上限", i.EV一天之内课时跨度上限);
  }
  for (const auto &grid : s.ArrayHIT饭从容s)
    for (const THITTeacherWD饭从容 &i : grid.Items()) {
      c.Node(&i);
      c.Add("EV饭从容", i.EV饭从容);
    }
  for (const THITTeacherTPG &i : s.HITTPGs) {
    c.Node(&i);
    c.Add("课数", i.课数);
    c.Add("EV正课进度对齐", i.EV正课进度对齐);
    c.Add("EV同组正课一天不多头", i.EV同组正课一天不多头);
  }
  for (const THITTeacherTist &i : s.HITTists) {
    c.Node(&i);
    c.Add("课数", i.课数);
    c.Add("EV指定时间课数分布", i.EV指定时间课数分布);
  }
}

void Res(TCollector &c, const THITRes &s) {
  c.Node(&s);
  c.Add("EVTotal", s.EVTotal);
  c.Add("EV指定日节不排", s.EV指定日节不排);
  c.Add("EV单时用量不超限", s.EV单时用量不超限);
  for (const THITResWDHour &i : s.ArrayHITWDHours.Items()) {
    c.Node(&i);
    c.Add("RP用量", i.RP用量);
    c.Add("EV指定日节不排", i.EV指定日节不排);
    c.Add("EV单时用量不超限", i.EV单时用量不超限);
  }
}

void Tmx(TCollector &c, const THITTmx &s) {
  c.Node(&s);
  c.Add("EVTotal", s.EVTotal);
  c.Add("EV教师指定日节互斥", s.EV教师指定日节互斥);
  // Each cell gives one count per teacher of the group, whoever is present, so the number of
  // records does not depend on the placement.
  for (const THITTmx互斥WDHour &i : s.HIT互斥WDHours.Items()) {
    c.Node(&i);
    // The teachers present in a fixed order: the group's.
    for (const TTeacher *t : s.Tmx->FTeachers) c.Add("Teachers_现身数", i.Count(t));
    c.Add("EV教师指定日节互斥", i.EV教师指定日节互斥);
  }
}

}  // namespace hit_fields

// The order of the calls fixes each record's index. A field added to a helper reaches both lists
// alike, but lists collected before and after such a change cannot be compared. The station
// pointers are dereferenced unchecked, so they must not be null.
std::vector<THITField> CollectHITFields(const THITO &HITO) {
  using namespace hit_fields;
  std::vector<THITField> out;
  TCollector c(out);
  Totals(c, HITO);
  for (const auto &s : HITO.HITCourses) Course(c, *s);
  for (const auto &s : HITO.HITElems) Elem(c, *s);
  for (const auto &s : HITO.HITBans) Ban(c, *s);
  for (const auto &s : HITO.HITTeachers) Teacher(c, *s);
  for (const auto &s : HITO.HITReses) Res(c, *s);
  for (const auto &s : HITO.HITTmxs) Tmx(c, *s);
  return out;
}

// Returns true when the lists match and then leaves difference untouched; otherwise describes the
// first mismatch and stops. The values are printed from a and then b, and the title comes from b's
// node.
bool CompareHITFields(const std::vector<THITField> &a, const std::vector<THITField> &b, double tol,
                      QString &difference) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const THITField &x = a[i];
    const THITField &y = b[i];
    auto title = [&y] { return y.Node ? y.Node->HITITLE() : u"(总计)"_s; };
    // Names are checked before values, because once they disagree the lists are out of step and
    // the numbers belong to different fields.
    if (std::strcmp(x.Name, y.Name) != 0) {
      difference = u"%1: 字段 %2 对应 %3"_s.arg(title(), QString::fromUtf8(x.Name), QString::fromUtf8(y.Name));
      return false;
    }
    // The tolerance is relative for magnitudes above 1 and absolute below. With tol 1e-6, 2000 and
    // 2000.001 match, since 0.001 is within about 0.002, but 0 and 0.00001 do not, since the limit
    // stays at 1e-6.
    const double scale = std::max({1.0, std::fabs(x.Value), std::fabs(y.Value)});
    // Exact matters for counts: with tol 0.5, 3 and 4 would pass the tolerant test, as 1 is below
    // 2. A NaN fails either test, even against another NaN, so it is reported as a difference.
    const bool same = x.Exact ? x.Value == y.Value : std::fabs(x.Value - y.Value) <= tol * scale;
    if (!same) {
      // Seventeen significant digits identify a double uniquely, so two values that differ in the
      // last bit still print differently.
      difference = u"%1: %2 = %3 / %4"_s.arg(title(), QString::fromUtf8(x.Name)).arg(x.Value, 0, 'g', 17).arg(y.Value, 0, 'g', 17);
      return false;
    }
  }
  // Checked last, so a difference in the shared part is reported by field. Reaching this point
  // with unequal sizes means that one list matches the beginning of the other.
  if (a.size() != b.size()) {
    difference = u"字段数 %1 / %2"_s.arg(a.size()).arg(b.size());
    return false;
  }
  return true;
}
