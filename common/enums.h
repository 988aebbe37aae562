#pragma once
// The vocabulary of the timetable model: enumerations, integer subranges and the
// fixed-size arrays indexed by them. Ordinals are numbered from 0 in declaration
// order and are stored in task files, so the order of members must never change.
//
// Members whose names are not C++ identifiers are transliterated; their text forms
// (ToChar and kin) keep the exact characters:
//   TEQNotation:   en√○× -> enTickRingCross, en—～！ -> enDashTildeBang
//   TEQ黄红变化趋势: Y↑ -> YUp, Y↓ -> YDown, R↑ -> RUp, R↓ -> RDown,
//                  Y↑R↑ -> YUpRUp, Y↑R↓ -> YUpRDown, Y↓R↑ -> YDownRUp, Y↓R↓ -> YDownRDown
//   TRNLTend:      ≧ -> GE, ≡ -> EQ, ≦ -> LE
#include <array>
#include <cstdint>

enum class KType : uint8_t { 上, 下 };
enum class QType : uint8_t { 正, 补, 早, 晚 };
enum class SType : uint8_t { M, A, P, N };
enum class TJianKind : uint8_t { jk午间, jk晚间, jk大间, jk无间 };
enum class T作息 : uint8_t { 作, 息 };
enum class T作息X : uint8_t { 作All, 息All, 作息Mix };
enum class TAPX正补 : uint8_t { A正P正, A正P补, A补P正, A补P补 };
enum class TTimapDHTYP : uint8_t {
  timapdhtyp正GH1, timapdhtyp正GH2, timapdhtyp补GH1, timapdhtyp补GH2, timapdhtypNon
};
enum class TZoZQKind : uint8_t {
  zozqk按周循环不分单双周, zozqk按周循环区分单双周, zozqk大周循环, zozqk暂行N天不循环
};
enum class TBGK : uint8_t { bgkAll, bgkXiao, bgkGrade, bgkCustom };
enum class TTGK : uint8_t { tgkAll, tgkZhuren, tgkGrade, tgkCourse, tgkCoursub, tgkCustom };
enum class TDGKind : uint8_t { dgk高, dgk中, dgk低, dgkZero };
enum class TDim : uint8_t { 科, 班, 师, 资 };
enum class TViewKind : uint8_t { 总简, 总详, 分详 };
enum class T组个 : uint8_t { 组, 个 };
enum class TKex : uint8_t { 文, 理, 体, 趣 };
enum class EType : uint8_t { G, Y, R, eNull };
enum class TEQNotation : uint8_t { enGYR, enTickRingCross, en012, enDashTildeBang, en好矬错 };
enum class TEBrief : uint8_t { eqbOK, eqbOnly矬, eqbOnly错, eqbBoth矬错, eqb未启用 };
enum class TEQ黄红变化趋势 : uint8_t {
  YUp, YDown, RUp, RDown, YUpRUp, YUpRDown, YDownRUp, YDownRDown
};
enum class TRUTone : uint8_t { 尽量, 必须 };
enum class TRNLTend : uint8_t { GE, EQ, LE };
enum class TFormKind : uint8_t {
  fk科统, fk科分, fk科统科分, fk班组, fk班个, fk班组班个, fk师组, fk师个, fk师组师个, fk资个
};
enum class TWeekKind : uint8_t { wkO, wk单, wk双 };
enum class TX01 : uint8_t { x00, x01, x10, x11 };
enum class TBistKind : uint8_t { BistKindInnerGH1, BistKindInnerGH2, BistKindCustom };
enum class TTistKind : uint8_t { TistKindCustom };
enum class TUcDISCFunc : uint8_t { dfEqual, dfLike, dfStartsWith, dfEndsWith };

// Subranges. Enumerated ones share their base type; the range is the caller's duty.
using TCV = QType;          // 正..补
using T午晚间 = TJianKind;  // jk午间..jk晚间
using TViewDim = TDim;      // 班..资
using TMastDim = TDim;      // 班..资
using TBTDIM = TDim;        // 班..师
using TGYR = EType;         // G..R
using TYR = EType;          // Y..R
using TWNUM = int;          // 1..2 weeks of a cycle
using T012 = int;           // 0 temporary N days, 1 weekly, 2 odd and even weeks
using T12 = int;            // 1..2
using TDR = int;            // -1..1
using GHType = int;         // 0 ordinary, 1 good (GH1), 2 best (GH2)
using TGH12 = int;          // 1..2
using LLType = int;         // 0..8
using LLLType = int;        // 1..4
using LL12Type = int;       // 1..2
using MLLLType = int;       // 2..4

// Ordinal of an enumeration member or integer subrange value.
template <class E>
constexpr int Ord(E e) noexcept {
  return static_cast<int>(e);
}

// A fixed array over the index range Lo..Hi of an enumeration or integer subrange.
// Value semantics; indexing by the range's own values.
template <class Index, class T, int Lo, int Hi>
struct TRangeArray {
  static constexpr int Low = Lo;
  static constexpr int High = Hi;
  static constexpr int Count = Hi - Lo + 1;
  std::array<T, Count> FItems{};

  constexpr T &operator[](Index i) noexcept { return FItems[Ord(i) - Lo]; }
  constexpr const T &operator[](Index i) const noexcept { return FItems[Ord(i) - Lo]; }
  constexpr T *begin() noexcept { return FItems.data(); }
  constexpr T *end() noexcept { return FItems.data() + Count; }
  constexpr const T *begin() const noexcept { return FItems.data(); }
  constexpr const T *end() const noexcept { return FItems.data() + Count; }
  static constexpr int size() noexcept { return Count; }
  constexpr void Fill(const T &v) { FItems.fill(v); }
  friend constexpr bool operator==(const TRangeArray &, const TRangeArray &) = default;
};

template <class T> using TKArray = TRangeArray<KType, T, 0, 1>;
template <class T> using TQArray = TRangeArray<QType, T, 0, 3>;
template <class T> using TSArray = TRangeArray<SType, T, 0, 3>;
template <class T> using TAPArray = TRangeArray<SType, T, 1, 2>;  // stages A and P
template <class T> using T作息Array = TRangeArray<T作息, T, 0, 1>;
template <class T> using TYRArray = TRangeArray<EType, T, 1, 2>;  // Y and R
template <class T> using TKexArray = TRangeArray<TKex, T, 0, 3>;
template <class T> using TLLLArray = TRangeArray<int, T, 1, 4>;
template <class T> using TGH12Array = TRangeArray<int, T, 1, 2>;
template <class T> using TA12Array = TRangeArray<int, T, 1, 2>;  // sides 1 and 2 of a pair
template <class T> using TRNLTendArray = TRangeArray<TRNLTend, T, 0, 2>;
template <class T> using TWeekKindArray = TRangeArray<TWeekKind, T, 0, 2>;

// All members of an enumeration in ordinal order, for range-for loops.
template <class E, int N>
constexpr std::array<E, N> EnumMembers() {
  std::array<E, N> r{};
  for (int i = 0; i < N; ++i) r[i] = static_cast<E>(i);
  return r;
}
inline constexpr auto AllKTypes = EnumMembers<KType, 2>();
inline constexpr auto AllQTypes = EnumMembers<QType, 4>();
inline constexpr auto AllSTypes = EnumMembers<SType, 4>();
inline constexpr auto AllKexes = EnumMembers<TKex, 4>();
inline constexpr auto AllDims = EnumMembers<TDim, 4>();
