/*
 * Supplies the build's key text as a QString, decoded from UTF-8.
 */
#include "common/client_key.h"

#ifndef ZO_CLIENT_KEY
#error "ZO_CLIENT_KEY must be set by the build"
#endif

QString DefaultClientKey() { return QString::fromUtf8(ZO_CLIENT_KEY); }
