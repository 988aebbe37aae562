#pragma once
// The texts of the new-task wizard's calendar fields and what it reads from a workbook's
// file name, apart from the dialog: the list items, the derived day counts and cycle
// kinds, reading and writing the make-up days, long breaks, good periods and disliked
// periods, and their defaults. Stage counts are packed as the period routines take them:
// early, morning, afternoon, evening.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/enums.h"
#include "common/school_kind.h"
#include "setup/ui/calendar_dialogs.h"

// "学前", "小学", "初中", "高中", "院校".
const QStringList &NTKSchoolKindItems();
// "不分单双周", "区分单双周", "14天大周循环", "暂行1天课表" … "暂行31天课表" (34 items).
const QStringList &NTKCycleItems();
// Days of the cycle of list item k: 7, 7, 14, then k − 2.
int NTKCycleDays(int item);
// The cycle kind the calendar takes: 1 weekly (items 0 and 2), 2 odd and even weeks
// (item 1), 0 the provisional cycles.
T012 NTKCycleKind(int item);
// The items of the rest combo box for the cycle: "无休", the presets of the cycle, and
// last NTKRestCustomItem.
QStringList NTKRestPresetItems(int cycleItem);
inline constexpr char16_t NTKRestCustomItem[] = u"详细自定义..";
inline constexpr char16_t NTKRestUnset[] = u"--待定--";
inline constexpr char16_t NTKNone[] = u"无";

// What a workbook's file name (without folder and extension) says.
bool NTKSchoolKindOfName(const QString &s, TSchoolKind &kind);
int NTKCycleItemOfName(const QString &s);            // -1: none
int NTKStageCountOfName(const QString &s, SType st);  // the smallest digit after the stage's character; -1: none
int NTKRestDaysOfName(const QString &s, int cycleItem);  // the rest preset; -1: none

// The defaults while the user has not set the field by hand.
QString NTKDefaultGoodPeriods(int M, int A);
QString NTKDefaultDislikedPeriods(int M);

// The comma-separated items of a field; none for "无" or an empty text.
QStringList NTKFieldItems(const QString &text);
// The items joined with ","; "无" when there are none.
QString NTKJoinedOrNone(const QStringList &items);

// Per-day (morning, afternoon) make-up flags of a make-up field: each item a day ID,
// followed by "上午" or "下午" for one half-day only. False when an item names no day of
// the cycle; the other items are still read.
bool NTKReadMakeupDays(const QString &text, const std::vector<QString> &dayIDs, std::vector<TAPArray<bool>> &flags);
QString NTKMakeupDaysText(const std::vector<TAPArray<bool>> &flags, const std::vector<QString> &dayIDs);

// A long break "a-b": two period labels, b directly after a, a neither the last morning
// nor the last afternoon period. first: the index of a.
bool NTKReadLongBreak(const QString &item, const TSArray<uint8_t> &stages, int &first);
// A good period "n" or a best one "n(最好)", 1 ≤ n ≤ M + A.
bool NTKReadGoodPeriod(const QString &item, int M, int A, TGoodPeriod &p);
QString NTKGoodPeriodsText(const std::vector<TGoodPeriod> &pairs);
// A period label of the day; index: its period index.
bool NTKReadPeriodLabel(const QString &item, const TSArray<uint8_t> &stages, int &index);
