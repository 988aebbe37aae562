#pragma once
// The JSON answers the service sends as attachments: the client configuration and the
// login answer with the account record and the course knowledge base.
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

struct TAccountRow;

// The brand record of this service; NameCH is the brand the copy asked for, or the
// service's own name when it named none.
nlohmann::ordered_json ServiceBrandInfo(const QString &brandName);

// "ClientExeLegalVersion" is the running version, so no update starts; the welcome
// page's digest and address are those of the page shipped with the program.
nlohmann::ordered_json ClientConfiguration(const QString &brandName, const QByteArray &welcomePage,
                                           const QString &welcomeUrl);

// "ClientUser" with the session token as "PW", and "UcBooks". "ForceChangePW" tells the
// program that the password is a recovery's temporary one and must be replaced first.
nlohmann::ordered_json LoginAnswer(const TAccountRow &account, const QString &brandName, const QString &sessionToken);

// The course knowledge base shipped with the service.
const nlohmann::ordered_json &ShippedUcBooks();
