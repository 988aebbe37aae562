#pragma once
// The nodes of the evaluation tree (THITO): the base of every item and station, the
// grid in which a station keeps its items of one calendar shape, and the snapshot of the
// task's rule settings that every node scores with.
//
// Life of a node: created with zero counters; PriACCUM adds placed pieces to its
// counters; EVGet computes the derived values and the rule values from the counters
// (BuildSelf of every item, then the station's own BuildSelf, then IncParentEV); EVClear
// zeroes derived values and rule values and keeps the counters, so that EVClear + EVGet
// reproduces the evaluation exactly. A move's delta tree reads the counters and values
// of the nodes it shadows and adds its changes into them.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "common/eval_values.h"
#include "common/node_pool.h"
#include "engine/engine_contract.h"

class TDHour;
class TWHour;

// The rules by their number in the catalogue (registration order).
enum class TRuleNo : uint8_t {
  科目单时班数上限 = 1,
  科目指定日节不排,
  班级指定时间不排节连,
  课素时区分布,
  班级指定时间节连分布,
  课素不得非法连堂,
  课素周期影响均衡,
  课素一天半天不多堂,
  课素一周安排天数,
  课素一天安排节数上限,
  课素一天安排节数下限,
  班级指定周日节预排,
  班级指定日节不排,
  班级非法空课尽量少,
  班级课性周期影响均衡,
  班级课负周期影响均衡,
  班级前后节互斥科目对,
  班级科目前后节次不相邻,
  班级科目一天半天不相容,
  教师指定周日节预排,
  教师指定日节不排,
  教师指定时间课数分布,
  教师同嫌课量上限,
  教师单时课数禁超一,
  教师单趟课数上限,
  教师区间不多趟,
  教师单口课数上限,
  教师单日课数上限,
  教师正课进度对齐,
  教师同组正课一天不多头,
  教师有课口数多少,
  教师有课日数多少,
  教师有课日课数尽量均衡,
  教师一天不多口,
  教师饭从容,
  教师一天不多强备课组,
  教师一天半天不多校,
  教师一天之内课时跨度上限,
  教师周末周首不都有课,
  教师主科所教各班连上,
  资源指定日节不排,
  资源单时用量不超限,
  教师指定日节互斥,
};
inline constexpr int KRuleCount = 43;
inline constexpr int KRulePartMax = 4;

template <class T> using TBistKindArray = TRangeArray<TBistKind, T, 0, 2>;

// Whether each rule part is enabled in the current task and the strength it scores with
// (the rule's default strength × the part's scaling). Read once when the tree is built:
// the task's rule settings do not change while its scheduling scene is open (the
// settings dialog closes the scene first), and the tree and every delta tree must score
// with the same settings.
class THITRules {
public:
  // Reads the current task's settings of every rule of the registry. Raises
  // "THITRules.Load" when the rule registry has not been started.
  void Load();
  bool On(TRuleNo r, int part = 0) const { return FParts[Slot(r, part)].On; }
  double Strength(TRuleNo r, int part = 0) const { return FParts[Slot(r, part)].Strength; }
  template <class E>
  bool On(TRuleNo r, E part) const { return On(r, Ord(part)); }
  template <class E>
  double Strength(TRuleNo r, E part) const { return Strength(r, Ord(part)); }

private:
  struct TPart {
    bool On = false;
    double Strength = 0;
  };
  static size_t Slot(TRuleNo r, int part) {
    return static_cast<size_t>((static_cast<int>(r) - 1) * KRulePartMax + part);
  }
  std::array<TPart, KRuleCount * KRulePartMax> FParts{};  // [(rule number − 1) × 4 + part]
};

// The calendar's counts, read once when the tree is built, and the dense ids of the
// calendar shapes over which stations keep their items.
struct THITShape {
  int W = 1;     // weeks
  int D = 0;     // days
  int H = 0;     // periods of a day
  int J = 0;     // breaks of a day
  int SEG = 0;   // segments of a day
  int SEGA = 0;  // segmentas of a day

  // The current task's calendar; raises "THITShape.Current" without one.
  static THITShape Current();
  int WD(int w, int d) const { return w * D + d; }
  int WDH(int w, int d, int h) const { return WD(w, d) * H + h; }
  int WDK(int w, int d, KType k) const { return WD(w, d) * 2 + Ord(k); }
  int WDQ(int w, int d, QType q) const { return WD(w, d) * 4 + Ord(q); }
  int WDJ(int w, int d, int j) const { return WD(w, d) * J + j; }
  int WDSEG(int w, int d, int s) const { return WD(w, d) * SEG + s; }
  int WDSEGA(int w, int d, int s) const { return WD(w, d) * SEGA + s; }
  int CellsWD() const { return W * D; }
  int CellsWDH() const { return CellsWD() * H; }
};

