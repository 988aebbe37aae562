/*
 * Sets every row of an open check-list picker to match the given names, so earlier ticks are
 * cleared too, then clicks OK.
 */
#include "tests/requirements/card_test_support.h"

#include <QListWidget>
#include <QPushButton>

namespace card_test {

void TickAndConfirm(QDialog *picker, const QStringList &names) {
  auto *lv = Child<QListWidget>(picker, u"lv"_s);
  ASSERT_NE(lv, nullptr);
  for (int i = 0; i < lv->count(); ++i)
    lv->item(i)->setCheckState(names.contains(lv->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
  QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
}

}  // namespace card_test
