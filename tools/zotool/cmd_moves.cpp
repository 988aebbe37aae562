// zotool moves FILE --piece N: opens the task's scheduling scene, starts an arrangement
// run over every unlocked piece of a full pattern and lists the candidate moves of piece
// N (its position in the task's list of pieces, from 0): the take-off move when it is
// placed, then one move per other usable position, each as
//   TARGET passable=0|1 FSWC=w EVTotalChange=好/矬/错|- cached=#i,… parters=#i:FROM>TO,…
// where TARGET and FROM/TO are day-periods "D<d>H<h>", "off" or "tray"; the last line
// is "moves=K".
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_scene.h"

using namespace Qt::StringLiterals;

namespace cmd_moves {

QString Where(const TPosite *p, const QString &none) { return p ? p->FPostime->Code : none; }

QString PieceRef(const TParket *p) { return u"#"_s + QString::number(p->GetIndex()); }

QString Describe(TVari &v) {
  const TVari::TParterInfo &own = v.FParterInfos.front();
  QString line = Where(own.PositeBA.After, u"off"_s);
  line += u" passable="_s + (v.FIsPassable ? u"1"_s : u"0"_s);
  line += u" FSWC="_s + ZoNumber(v.FSWC);
  if (v.FIsPassable) {
    const TEVGeneral &c = v.GetVITO()->GetEVTotalChange();
    line += u" EVTotalChange="_s + ZoNumber(c.好) + u'/' + ZoNumber(c.矬) + u'/' + ZoNumber(c.错);
  } else {
    line += u" EVTotalChange=-"_s;
  }
  QStringList cached;
  for (size_t i = 0; i < v.FParters.size(); ++i)
    if (v.FParters[i]->FindSOWVari(v.FParterInfos[i].PositeBA.After) == &v) cached << PieceRef(v.FParters[i]);
  line += u" cached="_s + cached.join(u',');
  QStringList parters;
  for (size_t i = 0; i < v.FParters.size(); ++i)
    parters << PieceRef(v.FParters[i]) + u':' + Where(v.FParterInfos[i].PositeBA.Before, u"tray"_s) + u'>' +
                   Where(v.FParterInfos[i].PositeBA.After, u"tray"_s);
  line += u" parters="_s + parters.join(u',');
  return line;
}

// The run the automatic arrangement starts: every unlocked piece of a full pattern, and
// the usable positions of their figures.
class TMovesRun {
public:
  explicit TMovesRun(TInst &inst) {
    inst.FSOW允许触动消极课子 = false;
    for (TParket *p : inst.FParkets)
      if (p->FPatt->GetIsFull() && !p->FFixed) FPieces.push_back(p);
    for (TParket *p : FPieces) p->SOWMobilize();
    for (TPigure *f : std::vector<TPigure *>(inst.FSOWMobilizedPigures)) f->SOWMobilizePosites();
  }
  ~TMovesRun() {
    TVari::FreeAll();
    if (!GInst) return;
    for (TPigure *f : std::vector<TPigure *>(GInst->FSOWMobilizedPigures)) f->SOWDemobilizePosites();
    for (TParket *p : FPieces)
      if (p->FSOWMobilized) p->SOWDemobilize();
  }
  TMovesRun(const TMovesRun &) = delete;
  TMovesRun &operator=(const TMovesRun &) = delete;

private:
  std::vector<TParket *> FPieces;
};

int List(TInst &inst, int index) {
  if (index < 0 || index >= static_cast<int>(inst.FParkets.size()))
    return ZoFail("moves", u"the task has %1 pieces; --piece must lie in 0..%2"_s.arg(inst.FParkets.size())
                    .arg(static_cast<int>(inst.FParkets.size()) - 1));
  TParket *piece = inst.FParkets[static_cast<size_t>(index)];
  if (!piece->FPatt->GetIsFull() || piece->FFixed)
    return ZoFail("moves", u"piece %1 cannot move: it is locked or its pattern is not full"_s.arg(index));
  TMovesRun run(inst);
  std::vector<TVari *> moves;
  if (piece->FPosite) moves.push_back(piece->QuestVari(nullptr));
  for (TPosite *p : piece->FPatt->FPigure->FSOWMobilizedPosites) {
    if (p == piece->FPosite) continue;
    TVari *cached = piece->FindSOWVari(p);
    moves.push_back(cached ? cached : piece->QuestVari(p));
  }
  for (TVari *v : moves) ZoLine(Describe(*v));
  ZoLine(u"moves="_s + QString::number(moves.size()));
  return 0;
}

}  // namespace cmd_moves

int CmdMoves(const QStringList &args) {
  using namespace cmd_moves;
  bool ok = false;
  const int pieceAt = static_cast<int>(args.indexOf(u"--piece"_s));
  if (args.size() != 3 || pieceAt < 1 || pieceAt + 1 >= args.size())
    return ZoFail("moves", u"usage: zotool moves FILE --piece N"_s);
  const int index = args[pieceAt + 1].toInt(&ok);
  if (!ok) return ZoFail("moves", u"--piece takes a number, not “%1”"_s.arg(args[pieceAt + 1]));
  const QString &file = args[pieceAt == 1 ? 0 : 2];
  QString error;
  std::unique_ptr<TInst> inst = LoadTaskFile(file, error);
  if (!inst) return ZoFail("moves", error);
  TCurrentTask task(std::move(inst));
  try {
    task.Inst().战阵开场();
    const int rc = List(task.Inst(), index);
    task.Inst().战阵收场();
    return rc;
  } catch (const EZoFault &e) {
    return ZoFail("moves", u"“%1”: %2"_s.arg(file, e.message()));
  } catch (const std::exception &e) {
    return ZoFail("moves", QString::fromUtf8(e.what()));
  }
}
