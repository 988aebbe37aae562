/*
 * Turns the operation table into one WSDL text. A single pass over the operations fills four
 * fragments (schema elements, messages, port operations, binding operations), which are then set
 * into a fixed frame. The fragments refer to each other by names built from op.Name, such as the
 * Request and Response messages, so a suffix changed in one fragment has to change in the others.
 * Names from the table go in unescaped and must therefore be valid XML names; the endpoint is
 * escaped.
 */
#include "service/wsdl.h"

#include <QStringList>

#include "service/isr_contract.h"

using namespace Qt::StringLiterals;

namespace wsdl {
namespace {

// Ampersands go first: replaced later, they would also hit the ones the other entities bring in
// and escape those twice. Quotes are covered because the result lands inside an attribute value.
QString XmlEscape(QString s) {
  s.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s).replace(u'"', u"&quot;"_s);
  return s;
}

// The prefixes returned here are bound on the root element in BuildIsrWsdl; a new one needs a
// declaration there and a schema that defines the type.
QString TypeOf(TSoapType t) {
  switch (t) {
    case TSoapType::Text: return u"xs:string"_s;
    case TSoapType::Int: return u"xs:int"_s;
    case TSoapType::Bool: return u"xs:boolean"_s;
    case TSoapType::Attachment: return u"tns:Attachment"_s;
    case TSoapType::TextArray: return u"tns:TextArray"_s;
    case TSoapType::InstInfoArray: return u"sys:TArray_srIntf_TInstInfo_"_s;
  }
  return u"xs:string"_s;
}

QString ElementLine(const QString &name, TSoapType t, bool required) {
  // An attachment may be absent (a refusal carries none); a Var parameter need not be sent.
  const bool optional = !required || t == TSoapType::Attachment;
  // The third slot brings its own leading space or nothing. Without minOccurs the schema default
  // of exactly one occurrence applies.
  return u"          <xs:element name=\"%1\" type=\"%2\"%3/>\n"_s.arg(name, TypeOf(t),
                                                                       optional ? u" minOccurs=\"0\""_s : QString());
}

// Both slots are filled in one call, so a percent sign inside the lines is not taken for a further
// slot.
QString WrapperElement(const QString &name, const QString &lines) {
  return u"      <xs:element name=\"%1\">\n        <xs:complexType>\n          <xs:sequence>\n%2"
         u"          </xs:sequence>\n        </xs:complexType>\n      </xs:element>\n"_s.arg(name, lines);
}

}  // namespace
}  // namespace wsdl

