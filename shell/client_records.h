#pragma once
// The records the service describes the brand and the account with, read from the
// configuration and login answers, and the login way with its text form.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include "common/enums.h"
#include "common/school_kind.h"

// Reads a service answer attachment: one zlib stream holding JSON text as UTF-16LE with
// a byte-order mark, or as UTF-8. False with a message when it does not inflate, is no
// text, or is no JSON object; a size limit guards the inflation.
bool ReadServiceAnswer(const QByteArray &attachment, nlohmann::ordered_json &jo, QString &error);

// The brand the program runs under. Missing keys read as empty text or false; a value
// of the wrong type raises "TBrandInfo.CreateFromJosn".
struct TBrandInfo {
  QString NameCH;
  QString NameEN;
  QString PageHome;
  QString PageWelcome;
  QString PageHelp;
  QString PageFenban;
  QString Producer;
  QString ServiceCall;
  QString ServiceQQ1;  // comma-separated contacts
  QString ServiceQQ2;
  bool YunpianEnabled = false;

  static TBrandInfo CreateFromJosn(const nlohmann::ordered_json &jo);
  // One contact of the list, drawn at random; empty for an empty list.
  QString GetServiceQQ1_random() const;
  QString GetServiceQQ2_random() const;
  bool isQuirra() const;
  friend bool operator==(const TBrandInfo &, const TBrandInfo &) = default;
};

using TSchoolKindAboutArray = TRangeArray<TSchoolKind, TSchoolKindAbout, 0, 4>;

// The logged-in account. Missing keys read as empty text, false or 0; a value of the
// wrong type raises "TClientUser.CreateFromJosn"; a school kind whose object is missing
// or lacks "常规节连模式" raises "TT常规节连模式Helper.IDTo".
struct TClientUser {
  QString UserCode;
  QString PW;
  QString UserKind;
  QString Region;
  QString School;
  TBrandInfo BrandInfo;
  bool NewInstStoraged = false;
  bool ImmedAutoZoAfterNewTask = false;
  bool ForceSubmitMP = false;
  // The password is a recovery's temporary one: the login has a new one set first.
  bool ForceChangePW = false;
  bool 自动加载最近任务 = false;
  QChar 存储位置;      // '地', '网', '☉'; #0 when empty
  QChar 默认存储位置;  // likewise
  int 任务存档容量 = 0;
  int 任务存档存满处理方式 = 0;
  bool 输出班级总表含教师 = false;
  bool 输出班级分表含教师 = false;
  int 未启用规则监察显示 = 0;
  QString EXP班表总详;
  QString EXP班表分详;
  QString EXP师表总详;
  QString EXP师表分详;
  // Read from the keys "学前" … "院校", under "SchoolKindAbouts" or directly in the object.
  TSchoolKindAboutArray SchoolKindAbouts;

  static TClientUser CreateFromJosn(const nlohmann::ordered_json &jo);
};

enum class TLoginVerifyMode : uint8_t { lvm手机, lvm帐号 };

struct TLoginVerifyModeHelper {
  // "手机", "帐号"
  static QString ToString(TLoginVerifyMode mode);
  // Either text, compared without regard to case; any other raises
  // "TLoginVerifyModeHelper.StringTo".
  static TLoginVerifyMode StringTo(const QString &text);
};
