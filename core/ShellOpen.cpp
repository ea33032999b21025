/*
 * Turns user text into URLs for the shell. WebAddress accepts only absolute http or https
 * addresses with a host, OpenWebAddress hands an accepted one to the shell service, and
 * MailAddress builds a mailto URL.
 */
#include "core/ShellOpen.h"

#include <QRegularExpression>

#include "platform/Services.h"

std::optional<QUrl> WebAddress(const QString& text, bool addScheme)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (addScheme && !scheme.match(t).hasMatch()) t.prepend(QStringLiteral("https://"));
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString s = url.scheme();
    // Case matters: only the lower-case schemes the user wrote as web addresses.
    if (s != QLatin1String("http") && s != QLatin1String("https")) return std::nullopt;
    if (!t.startsWith(s + QLatin1Char(':'))) return std::nullopt;
    return url;
}

bool OpenWebAddress(const QString& text, bool addScheme)
{
    const auto url = WebAddress(text, addScheme);
    if (!url) return false;
    services().shell->open(*url);
    return true;
}

std::optional<QUrl> MailAddress(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    url.setQuery(QStringLiteral("subject="));
    // An empty or blank address leaves the path empty and gives nothing.
    if (!url.isValid() || url.path().isEmpty()) return std::nullopt;
    return url;
}
