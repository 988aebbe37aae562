/*
 * Joins subject names, full or brief, into one text; a null subject keeps its place, so A, null, B
 * gives "A,,B" and an empty list gives "".
 */
#include "engine/cells/cell_texts.h"

#include "model/course.h"

using namespace Qt::StringLiterals;

namespace cell_texts {

QString JoinCourseNames(const std::vector<TCourse *> &courses) {
  QStringList r;
  for (const TCourse *c : courses) r.append(c ? c->Name() : QString());
  return r.join(u',');
}

QString JoinCourseSimplestNames(const std::vector<TCourse *> &courses) {
  QStringList r;
  for (const TCourse *c : courses) r.append(c ? c->BriefName() : QString());
  return r.join(u',');
}

}  // namespace cell_texts
