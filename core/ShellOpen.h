#pragma once
#include <QString>
#include <QUrl>
#include <optional>

// Only absolute http and https addresses with a host are handed to the
// shell, never local files or programs. With `addScheme`, an address
// without a scheme gets "https://" first.
std::optional<QUrl> WebAddress(const QString& text, bool addScheme);
// Opens the address in the user's browser; false when it is not a web address.
bool OpenWebAddress(const QString& text, bool addScheme);
// A new mail to the address with an empty subject, as the user's mail
// program opens it.
std::optional<QUrl> MailAddress(const QString& address);
