#pragma once
// The engine's types as the model and the shared units refer to them before they are
// complete: one forward declaration each, with the engine unit that defines it. Include
// this header instead of declaring an engine type locally.

// Placement model: patterns, lesson pieces, shapes, positions and candidate moves.
class TPatt;             // lessons of one or more plan items scheduled together
class TParket;           // one lesson piece of a pattern, placed or waiting
class TParketElemWHour;  // link of a piece's lesson to its calendar week-day-period
class TPigure;           // a shape shared by the full patterns over the same class-periods
class TPosite;           // a shape anchored at a start day-period
class TVari;             // one candidate move of lesson pieces
struct TMBLSParketXInfo; // the automatic run's note of one combined teaching-group piece
struct TElean;           // a plan item's lesson record at a relative week-period (plan items)
using PElean = TElean *;

// Arrangement index (ZoPITs).
class TPITO;         // the arrangement index of a pattern
class TPITElemWeek;  // a plan item's lessons in one week of the index

// Evaluation tree (ZoHITs).
class THITEM;         // base of every evaluation node
class THITStation;    // base of the evaluation stations and of the root
class THITO;          // root: the evaluation of the whole timetable
class THITBanWDHour;  // a class's week-day-period item
class THITElemWDKob;  // a plan item's half-day item

// Move delta tree (ZoVITs).
class TVITEM;             // base of every delta node
class TVITO;              // root: the delta tree of one move
class TVITStation;        // base of the delta stations
class TVITTeacher;        // delta station of a teacher
class TVITBanBist;        // delta item of a class's lesson-count distribution
class TVITBanBistl;       // delta item of a class's run distribution
class TVITBanCmx2WDKob;   // delta item of a class's exclusive subject pair on a half-day
class TVITBanCmx3WDay;    // delta item of a class's exclusive subject pair on a day
class TVITBanWDQob;       // delta item of a class at a week-day and lesson kind
class TVITBanWD无间;      // delta item of a class at a break without gap
class TVITElemWDKob;      // delta item of a plan item at a week-day half-day
class TVITElemWDay;       // delta item of a plan item at a week-day

// Hour cells: the period and week-period cells of classes, teachers and venues.
class TBanHour;
class TBanWHour;
class TTeacherHour;
class TTeacherWHour;
class TResHour;
class TResWHour;
class TBanDHour;
class TBanWDHour;
class TTeacherDHour;
class TTeacherWDHour;
class TResDHour;
class TResWDHour;
class TParketBanHour;  // link of a lesson piece to a class's period cell

// Time grids and their text notation.
class TRG预排表;           // pre-arrangement grid, week x day x period
struct TWDHValue;          // one cell of the pre-arrangement grid
class TRG预排例外表;       // objects exempted from a group's pre-arrangement
class TRG日节警戒表;       // day x period grid of levels
class TRG日节警戒例外表;   // objects exempted from a group's blocked times
class TRG日节警戒表Ext;    // blocked run starts: a general grid and one per subject

// Mutually exclusive teachers and subjects.
class TCmx;                // exclusive subject pair of a class
class TTmx;                // exclusive teacher group
class T前后节互斥科目对;   // subjects that may not stand in adjacent periods

// Lesson-count and consecutive-lesson distributions.
class TBist;   // class lesson-count distribution
class TBistl;  // class run distribution
class TTist;   // teacher lesson-count distribution

// Teacher progress groups.
class TTeacherTPG;

// Rule catalogue (ZoRules): one class per rule, each derived from TRule, in
// registration order.
class TRU科目单时班数上限;
class TRU科目指定日节不排;
class TRU班级指定时间不排节连;
class TRU课素时区分布;
class TRU班级指定时间节连分布;
class TRU课素不得非法连堂;
class TRU课素周期影响均衡;
class TRU课素一天半天不多堂;
class TRU课素一周安排天数;
class TRU课素一天安排节数上限;
class TRU课素一天安排节数下限;
class TRU班级指定周日节预排;
class TRU班级指定日节不排;
class TRU班级非法空课尽量少;
class TRU班级课性周期影响均衡;
class TRU班级课负周期影响均衡;
class TRU班级前后节互斥科目对;
class TRU班级科目前后节次不相邻;
class TRU班级科目一天半天不相容;
class TRU教师指定周日节预排;
class TRU教师指定日节不排;
class TRU教师指定时间课数分布;
class TRU教师同嫌课量上限;
class TRU教师单时课数禁超一;
class TRU教师单趟课数上限;
class TRU教师区间不多趟;
class TRU教师单口课数上限;
class TRU教师单日课数上限;
class TRU教师正课进度对齐;
class TRU教师同组正课一天不多头;
class TRU教师有课口数多少;
class TRU教师有课日数多少;
class TRU教师有课日课数尽量均衡;
class TRU教师一天不多口;
class TRU教师饭从容;
class TRU教师一天不多强备课组;
class TRU教师一天半天不多校;
class TRU教师一天之内课时跨度上限;
class TRU教师周末周首不都有课;
class TRU教师主科所教各班连上;
class TRU资源指定日节不排;
class TRU资源单时用量不超限;
class TRU教师指定日节互斥;
