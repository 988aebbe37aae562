// The inner good-period requirements of the scheduling scene, from the period quota
// broker. Apart from bist.cpp so that the requirements' edits and document items do not
// pull the broker and the class scene tables into every program.
#include <QDebug>
#include <exception>
#include <memory>

#include "common/enum_helpers.h"
#include "engine/broker/gh12_broker.h"
#include "engine/distributions/bist.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

void TBist::CreateItemsInnerGH() {
  const QString routine = u"TBist.CreateItemsInnerGH"_s;
  TInst &inst = EntityTask(routine);
  const TCalen &cal = CurrentCalen(routine);
  for (QType CV : {QType::正, QType::补}) {
    if (!cal.QArray_Checked()[CV]) continue;
    const std::vector<TBan *> bans = inst.FBans;
    for (TBan *ban : bans) {
      if (!ban->QArray_Checked(CV)) continue;
      std::unique_ptr<TGHBBan> broker;
      try {
        broker = std::make_unique<TGHBBan>(CV, ban);
      } catch (const std::exception &e) {
        qWarning().noquote() << u"TBist.CreateItemsInnerGH: %1 %2: %3"_s.arg(
            ban->Name(), QTypeHelper::ToCHCHAR(CV), QString::fromUtf8(e.what()));
        continue;
      }
      for (const auto &kv : broker->Courses_GHB)
        for (int a = 1; a <= 2; ++a)
          if (cal.GH12Array_Checked()[a])
            CreateAsInnerGH(ban, kv.second->GH12Array_Want[a], a, CV, kv.first);
    }
  }
}

void TBist::FreeItemsInnerGH() {
  if (GInst == nullptr) return;
  const std::vector<TBist *> all = GInst->FBists;
  for (TBist *b : all)
    if (!b->IsCustom()) delete b;
}
