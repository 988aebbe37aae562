#pragma once
// SOAP 1.1 document/literal wrapped messages of the service interface: the request
// element is the operation's name in the interface namespace, the answer element the
// name + "Response" holding "return" and the answered parameters. Attachments travel as
// SOAP with Attachments (multipart/related), the element referring to its part by
// href="cid:...". Both ends use these routines, so they speak exactly one dialect.
#include <QByteArray>
#include <QString>

#include "common/zo_fault.h"
#include "service/isr_contract.h"
#include "service/mime_related.h"
#include "service/soap_envelope_scan.h"

// A message that cannot be written (a text holding characters XML cannot carry).
class ESoapEncodeError : public EZoFault {
public:
  using EZoFault::EZoFault;
};

struct TSoapHttpBody {
  QByteArray ContentType;
  QByteArray Body;
};

// The In and Var parameters present in args (a Var left out is sent as its default).
TSoapHttpBody EncodeSoapRequest(const TSoapOperation &op, const TSoapValues &args);
// "return" (when the operation has one) and every Var and Out parameter.
TSoapHttpBody EncodeSoapResponse(const TSoapOperation &op, const TSoapValues &results);
// clientFault: the request was at fault ("soap:Client"), else the service ("soap:Server").
TSoapHttpBody EncodeSoapFault(bool clientFault, const QString &message);

// What a request's envelope may hold. Every operation's envelope is small: tasks travel
// as attachments, and the longest texts (a message left, a run report) are held to 64 Ki
// characters, at most 320 KiB escaped. The largest list, the names of the tasks made in
// one run, stays far below the element count.
inline constexpr TEnvelopeLimits KSoapRequestLimits{2 * 1024 * 1024, 10000, 10000, 32};

// The operation the body element names and its In and Var parameters. False with a
// message for a malformed message, one past KSoapRequestLimits or holding a control
// character other than tab and line ends, an unknown operation, a missing In parameter
// or a value of the wrong form; nothing is returned then.
bool DecodeSoapRequest(const QByteArray &contentType, const QByteArray &body,
                       const TSoapOperation *&op, TSoapValues &args, QString &error);

// The same from the first bytes of a multipart request whose attachments are still to
// come (an attachment referred to reads as empty): Incomplete while its envelope, which
// must come first, has not ended within start.
TMimeAhead DecodeSoapRequestAhead(const QByteArray &contentType, const QByteArray &start, const TSoapOperation *&op,
                                  TSoapValues &args, QString &error);

// Attributes that reading messages on this thread has looked at to resolve namespaces:
// the work that an envelope's declarations cost, counted for measuring.
qint64 SoapNamespaceWork();

enum class TSoapAnswer { Ok, Fault, Malformed };
// An answer to op: Ok with the results, Fault with the fault text, or Malformed with
// a message.
TSoapAnswer DecodeSoapResponse(const TSoapOperation &op, const QByteArray &contentType,
                               const QByteArray &body, TSoapValues &results, QString &text);
