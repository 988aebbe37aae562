// A new task from the new-task wizard's model. Reads only plain fields of the model, so
// the core needs nothing of the wizard's library.
#include "common/rule_manager.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "setup/ntk_model.h"

std::unique_ptr<TInst> TInst::CreateNTK(QChar _存储位置, const TNTKO &NTKO,
                                        bool userNewInstStoraged,
                                        const TSchoolKindAbouts &userSchoolKindAbouts) {
  return Build([&](TInst &t) {
    t.FInstAge = 1;
    t.F存储位置 = _存储位置;
    t.FStoraged = userNewInstStoraged;
    t.FCSNEnabled = true;
    t.FLiving = true;

    t.FSchoolKind = NTKO.SchoolKind;
    t.F班维权重 = NTKO.班维权重;
    t.F师维权重 = NTKO.师维权重;
    t.F资维权重 = NTKO.资维权重;

    const TSchoolKindAbout &about = userSchoolKindAbouts[t.FSchoolKind];
    t.FQECSetting[QType::补] = about.补QECSetting;
    t.FQECSetting[QType::早] = about.早QECSetting;
    t.FQECSetting[QType::晚] = about.晚QECSetting;
    t.F常规节连模式 = NTKO.常规节连模式;

    CreateDefaultRUSettings(t);

    new TCalen(NTKO.Timaking);  // registers itself as the task's calendar
    t.GetArray周期影响波单元();
  });
}