QByteArray BuildIsrWsdl(const QString &endpoint) {
  using namespace wsdl;
  QString elements, messages, portOps, bindingOps;
  for (const TSoapOperation &op : IsrOperations()) {
    QString in, out;
    // The return value, if there is one, leads the response, ahead of the parameters sent back.
    if (op.HasReturn) out += ElementLine(u"return"_s, op.Return, true);
    for (const TSoapParam &p : op.Params) {
      const QString name = QString::fromLatin1(p.Name);
      // A parameter that is neither In nor Out goes both ways. With a In, b both ways and c Out,
      // the request holds a and an optional b, and the response holds b and c.
      if (p.Dir != TSoapDir::Out) in += ElementLine(name, p.Type, p.Dir == TSoapDir::In);
      if (p.Dir != TSoapDir::In) out += ElementLine(name, p.Type, true);
    }
    elements += WrapperElement(op.Name, in) + WrapperElement(op.Name + u"Response"_s, out);
    // Each message has one part that points at a wrapper element, as the document/literal wrapped
    // style asks; the first slot is used several times and one arg call fills them all.
    messages += u"  <wsdl:message name=\"%1Request\">\n    <wsdl:part name=\"parameters\" element=\"tns:%1\"/>\n"
                u"  </wsdl:message>\n  <wsdl:message name=\"%1Response\">\n"
                u"    <wsdl:part name=\"parameters\" element=\"tns:%1Response\"/>\n  </wsdl:message>\n"_s.arg(op.Name);
    portOps += u"    <wsdl:operation name=\"%1\">\n      <wsdl:input message=\"tns:%1Request\"/>\n"
               u"      <wsdl:output message=\"tns:%1Response\"/>\n    </wsdl:operation>\n"_s.arg(op.Name);
    bindingOps += u"    <wsdl:operation name=\"%1\">\n      <soap:operation soapAction=\"%2\" style=\"document\"/>\n"
                  u"      <wsdl:input><soap:body use=\"literal\"/></wsdl:input>\n"
                  u"      <wsdl:output><soap:body use=\"literal\"/></wsdl:output>\n    </wsdl:operation>\n"_s
                      .arg(op.Name, QString::fromLatin1(IsrSoapAction(op.Name)));
  }
  // The same namespace serves the definitions and the service's own schema, so the tns prefix
  // resolves messages and elements alike.
  const QString ns = QString::fromUtf16(isr::KNamespace);
  QString w;
  w += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"_s;
  w += u"<wsdl:definitions name=\"ISrservice\" targetNamespace=\"%1\" xmlns:tns=\"%1\"\n"
       u"    xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"\n"
       u"    xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:si=\"urn:srIntf\" xmlns:sys=\"urn:System\">\n"_s.arg(ns);
  w += u"  <wsdl:types>\n"_s;
  // Three schemas, one per namespace: the service's imports urn:System, which imports urn:srIntf.
  // The imports give no location, as the schemas stand in the same types section.
  w += u"    <xs:schema targetNamespace=\"urn:srIntf\" elementFormDefault=\"unqualified\">\n"
       u"      <xs:complexType name=\"TInstInfo\">\n        <xs:sequence>\n"
       u"          <xs:element name=\"CTID\" type=\"xs:string\"/>\n"
       u"          <xs:element name=\"Name\" type=\"xs:string\"/>\n"
       u"          <xs:element name=\"LastPostTime\" type=\"xs:dateTime\" minOccurs=\"0\"/>\n"
       u"          <xs:element name=\"Living\" type=\"xs:boolean\"/>\n"
       u"        </xs:sequence>\n      </xs:complexType>\n    </xs:schema>\n"_s;
  w += u"    <xs:schema targetNamespace=\"urn:System\" elementFormDefault=\"unqualified\">\n"
       u"      <xs:import namespace=\"urn:srIntf\"/>\n"
       u"      <xs:complexType name=\"TArray_srIntf_TInstInfo_\">\n        <xs:sequence>\n"
       u"          <xs:element name=\"item\" type=\"si:TInstInfo\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n"
       u"        </xs:sequence>\n      </xs:complexType>\n    </xs:schema>\n"_s;
  // This schema stays open after its two fixed types, so that the wrapper elements can follow
  // inside it.
  w += u"    <xs:schema targetNamespace=\"%1\" elementFormDefault=\"unqualified\">\n"
       u"      <xs:import namespace=\"urn:System\"/>\n"
       u"      <xs:complexType name=\"Attachment\">\n        <xs:attribute name=\"href\" type=\"xs:string\"/>\n"
       u"      </xs:complexType>\n"
       u"      <xs:complexType name=\"TextArray\">\n        <xs:sequence>\n"
       u"          <xs:element name=\"item\" type=\"xs:string\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n"
       u"        </xs:sequence>\n      </xs:complexType>\n"_s.arg(ns);
  w += elements;
  w += u"    </xs:schema>\n  </wsdl:types>\n"_s;
  w += messages;
  w += u"  <wsdl:portType name=\"ISr\">\n"_s + portOps + u"  </wsdl:portType>\n"_s;
  w += u"  <wsdl:binding name=\"ISrbinding\" type=\"tns:ISr\">\n"
       u"    <soap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n"_s;
  w += bindingOps + u"  </wsdl:binding>\n"_s;
  w += u"  <wsdl:service name=\"ISrservice\">\n    <wsdl:port name=\"ISrPort\" binding=\"tns:ISrbinding\">\n"
       u"      <soap:address location=\"%1\"/>\n    </wsdl:port>\n  </wsdl:service>\n</wsdl:definitions>\n"_s
           .arg(XmlEscape(endpoint));
  // The bytes have to match the UTF-8 encoding declared in the first line.
  return w.toUtf8();
}
