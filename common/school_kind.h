#pragma once
// The school kinds and the account's per-kind defaults that new tasks copy.
// Ordinals are stored, so the order of members must never change.
#include <QString>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

enum class TSchoolKind : uint8_t { 学前, 小学, 初中, 高中, 院校 };

struct TSchoolKindHelper {
  // "学前", "小学", "初中", "高中", "院校"
  static QString ToName(TSchoolKind kind);
  // Exact match of the five names; any other text raises "TSchoolKindHelper.NameTo".
  static TSchoolKind NameTo(const QString &text);
  static bool TryNameTo(const QString &text, TSchoolKind &kind);
};

// The regular consecutive-lesson mode.
enum class T常规节连模式 : uint8_t { jlnm11, jlnm12, jlnm22 };

struct TT常规节连模式Helper {
  // "11", "12", "22"
  static QString ToID(T常规节连模式 mode);
  // Exact match of the three ids; any other text (also empty) raises "TT常规节连模式Helper.IDTo".
  static T常规节连模式 IDTo(const QString &text);
  static bool TryIDTo(const QString &text, T常规节连模式 &mode);
};

// How lessons of one extra lesson kind count.
struct TQECSetting {
  float 折算率 = 0;
  bool Enabled_班级课量当作 = false;
  bool Enabled_教师课量当作 = false;

  void SetValue(float v折算率, bool vEnabled_班级课量当作, bool vEnabled_教师课量当作);
  friend bool operator==(const TQECSetting &, const TQECSetting &) = default;
};

// The account's defaults for new tasks of one school kind.
struct TSchoolKindAbout {
  T常规节连模式 常规节连模式 = T常规节连模式::jlnm11;
  float 班维权重 = 0;
  float 师维权重 = 0;
  float 资维权重 = 0;
  TQECSetting 补QECSetting;
  TQECSetting 早QECSetting;
  TQECSetting 晚QECSetting;
  QString UcBook;  // name of the course knowledge book of this school kind

  // Missing keys read as empty text, false or 0; so a missing "常规节连模式" raises
  // "TT常规节连模式Helper.IDTo". A value of the wrong JSON type, or a jo that is neither
  // an object nor null, raises "TSchoolKindAbout.CreateFromJosn".
  static TSchoolKindAbout CreateFromJosn(const nlohmann::ordered_json &jo);
  friend bool operator==(const TSchoolKindAbout &, const TSchoolKindAbout &) = default;
};
