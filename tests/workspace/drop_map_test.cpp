// The colour and hint of a drop target from its prepared move.
#include <gtest/gtest.h>

#include "workspace/drop_map.h"

using namespace Qt::StringLiterals;

namespace drop_map_test {
// Sets the three flags but leaves the strict-rule fields at their defaults, so a test can spoil
// one condition at a time.
TDropCandidate Allowed(double cuo, double cuo2) {
  TDropCandidate c;
  c.HasPosite = c.HasMove = c.Passable = true;
  c.Change.错 = cuo;
  c.Change.矬 = cuo2;
  return c;
}
}  // namespace drop_map_test

TEST(DropMap, ColourAndHintFollowTheChange) {
  struct TCase {
    double 错, 矬;
    TColor Color;
    QString Hint;
  };
  // A negative change is a worsening. 错 decides first and 矬 counts only when 错 is 0: {1, -3} stays
  // 好, while {0, -1} drops to 可以.
  const TCase cases[] = {
      {-0.5, 1, 0x8080FF, u"不太建议"_s},  // red worsens even when yellow improves
      {0, -1, 0x00FFC6, u"可以"_s},
      {0, 0, 0x00FF00, u"好"_s},
      {0, 2, 0x00FF00, u"好"_s},
      {1, -3, 0x00FF00, u"好"_s},  // red improves
  };
  for (const TCase &k : cases) {
    const TDropCandidate c = drop_map_test::Allowed(k.错, k.矬);
    EXPECT_EQ(DropTargetColor(c), k.Color) << k.错 << " " << k.矬;
    EXPECT_EQ(DropHintText(c), k.Hint) << k.错 << " " << k.矬;
    // Even the 不太建议 row is accepted; its colour only advises.
    EXPECT_TRUE(c.Accepts());
  }
}

TEST(DropMap, RefusalsAreSilverWithTheirReasonInOrder) {
  TDropCandidate c = drop_map_test::Allowed(0, 0);
  c.StrictWorsened = true;
  c.StrictText = u"教师不能同时上两节课"_s;
  EXPECT_EQ(DropTargetColor(c), 0xC0C0C0);
  EXPECT_EQ(DropHintText(c), u"教师不能同时上两节课"_s);
  // Earlier refusals stay set from here on, so each new hint proves that its reason outranks those
  // before it.
  c.Passable = false;
  EXPECT_EQ(DropHintText(c), u"目标位置相关“连课/合班/组合”截断"_s);
  c.HasMove = false;
  EXPECT_EQ(DropHintText(c), u"目标位置相关锁定或禁止变动"_s);
  c.HasPosite = false;
  EXPECT_EQ(DropHintText(c), u"时间越界"_s);
  EXPECT_EQ(DropTargetColor(c), 0xC0C0C0);
  EXPECT_FALSE(c.Accepts());
}
