/*
 * Renders widgets into captioned PNG files and catches modal windows while a blocking action runs.
 * ShootModals pushes a session and starts a timer, which the modal window's own event loop fires,
 * so Poll runs inside Action. Poll pictures the active modal window through Shoot, then drives it
 * in a nested ShootModals. Sessions are locals of those calls, so FSessions holds plain pointers
 * and is popped in reverse order.
 */
#include "tests/gallery/gallery_camera.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace gallery_camera {
namespace {

constexpr int KStripHeight = 26;

// A file name part: the characters a file name cannot hold become "_".
QString FilePart(QString s) {
  for (QChar &c : s)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
        c == u'|' || c.isSpace())
      c = u'_';
  return s.left(60);
}

}  // namespace
}  // namespace gallery_camera

TGalleryCamera::TGalleryCamera(const QString &Folder) : FFolder(Folder) {
  QDir dir(Folder);
  dir.mkpath(u"."_s);
  // Numbering restarts at 01 for each camera, so leftovers of a longer run would mix with the new
  // set.
  for (const QString &old : dir.entryList({u"*.png"_s}, QDir::Files)) dir.remove(old);
}

QString TGalleryCamera::Shoot(QWidget *Window, const QString &Name) {
  QApplication::processEvents();
  const QPixmap body = Window->grab();
  const QString title = Window->windowTitle();
  QImage picture(std::max(body.width(), 200), body.height() + gallery_camera::KStripHeight, QImage::Format_RGB32);
  picture.fill(QColor(0xDD, 0xE3, 0xEA));
  QPainter p(&picture);
  QFont font = Window->font();
  font.setBold(true);
  p.setFont(font);
  const QRect strip(8, 0, picture.width() - 16, gallery_camera::KStripHeight);
  if (title.isEmpty()) {
    p.setPen(Qt::red);
    p.drawText(strip, Qt::AlignVCenter | Qt::AlignLeft, u"（无标题：标题栏将只显示程序名）"_s);
  } else {
    p.setPen(Qt::black);
    p.drawText(strip, Qt::AlignVCenter | Qt::AlignLeft, title);
  }
  p.drawPixmap(0, gallery_camera::KStripHeight, body);
  p.end();
  // With FCount at 0 the name "a/b" gives "01-a_b.png"; the counter keeps equal names from
  // overwriting each other.
  const QString file =
      FFolder + u"/"_s + u"%1-%2.png"_s.arg(++FCount, 2, 10, QChar(u'0')).arg(gallery_camera::FilePart(Name));
  picture.save(file);
  FPictures.append(file);
  if (title.isEmpty()) FUntitled.append(QFileInfo(file).fileName() + u": "_s + QString::fromLatin1(Window->metaObject()->className()));
  return file;
}

int TGalleryCamera::ShootModals(const QString &Name, const std::function<void()> &Action, const TDriver &Drive) {
  TSession session{Name, Drive, {}};
  FSessions.push_back(&session);
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [this] { Poll(); });
  poll.start();
  Action();
  poll.stop();
  FSessions.pop_back();
  return static_cast<int>(session.Seen.size());
}

void TGalleryCamera::Poll() {
  if (FSessions.empty()) return;
  QWidget *w = QApplication::activeModalWidget();
  if (!w || !w->isVisible()) return;
  // Outer sessions count too: a window whose driver is still running is listed there, and a nested
  // poll would otherwise picture it again.
  for (const TSession *s : FSessions)
    if (std::find(s->Seen.begin(), s->Seen.end(), w) != s->Seen.end()) return;
  TSession &session = *FSessions.back();
  // The QPointer turns null when its window is destroyed, so a later window at the same address
  // still counts as new.
  session.Seen.emplace_back(w);
  QPointer<QWidget> window(w);
  const QString title = w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->windowTitle();
  Shoot(w, session.Name + u"-"_s + title);
  // Shoot processes events, which may have destroyed the window.
  if (!window) return;
  // The driver runs in a session of its own: this poll's timer does not fire again until
  // it returns, and the windows the driver opens must be pictured meanwhile.
  if (session.Drive) ShootModals(session.Name, [&] { session.Drive(window); }, session.Drive);
  // A dialog the driver left open (or could not close) is cancelled.
  if (!window || !window->isVisible()) return;
  // Rejecting ends a dialog's exec(), which lets the blocked Action go on.
  if (auto *d = qobject_cast<QDialog *>(window.data())) d->reject();
}
