#pragma once
// The small helpers every window of the program shares:
// - messages: windows, like the core, show message boxes and ask questions only through
//   the notifier (common/notifier.h: NotifyInfo, NotifyError, AskYesNo, …);
//   SetupApplicationUI installs the one that shows message boxes, tests one that records
//   them (tests/ui_support);
// - colours: the model's colour values are integers 0x00BBGGRR (TColor, as
//   common/text_utils.h reads and writes them); TColorToQColor is the one place they
//   become QColor, QColorToTColor the way back;
// - dialog buttons: a named push button and the right-aligned row of buttons at the
//   bottom of a dialog;
// - text in cells: centred, multi-line, "&" drawn as itself; popups open at the
//   bottom-left corner of the cell they belong to;
// - fonts: the program draws all text in one Chinese font (KUIFontFamily, from
//   fonts-wqy-microhei). SetupApplicationFont makes it the application font and maps
//   the family names the windows ask for (宋体, 黑体, 楷体) to it, so QFont(u"宋体"_s)
//   and UIFont(u"宋体"_s, 9) give the same glyphs on every machine.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <initializer_list>

class QLabel;

class QHBoxLayout;
class QMenu;
class QPainter;
class QRect;
class QPushButton;
class QWidget;

inline constexpr char16_t KUIFontFamily[] = u"WenQuanYi Micro Hei";

// The red, green and blue of a 0x00BBGGRR value; the top byte is ignored.
QColor TColorToQColor(int Color);
int QColorToTColor(const QColor &Color);

// The installed family for a family name of the windows: KUIFontFamily for 宋体, 黑体
// and 楷体; any other name unchanged.
QString UIFontFamily(const QString &Family);
// A font of that family (mapped), point size and weight.
QFont UIFont(const QString &Family, int PointSize, bool Bold = false);

// Makes the label blink: every half second its colour of Role switches between Lit and
// the label's own colour. The timer is the label's child and goes with it.
void StartBlinking(QLabel *Label, QPalette::ColorRole Role, const QColor &Lit);

// Needs the QApplication: the mapping above as font substitutions, and KUIFontFamily at
// 9 points as the application font.
void SetupApplicationFont();
// What the program does once its QApplication exists, before any window: the font above,
// and message boxes (platform/message_boxes.h) as the notifier of the core and the
// windows. Test programs set the font only and install a recording notifier instead
// (tests/ui_support).
void SetupApplicationUI();

// A push button with its text and object name (tests find buttons by name).
QPushButton *NewButton(QWidget *Owner, const QString &Text, const QString &Name);
// The buttons right-aligned in a row, in the order given.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> Buttons);

// Text centred both ways in the rectangle, line breaks kept; "&" is drawn, never taken as
// a mnemonic. Returns the rectangle the text takes.
QRect DrawCenteredText(QPainter &Painter, const QRect &Rect, const QString &Text);
// The size the same text takes with the painter's font, without drawing it.
QRect MeasureCenteredText(QPainter &Painter, const QRect &Rect, const QString &Text);

// Shows the menu at the bottom-left corner of a cell given in the coordinates of Widget.
void PopupAtCellBottomLeft(QMenu &Menu, const QWidget &Widget, const QRect &Cell);
