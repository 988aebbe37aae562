#pragma once
// The influence wave of lessons over the week-days of the teaching cycle, and the
// population dispersion measures with which the balance rules judge its evenness.
#include <cstdint>
#include <span>
#include <vector>

#include "common/node_pool.h"

struct T周期影响波 {
  int FNUM_W = 0;
  int FNUM_D = 0;
  TPoolVector<float> FData;  // indexed by w * FNUM_D + d

  T周期影响波() = default;
  // All 0, FNUM_W weeks of FNUM_D days.
  T周期影响波(int aNUM_W, int aNUM_D);
  static T周期影响波 Create(int aNUM_W, int aNUM_D) { return {aNUM_W, aNUM_D}; }
  static T周期影响波 Create();  // the current calendar's weeks and days
  // The wave of one lesson on week w, day d with scale 1; w or d outside the cycle
  // raises "T周期影响波.CreateAs单元波".
  static T周期影响波 CreateAs单元波(int aNUM_W, int aNUM_D, int w, int d);
  static T周期影响波 CreateAs单元波(int w, int d);

  int NUM_WD() const { return FNUM_W * FNUM_D; }
  float &At(int w, int d) { return FData[static_cast<size_t>(w * FNUM_D + d)]; }
  float At(int w, int d) const { return FData[static_cast<size_t>(w * FNUM_D + d)]; }

  // Waves of different shapes never mix: these raise rather than read past either one.
  void Copy(const T周期影响波 &Another);
  void Plus(const T周期影响波 &Value, float Scaling);
  void Minus(const T周期影响波 &Value, float Scaling);
  friend T周期影响波 operator+(const T周期影响波 &a, const T周期影响波 &b);

  void Clear();
  std::vector<float> ToArray() const;  // slot w * FNUM_D + d
  bool CheckIsZero() const;
  float Calc波动率() const;
};

// Population measures over the first Count values (Count larger than the values raises
// with the routine's name; Count 0 gives 0).
float MeanOfSingles(std::span<const float> values, int Count);
float MeanOfInts(std::span<const int> values, int Count);
float MeanOfBytes(std::span<const uint8_t> values, int Count);
float RootMeanSquare(std::span<const float> values, int Count);
float CalcStdDevOfSingles(std::span<const float> values, int Count, float &aMean);
float CalcStdDevOfInts(std::span<const int> values, int Count);
float CalcStdDevOfBytes(std::span<const uint8_t> values, int Count, float &aMean);
// |standard deviation / mean|, 0 when the mean is 0.
float CalcVolatilityOfSingles(std::span<const float> values, int Count);
float CalcVolatilityOfBytes(std::span<const uint8_t> values, int Count);
int SumOfInts(std::span<const int> values);
