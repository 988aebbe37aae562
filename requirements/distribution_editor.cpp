/*
 * Edits one distribution requirement in a modal dialog: whom it applies to, which courses count,
 * the rule gate and the day-periods covered. The shared dialog holds the widgets and handlers and
 * reaches the requirement through an adapter, so three kinds of requirement use the same code.
 * There is no cancel: a confirmed action is applied to the requirement at once, then the handler
 * refreshes what it touched and asks the open list to repaint the card. Checked day-periods are
 * kept in the requirement, not on the board, which asks for a colour at each paint.
 */
#include "requirements/distribution_editor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/enum_helpers.h"
#include "common/list_utils.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/teacher.h"
#include "requirements/distribution_lists.h"
#include "requirements/rule_gate_dialog.h"
#include "setup/ui/button_edit.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace distribution_editor {
namespace {

// Colours here are 0x00BBGGRR, so 0xFF0000 is blue, not red. The panel colour 0xFBF8F2 reads as
// red F2, green F8, blue FB.
constexpr int KWhite = 0xFFFFFF;
constexpr int KSilver = 0xC0C0C0;
constexpr int KBlue = 0xFF0000;
constexpr int KPanelColor = 0xFBF8F2;

// Runs the picker over Current; when confirmed with another set, removes the objects no
// longer ticked (in Current's order), then adds the new ones (in the picker's order).
template <class E, class Remove, class Add>
bool PickAndApply(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind Kind, const std::vector<E *> &Current,
                  Remove remove, Add add) {
  // The vector goes in holding the present set and is read back as the picked set.
  std::vector<TCBTRObj> items = ToCBTRObjs(Current);
  if (!CBTRSelectMany(Owner, Topic, Dim, Kind, {}, 0, 0, {}, items)) return false;
  const std::vector<E *> picked = CBTRObjsAs<E>(items);
  // Confirming an unchanged set counts as no change, so the caller skips its refill and card
  // repaint.
  if (CheckObjectArraysSame(picked, Current)) return false;
  const std::vector<E *> before = Current;  // the operations change Current
  // With Current {A, B, C} and picked {B, D} the calls are remove(A), remove(C), add(D); B stays
  // in place and is never taken out and put back.
  for (E *e : before)
    if (!CheckObjectInArray(e, picked)) remove(e);
  for (E *e : picked)
    if (!CheckObjectInArray(e, before)) add(e);
  return true;
}

// Returns false for an empty list, so the caller has nothing to refresh. The loop runs over a copy
// because callers pass the requirement's own vector, which shrinks under the remove calls and
// would upset a loop over it.
template <class E, class Remove>
bool RemoveAll(const std::vector<E *> &Current, Remove remove) {
  if (Current.empty()) return false;
  const std::vector<E *> before = Current;
  for (E *e : before) remove(e);
  return true;
}

// Adapter for a class requirement. It keeps a plain pointer and does not own the requirement,
// which must outlive the dialog. The getters read the requirement's fields at each call, and those
// returning references expose its live data, so a caller that needs the old value after a change
// has to copy it first.
class TBistTarget : public TDistTarget {
public:
  explicit TBistTarget(TBist *b) : R(b) {}
  requirement_cards::TCardItem Item() const override { return R; }
  QString EntNames() const override { return TBan::ToNameSS(R->FBans, u','); }
  bool PickEnts(QWidget *Owner) override {
    return PickAndApply(Owner, u"请选择适用的班级"_s, TDim::班, TFormKind::fk班个, R->FBans,
                        [this](TBan *b) { R->MNT_Custom_BanRemove(b); }, [this](TBan *b) { R->MNT_Custom_BanAdd(b); });
  }
  bool ClearEnts() override { return RemoveAll(R->FBans, [this](TBan *b) { R->MNT_Custom_BanRemove(b); }); }
  bool CourseLtd() const override { return R->FCourseLtd; }
  const std::vector<TCourse *> &Courses() const override { return R->FCourses; }
  void CourseLtdOffToOn() override { R->MNT_Custom_CourseLtdOffToOn(); }
  void CourseLtdOnToOff() override { R->MNT_Custom_CourseLtdOnToOff(); }
  void CourseAdd(TCourse *c) override { R->MNT_Custom_CourseAdd(c); }
  void CourseRemove(TCourse *c) override { R->MNT_Custom_CourseRemove(c); }
  const TRuleGate &RG() const override { return R->FRG; }
  void RGChange(const TRuleGate &g) override { R->MNT_Custom_RGChange(g); }
  const TTimapDH &Timap() const override { return R->FTimapDH; }
  void DHChange(TDH dh) override { R->MNT_Custom_DHChange(dh); }
  bool HasKind() const override { return true; }
  QType Q() const override { return R->FQ; }
  // The dialog runs this test before QChange; on false it shows err and leaves the kind as it was.
  bool CheckBeforeQChange(QType q, TError2 &err) const override { return R->MNTCheckBefore_Custom_QChange(q, err); }
  void QChange(QType q) override { R->MNT_Custom_QChange(q); }
  void RepaintCard() const override {
    // Current() is null when no such list is open, and then there is no card to repaint.
    if (TfmBistsCustom *list = TfmBistsCustom::Current()) list->RepaintCardOf(R);
  }
  TBist *R;
};

// Adapter for a teacher requirement. HasKind is false, so the dialog shows no kind buttons and
// does not compare a day-period's Q; the kind methods are therefore not overridden here.
class TTistTarget : public TDistTarget {
public:
  explicit TTistTarget(TTist *t) : R(t) {}
  requirement_cards::TCardItem Item() const override { return R; }
  QString EntNames() const override { return TTeacher::ToNameSS(R->FTeachers, u','); }
  bool PickEnts(QWidget *Owner) override {
    return PickAndApply(Owner, u"请选择适用的教师"_s, TDim::师, TFormKind::fk师个, R->FTeachers,
                        [this](TTeacher *t) { R->MNT_Custom_TeacherRemove(t); },
                        [this](TTeacher *t) { R->MNT_Custom_TeacherAdd(t); });
  }
  bool ClearEnts() override {
    return RemoveAll(R->FTeachers, [this](TTeacher *t) { R->MNT_Custom_TeacherRemove(t); });
  }
  bool CourseLtd() const override { return R->FCourseLtd; }
  const std::vector<TCourse *> &Courses() const override { return R->FCourses; }
  void CourseLtdOffToOn() override { R->MNT_Custom_CourseLtdOffToOn(); }
  void CourseLtdOnToOff() override { R->MNT_Custom_CourseLtdOnToOff(); }
  void CourseAdd(TCourse *c) override { R->MNT_Custom_CourseAdd(c); }
  void CourseRemove(TCourse *c) override { R->MNT_Custom_CourseRemove(c); }
  const TRuleGate &RG() const override { return R->FRG; }
  void RGChange(const TRuleGate &g) override { R->MNT_Custom_RGChange(g); }
  const TTimapDH &Timap() const override { return R->FTimapDH; }
  void DHChange(TDH dh) override { R->MNT_Custom_DHChange(dh); }
  bool HasKind() const override { return false; }
  void RepaintCard() const override {
    if (TfmTistsCustom *list = TfmTistsCustom::Current()) list->RepaintCardOf(R);
  }
  TTist *R;
};

// Works like TBistTarget, but forwards to the MNT_ operations without Custom in their names and
// repaints in the TfmBistls list.
class TBistlTarget : public TDistTarget {
public:
  explicit TBistlTarget(TBistl *b) : R(b) {}
  requirement_cards::TCardItem Item() const override { return R; }
  QString EntNames() const override { return TBan::ToNameSS(R->FBans, u','); }
  bool PickEnts(QWidget *Owner) override {
    return PickAndApply(Owner, u"请选择适用的班级"_s, TDim::班, TFormKind::fk班个, R->FBans,
                        [this](TBan *b) { R->MNT_BanRemove(b); }, [this](TBan *b) { R->MNT_BanAdd(b); });
  }
  bool ClearEnts() override { return RemoveAll(R->FBans, [this](TBan *b) { R->MNT_BanRemove(b); }); }
  bool CourseLtd() const override { return R->FCourseLtd; }
  const std::vector<TCourse *> &Courses() const override { return R->FCourses; }
  void CourseLtdOffToOn() override { R->MNT_CourseLtdOffToOn(); }
  void CourseLtdOnToOff() override { R->MNT_CourseLtdOnToOff(); }
  void CourseAdd(TCourse *c) override { R->MNT_CourseAdd(c); }
  void CourseRemove(TCourse *c) override { R->MNT_CourseRemove(c); }
  const TRuleGate &RG() const override { return R->FRG; }
  void RGChange(const TRuleGate &g) override { R->MNT_RGChange(g); }
  const TTimapDH &Timap() const override { return R->FTimapDH; }
  void DHChange(TDH dh) override { R->MNT_DHChange(dh); }
  bool HasKind() const override { return true; }
  QType Q() const override { return R->FQ; }
  bool CheckBeforeQChange(QType q, TError2 &err) const override { return R->MNTCheckBefore_QChange(q, err); }
  void QChange(QType q) override { R->MNT_QChange(q); }
  void RepaintCard() const override {
    if (TfmBistls *list = TfmBistls::Current()) list->RepaintCardOf(R);
  }
  TBistl *R;
};

TButtonEdit *NewEdit(QWidget *parent, const QString &name) {
  auto *ed = new TButtonEdit(parent);
  ed->setObjectName(name);
  return ed;
}

}  // namespace
}  // namespace distribution_editor

