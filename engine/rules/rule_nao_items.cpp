// The offending items of each rule: the evaluation items whose value for the rule is a
// violation, each with the colour the monitor shows it in. An item exists only where its
// owner is scored (working periods, days not wholly rest, enabled requirements), so the
// walks visit the items present, in the order weeks, days and periods are listed for
// each rule.
#include "common/rule_gate.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "engine/rules/rule_catalogue.h"
#include "engine/rules/rules_common.h"
#include "model/ban.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "engine/rules/rule_values.h"
#include "model/teacher.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/tmx.h"

using namespace Qt::StringLiterals;

namespace rule_nao_items {

using TItems = TArrayEx<TEReportItem>;

// The report entry takes a non-const pointer while the walks see const items, hence the cast. The
// item is not copied, so an entry is good only as long as the item it points to.
void Add(TItems &c, const THITEM *item, EType e) { c.Append(TEReportItem{const_cast<THITEM *>(item), e}); }

// Strictly below zero: a value of 0 means the requirement holds and the item is left out.
bool Nao(const TEVHaonao &v) { return v.孬 < 0; }
// A value graded in two parts offends as soon as either part is negative.
bool Nao(const TEVGeneral &v) { return v.矬 < 0 || v.错 < 0; }

// Every item of a week × day × period grid: days and periods outside, weeks inside.
template <class S, class F>
void EachDHW(const THITShape &s, S &st, F &&f) {
  // Absent items are passed over here, so f needs no null test. With two weeks, day 0 period 0 is
  // visited for week 0 and week 1 before period 1 is looked at.
  for (int d = 0; d < s.D; ++d)
    for (int h = 0; h < s.H; ++h)
      for (int w = 0; w < s.W; ++w)
        if (auto *i = st.HITWDHour(w, d, h)) f(*i, w, d, h);
}
// The same walk with weeks outermost, finishing week 0 before week 1. Both walks visit the same
// items, so exchanging them alters only the order of the entries.
template <class S, class F>
void EachWDH(const THITShape &s, S &st, F &&f) {
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      for (int h = 0; h < s.H; ++h)
        if (auto *i = st.HITWDHour(w, d, h)) f(*i, w, d, h);
}

// For rules whose level is set cell by cell. The cell is found by day and period without the week,
// so it gives the same colour in every week. Without a grid the answer is G.
EType GridLevel(const TRG日节警戒表 *grid, const TWDHour *wdh) {
  return grid ? grid->GetDH(wdh->DHour) : EType::G;
}

// Number is the rule's position in the catalogue counted from 1 and must match the case labels; a
// number without a case adds nothing. Part is read by cases 4, 15 and 35 alone. Many cases test
// the owner's own value first, which spares walking the grid of an owner that has no violation.
// The colour of an entry comes from a gate, from a grid cell, or is fixed where a case names Y or
// R.
void Collect(int Number, int Part, const THITO &t, TItems &c) {
  const THITShape &s = t.Shape();
  constexpr EType Y = EType::Y;
  constexpr EType R = EType::R;
  switch (Number) {
    case 1:  // 科目单时班数上限
      for (const auto &st : t.HITCourses) {
        // A course has one limit for all its periods, so one gate decides both whether the course
        // is walked and which colour its entries take.
        const TRuleGate &g = st->Course->RG单时班数上限();
        if (!g.Enabled()) continue;
        EachDHW(s, *st, [&](const THITCourseWDHour &i, int, int, int) {
          if (Nao(i.EV单时班数上限)) Add(c, &i, g.Level);
        });
      }
      return;
    case 2:  // 科目指定日节不排
      for (const auto &st : t.HITElems) {
        // The level belongs to the cell here, so two entries of the same plan item may differ in
        // colour.
        const TRG日节警戒表 *grid = st->Elem->FCoursub->RG不排表();
        EachDHW(s, *st, [&](const THITElemWDHour &i, int, int, int) {
          if (Nao(i.EV科目指定日节不排)) Add(c, &i, GridLevel(grid, i.WDHour));
        });
      }
      return;
    case 3:  // 班级指定时间不排节连
      for (const auto &st : t.HITBans) {
        // The class's value decides whether its grid is walked at all.
        if (!Nao(st->EV指定时间不排节连)) continue;
        EachDHW(s, *st, [&](const THITBanWDHour &i, int, int, int) {
          // The check tells by its result whether the item takes part in the violation and hands
          // back the colour through yr. yr starts at G for each item, so no colour carries over
          // from the one before.
          TYR yr = EType::G;
          if (i.CheckEV指定时间不排节连YR(yr)) Add(c, &i, yr);
        });
      }
      return;
    // Part is compared with the numeric value of the distribution's kind, so the order of Parts in
    // the catalogue row must follow that enum: 自定义, the third part, picks the distributions whose
    // kind has the value 2. The level is that of each distribution's own gate.
    case 4:  // 课素时区分布, part by TBistKind
      for (const auto &st : t.HITBans)
        for (const THITBanBist &i : st->HITBists)
          if (static_cast<int>(i.Bist->FBistKind) == Part && Nao(i.EV班科时区分布)) Add(c, &i, i.Bist->FRG.Level);
      return;
    case 5:  // 班级指定时间节连分布
      for (const auto &st : t.HITBans)
        for (const THITBanBistl &i : st->HITBistls)
          if (Nao(i.EV指定时间节连分布)) Add(c, &i, i.Bistl->FRG.Level);
      return;
    case 6:  // 课素不得非法连堂
      for (const auto &st : t.HITElems) {
        // The entries are the runs within a day and not the plan item, whose value only opens the
        // walk. R is fixed because the catalogue row enables no Y.
        if (!Nao(st->EV不得非法连堂)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d)
            for (int a = 0; a < s.SEGA; ++a)
              if (const THITElemWDSegmenta *i = st->HITWDSegmenta(w, d, a); i && Nao(i->EV不得非法连堂)) Add(c, i, R);
      }
      return;
    case 7:  // 课素周期影响均衡
      // Reports the plan item itself, so it appears at most once. Y is the one level the catalogue
      // row enables.
      for (const auto &st : t.HITElems)
        if (Nao(st->EV课值周期影响均衡)) Add(c, st.get(), Y);
      return;
    case 8:  // 课素一天半天不多堂
      for (const auto &st : t.HITElems) {
        const TRuleGate &g = st->Elem->FRG一天半天不多堂;
        if (!g.Enabled() || !Nao(st->EV一天半天不多堂)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d) {
            // Mode 日 judges whole days, so the day item is reported and its halves are passed
            // over. Any other mode judges 上 and 下 apart, so one day can give two entries.
            if (g.Mode == u'日') {
              if (const THITElemWDay *i = st->HITWDay(w, d); i && Nao(i->EV正课不多堂)) Add(c, i, g.Level);
              continue;
            }
            for (KType k : {KType::上, KType::下})
              if (const THITElemWDKob *i = st->HITWDKob(w, d, k); i && Nao(i->EV正课不多堂)) Add(c, i, g.Level);
          }
      }
      return;
    case 9:  // 课素一周安排天数
      for (const auto &st : t.HITElems)
        if (Nao(st->EV一周安排天数)) Add(c, st.get(), R);
      return;
    case 10:  // 课素一天安排节数上限
    case 11:  // 课素一天安排节数下限
      for (const auto &st : t.HITElems) {
        // Both limits share the walk. upper picks the gate, the plan item's value and the day's
        // value, and the three choices must stay in step, or a day would be judged by one limit
        // and coloured by the other.
        const bool upper = Number == 10;
        const TRuleGate &g = upper ? st->Elem->FRG一天安排节数上限 : st->Elem->FRG一天安排节数下限;
        if (!g.Enabled() || !Nao(upper ? st->EV一天安排节数上限 : st->EV一天安排节数下限)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d)
            if (const THITElemWDay *i = st->HITWDay(w, d); i && Nao(upper ? i->EV安排节数上限 : i->EV安排节数下限))
              Add(c, i, g.Level);
      }
      return;
    case 12:  // 班级指定周日节预排
      for (const auto &st : t.HITBans) {
        if (!Nao(st->EV指定周日节预排)) continue;
        EachWDH(s, *st, [&](const THITBanWDHour &i, int, int, int) {
          if (Nao(i.EV指定周日节预排)) Add(c, &i, R);
        });
      }
      return;
    case 13:  // 班级指定日节不排
      for (const auto &st : t.HITBans) {
        // The pointer may be passed on as null, in which case GridLevel answers G.
        const TRG日节警戒表 *grid = st->Ban->FRG不排表.get();
        EachDHW(s, *st, [&](const THITBanWDHour &i, int, int, int) {
          if (Nao(i.EV指定日节不排)) Add(c, &i, GridLevel(grid, i.WDHour));
        });
      }
      return;
    case 14:  // 班级非法空课尽量少
      for (const auto &st : t.HITBans)
        for (QType q : {QType::正, QType::早, QType::晚})
          if (Nao(st->EV非法空课尽量少[q])) {
            // A class has one value for each of the three QType entries. The first negative one
            // reports the class and the break ends the search, so a class that offends in both 正
            // and 晚 still appears once.
            Add(c, st.get(), Y);
            break;
          }
      return;
    case 15:  // 班级课性周期影响均衡, part by TKex
      for (const auto &st : t.HITBans) {
        // The part index is taken directly as a TKex value, so the parts 文, 理, 体, 趣 of the
        // catalogue row must stand in the order of that enum.
        const TKex k = static_cast<TKex>(Part);
        if (st->Ban->FKexArray_QQPEnabled[k] == 0) continue;
        if (const THITBanKex *i = st->HITKex(k); i && Nao(i->EV周期影响均衡)) Add(c, i, Y);
      }
      return;
    case 16:  // 班级课负周期影响均衡
      for (const auto &st : t.HITBans)
        if (Nao(st->EV课负周期影响均衡)) Add(c, st.get(), Y);
      return;
    case 17:  // 班级前后节互斥科目对
    case 18:  // 班级科目前后节次不相邻
      for (const auto &st : t.HITBans) {
        if (Number == 18 && st->Ban->FCmx1s.empty()) continue;
        // Breaks lead, then days, then weeks, so the entries of one break stand together in the
        // report.
        for (int j = 0; j < s.J; ++j)
          for (int d = 0; d < s.D; ++d)
            for (int w = 0; w < s.W; ++w) {
              const THITBanWD无间 *i = st->HITWD无间(w, d, j);
              if (!i) continue;
              if (Number == 17) {
                if (Nao(i->EV前后节互斥科目对)) Add(c, i, Y);
                continue;
              }
              // This value grades yellow and red apart, so the two tests are not alternatives:
              // with both 矬 and 错 negative the same item is added twice, first as Y and then as R.
              if (i->EV科目前后节次不相邻.矬 < 0) Add(c, i, Y);
              if (i->EV科目前后节次不相邻.错 < 0) Add(c, i, R);
            }
      }
      return;
    case 19:  // 班级科目一天半天不相容
      for (const auto &st : t.HITBans) {
        // One value of the class covers the half-day and the whole-day pairs, so this test guards
        // both loops below.
        if (st->Ban->FCmx23s.empty() || !Nao(st->EV科目一天半天不相容)) continue;
        // p must mean the same pair in FCmx2s and in HITCmx2WDKob, since the item is looked up by
        // p and its level is read from the pair at p.
        for (size_t p = 0; p < st->Ban->FCmx2s.size(); ++p)
          for (int d = 0; d < s.D; ++d)
            for (KType k : {KType::上, KType::下})
              for (int w = 0; w < s.W; ++w)
                if (const THITBanCmx2WDKob *i = st->HITCmx2WDKob(static_cast<int>(p), w, d, k); i && Nao(i->EV科目半天不相容))
                  Add(c, i, st->Ban->FCmx2s[p]->FRG.Level);
        // Whole-day pairs have one item a day, so there is no loop over the halves. Their p counts
        // from 0 again, within FCmx3s.
        for (size_t p = 0; p < st->Ban->FCmx3s.size(); ++p)
          for (int d = 0; d < s.D; ++d)
            for (int w = 0; w < s.W; ++w)
              if (const THITBanCmx3WDay *i = st->HITCmx3WDay(static_cast<int>(p), w, d); i && Nao(i->EV科目一天不相容))
                Add(c, i, st->Ban->FCmx3s[p]->FRG.Level);
      }
      return;
    case 20:  // 教师指定周日节预排
      for (const auto &st : t.HITTeachers) {
        if (!Nao(st->EV指定周日节预排)) continue;
        EachWDH(s, *st, [&](const THITTeacherWDHour &i, int, int, int) {
          if (Nao(i.EV指定周日节预排)) Add(c, &i, R);
        });
      }
      return;
    case 21:  // 教师指定日节不排
      for (const auto &st : t.HITTeachers) {
        const TRG日节警戒表 *grid = st->Teacher->FRG不排表.get();
        EachDHW(s, *st, [&](const THITTeacherWDHour &i, int, int, int) {
          if (Nao(i.EV指定日节不排)) Add(c, &i, GridLevel(grid, i.WDHour));
        });
      }
      return;
    case 22:  // 教师指定时间课数分布
      // A teacher may have several distributions; each is reported on its own and in the level of
      // its own gate.
      for (const auto &st : t.HITTeachers)
        for (const THITTeacherTist &i : st->HITTists)
          if (Nao(i.EV指定时间课数分布)) Add(c, &i, i.Tist->FRG.Level);
      return;
    case 23:  // 教师同嫌课量上限
      for (const auto &st : t.HITTeachers)
        if (Nao(st->EV同嫌课量上限)) Add(c, st.get(), Y);
      return;
    case 24:  // 教师单时课数禁超一
      // No gate is read: the catalogue row enables R alone, so each clash is red.
      for (const auto &st : t.HITTeachers)
        EachWDH(s, *st, [&](const THITTeacherWDHour &i, int, int, int) {
          if (Nao(i.EV单时课数禁超一)) Add(c, &i, R);
        });
      return;
    case 25:  // 教师单趟课数上限
    case 26:  // 教师区间不多趟
      for (const auto &st : t.HITTeachers) {
        // Both rules walk the same segments, and the teacher's value for the rule asked decides
        // whether to start.
        if (Number == 25 ? !Nao(st->EV单趟课数上限) : !Nao(st->EV区间不多趟)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d)
            for (int g = 0; g < s.SEG; ++g) {
              const THITTeacherWDSegment *i = st->HITWDSegment(w, d, g);
              if (!i) continue;
              if (Number == 26) {
                if (Nao(i->EV区间不多趟)) Add(c, i, st->Teacher->FRG区间不多趟.Level);
              } else if (Nao(i->EV单趟课数上限)) {
                // This limit has a gate for each half-day, so the level is found by going from the
                // segment to the KType of its half-day. Rule 26 above has one gate for the whole
                // teacher.
                Add(c, i, st->Teacher->FRG单趟课数上限[i->WDSegment->Segment->Kob->K].Level);
              }
            }
      }
      return;
    case 27:  // 教师单口课数上限
      for (const auto &st : t.HITTeachers) {
        // The halves 上 and 下 have separate gates, so the two entries of one day may differ in
        // colour.
        if (!Nao(st->EV单口课数上限)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d)
            for (KType k : {KType::上, KType::下})
              if (const THITTeacherWDKob *i = st->HITWDKob(w, d, k); i && Nao(i->EV单口课数上限))
                Add(c, i, st->Teacher->FRG单口课数上限[k].Level);
      }
      return;
    case 28:  // 教师单日课数上限
    case 34:  // 教师一天不多口
    case 36:  // 教师一天不多强备课组
    case 38:  // 教师一天之内课时跨度上限
      for (const auto &st : t.HITTeachers) {
        const TTeacher &tc = *st->Teacher;
        // The last arm of this chain and of the one choosing v stands for 38. A further case label
        // sharing this walk needs an arm in both, or it would be judged as 38.
        const TRuleGate &g = Number == 28   ? tc.FRG单日课数上限
                             : Number == 34 ? tc.FRG一天不多口
                             : Number == 36 ? tc.FRG一天不多强备课组
                                            : tc.FRG一天之内课时跨度上限;
        // Only 28 also tests a value of the teacher before walking; the other three go straight to
        // the day items once the gate is on.
        if (!g.Enabled() || (Number == 28 && !Nao(st->EV单日课数上限))) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d) {
            const THITTeacherWDay *i = st->HITWDay(w, d);
            if (!i) continue;
            // The arms are fields of one type, so v refers to the day's own field and nothing is
            // copied.
            const TEVHaonao &v = Number == 28   ? i->EV单日课数上限
                                 : Number == 34 ? i->EV一天不多口
                                 : Number == 36 ? i->EV一天不多强备课组
                                                : i->EV一天之内课时跨度上限;
            if (Nao(v)) Add(c, i, g.Level);
          }
      }
      return;
    case 29:  // 教师正课进度对齐
    case 30:  // 教师同组正课一天不多头
      // The progress group is reported and not the teacher, so a teacher with two offending groups
      // gives two entries.
      for (const auto &st : t.HITTeachers)
        for (const THITTeacherTPG &i : st->HITTPGs)
          if (Nao(Number == 29 ? i.EV正课进度对齐 : i.EV同组正课一天不多头)) Add(c, &i, R);
      return;
    case 31:  // 教师有课口数多少
    case 32:  // 教师有课日数多少
    case 39:  // 教师周末周首不都有课
      for (const auto &st : t.HITTeachers) {
        const TTeacher &tc = *st->Teacher;
        const TRuleGate &g = Number == 31 ? tc.FRG有课口数多少 : Number == 32 ? tc.FRG有课日数多少 : tc.FRG周末周首不都有课;
        // Only 39 is stopped by its gate. 31 and 32 go by the value alone, and their gate supplies
        // just the colour.
        if (Number == 39 && !g.Enabled()) continue;
        const TEVHaonao &v = Number == 31 ? st->EV有课口数多少 : Number == 32 ? st->EV有课日数多少 : st->EV周末周首不都有课;
        if (Nao(v)) Add(c, st.get(), g.Level);
      }
      return;
    case 33:  // 教师有课日课数尽量均衡
      for (const auto &st : t.HITTeachers)
        if (Nao(st->EV有课日课数尽量均衡)) Add(c, st.get(), Y);
      return;
    case 35: {  // 教师饭从容, part 午间 or 晚间
      // Any part other than 0 is taken as 晚间, so Part must already be known to be 0 or 1.
      const TJianKind k = Part == 0 ? TJianKind::jk午间 : TJianKind::jk晚间;
      for (const auto &st : t.HITTeachers) {
        const TRuleGate &g = st->Teacher->FRG饭从容[k];
        if (!g.Enabled()) continue;
        for (int d = 0; d < s.D; ++d)
          for (int w = 0; w < s.W; ++w)
            if (const THITTeacherWD饭从容 *i = st->HIT饭从容(k, w, d); i && Nao(i->EV饭从容)) Add(c, i, g.Level);
      }
      return;
    }
    case 37:  // 教师一天半天不多校
      for (const auto &st : t.HITTeachers) {
        const TRuleGate &g = st->Teacher->FRG一天半天不多校;
        if (!g.Enabled() || !Nao(st->EV一天半天不多校)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d) {
            // The mode picks the item as in case 8: 日 reports the day, any other mode each
            // offending half.
            if (g.Mode == u'日') {
              if (const THITTeacherWDay *i = st->HITWDay(w, d); i && Nao(i->EV避免多校区)) Add(c, i, g.Level);
              continue;
            }
            for (KType k : {KType::上, KType::下})
              if (const THITTeacherWDKob *i = st->HITWDKob(w, d, k); i && Nao(i->EV避免多校区)) Add(c, i, g.Level);
          }
      }
      return;
    case 40:  // 教师主科所教各班连上: nothing scores it
      for (const auto &st : t.HITTeachers)
        if (st->Teacher->FRG主科所教各班连上.Enabled() && Nao(st->EV主科所教各班连上))
          Add(c, st.get(), st->Teacher->FRG主科所教各班连上.Level);
      return;
    case 41:  // 资源指定日节不排
      for (const auto &st : t.HITReses) {
        // The grid comes as a reference, so GridLevel always receives an address and its answer
        // for a missing grid does not arise.
        const TRG日节警戒表 &grid = st->Res->RG不排表();
        EachDHW(s, *st, [&](const THITResWDHour &i, int, int, int) {
          if (Nao(i.EV指定日节不排)) Add(c, &i, GridLevel(&grid, i.WDHour));
        });
      }
      return;
    case 42:  // 资源单时用量不超限
      for (const auto &st : t.HITReses) {
        const TRuleGate &g = st->Res->RG容量上限();
        if (!g.Enabled()) continue;
        EachDHW(s, *st, [&](const THITResWDHour &i, int, int, int) {
          if (Nao(i.EV单时用量不超限)) Add(c, &i, g.Level);
        });
      }
      return;
    case 43:  // 教师指定日节互斥
      for (const auto &st : t.HITTmxs) {
        // The group's value opens the walk, while each entry takes its colour from the group's own
        // grid at the item's day and period.
        if (!Nao(st->EV教师指定日节互斥)) continue;
        for (int w = 0; w < s.W; ++w)
          for (int d = 0; d < s.D; ++d)
            for (int h = 0; h < s.H; ++h)
              if (const THITTmx互斥WDHour *i = st->HIT互斥WDHour(w, d, h); i && Nao(i->EV教师指定日节互斥))
                Add(c, i, st->Tmx->RG互斥日节表().GetDH(i->WDHour->DHour));
      }
      return;
  }
}

}  // namespace rule_nao_items

// Entries are appended to what the collection already holds; it is not cleared, so results of
// several rules or parts can be gathered in one.
void TCatalogueRule::CollectNaoHITEMs(int PartIndex, TArrayEx<TEReportItem> &Collection) const {
  // GInst is tested before the tree is reached through it. Without a tree there is nothing to
  // read, which is raised as a fault and not returned as an empty result; the fault names the
  // parted or the unparted routine to suit the rule.
  if (!GInst || !GInst->FHITObj) RaiseRuleFault(*this, Parted() ? u"GetNaoHITEMs_Parted"_s : u"GetNaoHITEMs_NoParted"_s);
  // A rule that is switched off adds nothing, whatever its values say. The setting is looked up
  // with the part index, so a rule with parts is asked about the part being collected.
  if (!RuleSettingOf(*this, PartIndex).Enabled) return;
  rule_nao_items::Collect(FNumber, PartIndex, *GInst->FHITObj, Collection);
}
