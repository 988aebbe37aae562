/*
 * Lets the user mark rest cells on a day-by-period board and hands them back to the caller. The
 * constructor loads the given cells into DH作息表 and creates the board with the dialog as its
 * client, so painting and clicks come back to the handlers here. Clicks change the table first and
 * the board is then repainted from it. ShowRestTimesDialog reads the table only after OK. A
 * separate routine picks an existing workbook file.
 */
#include "setup/ui/rest_times_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/calendar_items.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TfmNewTask公休时间::TfmNewTask公休时间(QWidget *Owner, int D, const std::vector<QString> &DayIDs,
                                     const TArrayEx<TDH> &Rest, int P, const TSArray<uint8_t> &Stages)
    : QDialog(Owner), ddnum(D), 一天节数SArray(Stages), 一天节数Total(P), DayIDArray(DayIDs) {
  FCurrent = this;
  // Gives exactly one ID per day: with D = 5 and three IDs the last two are empty strings, surplus
  // IDs are cut, and a negative D counts as 0.
  DayIDArray.resize(static_cast<size_t>(std::max(D, 0)));
  // Indices start at 0: for D = 5 and P = 8 the cell (4, 7) is kept and (5, 0) is not.
  TArrayEx<TDH> inside;
  for (const TDH &dh : Rest)
    if (dh.d >= 0 && dh.d < D && dh.h >= 0 && dh.h < P) inside.Append(dh);
  DH作息表 = TDH作息表::CreateOf公休时间(D, P, inside);

  const TScrbGeometry g =
      ScrbGeometry(TScrbVariant::RestTimes, QSize(KDesignedPanelWidth, KDesignedPanelHeight), D, P);
  // The first entry is read only when there is at least one day; the height below follows the same
  // rule for periods.
  XDayWidth = D > 0 ? g.FDALeftWidths[0].Width : 0;
  YHourHeight = P > 0 ? g.FHATopHeights[0].Height : 0;

  lbTitle = new QLabel(u"公休时间设置"_s, this);
  setWindowTitle(lbTitle->text());
  lbHint = new QLabel(u"(左键选择或取消,双击日次节次反选)"_s, this);
  plScrb = new QWidget(this);
  plScrb->setObjectName(u"plScrb"_s);
  plScrb->setFixedSize(ScrbPanelSize(TScrbVariant::RestTimes, g));
  std::vector<QString> hours;
  for (int h = 0; h < P; ++h) hours.push_back(THour::IndexToID(Stages, h));
  FScrb = new TScrb(*this, TScrbShape::AllWorking(DayIDArray, hours), TScrbStyle::RestTimes(),
                    QSize(KDesignedPanelWidth, KDesignedPanelHeight), plScrb);
  FScrb->move(0, 0);

  btnClear = NewButton(this, u"清空选择"_s, u"btnClear"_s);
  BtnOk = NewButton(this, u"确定"_s, u"BtnOk"_s);
  BtnCancel = NewButton(this, u"取消"_s, u"BtnCancel"_s);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btnClear);
  buttons->addStretch(1);
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  auto *main = new QVBoxLayout(this);
  // Ties the dialog to the size its layout asks for, so the user cannot resize it.
  main->setSizeConstraint(QLayout::SetFixedSize);
  main->addWidget(lbTitle);
  main->addWidget(lbHint);
  main->addWidget(plScrb);
  main->addLayout(buttons);

  connect(btnClear, &QPushButton::clicked, this, [this] {
    // The board does not see changes to the table, so the repaint must follow.
    DH作息表.Set全作();
    FScrb->RepaintCells();
  });
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmNewTask公休时间::~TfmNewTask公休时间() {
  // Clears the pointer only if it still names this dialog; a dialog created later has put itself
  // there and must stay.
  if (FCurrent == this) FCurrent = nullptr;
}

void TfmNewTask公休时间::PaintCell(QPainter &painter, const TScrb &, const TPicDHour &cell) const {
  const bool rest = DH作息表.At(cell.FD, cell.FH) == T作息::息;
  // These are TColor values with blue in the high byte, so 0x800000 is navy.
  painter.fillRect(cell.Rect, TColorToQColor(rest ? 0x800000 : 0xFFFFFF));
  if (!rest) return;
  painter.setFont(UIFont(u"黑体"_s, 10, true));
  painter.setPen(Qt::white);
  DrawCenteredText(painter, cell.Rect, u"休"_s);
}

void TfmNewTask公休时间::Toggle(int d, int h) {
  DH作息表.作息反转AtDH(d, h);
  // The table has changed even if the board returns no cell; only the repaint is skipped.
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

void TfmNewTask公休时间::CellClick(TScrb &, TPicDHour &cell) { Toggle(cell.FD, cell.FH); }

void TfmNewTask公休时间::DayHeaderDblClick(TScrb &, int d) {
  // Inverts each period instead of setting all alike: of four periods with 0 and 1 resting, 2 and
  // 3 rest afterwards, and a second double-click restores the first state.
  for (int h = 0; h < 一天节数Total; ++h) Toggle(d, h);
}

void TfmNewTask公休时间::HourHeaderDblClick(TScrb &, int h) {
  for (int d = 0; d < ddnum; ++d) Toggle(d, h);
}

bool ShowRestTimesDialog(QWidget *Owner, int D, const std::vector<QString> &DayIDs, TArrayEx<TDH> &Rest, int P,
                         const TSArray<uint8_t> &Stages) {
  TfmNewTask公休时间 form(Owner, D, DayIDs, Rest, P, Stages);
  if (form.exec() != QDialog::Accepted) return false;
  // Replaces the caller's list as a whole; a cancelled dialog has returned above and left it as it
  // was.
  Rest = form.DH作息表.Get息时DHArray();
  return true;
}

bool SelectXlsFile(QWidget *Owner, const QString &Title, const QString &InitialDir, QString &FileName) {
  QFileDialog dialog(Owner, Title, InitialDir, u"Excel97-2003(*.xls *.XLS)"_s);
  dialog.setObjectName(u"SelectXlsFile"_s);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().constFirst();
  return true;
}
