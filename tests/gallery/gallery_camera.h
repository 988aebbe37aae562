#pragma once
// The gallery's camera: pictures of the program's windows as they show on the screen,
// each under a strip with the window's caption (the title bar a window manager would draw,
// which a window's own rendering leaves out), saved as "NN-name.png" in one folder so that
// a reviewer can look at all of them side by side.
//
// Shots of modal windows: while an action runs, every modal window it opens is pictured
// once it shows, then handed to the driver, which may work it (and open further windows,
// which are pictured and driven in turn) and close it; a dialog still open afterwards is
// closed by the camera: rejected, a message box answered cautiously. Modal windows that
// are no dialogs (progress forms) are pictured and left to close themselves.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

class TGalleryCamera {
public:
  // Takes the window just pictured and may work it; true when it knew the window.
  using TDriver = std::function<bool(QWidget *Window)>;

  // Folder: emptied of earlier pictures, made when missing.
  explicit TGalleryCamera(const QString &Folder);

  // Pictures Window as it is now; the picture's path.
  QString Shoot(QWidget *Window, const QString &Name);
  // Runs Action, picturing every modal window it opens (named Name and the window's
  // caption) and working it with Drive when given. The number of windows pictured.
  int ShootModals(const QString &Name, const std::function<void()> &Action, const TDriver &Drive = {});

  // Windows pictured without a caption of their own (a title bar would show the
  // program's name), one "picture: class" line each.
  const QStringList &Untitled() const { return FUntitled; }
  // Every picture written, in order.
  const QStringList &Pictures() const { return FPictures; }

private:
  void Poll();
  QString FFolder;
  int FCount = 0;
  QStringList FPictures;
  QStringList FUntitled;
  // The running ShootModals: its name, driver and the windows already pictured.
  struct TSession {
    QString Name;
    TDriver Drive;
    std::vector<QPointer<QWidget>> Seen;
  };
  std::vector<TSession *> FSessions;
};
