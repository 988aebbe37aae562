#include "shell/client_globals.h"

QString GBaseFolder;
TClientUser GClientUser;
QString GUserCode;
QString GPassword;
QString GClientIPCity;
