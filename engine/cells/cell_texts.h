#pragma once
// Shared pieces of the hour cells' text queries.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/cell_content.h"

class TCourse;

namespace cell_texts {
// Appends p when absent (first appearance order).
template <class T>
void AddDistinct(std::vector<T *> &list, T *p) {
  for (T *q : list)
    if (q == p) return;
  list.push_back(p);
}
// Names joined by ",", in list order (nil entries give empty names).
QString JoinCourseNames(const std::vector<TCourse *> &courses);
QString JoinCourseSimplestNames(const std::vector<TCourse *> &courses);
}  // namespace cell_texts
