/*
 * Abstract get and set pairs for four text settings of outgoing mail (server address, domain name,
 * sender and password); it stores nothing itself, so the implementing class holds the values.
 */
#pragma once
// The kernel's e-mail account (SMTP).

#include <QString>

namespace morvel {

class IMail {
public:
    virtual ~IMail() = default;
    virtual QString getSmtpServerAddress() const = 0;
    virtual void setSmtpServerAddress(const QString& address) = 0;
    virtual QString getDomainName() const = 0;
    virtual void setDomainName(const QString& domain) = 0;
    virtual QString getMailFrom() const = 0;
    virtual void setMailFrom(const QString& account) = 0;
    virtual QString getMailPassword() const = 0;
    virtual void setMailPassword(const QString& password) = 0;
};

} // namespace morvel
