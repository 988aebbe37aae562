/*
 * Checks entered text, has the service send SMS codes, and opens or copies the service contact.
 * SendVerificationCode tests the number first and starts the countdown only when the service
 * reports success. From then on the countdown depends on its owner, who must route each timeout to
 * Tick; the last Tick stops the timer. A contact is sorted by its text into web address, number or
 * neither, and both the label's click and its menu follow that sorting.
 */
#include "shell/login_support.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "common/notifier.h"
#include "shell/client_globals.h"
#include "shell/service_client.h"

using namespace Qt::StringLiterals;

namespace login_support {
namespace {

bool WholeMatch(const QString &pattern, const QString &text) {
  // Anchoring makes the pattern cover the whole text; without it “1234567” would pass as a
  // six-digit code through its first six digits.
  const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
  return re.match(text).hasMatch();
}

}  // namespace
}  // namespace login_support

bool IsMobilePhoneNumber(const QString &Text) {
  // 130…199 followed by eight digits; the whole text, a trailing line break included.
  static const QRegularExpression re(QRegularExpression::anchoredPattern(u"1[3-9][0-9]{9}"_s));
  return re.match(Text).hasMatch();
}

bool IsSmsVerificationCode(const QString &Text) { return login_support::WholeMatch(u"[0-9]{6}"_s, Text); }

bool IsSchoolFullName(const QString &Text) {
  const QString t = Text.trimmed();
  // The length is taken after trimming. “苏州中学” has four characters and contains 州, so it passes;
  // “实验中学” has four as well but no place word and fails after the loop.
  if (t.size() < 4) return false;
  static const QRegularExpression cjk(u"[\\x{4e00}-\\x{9fa5}]"_s);
  if (!cjk.match(t).hasMatch()) return false;
  for (const QChar place : u"省市州区县旗盟师团"_s)
    if (t.contains(place)) return true;
  return false;
}

TResendCountdown::TResendCountdown(QPushButton *Button, QTimer *Timer, std::function<QString(int)> Counting,
                                   QString Done)
    : FButton(Button), FTimer(Timer), FCounting(std::move(Counting)), FDone(std::move(Done)) {
  FTimer->setInterval(1000);
}

void TResendCountdown::Start() {
  FButton->setEnabled(false);
  // The caption changes at the first Tick, one second after Start, when the count goes from 60 to
  // 59; the 60th Tick brings it to 0.
  F再次发送许可倒计时 = 60;
  FTimer->start();
}

void TResendCountdown::Tick() {
  --F再次发送许可倒计时;
  if (F再次发送许可倒计时 <= 0) {
    F再次发送许可倒计时 = 0;
    FButton->setText(FDone);
    FButton->setEnabled(true);
    FTimer->stop();
  } else {
    FButton->setText(FCounting(F再次发送许可倒计时));
  }
  if (F再次发送许可倒计时 < 1) FButton->setEnabled(true);
}

bool SendVerificationCode(const QString &MP, const QString &Purpose, const QString &Note, TResendCountdown &Countdown) {
  if (!IsMobilePhoneNumber(MP)) {
    NotifyInfo(u"提示"_s, u"请正确填写手机号！"_s);
    return false;
  }
  try {
    if (!GetISr()->TrySendDuanxin_VerificationCode(GBrandInfo.NameCH, MP, Purpose, Note)) return false;
  } catch (const ESrTransportError &e) {
    // The countdown has not started on this path, so the button stays usable for another try.
    NotifyError(u"错误"_s, e.message());
    return false;
  }
  Countdown.Start();
  NotifyInfo(u"提示"_s, u"操作验证码已发送至您的手机，5分钟内输入有效"_s);
  return true;
}

bool IsWebContact(const QString &Contact) { return Contact.startsWith(u"http"_s, Qt::CaseInsensitive); }

bool IsNumberContact(const QString &Contact) { return login_support::WholeMatch(u"[0-9]+"_s, Contact); }

void OpenServiceContact(const QString &Contact) {
  if (Contact.isEmpty()) return;
  // A contact that is neither a web address nor all digits opens nothing.
  if (IsWebContact(Contact)) {
    QDesktopServices::openUrl(QUrl(Contact));
  } else if (IsNumberContact(Contact)) {
    QDesktopServices::openUrl(QUrl(u"https://wpa.qq.com/msgrd?v=3&uin=%1&site=qq&menu=yes"_s.arg(Contact)));
  }
}

TServiceContactLabel::TServiceContactLabel(const QString &Contact, QWidget *Parent)
    : QLabel(Parent), FContact(Contact) {
  setCursor(Qt::PointingHandCursor);
  setToolTip(u"鼠标右键复制QQ号"_s);
}

QMenu *TServiceContactLabel::PopupMenu() {
  // Built at the first request and kept, with the label as owner. For a contact that is not a
  // number it stays empty, and contextMenuEvent then shows nothing.
  if (!FMenu) {
    FMenu = new QMenu(this);
    if (IsNumberContact(FContact)) {
      const QString number = FContact;
      QAction *copy = FMenu->addAction(u"QQ号复制:"_s + number);
      QObject::connect(copy, &QAction::triggered, this, [number] { QGuiApplication::clipboard()->setText(number); });
    }
  }
  return FMenu;
}

void TServiceContactLabel::mousePressEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) OpenServiceContact(FContact);
  QLabel::mousePressEvent(e);
}

void TServiceContactLabel::contextMenuEvent(QContextMenuEvent *e) {
  QMenu *menu = PopupMenu();
  // popup returns at once, so the menu must outlive this call; it does because the label owns it.
  if (!menu->isEmpty()) menu->popup(e->globalPos());
}
