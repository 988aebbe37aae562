#pragma once
// The service interface over SOAP messages sent through a transport.
#include <memory>

#include "shell/isr.h"
#include "shell/sr_transport.h"

std::unique_ptr<ISr> NewSoapISr(std::shared_ptr<TSrTransport> transport);
