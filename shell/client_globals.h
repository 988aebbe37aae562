#pragma once
// The process-wide values of the shell: set once by the start-up and the login, read by
// the windows and passed to every service call.
#include <QString>

#include "shell/client_records.h"

// The program's folder, ending with "/": every local file of the program lies in it or
// in its folder "datas/".
extern QString GBaseFolder;
// The logged-in account and what each service call passes first: the user code, the
// password (session token) kept after the login and the client's network location.
extern TClientUser GClientUser;
extern QString GUserCode;
extern QString GPassword;
extern QString GClientIPCity;