// Counters are plain integers; a rule formula takes them at its argument's width. A
// count beyond that width saturates rather than wraps: a wrapped count would turn a
// heavy violation into a small one.
inline uint8_t HITByte(int n) { return static_cast<uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n); }
inline int8_t HITShortInt(int n) { return static_cast<int8_t>(n < -128 ? -128 : n > 127 ? 127 : n); }
inline int16_t HITSmallInt(int n) {
  return static_cast<int16_t>(n < -32768 ? -32768 : n > 32767 ? 32767 : n);
}
inline uint16_t HITWord(int n) { return static_cast<uint16_t>(n < 0 ? 0 : n > 65535 ? 65535 : n); }

// Base of every node. Nodes live in their station's grids and lists, created when the
// tree is built and never moved afterwards, so a delta node may keep a pointer to one.
class THITEM {
public:
  explicit THITEM(THITStation *vHITStation) : HITStation(vHITStation) {}
  virtual ~THITEM() = default;
  THITEM(THITEM &&) = default;
  THITEM &operator=(THITEM &&) = default;
  THITEM(const THITEM &) = delete;
  THITEM &operator=(const THITEM &) = delete;

  // Computes the node's derived values from its counters and scores its rules into its
  // fields, its station's rule fields and its station's EVTotal.
  virtual void BuildSelf() = 0;
  // Zeroes derived values and rule values; counters stay.
  virtual void EVClear() {}
  // Items: BuildSelf. Stations: their items, their own BuildSelf, IncParentEV.
  virtual void EVGet() { BuildSelf(); }
  // The text under which the rule reports and the rule-check monitor show the node.
  virtual QString HITITLE() const = 0;

  THITStation *HITStation;  // the owning station; for a station its parent
  // The delta nodes that currently shadow this node; they add and remove themselves.
  TPoolVector<TVITEM *> VITs;
};

// Base of every station and of the root.
class THITStation : public THITEM {
public:
  explicit THITStation(THITStation *vHITParent) : THITEM(vHITParent), HITParent(vHITParent) {}
  // Adds the station's rule fields and EVTotal, weighted, into its parent(s).
  virtual void IncParentEV() = 0;
  void BuildSelf() override {}

  THITStation *HITParent;  // the root for a station, nil for the root
  TEVGeneral EVTotal;      // strength-weighted sum of every value scored below
};

// A station under the root: it scores with the root's rule settings and sizes its items
// by the root's calendar shape.
class THITRootStation : public THITStation {
public:
  explicit THITRootStation(THITO *vHITO);
  THITO *HITO() const { return FHITO; }
  const THITRules &Rules() const { return *FRules; }
  const THITShape &Shape() const { return *FShape; }

protected:
  THITO *FHITO;
  const THITRules *FRules;
  const THITShape *FShape;
};

// The items of one kind of a station over a calendar shape: a slot per cell of the
// shape (dense id), holding the position of the cell's item or −1 where the cell has
// none. Items are kept in creation order in one vector that is sized once, so their
// addresses never change.
template <class Item>
class THITGrid {
public:
  // cells: the number of dense ids of the shape.
  void Init(int cells) {
    FSlots.assign(static_cast<size_t>(cells), -1);
    FItems.clear();
    FItems.reserve(static_cast<size_t>(cells));
  }
  template <class... A>
  Item &Add(int id, A &&...args) {
    FSlots[static_cast<size_t>(id)] = static_cast<int>(FItems.size());
    return FItems.emplace_back(std::forward<A>(args)...);
  }
  Item *At(int id) {
    const int s = FSlots[static_cast<size_t>(id)];
    return s < 0 ? nullptr : &FItems[static_cast<size_t>(s)];
  }
  const Item *At(int id) const {
    const int s = FSlots[static_cast<size_t>(id)];
    return s < 0 ? nullptr : &FItems[static_cast<size_t>(s)];
  }
  int Cells() const { return static_cast<int>(FSlots.size()); }
  int Count() const { return static_cast<int>(FItems.size()); }
  std::vector<Item> &Items() { return FItems; }
  const std::vector<Item> &Items() const { return FItems; }

private:
  std::vector<int> FSlots;  // [dense id] -> position in FItems, −1 without item
  std::vector<Item> FItems;
};

// The root's stations of one kind: owned, kept in the order of the task's list they were
// made from, and found by their entity.
template <class K, class S>
class THITDict {
public:
  THITDict() = default;
  THITDict(const THITDict &) = delete;
  THITDict &operator=(const THITDict &) = delete;
  // Frees the stations last first.
  ~THITDict() { Clear(); }

  S &Add(K *k, std::unique_ptr<S> s) {
    S &r = *s;
    FIndex[k] = s.get();
    FList.push_back(std::move(s));
    return r;
  }
  // The station of k, nil when k has none.
  S *Get(const K *k) const {
    auto it = FIndex.find(k);
    return it == FIndex.end() ? nullptr : it->second;
  }
  int Count() const { return static_cast<int>(FList.size()); }
  void Clear() {
    FIndex.clear();
    while (!FList.empty()) FList.pop_back();
  }
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }
  auto rbegin() const { return FList.rbegin(); }
  auto rend() const { return FList.rend(); }

private:
  std::vector<std::unique_ptr<S>> FList;
  std::unordered_map<const K *, S *> FIndex;
};
