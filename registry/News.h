#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolu {

// The news file: "ZOLUv2" CR LF, the page address, the forum address, then the
// news text. The text is plain text (Windows-1255) and must be shown as such,
// never as markup. An address that is not an http or https address with a host
// comes out empty, so its button stays disabled.
struct News {
    std::string PageAddress;
    std::string ForumAddress;
    std::string Text;
};

// No value when the file does not start with "ZOLUv2" CR LF. A missing line end
// after an address ends that address at the end of the file.
std::optional<News> ReadNews(std::string_view body);

// http:// or https:// with a host, nothing that could start a program or open a file.
bool IsWebAddress(std::string_view address);

} // namespace zolu
