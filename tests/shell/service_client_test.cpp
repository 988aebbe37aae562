// Reaching the service: which addresses a call may go to, the embedded default, and
// transport failures reported rather than hidden.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "shell/service_client.h"
#include "shell/sr_transport.h"

using namespace Qt::StringLiterals;

TEST(ServiceClient, OnlyHttpsOrLoopbackAddressesAreUsed) {
  struct TCase {
    QString Address;
    bool Allowed;
  };
  const TCase cases[] = {
      {u"https://service.example.org/soap/ISr"_s, true},
      {u"http://127.0.0.1:8023/soap/ISr"_s, true},
      {u"http://localhost:8023/soap/ISr"_s, true},
      {u"http://[::1]:8023/soap/ISr"_s, true},
      {u"http://service.example.org/soap/ISr"_s, false},
      {u"http://192.168.1.5/soap/ISr"_s, false},
      {u"ftp://127.0.0.1/soap/ISr"_s, false},
      {u"https://user:secret@service.example.org/soap/ISr"_s, false},
      {u"not an address"_s, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Address.toStdString());
    if (c.Allowed) EXPECT_NO_THROW(GetISr(false, c.Address));
    else EXPECT_THROW(GetISr(false, c.Address), ESrTransportError);
  }
  EXPECT_EQ(IsrEndpoint(u"https://a.b/"_s), u"https://a.b/soap/ISr"_s);
  EXPECT_EQ(IsrWsdlAddress(u"https://a.b"_s), u"https://a.b/wsdl/ISr"_s);
}

TEST(ServiceClient, AnUnreachableServiceRaisesATransportError) {
  // A loopback port nothing listens on (the discard port).
  std::unique_ptr<ISr> sr = GetISr(true, u"http://127.0.0.1:9/wsdl/ISr"_s);
  ASSERT_NE(sr, nullptr);
  try {
    sr->QueryClientIPCity();
    ADD_FAILURE();
  } catch (const ESrTransportError &e) {
    EXPECT_TRUE(e.message().contains(u"127.0.0.1:9/soap/ISr"_s)) << e.message().toStdString();
  }
}

TEST(ServiceClient, WithoutAnAddressTheEmbeddedServiceAnswers) {
  QTemporaryDir dir;
  SetServiceAddress(TServiceAddress{QString(), dir.path()});
  nlohmann::ordered_json cfg;
  QString error;
  ASSERT_TRUE(CallServiceForObject(u"品牌"_s, cfg, error)) << error.toStdString();
  EXPECT_EQ(cfg["BrandInfo"]["NameCH"], "品牌");
  EXPECT_TRUE(QFile::exists(dir.filePath(u"service.sqlite3"_s)));
  SetServiceAddress(TServiceAddress{u"http://example.org"_s, {}});
  EXPECT_THROW(GetISr(), ESrTransportError);
  SetServiceAddress({});
}
