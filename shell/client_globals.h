#pragma once
// The process-wide values of the shell: set once by the start-up and the login, read by
// the windows and passed to every service call.
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include "common/basic_utils.h"
#include "shell/client_records.h"

// The program's folder, ending with "/": every local file of the program lies in it or
// in its folder "datas/".
extern QString GBaseFolder;
// The executable's name without folder and extension: the application title, the name
// of the single-instance lock and the base name of the client settings file.
extern QString GAppName;
// The executable's name with extension, without folder.
extern QString GExeFileName;
// The executable's version record.
extern TFileInfo GFileInfo;
// The client configuration the service delivered at start-up, and the brand record
// read from its "BrandInfo".
extern nlohmann::ordered_json GClientConfig;
extern TBrandInfo GBrandInfo;
// One contact of each of the brand's lists, drawn at start-up; the login and recovery
// dialogs show GServiceQQ2.
extern QString GServiceQQ1;
extern QString GServiceQQ2;
// The logged-in account and what each service call passes first: the user code, the
// password (session token) kept after the login and the client's network location.
extern TClientUser GClientUser;
extern QString GUserCode;
extern QString GPassword;
extern QString GClientIPCity;
// The service contact the main window shows (the login sets it; the course knowledge
// base of the login is GUcBooks, common/uc_books.h).
extern QString GServiceContact;
// The account kind that unlocks the supervisor menu items (five letters, compared
// without case), and the company named in the partner edition's footer. Settings of the
// client with these defaults.
extern QString GSupervisorKind;
extern QString GPartnerCompanyName;
