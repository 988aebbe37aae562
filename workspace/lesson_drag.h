#pragma once
// TLessonDrag: a lesson drag inside the program, fed by the mouse events of the source
// widgets: press with the left button, move past the platform's drag distance, release.
// No platform drag is started, so the same code runs under every platform plugin, the
// offscreen one of the tests included. The client (a timetable view) says where the
// drop targets are and what each accepts; the controller tracks the target under the
// mouse and ends every started drag exactly once: on release, Esc, the window losing the
// focus, or the source widget going away.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

class TLessonDragClient {
public:
  virtual ~TLessonDragClient() = default;
  // A left-button press on Source: whether it may begin a drag (a drag-start delay).
  virtual bool LessonDragMayBegin(QWidget *) { return true; }
  // The mouse moved past the drag distance with the button held.
  virtual void LessonDragStart(QWidget *Source) = 0;
  // The drop target at a global point; nil when there is none.
  virtual QWidget *LessonDragTargetAt(const QPoint &Global) = 0;
  // Whether Target accepts the drop of Source's lesson.
  virtual bool LessonDragOver(QWidget *Source, QWidget *Target) = 0;
  virtual void LessonDragEnter(QWidget *) {}
  virtual void LessonDragLeave(QWidget *) {}
  // The end of a started drag: Target is the accepting target, nil when none accepted
  // or the drag was aborted. Source is nil when it was destroyed during the drag.
  virtual void LessonDragEnd(QWidget *Source, QWidget *Target) = 0;
};

class TLessonDrag : public QObject {
public:
  explicit TLessonDrag(TLessonDragClient *Client, QObject *Parent = nullptr);
  ~TLessonDrag() override;

  // Starts or stops listening to a source widget's mouse events.
  void Attach(QWidget *Source);
  void Detach(QWidget *Source);

  bool Pressed() const { return FPressed; }
  bool Dragging() const { return FDragging; }
  QWidget *Source() const { return FSource; }
  QWidget *CurrentTarget() const { return FTarget; }
  // Ends a running drag as refused.
  void Abort();

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  bool SourceEvent(QWidget *Source, QEvent *Event);
  void Move(const QPoint &Global);
  void Finish(const QPoint *Global);
  void SetTarget(QWidget *Target);

  TLessonDragClient *FClient;
  bool FPressed = false;
  bool FDragging = false;
  bool FEnding = false;
  QPoint FPressGlobal;
  QPointer<QWidget> FSource;
  QPointer<QWidget> FTarget;
};
