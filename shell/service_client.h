#pragma once
// Reaching the service: where it is (a setting), a fresh interface per call, and the
// configuration request of the start-up.
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "shell/isr.h"

class TSrTransport;

struct TServiceAddress {
  // The service root ("https://host/path"); empty: the local service runs in this process.
  QString Root;
  // The embedded service's data folder; empty: "service-data" beside the program.
  QString EmbeddedDataFolder;
};

// Set once at start-up from the program's settings; before that the embedded default holds.
void SetServiceAddress(const TServiceAddress &address);
const TServiceAddress &ServiceAddress();

// The root's service description address (root + "/wsdl/ISr") and SOAP endpoint
// (root + "/soap/ISr").
QString IsrWsdlAddress(const QString &root);
QString IsrEndpoint(const QString &root);

// A new interface. Addr empty: the configured service (with UseWSDL its description names
// the same endpoint); Addr given: that endpoint, or with UseWSDL a description address
// whose endpoint is beside it. HTTPRIO: a transport to reuse instead of a new one.
// Never returns null: raises ESrTransportError when no interface can be made (an address
// that is not HTTPS, an embedded service whose data cannot be opened).
std::unique_ptr<ISr> GetISr(bool UseWSDL = false, const QString &Addr = {},
                            std::shared_ptr<TSrTransport> HTTPRIO = nullptr);

// TryQueryFirst with the brand name and the configuration read from its attachment. False
// with a message when the service declines or its answer cannot be read; raises
// ESrTransportError when the service cannot be reached.
bool CallServiceForObject(const QString &BrandName, nlohmann::ordered_json &Jo, QString &error);

// A true answer of a call that stored a task (NewInst, CopyInst): its first line is the
// stored name (for the wizard the CTID and the name joined by "_"); the lines after, when
// there are any, tell the user what the service did besides, such as which stored tasks
// it deleted to make room.
void SplitStoredAnswer(const QString &Answer, QString &Stored, QString &Notice);
// The same for NewInst's answer: the stored task's CTID and name (Asked, the name asked
// for, where the answer gives the CTID alone) and the notice.
void SplitNewInstAnswer(const QString &Answer, const QString &Asked, QString &CTID, QString &Name, QString &Notice);
