#pragma once
// An INI file as the program's settings files use it: "[Section]" lines, "Key=Value"
// lines under them, anything else kept as it stands. Section and key names compare
// without regard to ASCII case, values are trimmed. Every change is written to the file
// at once, atomically (a temporary file renamed over the old one), so a crash never
// leaves half a file. Settings files hold account data: every file written is readable
// and writable by its owner only (0600).
#include <QFileDevice>
#include <QString>
#include <QStringList>

class TIniFile {
public:
  static constexpr QFileDevice::Permissions KOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

  // Reads the file when it exists; a missing file is an empty one until the first write.
  explicit TIniFile(QString fileName);

  const QString &FileName() const { return FFileName; }
  // Gives an existing file the mode of the files this class writes (0600); false with
  // error when the mode cannot be changed. Nothing for a missing file.
  bool MakePrivate(QString *error = nullptr) const;
  // A file's mode: its owner, group and other permission bits.
  static QFileDevice::Permissions Mode(const QString &fileName);

  bool SectionExists(const QString &section) const;
  bool ValueExists(const QString &section, const QString &key) const;
  // The value, or def when the key is absent.
  QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
  // Replaces the value, or appends the key (and the section) when absent. False with
  // error when the file cannot be written; the file then stays as it was and so does
  // this object.
  bool WriteString(const QString &section, const QString &key, const QString &value, QString *error = nullptr);
  // Removes the section with all its keys; nothing when absent.
  bool EraseSection(const QString &section, QString *error = nullptr);
  // Removes the key; nothing when absent.
  bool DeleteKey(const QString &section, const QString &key, QString *error = nullptr);

  // The file's lines as this object holds them.
  const QStringList &Lines() const { return FLines; }

private:
  // Index of the section's header line, or -1.
  qsizetype FindSection(const QString &section) const;
  // One past the section's last line.
  qsizetype SectionEnd(qsizetype header) const;
  qsizetype FindKey(const QString &section, const QString &key) const;
  bool Save(const QStringList &lines, QString *error);

  QString FFileName;
  QStringList FLines;
};
