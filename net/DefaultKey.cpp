/*
 * Decides the default key for a run. An unset variable yields the built-in key. A set one is
 * checked by DefaultKeyProblem and is either accepted as given or refused with a message.
 */
#include "net/DefaultKey.h"

#include <algorithm>
#include <cstdlib>

namespace zolu {

// Stops the build if the built-in key would itself fail the length check below.
static_assert(kBuiltInDefaultKey.size() == kDefaultKeyLength);

std::string DefaultKeyProblem(std::string_view candidate) {
    const std::string rule = std::string(kDefaultKeyVariable) + " must be exactly " +
                             std::to_string(kDefaultKeyLength) +
                             " printable ASCII characters (codes 32 to 126)";
    // Length is checked first, so a value of the wrong size reports its character count and is
    // never scanned for characters.
    if (candidate.size() != kDefaultKeyLength)
        return rule + "; the value given has " + std::to_string(candidate.size()) + " characters.";
    const bool printable = std::all_of(candidate.begin(), candidate.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code >= 32 && code <= 126;
    });
    if (!printable) return rule + "; the value given contains other characters.";
    return {};
}

DefaultKeyChoice ChooseDefaultKey(const char* environmentValue) {
    if (environmentValue == nullptr) return {std::string(kBuiltInDefaultKey), {}};
    std::string problem = DefaultKeyProblem(environmentValue);
    if (!problem.empty()) return {{}, std::move(problem)};
    return {environmentValue, {}};
}

DefaultKeyChoice DefaultKeyFromEnvironment() {
    return ChooseDefaultKey(std::getenv(kDefaultKeyVariable));
}

} // namespace zolu
