/*
 * Turns one prepared move into the colour and the hint of its target cell. A target that Accepts
 * refuses gets KRefused and one of the first four hints; the rest are rated by Change.
 */
#include "workspace/drop_map.h"

using namespace Qt::StringLiterals;

TColor DropTargetColor(const TDropCandidate &c) {
  if (!c.Accepts()) return drop_map::KRefused;
  if (c.Change.错 < 0) return drop_map::KNotAdvised;
  if (c.Change.错 > 0) return drop_map::KGood;
  return c.Change.矬 < 0 ? drop_map::KAllowed : drop_map::KGood;
}

QString DropHintText(const TDropCandidate &c) {
  if (!c.HasPosite) return u"时间越界"_s;
  if (!c.HasMove) return u"目标位置相关锁定或禁止变动"_s;
  if (!c.Passable) return u"目标位置相关“连课/合班/组合”截断"_s;
  if (c.StrictWorsened) return c.StrictText;
  if (c.Change.错 < 0) return u"不太建议"_s;
  if (c.Change.错 > 0) return u"好"_s;
  return c.Change.矬 < 0 ? u"可以"_s : u"好"_s;
}
