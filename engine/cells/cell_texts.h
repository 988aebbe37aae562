#pragma once
// Shared pieces of the hour cells' text queries.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/cell_content.h"
#include "common/list_utils.h"

class TCourse;

namespace cell_texts {
// Names joined by ",", in list order (nil entries give empty names).
QString JoinCourseNames(const std::vector<TCourse *> &courses);
// The same with the brief names (TCourse::BriefName).
QString JoinCourseSimplestNames(const std::vector<TCourse *> &courses);
}  // namespace cell_texts
