/*
 * Loads a task and manages the global GInst around its lifetime.
 */
#include "tools/zotool/task_scene.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;

// FPrev is declared before FInst and saves the old task before the body overwrites GInst.
TCurrentTask::TCurrentTask(std::unique_ptr<TInst> inst) : FPrev(GInst), FInst(std::move(inst)) {
  GInst = FInst.get();
}

TCurrentTask::~TCurrentTask() {
  // Set again in case GInst changed during the scope; the destruction below then runs with this
  // task current.
  GInst = FInst.get();
  FInst.reset();
  GInst = FPrev;
}

std::unique_ptr<TInst> LoadTaskFile(const QString &file, QString &error) {
  nlohmann::ordered_json jo;
  if (!ReadTaskFile(file, jo, error)) return nullptr;
  TInst *prev = GInst;
  try {
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    // Loading leaves GInst as it was, on success as on failure; TCurrentTask is what installs the
    // task.
    GInst = prev;
    return inst;
  } catch (const EZoFault &e) {
    error = u"“%1”不是有效的任务文档：%2"_s.arg(file, e.message());
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
  }
  GInst = prev;
  return nullptr;
}
