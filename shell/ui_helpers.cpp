/*
 * Supplies the windows with fonts, colours, buttons, cell text and popups through free functions.
 * Program start goes through SetupApplicationUI, which sets the font before it installs the
 * message boxes and progress forms. The table KMappedFamilies serves both font routes:
 * UIFontFamily swaps a listed name directly, and the substitutions cover a QFont built without it.
 */
#include "shell/ui_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "platform/message_boxes.h"
#include "shell/progress_form.h"

using namespace Qt::StringLiterals;

namespace ui_helpers {
namespace {

// The family names the windows are designed with.
constexpr const char16_t *KMappedFamilies[] = {u"宋体", u"黑体", u"楷体"};

}  // namespace
}  // namespace ui_helpers

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor TColorToQColor(int Color) {
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// The alpha of the colour is dropped and the top byte stays 0.
int QColorToTColor(const QColor &Color) { return Color.red() | (Color.green() << 8) | (Color.blue() << 16); }

QString UIFontFamily(const QString &Family) {
  for (const char16_t *name : ui_helpers::KMappedFamilies)
    if (Family == QStringView(name)) return QString::fromUtf16(KUIFontFamily);
  return Family;
}

QFont UIFont(const QString &Family, int PointSize, bool Bold) {
  QFont f(UIFontFamily(Family), PointSize);
  f.setBold(Bold);
  return f;
}

void StartBlinking(QLabel *Label, QPalette::ColorRole Role, const QColor &Lit) {
  auto *timer = new QTimer(Label);
  timer->setInterval(500);
  // Read once, before the first switch: a colour given to Role later is overwritten at the next
  // timeout.
  const QColor own = Label->palette().color(Role);
  // The flag lives in the closure and starts false, so the first timeout shows Lit.
  QObject::connect(timer, &QTimer::timeout, Label, [Label, Role, Lit, own, lit = false]() mutable {
    lit = !lit;
    QPalette p = Label->palette();
    p.setColor(Role, lit ? Lit : own);
    Label->setPalette(p);
  });
  timer->start();
}

void SetupApplicationFont() {
  const QString family = QString::fromUtf16(KUIFontFamily);
  for (const char16_t *name : ui_helpers::KMappedFamilies) QFont::insertSubstitution(QString::fromUtf16(name), family);
  QApplication::setFont(QFont(family, 9));
}

void SetupApplicationUI() {
  SetupApplicationFont();
  // Static because the notifier is handed over by address and must outlive this call.
  static TMessageBoxNotifier boxes;
  SetNotifier(&boxes);
  InstallProgressForms();
}

QPushButton *NewButton(QWidget *Owner, const QString &Text, const QString &Name) {
  auto *b = new QPushButton(Text, Owner);
  b->setObjectName(Name);
  return b;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> Buttons) {
  auto *row = new QHBoxLayout;
  // The stretch in front takes the spare width and so pushes the buttons to the right.
  row->addStretch(1);
  for (QPushButton *b : Buttons) row->addWidget(b);
  return row;
}

QRect DrawCenteredText(QPainter &Painter, const QRect &Rect, const QString &Text) {
  QRect used;
  Painter.drawText(Rect, Qt::AlignCenter, Text, &used);
  return used;
}

QRect MeasureCenteredText(QPainter &Painter, const QRect &Rect, const QString &Text) {
  return Painter.boundingRect(Rect, Qt::AlignCenter, Text);
}

void PopupAtCellBottomLeft(QMenu &Menu, const QWidget &Widget, const QRect &Cell) {
  Menu.popup(Widget.mapToGlobal(Cell.bottomLeft()));
}
