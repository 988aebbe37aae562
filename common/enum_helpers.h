#pragma once
// Conversions of the model's enumerations to and from their characters, stored keywords,
// user captions and calendar indexes. Readers that raise throw EZoFault with the
// operation's name; their Try forms return false instead and never raise.
//
// Notation names that are not C++ identifiers are transliterated as in common/enums.h:
//   ETypeHelper::TryParseChar√○×  -> TryParseCharTickRingCross
//   ETypeHelper::TryParseChar—～！ -> TryParseCharDashTildeBang
//   ETypeHelper::ParseChar√○×     -> ParseCharTickRingCross (raises "ETypeHelper.ParseChar√○×")
#include <QChar>
#include <QString>
#include <vector>

#include "common/day_cell.h"
#include "common/enums.h"

struct KTypeHelper {
  static KType CharTo(QChar c);
  static QString ToChar(KType k);
  static int GetIndex(KType k);
  static QString ToUOS(KType k);
};

struct QTypeHelper {
  static QType CHCHARTo(QChar c);
  static bool TryCHCHARTo(QChar c, QType &q);
  static QString ToCHCHAR(QType q);
  // Index of the lesson-kind item of the calendar: 正 0, 早 1, 晚 2, 补 3.
  static int GetIndex(QType q);
  static QString ToUOS(QType q);
  static SType GetS(QType q);
  // The periods of kind q on a day whose half-days are in state apx, cut to lo..hi.
  // section is written only when the result is true.
  static bool TryGetHSection(const TSArray<TShortSection> &sections, TAPX正补 apx, QType q,
                             int lo, int hi, TShortSection &section);
};

struct STypeHelper {
  static QString ToCHCHAR(SType s);
  static int GetIndex(SType s);
  static QString ToUOS(SType s);
  static KType GetK(SType s);
  static QType GetQ(SType s);
  static int NOHMin(SType s);
  static int NOHMax(SType s);
  // The periods of stage s cut to lo..hi; section is written only when the result is true.
  static bool TryGetHSection(const TSArray<TShortSection> &sections, SType s, int lo, int hi,
                             TShortSection &section);
};

struct TKexHelper {
  static QString ToCHCHAR(TKex k);
  static TKex ParseCHCHAR(QChar c);
  static bool TryParseCHCHAR(QChar c, TKex &k);
};

struct TDimHelper {
  static QString ToChar(TDim d);
  // Raises "TDimHelper.CharTo" for any other character.
  static TDim CharTo(QChar c);
  static QString ToUOS(TDim d);
};

struct TBGKHelper {
  static QString ToFNS(TBGK k);
  static TBGK FNSTo(const QString &s);
};

struct TTGKHelper {
  static QString ToFNS(TTGK k);
  static TTGK FNSTo(const QString &s);
};

struct T作息Helper {
  static QString ToChar01(T作息 z);
  static T作息 Char01To(QChar c);
  static bool TryChar01To(QChar c, T作息 &z);
};

struct T作息XHelper {
  // Classifies a tally of working (w) and rest (r) periods; both 0 raises.
  static T作息X WRTo(int w, int r);
};

struct TAPX正补Helper {
  // a: kind of the morning, p: of the afternoon, each 正 or 补.
  static TAPX正补 FromAP(QType a, QType p);
};

struct TRNLTendHelper {
  static QString ToChar(TRNLTend t);
};

struct ETypeHelper {
  static QString ToChar(EType e, TEQNotation notation);
  // Reads a character of the given notation; any other character gives false.
  static bool TryParseChar(QChar c, TEQNotation notation, EType &e);
  static bool TryParseCharGYR(QChar c, EType &e);
  static bool TryParseCharTickRingCross(QChar c, EType &e);
  static bool TryParseChar012(QChar c, EType &e);
  static bool TryParseCharDashTildeBang(QChar c, EType &e);
  static bool TryParseChar好矬错(QChar c, EType &e);
  // The reader of the level grids' notation; raises "ETypeHelper.ParseChar√○×".
  static EType ParseCharTickRingCross(QChar c);
  // The more severe of two colours, G < Y < R.
  static EType Overlay(EType a, EType b);
};

struct LLLTypeHelper {
  // "单节" for 1, "n节连" for longer runs; withLesson appends "课".
  static QString ToUOS(int n, bool withLesson);
};

QString BooleanToChar01(bool b);
bool Char01ToBoolean(QChar c);
int BoolToIndex(bool b);
int IntToDR(int v);
int DoubleToDR(double v);
int CompareIntToDR(int a, int b);
int BoolChangeToDR(bool oldFlag, bool newFlag);
TX01 MakeX01(bool first, bool second);
// One week: set x11, clear x00; two weeks: MakeX01; any other length raises.
TX01 TotalWCheckeds(const std::vector<bool> &checkeds);
