#pragma once
// The WSDL 1.1 description of the service interface, built from the operation table:
// service "ISrservice", port "ISrPort", document/literal wrapped, so that a standard
// SOAP toolkit can call every operation (attachments travel beside the envelope).
#include <QByteArray>
#include <QString>

QByteArray BuildIsrWsdl(const QString &endpoint);
