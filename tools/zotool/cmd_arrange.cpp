// zotool arrange FILE [--passes N] [--seed S] [--verify] [--never-fold] [-o OUT]: the
// automatic arrangement of all pieces as the arrangement command runs it: the placed
// unlocked pieces are taken off, every piece is arranged with the pieces outside the run
// free to move, and the scene is reopened so the evaluation is built from scratch. Before
// its last line it prints folds=F, the move trees the run folded between tries: none
// under --never-fold, which the comparison of the two runs relies on.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/zo_fault.h"
#include "engine/hito/hito.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito_verify.h"
#include "model/inst.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_file.h"
#include "tools/zotool/task_scene.h"

using namespace Qt::StringLiterals;

namespace cmd_arrange {

struct TArrangeArgs {
  QString File;
  QString Out;
  int Passes = 30;
  bool HasSeed = false;
  uint64_t Seed = 0;
  bool Verify = false;
  bool NeverFold = false;
};

const QString KUsage = u"usage: zotool arrange FILE [--passes N] [--seed S] [--verify] [--never-fold] [-o OUT]"_s;

bool ParseArgs(const QStringList &args, TArrangeArgs &a, QString &error) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &s = args[i];
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (s == u"--passes"_s && hasValue) {
      // At most N passes; -1: no limit. The run compares its limit with the passes it
      // has made, never 0, so 0 would mean no limit too: refused rather than taken for
      // either.
      a.Passes = args[++i].toInt(&ok);
      if (!ok || a.Passes == 0 || a.Passes < -1) {
        error = u"--passes 须为正整数（轮数上限）或 -1（不限轮数，直到一轮不再移动）"_s;
        return false;
      }
    } else if (s == u"--seed"_s && hasValue) {
      a.Seed = args[++i].toULongLong(&ok);
      a.HasSeed = true;
      if (!ok) {
        error = u"--seed 须为不小于 0 的整数"_s;
        return false;
      }
    } else if (s == u"--verify"_s) {
      a.Verify = true;
    } else if (s == u"--never-fold"_s) {
      a.NeverFold = true;
    } else if (s == u"-o"_s && hasValue) {
      a.Out = args[++i];
      if (!IsTaskFileName(a.Out)) {
        error = u"“%1”：文件扩展名须为 .json 或 .jsz"_s.arg(a.Out);
        return false;
      }
    } else if (!s.startsWith(u'-') && a.File.isEmpty()) {
      a.File = s;
    } else {
      error = KUsage;
      return false;
    }
  }
  if (a.File.isEmpty()) {
    error = KUsage;
    return false;
  }
  return true;
}

}  // namespace cmd_arrange

int CmdArrange(const QStringList &args) {
  using namespace cmd_arrange;
  TArrangeArgs a;
  QString error;
  if (!ParseArgs(args, a, error)) return ZoFail("arrange", error);
  std::unique_ptr<TInst> loaded = LoadTaskFile(a.File, error);
  if (!loaded) return ZoFail("arrange", error);
  TCurrentTask task(std::move(loaded));
  TInst &t = task.Inst();
  try {
    TError2 err;
    if (!t.CheckBefore战阵开场(false, err)) return ZoFail("arrange", u"请检查修正有关设置："_s + err.Text());
    t.战阵开场();
    if (a.HasSeed) t.FSOWSeedSource = [seed = a.Seed] { return seed; };
    t.FSOWNeverFold = a.NeverFold;
    int moves = 0;
    // Under --verify each kept tree has a never-folded twin to be compared with.
    struct TShadows {
      explicit TShadows(bool on) { TVari::KeepShadowTrees(on); }
      ~TShadows() { TVari::KeepShadowTrees(false); }
    } shadows(a.Verify);
    if (a.Verify) {
      t.FSOWAfterExecute = [&moves] {
        ++moves;
        QString diff;
        if (!VerifyMoveConsistency(diff)) throw EZoFault(u"第 %1 步之后增量评价与重算不一致：%2"_s.arg(moves).arg(diff));
      };
      t.FSOWBeforeReread = [&moves](TVari *v) {
        QString diff;
        if (!VerifyTreeAsRead(*v, diff))
          throw EZoFault(u"第 %1 步之后读取的增量树与重算不一致：%2"_s.arg(moves).arg(diff));
      };
    }
    const std::vector<TParket *> all = t.FParkets;
    QElapsedTimer clock;
    clock.start();
    t.SOWUnSettles(nullptr, all);
    const int total = t.SOWAutoArrange(nullptr, t.FParkets, a.Passes, true);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // As the command does: the evaluation is built again from scratch.
    t.战阵收场();
    t.战阵开场();
    const TEVGeneral ev = t.FHITObj->EVTotal;
    const int placed = static_cast<int>(t.FSettledParkets.size());
    const int waiting = static_cast<int>(t.FWaitingParkets.size());
    t.战阵收场();
    if (!a.Out.isEmpty() && !WriteTaskFile(a.Out, t.SaveToJosn(false), error)) return ZoFail("arrange", error);
    ZoLine(u"folds="_s + QString::number(t.FSOWAutoFolds));
    ZoLine(u"placed=%1 waiting=%2 passes=%3 moves=%4 %5 seconds=%6"_s.arg(placed)
               .arg(waiting)
               .arg(t.FSOWAutoPasses)
               .arg(total)
               .arg(ZoValues(ev))
               .arg(seconds, 0, 'f', 3));
    return 0;
  } catch (const EZoFault &e) {
    return ZoFail("arrange", u"“%1”：%2"_s.arg(a.File, e.message()));
  } catch (const std::exception &e) {
    return ZoFail("arrange", QString::fromUtf8(e.what()));
  }
}
