/*
 * Keeps a settings file as its list of text lines and searches that list anew for each lookup,
 * with no parsed copy beside it. Each change edits a copy of the list and hands it to Save, which
 * replaces the file and adopts the copy only on success. Comments, blank lines and the order of
 * entries therefore survive an edit elsewhere in the file, and a failed write leaves FLines as it
 * was.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace ini_file {
namespace {

// A settings file is a few lines; anything larger is not one of ours.
constexpr qint64 KMaxBytes = 4 * 1024 * 1024;

// Text after the closing bracket is ignored, and a line with no closing bracket is no header. The
// name is set only when the result is true.
bool IsHeader(const QString &line, QString &name) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[')) return false;
  const qsizetype close = t.indexOf(u']');
  if (close < 0) return false;
  name = t.mid(1, close - 1).trimmed();
  return true;
}

// Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". A line that starts
// with the sign has no key and is refused, while an empty value is accepted.
bool IsKeyLine(const QString &line, QString &key, QString &value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'[')) return false;
  const qsizetype eq = t.indexOf(u'=');
  if (eq <= 0) return false;
  key = t.left(eq).trimmed();
  value = t.mid(eq + 1).trimmed();
  return true;
}

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace
}  // namespace ini_file

// A file that cannot be opened leaves FLines empty, so lookups find nothing and ReadString returns
// its default.
TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {
  QFile f(FFileName);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.read(ini_file::KMaxBytes);
  QString text = QString::fromUtf8(bytes);
  // A byte order mark left in place would keep a header on the first line from being recognised.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(u"\r\n"_s, u"\n"_s);
  FLines = text.split(u'\n');
  // Splitting "a\nb\n" gives "a", "b" and an empty piece. Save ends each line with a break, so
  // keeping that piece would add a blank line on every load and save.
  if (!FLines.isEmpty() && FLines.constLast().isEmpty()) FLines.removeLast();
}

// The first section of that name wins; keys in a later duplicate are not found.
qsizetype TIniFile::FindSection(const QString &section) const {
  QString name;
  for (qsizetype i = 0; i < FLines.size(); ++i)
    if (ini_file::IsHeader(FLines[i], name) && ini_file::SameName(name, section)) return i;
  return -1;
}

// Gives the index just past the section: the next header, or the list's size for the last section.
qsizetype TIniFile::SectionEnd(qsizetype header) const {
  QString name;
  qsizetype i = header + 1;
  while (i < FLines.size() && !ini_file::IsHeader(FLines[i], name)) ++i;
  return i;
}

qsizetype TIniFile::FindKey(const QString &section, const QString &key) const {
  const qsizetype header = FindSection(section);
  if (header < 0) return -1;
  const qsizetype end = SectionEnd(header);
  QString k, v;
  for (qsizetype i = header + 1; i < end; ++i)
    if (ini_file::IsKeyLine(FLines[i], k, v) && ini_file::SameName(k, key)) return i;
  return -1;
}

QFileDevice::Permissions TIniFile::Mode(const QString &fileName) {
  // The owner, group and other bits; Qt adds the current user's as well.
  constexpr auto KMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  return QFile::permissions(fileName) & KMode;
}

// A missing file counts as success, and a mode that already fits is not set again.
bool TIniFile::MakePrivate(QString *error) const {
  if (!QFile::exists(FFileName) || Mode(FFileName) == KOwnerOnly) return true;
  if (QFile::setPermissions(FFileName, KOwnerOnly)) return true;
  if (error) *error = u"无法将设置文件“%1”设为仅本人可读写。"_s.arg(FFileName);
  return false;
}

bool TIniFile::SectionExists(const QString &section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const QString &section, const QString &key) const { return FindKey(section, key) >= 0; }

// The default stands in only for a missing key; a key with an empty value returns an empty string.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const qsizetype i = FindKey(section, key);
  if (i < 0) return def;
  QString k, v;
  ini_file::IsKeyLine(FLines[i], k, v);
  return v;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value, QString *error) {
  // Works on a copy, so FLines still matches the earlier state if Save fails.
  QStringList lines = FLines;
  const QString line = key + u'=' + value;
  const qsizetype at = FindKey(section, key);
  if (at >= 0) {
    lines[at] = line;
  } else {
    const qsizetype header = FindSection(section);
    if (header >= 0) {
      // After the section's last key, before the blank lines that part it from the next.
      qsizetype end = SectionEnd(header);
      while (end > header + 1 && lines[end - 1].trimmed().isEmpty()) --end;
      // With "[a]", "x=1", a blank line and "[b]", the section ends at 3 and end steps back to 2,
      // right below "x=1". In a section without entries it stops just under the header.
      lines.insert(end, line);
    } else {
      if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty()) lines.append(QString());
      lines.append(u'[' + section + u']');
      lines.append(line);
    }
  }
  return Save(lines, error);
}

// Takes out everything up to the next header, including comments and blank lines there. A section
// that does not exist counts as success and writes nothing.
bool TIniFile::EraseSection(const QString &section, QString *error) {
  const qsizetype header = FindSection(section);
  if (header < 0) return true;
  QStringList lines = FLines;
  lines.erase(lines.begin() + header, lines.begin() + SectionEnd(header));
  return Save(lines, error);
}

// Removes the first matching line only and keeps the section header, even if no key is left under
// it.
bool TIniFile::DeleteKey(const QString &section, const QString &key, QString *error) {
  const qsizetype at = FindKey(section, key);
  if (at < 0) return true;
  QStringList lines = FLines;
  lines.removeAt(at);
  return Save(lines, error);
}

// QSaveFile writes to a temporary file and replaces the real one in commit, so a failure at an
// earlier step leaves the old settings in place.
bool TIniFile::Save(const QStringList &lines, QString *error) {
  QSaveFile f(FFileName);
  QByteArray bytes;
  for (const QString &l : lines) bytes += l.toUtf8() + "\r\n";
  // The temporary file is made private before a byte is written, and the rename keeps
  // its mode: whatever mode the old file had, the new one is the owner's alone.
  if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(KOwnerOnly) || f.write(bytes) != bytes.size() ||
      !f.commit()) {
    if (error) *error = u"无法写入设置文件“%1”：%2"_s.arg(FFileName, f.errorString());
    return false;
  }
  FLines = lines;
  return true;
}
