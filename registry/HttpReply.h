#pragma once

#include "registry/RegistryEndpoint.h"

#include <optional>
#include <string>
#include <string_view>

namespace zolu {

// The body of a whole reply, as read until the server closed the connection:
// everything after the first empty line (a reply without one loses its first
// three characters, as it always has). A status line other than 2xx, or a
// chunked body that does not decode, gives no body. On a free host the
// advertisement in front, up to and including the first "</script>", is cut.
std::optional<std::string> ReplyBody(std::string_view reply, const RegistryEndpoint& endpoint);

} // namespace zolu
