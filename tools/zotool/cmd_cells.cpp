// zotool cells FILE --class NAME | --teacher NAME: loads a task file and prints the
// day × period cell texts of one class or teacher, two-week cells week by week.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/cell_content.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "model/teacher.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;

namespace {

// One line per period: its title, then per day the cell's text ("-" where the
// day-period is not working); a first line of day titles. Returns the cells holding
// lessons.
int PrintTable(TDim dim, int index, const QString &owner) {
  const TCalen &c = CurrentCalen(u"zotool cells"_s);
  T表详ViewCellContent layout;
  layout.readfromString(u"W科"_s);
  QStringList head{owner};
  for (int d = 0; d < c.NUM_D(); ++d) head.append(c.DayTitleArray()[d]);
  std::printf("%s\n", qPrintable(head.join(u'\t')));
  int lessons = 0;
  for (int h = 0; h < c.NUM_H(); ++h) {
    QStringList row{QString::number(h + 1)};
    for (int d = 0; d < c.NUM_D(); ++d) {
      if (!c.ArrayDHours()[d][h]->Work()) {
        row.append(u"-"_s);
        continue;
      }
      const QString text = layout.CalcCellText(dim, index, d, h);
      if (!text.isEmpty()) ++lessons;
      row.append(text);
    }
    std::printf("%s\n", qPrintable(row.join(u'\t')));
  }
  return lessons;
}

}  // namespace

int CmdCells(const QStringList &args) {
  const QString usage = u"usage: zotool cells FILE --class NAME | --teacher NAME"_s;
  if (args.size() != 3) return ZoFail("cells", usage);
  const QString &file = args[0];
  const QString &option = args[1];
  const QString &name = args[2];
  if (option != u"--class"_s && option != u"--teacher"_s) return ZoFail("cells", usage);

  nlohmann::ordered_json jo;
  QString error;
  if (!ReadTaskFile(file, jo, error)) return ZoFail("cells", error);
  TInstCurrentGuard before(GInst);
  try {
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    int lessons = 0;
    int index = -1;
    if (option == u"--class"_s) {
      TBan *b = nullptr;
      if (TBan::TryGetItem(name, b)) index = static_cast<int>(std::find(inst->FBans.begin(), inst->FBans.end(), b) - inst->FBans.begin());
      if (index >= 0) lessons = PrintTable(TDim::班, index, name);
    } else {
      TTeacher *t = nullptr;
      if (TTeacher::TryGetItem(name, t))
        index = static_cast<int>(std::find(inst->FTeachers.begin(), inst->FTeachers.end(), t) - inst->FTeachers.begin());
      if (index >= 0) lessons = PrintTable(TDim::师, index, name);
    }
    inst.reset();
    if (index < 0) return ZoFail("cells", u"任务中没有“%1”"_s.arg(name));
    std::printf("lessons=%d\n", lessons);
    return 0;
  } catch (const EZoFault &e) {
    return ZoFail("cells", u"“%1”不是有效的任务文档：%2"_s.arg(file, e.message()));
  } catch (const std::exception &e) {
    return ZoFail("cells", QString::fromUtf8(e.what()));
  }
}
