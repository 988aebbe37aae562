/*
 * Builds the fault exception and throws it with the given text.
 */
#include "common/zo_fault.h"

// FUtf8 is made from FMessage, so FMessage must stay declared before it.
EZoFault::EZoFault(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void ZoRaise(const QString &routine) { throw EZoFault(routine); }
