/*
 * Four modal dialogs let the user mark days or periods of a timetable with check boxes, two of
 * them with a combo box beside each check box that refines the choice. Each constructor turns the
 * caller's data into rows at fixed coordinates in one group box, which grows with each row. While
 * a dialog is open its widgets hold the state, and a getter reads them back into the caller's
 * format. The Show routines at the end build a dialog, run it and overwrite the caller's argument
 * only after OK.
 */
#include "setup/ui/calendar_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/list_utils.h"
#include "model/calendar_items.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace calendar_dialogs {
namespace {

// w 0: as wide as the caption, so that a click beside it misses nothing it shows.
QCheckBox *RowCheck(QGroupBox *gb, const QString &caption, int x, int y, int w, int h, const QFont *font = nullptr) {
  auto *ck = new QCheckBox(caption, gb);
  // The font has to be set before the width is taken, or sizeHint would measure the caption in the
  // default font and a bold one could be cut.
  if (font) ck->setFont(*font);
  ck->setGeometry(x, y, w > 0 ? w : ck->sizeHint().width(), h);
  return ck;
}

QComboBox *RowCombo(QGroupBox *gb, const QStringList &items, int x, int y, int w, int h) {
  auto *cb = new QComboBox(gb);
  cb->addItems(items);
  // Filling an empty combo box selects its first item, so the selection is cleared again; the
  // caller then sets the real one.
  cb->setCurrentIndex(-1);
  cb->setGeometry(x, y, w, h);
  return cb;
}

// A check box that enables its combo box: checking picks firstItem, unchecking clears it.
void PairRow(QCheckBox *ck, QComboBox *cb) {
  // clicked fires on user action but not on setChecked, so loading a row from the caller's data
  // cannot reset its combo box to the first item.
  QObject::connect(ck, &QCheckBox::clicked, cb, [cb](bool checked) {
    cb->setEnabled(checked);
    cb->setCurrentIndex(checked ? 0 : -1);
  });
}

const QStringList &MakeupItems() {
  // The order is a contract: index 0 means both halves, 1 the A half, 2 the P half. The
  // constructor and GetFlags of the make-up dialog both rely on it.
  static const QStringList items{u"上下午"_s, u"仅上午"_s, u"仅下午"_s};
  return items;
}

}  // namespace
}  // namespace calendar_dialogs

