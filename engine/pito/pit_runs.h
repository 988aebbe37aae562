#pragma once
// TPIT节连: a run of consecutive period offsets of one plan item in one week of a shape,
// filed three ways (by every period it covers, by its first and by its last period)
// under the item's entry, each of the item's classes and each of its teachers (the
// nil-teacher entry when it has none). A run keeps its tables right through every
// change of its extent: creating, extending and destroying it file and unfile it.
#include <cstdint>
#include <vector>

#include "common/enums.h"

class TPITO;
class TPITElem;
class TWHour;

class TPIT节连 {
public:
  // A run of _PITElem's item in week _W from _头 to _尾 (relative week-periods), filed
  // everywhere; the index owns it from then on.
  TPIT节连(TPITElem *_PITElem, int _W, TWHour *_头, TWHour *_尾);
  static TPIT节连 *CreateAs孤立点(TPITElem *_PITElem, int _W, TWHour *_WHour);
  // Unfiles the run from every table and from the index.
  ~TPIT节连();
  TPIT节连(const TPIT节连 &) = delete;
  TPIT节连 &operator=(const TPIT节连 &) = delete;

  // The first period moves one period earlier / the last one period later.
  void 节连头前移扩展();
  void 节连尾后移扩展();
  // Joins 前节连 (ending right before a new lesson) and 后节连 (starting right after
  // it) into one new run covering both and the lesson between them; both are freed.
  static TPIT节连 *前后节连合并(TPITElem *_PITElem, int _w, TPIT节连 *前节连, TPIT节连 *后节连);

  TPITO *PITO = nullptr;
  TPITElem *PITElem = nullptr;
  int8_t W = 0;
  TWHour *头 = nullptr;
  TWHour *尾 = nullptr;
  LLLType lll = 0;
  std::vector<TWHour *> WHoururs;  // 头 … 尾 in period order

private:
  void Unfile() noexcept;
  void doBand_节连();
  void unBand_节连();
  void doBand_节连起点(TWHour *WHourur);
  void unBand_节连起点(TWHour *WHourur);
  void doBand_节连末点(TWHour *WHourur);
  void unBand_节连末点(TWHour *WHourur);
  void doBand_WHoururs_节连(TWHour *WHourur);
  void unBand_WHoururs_节连(TWHour *WHourur);
};
