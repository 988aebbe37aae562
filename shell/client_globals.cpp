/*
 * Defines the program-wide variables that the shell's dialogs share, such as the account record;
 * the last two start with fixed texts.
 */
#include "shell/client_globals.h"

#include <nlohmann/json.hpp>

QString GBaseFolder;
QString GAppName;
QString GExeFileName;
TFileInfo GFileInfo;
nlohmann::ordered_json GClientConfig;
TBrandInfo GBrandInfo;
QString GServiceQQ1;
QString GServiceQQ2;
TClientUser GClientUser;
QString GUserCode;
QString GPassword;
QString GClientIPCity;
QString GServiceContact;
QString GSupervisorKind = QStringLiteral("SUPER");
QString GPartnerCompanyName = QStringLiteral("Tesmor");
