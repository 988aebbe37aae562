/*
 * Builds waves that spread a lesson's influence over the days of a cycle, adds and subtracts them,
 * and measures how uneven the result is. A wave is a flat array of weeks times days, and the
 * operations on two waves first require equal shapes. Calc波动率 passes that array to the dispersion
 * functions in the second half, which check Count and then share the templates MeanOf and
 * StdDevOf. These sum in double and are narrowed to float only for the result.
 */
#include "common/cycle_wave.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "common/calendar_arrays.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

T周期影响波::T周期影响波(int aNUM_W, int aNUM_D) {
  if (aNUM_W < 0 || aNUM_D < 0) ZoRaise(u"T周期影响波.Create"_s);
  FNUM_W = aNUM_W;
  FNUM_D = aNUM_D;
  FData.assign(static_cast<size_t>(aNUM_W * aNUM_D), 0.0f);
}

// The counts are read at the call; a wave does not follow later changes of the calendar.
T周期影响波 T周期影响波::Create() { return {ReadCalCount(TCalCount::W), ReadCalCount(TCalCount::D)}; }

T周期影响波 T周期影响波::CreateAs单元波(int w, int d) {
  return CreateAs单元波(ReadCalCount(TCalCount::W), ReadCalCount(TCalCount::D), w, d);
}

T周期影响波 T周期影响波::CreateAs单元波(int aNUM_W, int aNUM_D, int w, int d) {
  // Passing this check also means the cycle has at least one day, so the division by wd below is
  // never by zero.
  if (w < 0 || w >= aNUM_W || d < 0 || d >= aNUM_D) ZoRaise(u"T周期影响波.CreateAs单元波"_s);
  T周期影响波 r(aNUM_W, aNUM_D);
  const int wd = r.NUM_WD();
  const int c = w * aNUM_D + d;
  // The lesson's own day gets the full scale, falling off linearly around the cycle.
  for (int p = 0; p < wd; ++p) {
    int dist = p - c;
    // Days before the lesson count as following it in the next round, so the wave runs forward
    // only. With 2 weeks of 5 days and a lesson at w = 1, d = 3, c is 8: day 8 gets 1, day 9 gets
    // 0.9, day 0 gets 0.8 and day 7 gets 0.1.
    if (dist < 0) dist += wd;
    r.FData[static_cast<size_t>(p)] += static_cast<float>(wd - dist) * 1.0f / static_cast<float>(wd);
  }
  return r;
}

void T周期影响波::Copy(const T周期影响波 &Another) {
  if (Another.FNUM_W != FNUM_W || Another.FNUM_D != FNUM_D) ZoRaise(u"T周期影响波.Copy"_s);
  FData = Another.FData;
}

void T周期影响波::Plus(const T周期影响波 &Value, float Scaling) {
  if (Value.FNUM_W != FNUM_W || Value.FNUM_D != FNUM_D) ZoRaise(u"T周期影响波.Plus"_s);
  for (size_t i = 0; i < FData.size(); ++i) FData[i] += Scaling * Value.FData[i];
}

// Takes back a Plus of the same wave and scaling, up to float rounding.
void T周期影响波::Minus(const T周期影响波 &Value, float Scaling) {
  if (Value.FNUM_W != FNUM_W || Value.FNUM_D != FNUM_D) ZoRaise(u"T周期影响波.Minus"_s);
  for (size_t i = 0; i < FData.size(); ++i) FData[i] -= Scaling * Value.FData[i];
}

T周期影响波 operator+(const T周期影响波 &a, const T周期影响波 &b) {
  T周期影响波 r(a);
  r.Plus(b, 1.0f);
  return r;
}

void T周期影响波::Clear() { std::fill(FData.begin(), FData.end(), 0.0f); }

std::vector<float> T周期影响波::ToArray() const { return {FData.begin(), FData.end()}; }

bool T周期影响波::CheckIsZero() const {
  // The comparison is exact, so a tiny rounding remainder left by Minus counts as not zero. A wave
  // without days counts as zero.
  return std::all_of(FData.begin(), FData.end(), [](float v) { return v == 0.0f; });
}

