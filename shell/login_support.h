#pragma once
// What the login, phone-verification and account-recovery dialogs share: the checks of
// entered numbers, codes and school names, the resend countdown of the code button, and
// the service-contact label with its image and copy menu.
#include <QLabel>
#include <QString>
#include <functional>

class QMenu;
class QPushButton;
class QTimer;

// An eleven-digit mobile number of the mainland ranges 13x to 19x.
bool IsMobilePhoneNumber(const QString &Text);
// Exactly six digits.
bool IsSmsVerificationCode(const QString &Text);
// The full name of a school with its place: after trimming at least four characters, a
// CJK ideograph and one of the place words 省 市 州 区 县 旗 盟 师 团.
bool IsSchoolFullName(const QString &Text);

// The 60-second lock of a "send code" button. Start disables the button and starts the
// timer (1000 ms); each Tick counts down and captions the button with Counting(n) until
// the count reaches 0, when the button reads Done, is enabled and the timer stops.
class TResendCountdown {
public:
  TResendCountdown(QPushButton *Button, QTimer *Timer, std::function<QString(int)> Counting, QString Done);
  void Start();
  void Tick();
  int Counter() const { return F再次发送许可倒计时; }

private:
  QPushButton *FButton;
  QTimer *FTimer;
  std::function<QString(int)> FCounting;
  QString FDone;
  int F再次发送许可倒计时 = 0;
};

// "获取验证码" of the three dialogs: the number must be a mobile number ("请正确填写手机号！"
// otherwise); the service sends the code with the brand GBrandInfo.NameCH, the purpose and
// the note; when it has, the countdown starts and the user is told. False when nothing
// was sent (a service that cannot be reached is reported).
bool SendVerificationCode(const QString &MP, const QString &Purpose, const QString &Note, TResendCountdown &Countdown);

// The contact is a web address ("http…", any case) rather than a messenger number.
bool IsWebContact(const QString &Contact);
bool IsNumberContact(const QString &Contact);
// Opens a web contact with the system's browser, a number in the messenger's web chat.
void OpenServiceContact(const QString &Contact);

// A label (or its image) that opens the contact when clicked with the left button and,
// when the contact is a number, offers "QQ号复制:" + number in its context menu, added on
// the first opening; the item copies the number to the clipboard.
class TServiceContactLabel : public QLabel {
public:
  TServiceContactLabel(const QString &Contact, QWidget *Parent);
  void SetContact(const QString &Contact) { FContact = Contact; }
  // The context menu as it is about to open (tests read it without showing it).
  QMenu *PopupMenu();

protected:
  void mousePressEvent(QMouseEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;

private:
  QString FContact;
  QMenu *FMenu = nullptr;
};
