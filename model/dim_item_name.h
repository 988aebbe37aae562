#pragma once
// The name of the index-th course, class, teacher or venue of the current task.
#include <QString>

#include "common/enums.h"

// An index outside the dimension's list, or no current task, raises "GetDimItemName".
QString GetDimItemName(TDim dim, int index);
