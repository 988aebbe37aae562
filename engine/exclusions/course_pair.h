#pragma once
// T前后节互斥科目对: two subjects that may not stand in neighbouring periods in this
// order (前科 right before 后科), in any class. A pair registers itself in the current
// task and in both subjects' maps; freeing it undoes that.
#include <QString>

#include <nlohmann/json_fwd.hpp>

class TCourse;

class T前后节互斥科目对 {
public:
  struct TSeedInfo {
    TCourse *前科 = nullptr;
    TCourse *后科 = nullptr;
    static TSeedInfo Create(TCourse *_前科, TCourse *_后科) { return TSeedInfo{_前科, _后科}; }
  };

  // Enters the pair in GInst.F前后节互斥科目对s, in 前科's F后节排斥科目s under 后科 and
  // in 后科's F前节排斥科目s under 前科. A missing subject, or a pair of the same two
  // subjects in the same order that already exists, raises
  // "T前后节互斥科目对.Create" before anything is registered.
  explicit T前后节互斥科目对(const TSeedInfo &seedInfo);
  ~T前后节互斥科目对();
  T前后节互斥科目对(const T前后节互斥科目对 &) = delete;
  T前后节互斥科目对 &operator=(const T前后节互斥科目对 &) = delete;

  // Both fields are those subjects, in that order.
  bool CheckMatch(const TCourse *_前科, const TCourse *_后科) const {
    return F前科 == _前科 && F后科 == _后科;
  }
  // The first registered pair with CheckMatch(Course1, Course2).
  static bool FindItem(const TCourse *Course1, const TCourse *Course2, T前后节互斥科目对 *&aItem);

  // The "前后节互斥科目对s" array of the task document. A subject name that is not found
  // raises "TCourse.GetItem".
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static void WriteItemsToJosnArray(nlohmann::ordered_json &joArray);

  TCourse *F前科 = nullptr;
  TCourse *F后科 = nullptr;
};

// Registers the "前后节互斥科目对s" section of the task document (its writer, reader and the
// freeing of every item of the current task).
void RegisterDocSection前后节互斥科目对s();
