/*
 * Parses the news file. A fixed first line is followed by two address lines, and the rest is the
 * text. Each address is kept only if IsWebAddress accepts it, so the view can leave a button
 * disabled for an empty address.
 */
#include "registry/News.h"

#include <QString>
#include <QUrl>

namespace zolu {
namespace {

std::string TakeLine(std::string_view& text) {
    const auto end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    // A final line without CR LF takes all the remaining text and leaves `text` empty. Only spaces
    // are trimmed, not tabs.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return std::string(line);
}

std::string WebAddressOrEmpty(std::string address) {
    return IsWebAddress(address) ? address : std::string();
}

} // namespace

bool IsWebAddress(std::string_view address) {
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        // Control characters, spaces and bytes above 126 are rejected before parsing, so QUrl only
        // ever sees plain ASCII.
        if (b <= 32 || b >= 127) return false;
    }
    const QUrl url(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

std::optional<News> ReadNews(std::string_view body) {
    if (!body.starts_with("ZOLUv2\r\n")) return std::nullopt;
    std::string_view text = body.substr(8);
    News news;
    news.PageAddress = WebAddressOrEmpty(TakeLine(text));
    news.ForumAddress = WebAddressOrEmpty(TakeLine(text));
    // The remainder is kept unchanged, including its line breaks.
    news.Text = std::string(text);
    return news;
}

} // namespace zolu
