#pragma once
// The period quota broker: for one class and lesson kind (正 or 补), how many lessons of
// each course should fall into the good periods (GH1) and the best periods (GH2). The
// periods of a range, less the blocked and the promised ones, are shared among the
// courses with the right to the range in proportion to their lesson counts; a course
// whose pre-arranged lessons exceed its share keeps them. Built, read and freed at scene
// opening by TBist::CreateItemsInnerGH.
//
// Faults: a zero share basis (QQP sum 0), a zero wanted number or any non-finite number
// raises "TGHBBanHGR.GetWants"; the caller skips the class. No wanted number that is not
// finite ever leaves the broker.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "model/entity.h"

class TBan;
class TCourse;
class TGHBBanHGR;

// One course of the class.
class TGHBBanCourse {
public:
  // From the class's plan item of the course and the class's effective scene tables.
  TGHBBanCourse(TCV _CV, TBan *_Ban, TCourse *_Course);
  // Detached: every number 0 (a course set up field by field).
  TGHBBanCourse() = default;

  TCV CV = QType::正;
  TBan *Ban = nullptr;
  TCourse *Course = nullptr;
  uint8_t QQP = 0;  // planned lessons of the kind over the cycle (low byte)
  TGH12Array<uint8_t> GH12Array_预置{};
  TGH12Array<bool> GH12Array_有权{};
  TGH12Array<float> GH12Array_Want{};  // the result; 0 until set
  TGH12Array<bool> GH12Array_Auto{};
};

// One class, one lesson kind, one range.
class TGHBBanHGR {
public:
  TGHBBanHGR(TCV _CV, TBan *_Ban, GHType _GH);

  // Working day-periods of the kind in the range, times the weeks of the cycle.
  uint8_t Calc范围工作节数() const;
  // The range less the class's blocked periods and what other courses keep.
  float Calc初始拟竞标的() const;
  // Sets the wanted numbers of the range's courses.
  void GetWants();

  // The pass computations over the courses still open (in list order).
  static uint8_t Calc竞排各科QQP合计(const std::vector<TGHBBanCourse *> &未决竞排各科);
  std::vector<float> Calc未决竞排各科瓜分比重(uint8_t 未决竞排各科QQP合计,
                                              const std::vector<TGHBBanCourse *> &未决竞排各科) const;
  std::vector<float> Calc未决竞排各科想要(float 未决拟竞标的,
                                          const std::vector<TGHBBanCourse *> &未决竞排各科,
                                          const std::vector<float> &未决竞排瓜分比重) const;
  std::vector<float> Calc未决竞排各科预想比(const std::vector<TGHBBanCourse *> &未决竞排各科,
                                            const std::vector<float> &未决竞排各科想要) const;
  // The largest non-negative ratio (start 0) and every index that reaches it, in order.
  static void Get未决竞排各科预想比最大项(const std::vector<float> &未决竞排各科预想比,
                                          float &a未决竞排中最大预想比,
                                          std::vector<int> &未决竞排中最大预想比Indexs);

  // The passes over an open list with pool P. Always ends: a pass that settles nothing
  // (a negative pool with only pre-arranged courses left) settles every remaining course
  // at its pre-arranged number.
  void SettleOpen(std::vector<TGHBBanCourse *> open, float P) const;

  TCV CV = QType::正;
  TBan *Ban = nullptr;
  GHType GH = 1;
  std::vector<TGHBBanCourse *> 有权各科;  // not owned
  std::vector<TGHBBanCourse *> 无权各科;  // not owned
};

// One class and one lesson kind: the whole broker.
class TGHBBan {
public:
  // Builds every course and range and computes every wanted number.
  TGHBBan(TCV _CV, TBan *_Ban);
  ~TGHBBan();
  TGHBBan(const TGHBBan &) = delete;
  TGHBBan &operator=(const TGHBBan &) = delete;

  void AddCourse(TCourse *Course);

  TCV CV = QType::正;
  TBan *Ban = nullptr;
  TObjMap<TCourse, TGHBBanCourse *> Courses_GHB;  // owned values, in the class's order
  TGH12Array<std::unique_ptr<TGHBBanHGR>> GH12Array_HGR{};  // GH2 only with best periods
};
