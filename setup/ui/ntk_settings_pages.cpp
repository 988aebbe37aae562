/*
 * Applies the class and teacher settings sheets to items the overall plan has already put in the
 * model. One template does the work for both pages and takes the lookups, name rules and messages
 * from a small struct per page. Its first pass matches names with items and marks their new
 * positions; the passes for priorities and custom groups then go through the list made there, so
 * they touch only rows that were matched.
 */
#include "setup/ui/ntk_settings_pages.h"

#include <utility>
#include <vector>

#include "common/error2.h"
#include "common/text_split.h"
#include "common/week_split.h"
#include "model/groups.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

namespace ntk_settings_pages {
namespace {

// What differs between the two pages; the check itself is one body (TransferSettings).
struct TBanSettings {
  using Item = TNTKBan;
  static Item *Find(const TNTKO &m, const QString &name) { return m.Bans().Find(name); }
  static void ReportMissingName(const QString &pageTitle) {
    TErrors errs;
    errs.Add(u"必要字段缺失"_s, u"名称"_s);
    errs.Dialog(pageTitle);
  }
  static QString PriorityCaption(const QString &pageTitle) { return pageTitle; }
  static QString NotFound() { return u"总体规划表中未发现该班级:"_s; }
  static QString Repeated() { return u"班级设置重复:"_s; }
  static QString GroupRepeated() { return u"自定义班级组填写重复"_s; }
  static bool GroupNameLegal(const QString &g) { return TBanGroup::UISCheck_Name(g); }
  static QString GroupNameIllegal() { return u"自定义班级组命名非法"_s; }
  static bool Reserved(const TNTKO &m, const QString &g) { return m.CheckBanGroupNameInner(g); }
  static QString ReservedMessage(const QString &g) { return u"班级自定义组别不允许命名为“"_s + EchoValue(g) + u"”"_s; }
  static bool NamesItem(const TNTKO &m, const QString &g) { return m.Bans().Contains(g); }
  static QString ItemClash() { return u"自定义班级组别不允许与班级重名"_s; }
};

// TransferSettings reaches these members through its template parameter, so both structs must
// offer the same set: a new difference between the pages needs a member in each.
struct TTeacherSettings {
  using Item = TNTKTeacher;
  static Item *Find(const TNTKO &m, const QString &name) { return m.Teachers().Find(name); }
  static void ReportMissingName(const QString &) {
    TError2 err;
    err.Add(u"必要字段缺失"_s, u"名称"_s);
    err.Dialog(QString());
  }
  // The empty caption is deliberate input to the dialog: the class page passes its page title here
  // instead.
  static QString PriorityCaption(const QString &) { return {}; }
  static QString NotFound() { return u"总体规划表中未发现该教师:"_s; }
  static QString Repeated() { return u"教师设置重复:"_s; }
  static QString GroupRepeated() { return u"自定义教师组填写重复"_s; }
  static bool GroupNameLegal(const QString &g) { return TTeacherGroup::UISCheck_Name(g); }
  static QString GroupNameIllegal() { return u"自定义教师组命名非法"_s; }
  static bool Reserved(const TNTKO &m, const QString &g) { return m.CheckTeacherGroupNameInner(g); }
  static QString ReservedMessage(const QString &g) { return u"教师自定义组别不允许命名为“"_s + EchoValue(g) + u"”"_s; }
  static bool NamesItem(const TNTKO &m, const QString &g) { return m.Teachers().Contains(g); }
  static QString ItemClash() { return u"自定义教师组别不允许与教师重名"_s; }
};

template <class Kind>
bool TransferSettings(TNTKGrid &grid) {
  using Item = typename Kind::Item;
  TNTKO &m = TNTKO::Current();
  // Only a missing name column is an error. The other two stay at -1 when they are not found, and
  // their passes are then skipped.
  int col名称 = -1, col优先级 = -1, col自定义组别 = -1;
  grid.FindCellAtRow(1, u"优先级"_s, col优先级);
  grid.FindCellAtRow(1, u"自定义组别"_s, col自定义组别);
  if (!grid.FindCellAtRow(1, u"名称"_s, col名称)) {
    Kind::ReportMissingName(grid.PageTitle());
    return false;
  }

  // Order: the k-th listed row's item moves to position k.
  std::vector<std::pair<Item *, int>> listed;  // item, its sheet row
  for (int r = 2; r <= grid.RowCount(); ++r) {
    const QString name = grid.NormalizedCells(col名称, r);
    if (name.isEmpty()) break;
    // The sheet cannot create items: a name the overall plan did not bring in is refused. The mark
    // set further down also serves as the test for repetition, so a second row with the same name
    // fails, and the items must come in unmarked.
    Item *item = Kind::Find(m, name);
    TError2 err;
    if (!item)
      err.SetKeynote(Kind::NotFound() + EchoValue(name));
    else if (item->Attached)
      err.SetKeynote(Kind::Repeated() + EchoValue(name));
    if (!err.IsEmpty()) {
      err.Dialog(QString());
      return false;
    }
    // Row 2 holds the first item, so it gets position 0 and row 5 gets position 3.
    item->AttachedMark(r - 2);
    listed.emplace_back(item, r);
  }

  // Each listed item reads its own row; a stray row below the list belongs to no item.
  if (col优先级 != -1) {
    for (auto [item, r] : listed) {
      // The cell is parsed into a copy, so a refused text leaves the item's own priority as it
      // was.
      DGType priority = item->Priority;
      if (!DGType::TryParseString(grid.NormalizedCells(col优先级, r), priority, u"中"_s)) {
        TError2 err;
        err.SetKeynote(u"\"优先级\"栏目填写不正确:"_s + TNTKGrid::GetXLS单元格指示(col优先级, r));
        err.Dialog(Kind::PriorityCaption(grid.PageTitle()));
        return false;
      }
      item->Priority = priority;
    }
  }

  if (col自定义组别 != -1) {
    for (auto [item, r] : listed) {
      const QString text = grid.NormalizedCells(col自定义组别, r);
      if (text.isEmpty()) continue;
      QStringList names;
      SplitByChar(text, u',', names);
      TError2 err;
      // The loop goes on after a bad name, so one dialog shows all faults of the cell, with one
      // message per name at most. Good names are added at once, which lets the first test also
      // catch repetition inside the cell: "A组,A组" adds the first and reports the second.
      for (const QString &g : names) {
        if (item->GroupsCustom().contains(g))
          err.AddDetail(Kind::GroupRepeated());
        else if (!Kind::GroupNameLegal(g))
          err.AddDetail(Kind::GroupNameIllegal());
        else if (Kind::Reserved(m, g))
          err.AddDetail(Kind::ReservedMessage(g));
        else if (Kind::NamesItem(m, g))
          err.AddDetail(Kind::ItemClash());
        else
          item->AddGroupCustom(g);
      }
      // Faults are gathered per row only; the first row with any ends the transfer, and rows below
      // it are not read.
      if (!err.IsEmpty()) {
        err.Dialog(QString());
        return false;
      }
    }
  }
  return true;
}

}  // namespace
}  // namespace ntk_settings_pages

QString TNTKGrid班级设置::MissingMessage() { return u"请正确导入“班级”设置!"_s; }

QString TNTKGrid班级设置::PageTitle() const { return u"班级"_s; }

bool TNTKGrid班级设置::TransferToModel() {
  return ntk_settings_pages::TransferSettings<ntk_settings_pages::TBanSettings>(*this);
}

QString TNTKGrid教师设置::MissingMessage() { return u"请正确导入“教师”设置!"_s; }

QString TNTKGrid教师设置::PageTitle() const { return u"教师"_s; }

bool TNTKGrid教师设置::TransferToModel() {
  return ntk_settings_pages::TransferSettings<ntk_settings_pages::TTeacherSettings>(*this);
}