TNTKCalendarDialog::TNTKCalendarDialog(QWidget *Owner, const QString &groupCaption, int groupWidth)
    : QDialog(Owner) {
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(groupCaption);
  gb = new QGroupBox(groupCaption, this);
  gb->setObjectName(u"gb"_s);
  gb->setFixedSize(groupWidth, 40);
  BtnOk = NewButton(this, u"确定"_s, u"BtnOk"_s);
  BtnCancel = NewButton(this, u"取消"_s, u"BtnCancel"_s);
  auto *main = new QVBoxLayout(this);
  // The dialog keeps to its layout's size hint, so it follows each later change of the group's
  // height.
  main->setSizeConstraint(QLayout::SetFixedSize);
  main->addWidget(gb);
  main->addLayout(ButtonRow({BtnOk, BtnCancel}));
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Leaves 12 pixels below the last row and never goes under the starting height: a first make-up
// row ends at 45 and gives 57.
void TNTKCalendarDialog::FitGroup(int bottom) { gb->setFixedHeight(std::max(bottom + 12, 40)); }

// ---- make-up days

TfmNewTask补课日次::TfmNewTask补课日次(QWidget *Owner, int D, const std::vector<QString> &DayTitles,
                                     const std::vector<TAPArray<bool>> &Flags)
    : TNTKCalendarDialog(Owner, u"哪些日次上下午专排补课"_s, 170), Fddnum(static_cast<uint8_t>(D)),
      FDayTitleArray(DayTitles) {
  using namespace calendar_dialogs;
  // Brings the titles to exactly D entries, so the loop can index them; a day without a title gets
  // an empty caption.
  FDayTitleArray.resize(static_cast<size_t>(D));
  for (int d = 0; d < D; ++d) {
    QCheckBox *ck = RowCheck(gb, FDayTitleArray[static_cast<size_t>(d)], 11, 24 * d + 26, 55, 17);
    QComboBox *cb = RowCombo(gb, MakeupItems(), 72, 24 * d + 23, 82, 22);
    cb->setFont(UIFont(u"宋体"_s, 8));
    const TAPArray<bool> f = d < static_cast<int>(Flags.size()) ? Flags[static_cast<size_t>(d)] : TAPArray<bool>{};
    const bool am = f[SType::A], pm = f[SType::P];
    ck->setChecked(am || pm);
    cb->setEnabled(am || pm);
    cb->setCurrentIndex(am && pm ? 0 : am ? 1 : pm ? 2 : -1);
    PairRow(ck, cb);
    FDArray_ck.push_back(ck);
    FDArray_cb.push_back(cb);
    FitGroup(24 * d + 23 + 22);
  }
}

std::vector<TAPArray<bool>> TfmNewTask补课日次::GetFlags() const {
  // One entry per day, checked or not, so the index stays the day number.
  std::vector<TAPArray<bool>> r(FDArray_ck.size());
  for (size_t d = 0; d < FDArray_ck.size(); ++d) {
    if (!FDArray_ck[d]->isChecked()) continue;
    const int item = FDArray_cb[d]->currentIndex();
    r[d][SType::A] = item == 0 || item == 1;
    r[d][SType::P] = item == 0 || item == 2;
  }
  return r;
}

// ---- long breaks

TfmNewTask大课间::TfmNewTask大课间(QWidget *Owner, const TSArray<uint8_t> &Stages, const QStringList &Gaps)
    : TNTKCalendarDialog(Owner, u"哪些节次间隔较长"_s, 170), F一天节数SArray(Stages) {
  // The local names are shifted against the stage names: M holds SType::A and A holds SType::P.
  const int E = Stages[SType::M], M = Stages[SType::A], A = Stages[SType::P], N = Stages[SType::N];
  const int T = E + M + A + N;
  // Gap v lies between periods v and v + 1; noon and supper are never offered.
  for (int v = 0; v <= T - 2; ++v) {
    // With E=1, M=4, A=3, N=2 the offered v are 0 to 3, 5, 6 and 8; 4 and 7 are the skipped stage
    // borders. The border between E and M is offered.
    const bool offered = v < E + M - 1 || (E + M <= v && v < E + M + A - 1) || (E + M + A <= v && v < T - 1);
    if (!offered) continue;
    const QString caption = THour::IndexToID(Stages, v) + u"-"_s + THour::IndexToID(Stages, v + 1);
    // Rows are counted by boxes made, not by v, so a skipped gap leaves no hole.
    const int k = static_cast<int>(Fcklist.size());
    QCheckBox *ck = calendar_dialogs::RowCheck(gb, caption, 15, 20 * k + 15, 0, 20);
    ck->setChecked(CheckTextInArray(caption, Gaps));
    Fcklist.push_back(ck);
    FitGroup(20 * k + 15 + 20);
  }
}

QStringList TfmNewTask大课间::Get大课间Array() const {
  QStringList r;
  // The captions are the result, in period order. An incoming gap that matched no box is therefore
  // dropped on OK.
  for (QCheckBox *ck : Fcklist)
    if (ck->isChecked()) r.append(ck->text());
  return r;
}

// ---- good and best periods

TfmNewTask好及最好节次::TfmNewTask好及最好节次(QWidget *Owner, int M, int A, const std::vector<TGoodPeriod> &Pairs)
    : TNTKCalendarDialog(Owner, u"哪些节次教学效果好(最好)"_s, 170), F上午节数(static_cast<uint8_t>(M)),
      F下午节数(static_cast<uint8_t>(A)) {
  for (int n = 1; n <= M + A; ++n) {
    TGH12 s = 0;
    // If a period occurs in several pairs, the last one wins; a grade other than 1 or 2 leaves the
    // row unchecked.
    for (const TGoodPeriod &p : Pairs)
      if (p.first == n) s = p.second;
    const int k = n - 1;
    QCheckBox *ck = calendar_dialogs::RowCheck(gb, QString::number(n), 15, 25 * k + 20, 34, 25);
    QComboBox *cb = calendar_dialogs::RowCombo(gb, {u"好"_s, u"好且最好"_s}, 50, 25 * k + 20, 95, 25);
    ck->setChecked(s == 1 || s == 2);
    cb->setEnabled(s == 1 || s == 2);
    cb->setCurrentIndex(s == 1 ? 0 : s == 2 ? 1 : -1);
    calendar_dialogs::PairRow(ck, cb);
    FCKList.push_back(ck);
    FCBList.push_back(cb);
    FitGroup(25 * k + 20 + 25);
  }
}

std::vector<TGoodPeriod> TfmNewTask好及最好节次::GetSelecteds() const {
  std::vector<TGoodPeriod> r;
  for (size_t i = 0; i < FCKList.size(); ++i) {
    if (!FCKList[i]->isChecked()) continue;
    const int item = FCBList[i]->currentIndex();
    if (item < 0) continue;  // a checked row without a grade names no period
    // Rows count from 0 and periods from 1: the fifth row with the second item yields (5, 2).
    r.emplace_back(static_cast<int>(i) + 1, item == 1 ? 2 : 1);
  }
  return r;
}

// ---- periods all teachers dislike

TfmNewTask同嫌节次::TfmNewTask同嫌节次(QWidget *Owner, const TSArray<uint8_t> &Stages, const QStringList &IDs)
    : TNTKCalendarDialog(Owner, u"哪些节次教师都嫌弃"_s, 170), F一天节数SArray(Stages) {
  const int T = Stages[SType::M] + Stages[SType::A] + Stages[SType::P] + Stages[SType::N];
  // Unlike the long breaks, every period of all four stages gets a row, so i serves as both period
  // index and row number.
  for (int i = 0; i < T; ++i) {
    const QString caption = THour::IndexToID(Stages, i);
    const QFont bold = UIFont(QString::fromUtf16(KUIFontFamily), 11, true);
    QCheckBox *ck = calendar_dialogs::RowCheck(gb, caption, 15, 20 * i + 20, 0, 20, &bold);
    ck->setChecked(CheckTextInArray(caption, IDs));
    FCKList.push_back(ck);
    FitGroup(20 * i + 20 + 20);
  }
}

QStringList TfmNewTask同嫌节次::GetSelectedIDArray() const {
  QStringList r;
  for (QCheckBox *ck : FCKList)
    if (ck->isChecked()) r.append(ck->text());
  return r;
}

// ---- entry routines

bool ShowMakeupDaysDialog(QWidget *Owner, int D, const std::vector<QString> &DayTitles,
                          std::vector<TAPArray<bool>> &Flags) {
  TfmNewTask补课日次 form(Owner, D, DayTitles, Flags);
  // Cancel, Escape and closing the window all end here, with Flags as the caller passed it.
  if (form.exec() != QDialog::Accepted) return false;
  Flags = form.GetFlags();
  return true;
}

bool ShowLongBreaksDialog(QWidget *Owner, const TSArray<uint8_t> &Stages, QStringList &Gaps) {
  TfmNewTask大课间 form(Owner, Stages, Gaps);
  if (form.exec() != QDialog::Accepted) return false;
  Gaps = form.Get大课间Array();
  return true;
}

bool ShowGoodPeriodsDialog(QWidget *Owner, int M, int A, std::vector<TGoodPeriod> &Pairs) {
  TfmNewTask好及最好节次 form(Owner, M, A, Pairs);
  if (form.exec() != QDialog::Accepted) return false;
  Pairs = form.GetSelecteds();
  return true;
}

bool ShowDislikedPeriodsDialog(QWidget *Owner, const TSArray<uint8_t> &Stages, QStringList &IDs) {
  TfmNewTask同嫌节次 form(Owner, Stages, IDs);
  if (form.exec() != QDialog::Accepted) return false;
  IDs = form.GetSelectedIDArray();
  return true;
}
