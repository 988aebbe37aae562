#pragma once
// The client key: the one key the text cipher uses for the values the client remembers
// and for verification texts sent to the service. Copies that are to read each other's
// files, and a service that is to read a client's texts, need the same key, so it is a
// setting of the build (ZO_CLIENT_KEY) rather than a text in the code; a program may
// override it from its own settings.
#include <QString>

QString DefaultClientKey();
