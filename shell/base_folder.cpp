#include "shell/base_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ini_file.h"

using namespace Qt::StringLiterals;

namespace base_folder {
namespace {

// The settings file of a new folder: the installation's brand value as it stands
// (enciphered under the client key); the settings file writes itself its owner's alone.
// Without a brand to lay down nothing is made, and start-up reports the file missing.
bool LayDownSettings(const QString &shipped, const QString &target, QString &error) {
  if (QFile::exists(target) || !QFile::exists(shipped)) return true;
  const TIniFile from(shipped);
  const QString brand = u"Brand"_s;
  if (!from.ValueExists(brand, brand)) return true;
  return TIniFile(target).WriteString(brand, brand, from.ReadString(brand, brand), &error);
}

}  // namespace
}  // namespace base_folder

bool LayDownBaseFolder(const QString &ShippedFolder, const QString &BaseFolder, const QString &AppName,
                       QString &error) {
  const QDir shipped(ShippedFolder), base(BaseFolder);
  if (QFileInfo(shipped.absolutePath()).canonicalFilePath() == QFileInfo(base.absolutePath()).canonicalFilePath())
    return true;
  if (!base.exists()) {
    // The program's private files go here: a folder it makes is its owner's alone.
    if (!QDir().mkpath(base.absolutePath()) ||
        !QFile::setPermissions(base.absolutePath(), TIniFile::KOwnerOnly | QFileDevice::ExeOwner)) {
      error = u"无法建立文件夹“%1”。"_s.arg(base.absolutePath());
      return false;
    }
  }
  const QString culi = AppName + u".culi"_s;
  if (!base_folder::LayDownSettings(shipped.filePath(culi), base.filePath(culi), error)) return false;
  const QString welcome = u"welcome.mht"_s;
  if (!base.exists(welcome) && shipped.exists(welcome)) QFile::copy(shipped.filePath(welcome), base.filePath(welcome));
  return true;
}