float T周期影响波::Calc波动率() const {
  if (CheckIsZero()) return 0;
  return CalcVolatilityOfSingles(FData, NUM_WD());
}

namespace {

// Runs before any element is read, since the templates below index without a check. The sign is
// tested first because a negative Count would become huge in the cast.
template <class T>
void CheckCount(std::span<const T> values, int Count, const char16_t *routine) {
  if (Count < 0 || static_cast<size_t>(Count) > values.size()) ZoRaise(QString::fromUtf16(routine));
}

template <class T>
double MeanOf(std::span<const T> values, int Count) {
  if (Count == 0) return 0;
  double sum = 0;
  for (int i = 0; i < Count; ++i) sum += static_cast<double>(values[static_cast<size_t>(i)]);
  return sum / Count;
}

// Divides by Count, not Count - 1. The mean comes from the caller, which lets RootMeanSquare pass
// 0.
template <class T>
double StdDevOf(std::span<const T> values, int Count, double mean) {
  if (Count == 0) return 0;
  double sum = 0;
  for (int i = 0; i < Count; ++i) {
    const double dev = static_cast<double>(values[static_cast<size_t>(i)]) - mean;
    sum += dev * dev;
  }
  return std::sqrt(sum / Count);
}

// fabs keeps the measure positive when the mean is negative.
float Volatility(double stdDev, double mean) {
  if (mean == 0) return 0;
  return static_cast<float>(std::fabs(stdDev / mean));
}

}  // namespace

float MeanOfSingles(std::span<const float> values, int Count) {
  CheckCount(values, Count, u"MeanOfSingles");
  return static_cast<float>(MeanOf(values, Count));
}

float MeanOfInts(std::span<const int> values, int Count) {
  CheckCount(values, Count, u"MeanOfInts");
  return static_cast<float>(MeanOf(values, Count));
}

float MeanOfBytes(std::span<const uint8_t> values, int Count) {
  CheckCount(values, Count, u"MeanOfBytes");
  return static_cast<float>(MeanOf(values, Count));
}

// Deviations from 0 are the values themselves: 3 and 4 give the root of 25 / 2, about 3.54.
float RootMeanSquare(std::span<const float> values, int Count) {
  CheckCount(values, Count, u"RootMeanSquare");
  return static_cast<float>(StdDevOf(values, Count, 0.0));
}

float CalcStdDevOfSingles(std::span<const float> values, int Count, float &aMean) {
  CheckCount(values, Count, u"CalcStdDevOfSingles");
  aMean = static_cast<float>(MeanOf(values, Count));
  // Uses the mean already rounded to float, the same one the caller receives.
  return static_cast<float>(StdDevOf(values, Count, aMean));
}

float CalcStdDevOfInts(std::span<const int> values, int Count) {
  CheckCount(values, Count, u"CalcStdDevOfInts");
  const float mean = static_cast<float>(MeanOf(values, Count));
  return static_cast<float>(StdDevOf(values, Count, mean));
}

float CalcStdDevOfBytes(std::span<const uint8_t> values, int Count, float &aMean) {
  CheckCount(values, Count, u"CalcStdDevOfBytes");
  aMean = static_cast<float>(MeanOf(values, Count));
  return static_cast<float>(StdDevOf(values, Count, aMean));
}

// For 2, 4, 4, 4, 5, 5, 7, 9 the mean is 5 and the deviation 2, which gives 0.4.
float CalcVolatilityOfSingles(std::span<const float> values, int Count) {
  CheckCount(values, Count, u"CalcVolatilityOfSingles");
  float mean = 0;
  const float sd = CalcStdDevOfSingles(values, Count, mean);
  return Volatility(sd, mean);
}

float CalcVolatilityOfBytes(std::span<const uint8_t> values, int Count) {
  CheckCount(values, Count, u"CalcVolatilityOfBytes");
  float mean = 0;
  const float sd = CalcStdDevOfBytes(values, Count, mean);
  return Volatility(sd, mean);
}

// Adds the whole span, without a Count; an empty span gives 0.
int SumOfInts(std::span<const int> values) {
  int sum = 0;
  for (int v : values) sum += v;
  return sum;
}
