// Writes the export's task fixtures into a folder:
//   arranged-7x8.jsz  a generated school of 7 classes over 7 days of 8 periods (4 + 3 + an
//                     evening self-study), Sunday's daytime a rest time, with its pieces
//                     placed by the placement model's own operations;
//   adjusted-7x8.jsz  a temporary-adjustment copy of it in which three self-study lessons
//                     (which have no teacher) of two classes were taken off.
// usage: make_export_fixtures OUTDIR. The same program always writes the same files.
#include <QDir>
#include <algorithm>
#include <QString>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/core_startup.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "model/teacher.h"
#include "tools/school_gen/school_gen.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace make_export_fixtures {

// Some teacher of the piece has two lessons at once in a week-day-period it covers.
bool TeacherClash(const TParket *p) {
  for (const TTeacher *t : p->GetTeachers()) {
    if (!t) continue;  // lessons without a teacher
    for (const auto &week : t->FArrayWDHours)
      for (const auto &day : week)
        for (const TTeacherWDHour *cell : day)
          if (cell && cell->FEleanets.size() > 1) return true;
  }
  return false;
}

// Puts each piece on a free position without a teacher clash, trying the positions from
// an offset that moves on with every piece so that the lessons spread over the week.
// Returns the pieces placed.
int PlaceSpread(const std::vector<TParket *> &pieces) {
  int placed = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    TParket *p = pieces[i];
    if (p->GetSettled() || !p->FPatt->FPigure) continue;
    const std::vector<TPosite *> &posites = p->FPatt->FPigure->GetPosites();
    for (size_t k = 0; k < posites.size(); ++k) {
      TPosite *posite = posites[(i * 11 + k) % posites.size()];
      TError2 err;
      if (!p->CheckPutOn(posite, err)) continue;
      p->PutOn(posite);
      if (!TeacherClash(p)) {
        ++placed;
        break;
      }
      p->TakeOff();
    }
  }
  return placed;
}

ordered_json GeneratedSchool() {
  TInstCurrentGuard current(GInst);  // the generated task is current until it is freed
  auto inst = std::make_unique<TInst>();
  inst->FCSNEnabled = true;  // as new tasks have it: subjects keep their short names
  TGenSpec spec;
  spec.Classes = 7;
  spec.Teachers = 16;
  spec.Days = 7;
  spec.M = 0, spec.A = 4, spec.P = 3, spec.N = 1;
  spec.Seed = 7;
  GenerateSchool(spec);
  ordered_json jo = inst->SaveToJosn(false);
  inst.reset();
  // The calendar the way a school sets it up: the standard day names, and Sunday free but
  // for the evening self-study.
  ordered_json &calen = jo["Calen"];
  calen["DayIDs"] = "";
  calen["DayTitles"] = "";
  calen["作息时间"] = "11111111,11111111,11111111,11111111,11111111,11111111,00000001";
  return jo;
}

void Write(const QString &name, const ordered_json &jo) {
  QString error;
  if (!WriteFileAtomically(name, JsonToZipAttachment(jo), error)) throw std::runtime_error(error.toStdString());
}

}  // namespace make_export_fixtures

int main(int argc, char **argv) {
  using namespace make_export_fixtures;
  if (argc != 2) {
    std::fputs("usage: make_export_fixtures OUTDIR\n", stderr);
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  ZoCoreInitialize();
  try {
    ordered_json arranged;
    {
      std::unique_ptr<TInst> inst = TInst::CreateFromJosn(GeneratedSchool());
      const int placed = PlaceSpread(inst->FParkets);
      std::printf("arranged-7x8: placed=%d waiting=%zu\n", placed, inst->FWaitingParkets.size());
      arranged = inst->SaveToJosn(false);
      GInst = inst.get();
      inst.reset();
    }
    Write(out.filePath(u"arranged-7x8.jsz"_s), arranged);

    std::unique_ptr<TInst> perm = TInst::CreateFromJosn正式(arranged, false, u'地', QString(), u"arranged-7x8"_s, true);
    std::unique_ptr<TInst> copy = TInst::CreateFromJosn调整(arranged, std::move(perm));
    int removed = 0;
    for (const auto &[ban, count] : {std::pair{1, 2}, std::pair{4, 1}}) {
      int left = count;
      for (TParket *p : std::vector<TParket *>(copy->FSettledParkets)) {
        if (left == 0) break;
        const std::vector<TBan *> bans = p->GetBans();
        const std::vector<TTeacher *> teachers = p->GetTeachers();
        const bool teacherless = std::all_of(teachers.begin(), teachers.end(), [](TTeacher *t) { return !t; });
        if (teacherless && bans.size() == 1 && bans[0] == copy->FBans[static_cast<size_t>(ban)]) {
          p->TakeOff();
          --left;
          ++removed;
        }
      }
    }
    std::printf("adjusted-7x8: taken off=%d\n", removed);
    Write(out.filePath(u"adjusted-7x8.jsz"_s), copy->SaveToJosn(false));
    copy.reset();
    return 0;
  } catch (const EZoFault &e) {
    std::fprintf(stderr, "make_export_fixtures: %s\n", qPrintable(e.message()));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "make_export_fixtures: %s\n", e.what());
  }
  return 1;
}
