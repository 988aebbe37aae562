#include "common/zo_fault.h"
#include "model/calendar_items.h"

using namespace Qt::StringLiterals;

QString THour::IndexToID(const TSArray<uint8_t> &SArray_NOH, SType S, int IndexInStage) {
  const int n = IndexInStage + 1;
  switch (S) {
    case SType::M: return SArray_NOH[SType::M] == 1 ? u"早"_s : u"早"_s + QString::number(n);
    case SType::A: return QString::number(n);
    case SType::P: return QString::number(n + SArray_NOH[SType::A]);
    case SType::N: return SArray_NOH[SType::N] == 1 ? u"晚"_s : u"晚"_s + QString::number(n);
  }
  return QString();
}

QString THour::ID() const {
  return IndexToID(CurrentCalen(u"THour.ID"_s).SArray_NOH(), Stage->S, IndexInStage);
}

QString TJian::ID() const { return Hour前->ID() + u'-' + Hour后->ID(); }
