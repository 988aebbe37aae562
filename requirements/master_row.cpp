/*
 * Ties a combo box and two arrow buttons to one list of objects and a current position in it.
 * Choices go out through OnChoose and OnPick; nothing here changes the position on such a request.
 * The callback's owner is expected to answer with ShowObject, which sets FPosition and the combo's
 * text. SetObjects comes first, since ShowObject looks its object up in that list.
 */
#include "requirements/master_row.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TMasterRow::TMasterRow(QWidget *Owner, const QString &PriorName, const QString &NextName) : QObject(Owner) {
  cbMasters = new QComboBox(Owner);
  cbMasters->setObjectName(u"cbMasters"_s);
  // Editable so that it can show the name of an object that is not listed; the text is
  // never typed into.
  cbMasters->setEditable(true);
  cbMasters->setInsertPolicy(QComboBox::NoInsert);
  cbMasters->lineEdit()->setReadOnly(true);
  cbMasters->lineEdit()->installEventFilter(this);
  cbMasters->installEventFilter(this);
  cbMasters->setMaxVisibleItems(24);
  cbMasters->setMinimumWidth(160);
  btnPrior = new QToolButton(Owner);
  btnPrior->setObjectName(PriorName);
  btnPrior->setArrowType(Qt::LeftArrow);
  btnPrior->setToolTip(u"Move Left"_s);
  btnNext = new QToolButton(Owner);
  btnNext->setObjectName(NextName);
  btnNext->setArrowType(Qt::RightArrow);
  btnNext->setToolTip(u"Move Right"_s);
  // Items are added in the order of FObjects, so the item index is also the object's index.
  QObject::connect(cbMasters, &QComboBox::activated, this, [this](int i) {
    if (FFilling || i < 0 || i >= static_cast<int>(FObjects.size())) return;
    if (OnChoose) OnChoose(FObjects[static_cast<size_t>(i)]);
  });
  QObject::connect(btnPrior, &QToolButton::clicked, this, [this] { GoPrior(); });
  QObject::connect(btnNext, &QToolButton::clicked, this, [this] { GoNext(); });
}

void TMasterRow::SetObjects(std::vector<TCBTRObj> Objects) {
  FFilling = true;
  FObjects = std::move(Objects);
  cbMasters->clear();
  for (const TCBTRObj &o : FObjects) cbMasters->addItem(CBTRNameOf(o));
  cbMasters->setCurrentIndex(-1);
  FPosition = -1;
  FFilling = false;
}

void TMasterRow::ShowObject(const TCBTRObj &Obj) {
  FFilling = true;
  FPosition = -1;
  // The loop runs to the end, so of equal entries the last one gives the position.
  for (size_t i = 0; i < FObjects.size(); ++i)
    if (FObjects[i] == Obj) FPosition = static_cast<int>(i);
  cbMasters->setCurrentIndex(FPosition);
  // Must follow setCurrentIndex, which replaces the text and empties it for -1.
  cbMasters->setEditText(CBTRNameOf(Obj));
  FFilling = false;
}

void TMasterRow::GoPrior() {
  if (FPosition > 0 && OnChoose) OnChoose(FObjects[static_cast<size_t>(FPosition - 1)]);
}

void TMasterRow::GoNext() {
  // With three objects and position 2, 3 < 3 fails and nothing happens.
  if (FPosition + 1 < static_cast<int>(FObjects.size()) && OnChoose) OnChoose(FObjects[static_cast<size_t>(FPosition + 1)]);
}

bool TMasterRow::eventFilter(QObject *watched, QEvent *e) {
  // The line edit covers most of the combo and gets its own mouse events, so both are watched.
  if (e->type() == QEvent::MouseButtonDblClick && (watched == cbMasters || watched == cbMasters->lineEdit())) {
    if (OnPick) OnPick();
    return true;
  }
  return QObject::eventFilter(watched, e);
}
