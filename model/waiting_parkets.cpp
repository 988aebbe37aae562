// The waiting lesson pieces of the task and of each class, teacher and venue: the tray
// of unplaced lessons lists them in the order of the owner's piece list.
#include <vector>

#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

namespace waiting_parkets {

std::vector<TParket *> NotSettled(const std::vector<TParket *> &parkets) {
  std::vector<TParket *> r;
  for (TParket *p : parkets)
    if (!p->GetSettled()) r.push_back(p);
  return r;
}

}  // namespace waiting_parkets

std::vector<TParket *> TInst::GetWaitingParkets() const { return waiting_parkets::NotSettled(FParkets); }
std::vector<TParket *> TBan::GetWaitingParkets() const { return waiting_parkets::NotSettled(FParkets); }
std::vector<TParket *> TTeacher::GetWaitingParkets() const { return waiting_parkets::NotSettled(FParkets); }
std::vector<TParket *> TRes::GetWaitingParkets() const { return waiting_parkets::NotSettled(FParkets); }
