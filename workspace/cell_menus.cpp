#include "workspace/cell_menus.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "workspace/highlight_ops.h"
#include "workspace/sch_view_info.h"
#include "workspace/studio_chart.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace cell_menus {

// One object offered by a menu: its kind and index in the task's list of that kind.
struct TItemObj {
  TDim Dim;
  int Index;
  QString Name;
};

template <class T>
void AppendObjs(std::vector<TItemObj> &out, TDim dim, const std::vector<T *> &objs, const std::vector<T *> &list) {
  for (T *o : objs) {
    const int i = IndexInList(list, o);
    if (i >= 0) out.push_back({dim, i, o->Name()});
  }
}

// The switch rebuilds the charts, so it runs after the menu or the event that asked for
// it; the object is taken from the list at that time.
void OpenLater(TStudioTab *Tab, TDim Dim, int Index) {
  QPointer<TStudioTab> tab = Tab;
  QTimer::singleShot(0, Tab, [tab, Dim, Index] {
    if (!tab || !GInst) return;
    const TCBTRObj obj = TSchViewInfo::ObjAtIndex(Dim, Index);
    if (!CBTRIsNil(obj)) tab->课表视图Go(TViewKind::分详, Dim, obj);
  });
}

void OpenLater(TStudioTab *Tab, TDim Dim, const TCBTRObj &Obj) {
  OpenLater(Tab, Dim, TSchViewInfo::IndexOfObj(Dim, Obj));
}

}  // namespace cell_menus

void BuildCellMenu(QMenu *Menu, TStudioForm *Form, TStudioChart *TStudioForm::*Chart, TViewDim ViewDim,
                   const TCellObjects &Objects) {
  using cell_menus::TItemObj;
  Menu->clear();
  if (!GInst || !Form) return;
  // What the cell offers besides its subjects: every kind but the view's own.
  std::vector<TItemObj> related;
  if (ViewDim != TDim::班) cell_menus::AppendObjs(related, TDim::班, Objects.Bans, GInst->FBans);
  if (ViewDim != TDim::师) cell_menus::AppendObjs(related, TDim::师, Objects.Teachers, GInst->FTeachers);
  if (ViewDim != TDim::资) cell_menus::AppendObjs(related, TDim::资, Objects.Reses, GInst->FReses);
  std::vector<TItemObj> marked;
  cell_menus::AppendObjs(marked, TDim::科, Objects.Courses, GInst->FCourses);
  marked.insert(marked.end(), related.begin(), related.end());
  if (marked.empty()) return;

  QPointer<TStudioForm> form = Form;
  for (const TItemObj &o : marked) {
    QAction *a = Menu->addAction(u"突显\""_s + o.Name + u"\"相关文字"_s);
    a->setData(o.Index);
    a->setCheckable(true);
    a->setChecked(HLCChecked(o.Dim, o.Index));
    QObject::connect(a, &QAction::triggered, Menu, [form, Chart, item = QPointer<QAction>(a), dim = o.Dim, index = o.Index] {
      if (!form || !HLCValid(dim, index)) return;
      const bool changed = ToggleHighlight(form, dim, index, form->GetStudioTab()->OpGuider());
      // The action flipped its own mark when triggered; it shows the object's state.
      if (item) item->setChecked(HLCChecked(dim, index));
      if (changed && form->*Chart) (form->*Chart)->RepaintChart();
    });
  }
  Menu->addSeparator();
  for (const TItemObj &o : related) {
    QAction *a = Menu->addAction(u"打开\""_s + o.Name + u"\"课表"_s);
    a->setData(o.Index);
    QObject::connect(a, &QAction::triggered, Menu, [form, dim = o.Dim, index = o.Index] {
      if (form) cell_menus::OpenLater(form->GetStudioTab(), dim, index);
    });
  }
}

bool OpenFirstRelated(TStudioTab *Tab, const TCBTRObj &Row, int d, int h) {
  if (TBan *b = CBTRAs<TBan>(Row)) {
    const std::vector<TTeacher *> teachers = b->FArrayDHours[d][h]->Get相关Teachers();
    if (teachers.empty()) return false;
    cell_menus::OpenLater(Tab, TDim::师, teachers.front());
    return true;
  }
  if (TTeacher *t = CBTRAs<TTeacher>(Row)) {
    const std::vector<TBan *> bans = t->FArrayDHours[d][h]->Get相关Bans();
    if (bans.empty()) return false;
    cell_menus::OpenLater(Tab, TDim::班, bans.front());
    return true;
  }
  return false;
}
