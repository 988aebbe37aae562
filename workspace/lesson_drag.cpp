/*
 * Turns the mouse events of attached widgets into one drag at a time and reports it to the client.
 * A left press arms it, a move past the drag distance starts it and widens the filter to the whole
 * application, and later moves look up the target. Release, Esc and deactivation meet in Finish,
 * which resets the state before the client hears of the end.
 */
#include "workspace/lesson_drag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TLessonDrag::TLessonDrag(TLessonDragClient *Client, QObject *Parent) : QObject(Parent), FClient(Client) {}

TLessonDrag::~TLessonDrag() {
  // No LessonDragEnd is sent from here; an owner that needs one calls Abort first, as ~TScrb does.
  if (FDragging) qApp->removeEventFilter(this);
}

void TLessonDrag::Attach(QWidget *Source) { Source->installEventFilter(this); }

void TLessonDrag::Detach(QWidget *Source) {
  Source->removeEventFilter(this);
  if (FPressed && !FDragging && FSource == Source) FPressed = false;
}

bool TLessonDrag::eventFilter(QObject *Watched, QEvent *Event) {
  if (FDragging) {
    switch (Event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Escape) {
        Abort();
        return true;
      }
      break;
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
      Abort();
      return false;
    case QEvent::ApplicationStateChange:
      if (QGuiApplication::applicationState() != Qt::ApplicationActive) Abort();
      return false;
    default: break;
    }
  }
  if (auto *w = qobject_cast<QWidget *>(Watched)) {
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      // Application filters run before a widget's own, so during a drag the true from SourceEvent
      // keeps the same event from coming through here twice.
      if (Watched != qApp && (FSource == w || Event->type() == QEvent::MouseButtonPress)) return SourceEvent(w, Event);
      break;
    default: break;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

bool TLessonDrag::SourceEvent(QWidget *Source, QEvent *Event) {
  auto *me = static_cast<QMouseEvent *>(Event);
  const QPoint global = me->globalPosition().toPoint();
  switch (Event->type()) {
  case QEvent::MouseButtonPress:
    if (FDragging) return true;
    if (me->button() != Qt::LeftButton || !FClient->LessonDragMayBegin(Source)) {
      FPressed = false;
      return false;
    }
    FPressed = true;
    FSource = Source;
    FPressGlobal = global;
    return false;
  case QEvent::MouseMove:
    if (!FPressed) return false;
    if (!FDragging) {
      // A move without the left button means the release went elsewhere, so the press is dropped.
      if (!(me->buttons() & Qt::LeftButton)) {
        FPressed = false;
        return false;
      }
      // With a distance of 10, a move by (6, 3) counts 9 and stays a press; (6, 4) starts the
      // drag.
      if ((global - FPressGlobal).manhattanLength() < QApplication::startDragDistance()) return false;
      FDragging = true;
      // Esc and the loss of focus end the drag from wherever they arrive.
      qApp->installEventFilter(this);
      FClient->LessonDragStart(Source);
    }
    // The client may have called Abort inside LessonDragStart, hence the second look at the flag.
    if (FDragging) Move(global);
    return true;
  case QEvent::MouseButtonRelease:
    if (me->button() != Qt::LeftButton) return FDragging;
    FPressed = false;
    if (!FDragging) return false;
    Finish(&global);
    return true;
  default: return false;
  }
}

void TLessonDrag::Move(const QPoint &Global) {
  QWidget *t = FClient->LessonDragTargetAt(Global);
  SetTarget(t);
}

void TLessonDrag::SetTarget(QWidget *Target) {
  if (Target == FTarget) return;
  QWidget *old = FTarget;
  FTarget = Target;
  if (old) FClient->LessonDragLeave(old);
  if (Target) FClient->LessonDragEnter(Target);
}

void TLessonDrag::Abort() {
  if (FDragging) Finish(nullptr);
  FPressed = false;
}

void TLessonDrag::Finish(const QPoint *Global) {
  // Client calls made below can lead back here through Abort; the flag turns such a nested end
  // into nothing.
  if (FEnding) return;
  FEnding = true;
  qApp->removeEventFilter(this);
  QWidget *target = nullptr;
  if (Global) {
    // The release point may differ from the last move, so the target is looked up once more.
    Move(*Global);
    target = FTarget;
    if (target && !FClient->LessonDragOver(FSource, target)) target = nullptr;
  }
  SetTarget(nullptr);
  FDragging = false;
  FPressed = false;
  QWidget *source = FSource;
  FSource = nullptr;
  // The client may raise; the controller is already idle by then.
  struct TReset {
    bool &Flag;
    ~TReset() { Flag = false; }
  } reset{FEnding};
  FClient->LessonDragEnd(source, target);
}