// Takes ownership of Target. Widgets are built first, then the handlers are connected, and the
// fields are filled from the requirement last.
TfmDistEditor::TfmDistEditor(QWidget *Owner, std::unique_ptr<TDistTarget> Target, const TDistEditorTexts &Texts)
    : QDialog(Owner), FTarget(std::move(Target)) {
  using namespace distribution_editor;
  const TCalen &c = CurrentCalen(u"TfmDistEditor.Create"_s);
  const int D = c.NUM_D();
  setWindowTitle(Texts.Caption);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  // Uses the variant, panel width and calendar counts that the board below is also given, so the
  // panel size later derived from g fits the board.
  const TScrbGeometry g = ScrbGeometry(TScrbVariant::Distribution, QSize(KDesignedPanelWidth, 0), D, c.NUM_H());
  // A calendar without days has no first column to take the width from.
  DayWidth = D > 0 ? g.FDALeftWidths[0].Width : 0;

  Label1 = new QLabel(Texts.Title, this);
  Label1->setFont(UIFont(u"黑体"_s, 12, true));
  lbLLL = new QLabel(Texts.LLL, this);
  lbLLL->setObjectName(u"lbLLL"_s);
  // Only the TfmBistl editor passes this text; the other two pass an empty string and the label
  // stays hidden.
  lbLLL->setVisible(!Texts.LLL.isEmpty());
  lbLLL->setFont(UIFont(u"黑体"_s, 12, true));

  gbEnts = new QGroupBox(Texts.EntsGroup, this);
  // HasKind also tells classes from teachers: both class adapters return true and the teacher
  // adapter false. It picks the object names here and decides below whether kind buttons are made.
  const bool classes = FTarget->HasKind();
  edEnts = NewEdit(gbEnts, classes ? u"edBans"_s : u"edTeachers"_s);
  btnClearEnts = NewButton(gbEnts, u"清除"_s, classes ? u"btnClearBans"_s : u"btnClearTeachers"_s);
  auto *entsRow = new QHBoxLayout(gbEnts);
  entsRow->addWidget(edEnts, 1);
  entsRow->addWidget(btnClearEnts);

  auto *gbCourses = new QGroupBox(u"统计科目"_s, this);
  rd科目不限 = new QRadioButton(u"所有科目"_s, gbCourses);
  rd科目不限->setObjectName(u"rd科目不限"_s);
  rd科目限定 = new QRadioButton(u"部分科目"_s, gbCourses);
  rd科目限定->setObjectName(u"rd科目限定"_s);
  edCourses = NewEdit(gbCourses, u"edCourses"_s);
  btnClearCourses = NewButton(gbCourses, u"清除"_s, u"btnClearCourses"_s);
  auto *coursesRow = new QHBoxLayout(gbCourses);
  coursesRow->addWidget(rd科目不限);
  coursesRow->addWidget(rd科目限定);
  coursesRow->addWidget(edCourses, 1);
  coursesRow->addWidget(btnClearCourses);

  auto *gbRG = new QGroupBox(Texts.RGGroup, this);
  edRG = NewEdit(gbRG, u"edRG"_s);
  btnClearRG = NewButton(gbRG, u"清除"_s, u"btnClearRG"_s);
  auto *rgRow = new QHBoxLayout(gbRG);
  rgRow->addWidget(edRG, 1);
  rgRow->addWidget(btnClearRG);

  auto *gbScrb = new QGroupBox(u"指定时间范围"_s, this);
  plScrb = new QWidget(gbScrb);
  plScrb->setObjectName(u"plScrb"_s);
  // A plain child widget does not paint its palette's Window colour unless this is on.
  plScrb->setAutoFillBackground(true);
  QPalette pal = plScrb->palette();
  pal.setColor(QPalette::Window, TColorToQColor(KPanelColor));
  plScrb->setPalette(pal);
  TScrbStyle style = TScrbStyle::Distribution(TScrbVariant::Distribution);
  // A click changes the requirement directly, so a lasting selection would mean nothing here; the
  // frame under the mouse is enough.
  style.Selectable = false;
  style.Frame = TScrbFrame::HoverOnly;
  style.FocusOnClick = true;
  // The dialog passes itself as the board's client, so painting and clicks come back to CellColor,
  // CellClick and the header handlers. The false argument asks for day IDs instead of titles.
  // plScrb is the parent and deletes the board.
  FScrb = new TScrb(*this, TScrbShape::OfCurrentCalendar(false), style, QSize(KDesignedPanelWidth, 0), plScrb);
  FScrb->move(0, 0);
  plScrb->setFixedSize(ScrbPanelSize(TScrbVariant::Distribution, g));
  auto *scrbBox = new QVBoxLayout(gbScrb);
  scrbBox->addWidget(plScrb);

  auto *bottom = new QHBoxLayout;
  btnSelectAll = NewButton(this, u"全部选择"_s, u"btnSelectAll"_s);
  btnClearAll = NewButton(this, u"全部不选"_s, u"btnClearAll"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  if (classes) {
    auto *kinds = new QButtonGroup(this);
    // Being exclusive, the group moves the pressed state to the clicked button before ChooseQ
    // runs, which is why a refused choice must be pressed back.
    kinds->setExclusive(true);
    for (QType q : {QType::正, QType::补, QType::早, QType::晚}) {
      const QString text = QTypeHelper::ToCHCHAR(q);
      QPushButton *b = NewButton(this, text, u"btn"_s + text);
      b->setCheckable(true);
      // A kind not checked in the current calendar keeps its button, but it cannot be clicked.
      b->setEnabled(c.QArray_Checked()[q]);
      kinds->addButton(b);
      // Indexed by the enum's value, so PressKindButton can find the button from Q alone.
      FQBtns[static_cast<size_t>(q)] = b;
      bottom->addWidget(b);
      connect(b, &QPushButton::clicked, this, [this, q] { ChooseQ(q); });
    }
    PressKindButton();
    bottom->addSpacing(12);
  }
  bottom->addWidget(btnSelectAll);
  bottom->addWidget(btnClearAll);
  bottom->addStretch(1);
  bottom->addWidget(btnClose);

  auto *titleRow = new QHBoxLayout;
  titleRow->addWidget(Label1);
  titleRow->addWidget(lbLLL);
  titleRow->addStretch(1);
  auto *main = new QVBoxLayout(this);
  // Keeps the dialog at its layout's size hint: the user cannot resize it, and it follows the
  // fixed size of the board panel.
  main->setSizeConstraint(QLayout::SetFixedSize);
  main->addLayout(titleRow);
  main->addWidget(gbEnts);
  main->addWidget(gbCourses);
  main->addWidget(gbRG);
  main->addWidget(gbScrb);
  main->addLayout(bottom);

  edEnts->OnButton = [this] { PickEnts(); };
  edCourses->OnButton = [this] { PickCourses(); };
  edRG->OnButton = [this] { EditRG(); };
  connect(btnClearEnts, &QPushButton::clicked, this, [this] { ClearEnts(); });
  connect(btnClearCourses, &QPushButton::clicked, this, [this] { ClearCourses(); });
  connect(btnClearRG, &QPushButton::clicked, this, [this] { ClearRG(); });
  // Uses clicked, not toggled: setChecked from code emits no clicked, so the first fill below does
  // not run SetCourseLtd.
  connect(rd科目不限, &QRadioButton::clicked, this, [this] { SetCourseLtd(false); });
  connect(rd科目限定, &QRadioButton::clicked, this, [this] { SetCourseLtd(true); });
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(btnClearAll, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  RefillEnts();
  (FTarget->CourseLtd() ? rd科目限定 : rd科目不限)->setChecked(true);
  RefillCourses();
  RefillRG();
}

TfmDistEditor::~TfmDistEditor() = default;

// Level G gives an empty text, so the field looks unset. Level R adds the remark that the rule
// must be strictly followed; other levels show the value text alone.
QString TfmDistEditor::RGText(const TRuleGate &Gate) {
  if (Gate.Level == EType::G) return {};
  QString t = DistValueText(Gate);
  if (Gate.Level == EType::R) t += u"(必须严格遵循！)"_s;
  return t;
}

// The test each handler makes before toggling a day-period. It must exist and be a working one;
// for a requirement with a kind it must also have a Qob whose Q matches. A working day-period
// without a Qob is thus usable for teachers but not for classes.
bool TfmDistEditor::Usable(int d, int h) const {
  const TDHour *dh = TDHour::GetItem(d, h);
  if (!dh || !dh->Work()) return false;
  return !FTarget->HasKind() || (dh->Qob && dh->Qob->Q == FTarget->Q());
}

// The silver tests come before the check mark, so a day-period that is checked but belongs to
// another kind shows silver, not blue.
int TfmDistEditor::CellColor(const TPicDHour &cell) const {
  using namespace distribution_editor;
  const TDHour *dh = cell.DHour();
  if (!dh || dh->Rest()) return KSilver;
  if (FTarget->HasKind() && !(dh->Qob && dh->Qob->Q == FTarget->Q())) return KSilver;
  return FTarget->Timap().IsChecked(cell.FD, cell.FH) ? KBlue : KWhite;
}

// Flips one day-period and repaints its cell if the board has one. It tests nothing itself:
// callers check Usable first and repaint the card once when they are done.
void TfmDistEditor::Toggle(int d, int h) {
  FTarget->DHChange(TDH{static_cast<int8_t>(d), static_cast<int8_t>(h)});
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

void TfmDistEditor::CellClick(TScrb &, TPicDHour &cell) {
  if (!Usable(cell.FD, cell.FH)) return;
  Toggle(cell.FD, cell.FH);
  FTarget->RepaintCard();
}

// Flips each usable period of the day on its own instead of bringing them to one state. With
// usable periods 0 to 3 and 0 and 2 checked, 1 and 3 are checked afterwards; a second double-click
// restores the first pattern.
void TfmDistEditor::DayHeaderDblClick(TScrb &, int d) {
  const int N = CurrentCalen(u"TfmDistEditor.DayHeaderDblClick"_s).NUM_H();
  for (int h = 0; h < N; ++h)
    if (Usable(d, h)) Toggle(d, h);
  FTarget->RepaintCard();
}

// The same flip across the days of one period; days where it is not usable are skipped.
void TfmDistEditor::HourHeaderDblClick(TScrb &, int h) {
  const int D = CurrentCalen(u"TfmDistEditor.HourHeaderDblClick"_s).NUM_D();
  for (int d = 0; d < D; ++d)
    if (Usable(d, h)) Toggle(d, h);
  FTarget->RepaintCard();
}

void TfmDistEditor::SelectAll() {
  for (const TDHour *dh : CurrentCalen(u"TfmDistEditor.SelectAll"_s).WorkDHours()) {
    const int d = dh->Day->Index, h = dh->Hour->Index;
    // Toggle flips, so a day-period already checked must be skipped or this would clear it.
    if (Usable(d, h) && !FTarget->Timap().IsChecked(d, h)) Toggle(d, h);
  }
  FTarget->RepaintCard();
}

// Clears only what is usable now. Check marks on day-periods of another kind are left in the
// requirement, still shown silver.
void TfmDistEditor::ClearAll() {
  for (const TDHour *dh : CurrentCalen(u"TfmDistEditor.ClearAll"_s).WorkDHours()) {
    const int d = dh->Day->Index, h = dh->Hour->Index;
    if (Usable(d, h) && FTarget->Timap().IsChecked(d, h)) Toggle(d, h);
  }
  FTarget->RepaintCard();
}

void TfmDistEditor::RefillEnts() { edEnts->setText(FTarget->EntNames()); }

// Without a course limit the field is blanked and disabled together with its clear button,
// whatever the course list holds.
void TfmDistEditor::RefillCourses() {
  const bool ltd = FTarget->CourseLtd();
  edCourses->setText(ltd ? TCourse::ToNameSS(FTarget->Courses(), u',') : QString());
  edCourses->setEnabled(ltd);
  btnClearCourses->setEnabled(ltd);
}

void TfmDistEditor::RefillRG() {
  const TRuleGate &g = FTarget->RG();
  edRG->setText(RGText(g));
  QPalette pal = edRG->palette();
  // In 0x00BBGGRR order 0x0000FF is red, for level R, and 0x00FFFF is yellow, for level Y. Other
  // levels take the dialog's own text colour, not the field's, because the field's palette may
  // still hold the red or yellow of the former gate.
  pal.setColor(QPalette::Text, g.Level == EType::R   ? TColorToQColor(0x0000FF)
                               : g.Level == EType::Y ? TColorToQColor(0x00FFFF)
                                                     : palette().color(QPalette::Text));
  edRG->setPalette(pal);
}

void TfmDistEditor::PickEnts() {
  // False means the picker was cancelled or the set did not change.
  if (!FTarget->PickEnts(this)) return;
  RefillEnts();
  FTarget->RepaintCard();
}

void TfmDistEditor::ClearEnts() {
  if (!FTarget->ClearEnts()) return;
  RefillEnts();
  FTarget->RepaintCard();
}

void TfmDistEditor::SetCourseLtd(bool Ltd) {
  // Clicking the radio button that is already on also emits clicked; the comparison keeps the
  // switch operation from running for a state the requirement already has.
  if (FTarget->CourseLtd() != Ltd) {
    if (Ltd)
      FTarget->CourseLtdOffToOn();
    else
      FTarget->CourseLtdOnToOff();
  }
  RefillCourses();
  FTarget->RepaintCard();
}

void TfmDistEditor::PickCourses() {
  // The field is disabled while all courses count; this check keeps the handler from adding
  // courses to an unlimited requirement in any case.
  if (!FTarget->CourseLtd()) return;
  TDistTarget &t = *FTarget;
  if (!distribution_editor::PickAndApply(
          this, u"请选择累加统计科目"_s, TDim::科, TFormKind::fk科统, t.Courses(),
          [&t](TCourse *c) { t.CourseRemove(c); }, [&t](TCourse *c) { t.CourseAdd(c); }))
    return;
  RefillCourses();
  FTarget->RepaintCard();
}

// Removes the courses one by one but does not call CourseLtdOnToOff or touch the radio buttons.
void TfmDistEditor::ClearCourses() {
  TDistTarget &t = *FTarget;
  if (!distribution_editor::RemoveAll(t.Courses(), [&t](TCourse *c) { t.CourseRemove(c); })) return;
  RefillCourses();
  FTarget->RepaintCard();
}

void TfmDistEditor::EditRG() {
  // A copy is edited, so cancelling leaves the requirement untouched. It is compared with the
  // stored gate only after a confirmed edit, and an equal gate is not written back.
  TRuleGate g = FTarget->RG();
  if (!TryEditRuleGate(this, g) || g.CheckSameToAnother(FTarget->RG())) return;
  FTarget->RGChange(g);
  RefillRG();
  FTarget->RepaintCard();
}

void TfmDistEditor::ClearRG() {
  // A gate that is not enabled has nothing to clear, so the requirement and its card are left
  // alone.
  if (!FTarget->RG().Enabled()) return;
  // Every field at its default, so that nothing of the former value is kept.
  FTarget->RGChange(TRuleGate::CreateGreen());
  RefillRG();
  FTarget->RepaintCard();
}

// Brings the pressed button back in line with the requirement. A kind without a button is skipped,
// and setChecked emits no clicked, so this does not lead back into ChooseQ.
void TfmDistEditor::PressKindButton() {
  if (QPushButton *b = FQBtns[static_cast<size_t>(FTarget->Q())]) b->setChecked(true);
}

// The clicked button is already down on entry, so each path that keeps the old kind presses the
// old button again. If Q is 正 and a click on 补 is refused, 正 is down again before the message
// appears.
void TfmDistEditor::ChooseQ(QType Q) {
  if (!FTarget->HasKind() || Q == FTarget->Q()) {
    PressKindButton();
    return;
  }
  TError2 err;
  if (!FTarget->CheckBeforeQChange(Q, err)) {
    PressKindButton();
    err.Dialog(QString());
    return;
  }
  FTarget->QChange(Q);
  // Which cells are silver depends on Q, so a change of kind can recolour the whole board, not
  // just one cell.
  FScrb->RepaintCells();
  FTarget->RepaintCard();
}

// ---- the three editors

TfmBistCustom::TfmBistCustom(QWidget *Owner, TBist *Bist)
    : TfmDistEditor(Owner, std::make_unique<distribution_editor::TBistTarget>(Bist),
                    {u"指定时间范围内一周课数要求"_s, u"班级指定时间课数分布要求"_s, u"适用班级"_s,
                     u"指定时间范围安排课数要求"_s, QString()}),
      FBist(Bist) {
  // Set after the base dialog is complete; until then FCurrent still holds its former value.
  FCurrent = this;
  setObjectName(u"TfmBistCustom"_s);
}

TfmBistCustom::~TfmBistCustom() {
  // If a later editor has registered itself meanwhile, FCurrent points to that one and must not be
  // cleared.
  if (FCurrent == this) FCurrent = nullptr;
}

TfmTistCustom::TfmTistCustom(QWidget *Owner, TTist *Tist)
    : TfmDistEditor(Owner, std::make_unique<distribution_editor::TTistTarget>(Tist),
                    {u"指定时间范围内一周课数要求"_s, u"教师指定时间课数分布要求"_s, u"适用教师"_s,
                     u"指定时间范围安排课数要求"_s, QString()}),
      FTist(Tist) {
  FCurrent = this;
  setObjectName(u"TfmTistCustom"_s);
}

TfmTistCustom::~TfmTistCustom() {
  if (FCurrent == this) FCurrent = nullptr;
}

// Bistl must not be null: its Flll is read for the label text while the base constructor's
// arguments are being built.
TfmBistl::TfmBistl(QWidget *Owner, TBistl *Bistl)
    : TfmDistEditor(Owner, std::make_unique<distribution_editor::TBistlTarget>(Bistl),
                    {u"指定时间范围内一周节连次数要求"_s, u"指定时间节连分布要求"_s, u"适用班级"_s,
                     u"指定时间范围节连次数要求"_s, LLLTypeHelper::ToUOS(Bistl->Flll, true)}),
      FBistl(Bistl) {
  FCurrent = this;
  setObjectName(u"TfmBistl"_s);
}

TfmBistl::~TfmBistl() {
  if (FCurrent == this) FCurrent = nullptr;
}

// Blocks until the dialog closes, and Bist must stay alive that long. The result of exec is
// ignored because closing in either way keeps the changes already made.
void ShowBistCustomEditor(QWidget *Owner, TBist *Bist) {
  TfmBistCustom form(Owner, Bist);
  form.exec();
}

void ShowTistCustomEditor(QWidget *Owner, TTist *Tist) {
  TfmTistCustom form(Owner, Tist);
  form.exec();
}

void ShowBistlEditor(QWidget *Owner, TBistl *Bistl) {
  TfmBistl form(Owner, Bistl);
  form.exec();
}
