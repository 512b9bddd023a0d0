#pragma once

#include <string>
#include <string_view>

namespace zolu {

// The key that scrambles the first message of every connection, before the
// host has handed out the key of its game. Every copy of the program must use
// the same value, or nobody can join anybody. ZOLU_DEFAULT_KEY replaces it
// without rebuilding; a private group of players can agree on their own.
inline constexpr std::string_view kBuiltInDefaultKey = "ZoLu*7Qm#Tr4ns!Kv9@Wd2%Hx6^Pb3&Nf8+Gs";
inline constexpr std::size_t kDefaultKeyLength = 37;
inline constexpr const char* kDefaultKeyVariable = "ZOLU_DEFAULT_KEY";

// Empty when the text may serve as the default key, otherwise the message to
// show at start-up. The message never repeats the value.
std::string DefaultKeyProblem(std::string_view candidate);

struct DefaultKeyChoice {
    std::string key;     // empty when refused
    std::string problem; // empty when accepted
};

// The default key for this run from the value of ZOLU_DEFAULT_KEY (nullptr
// when the variable is not set).
DefaultKeyChoice ChooseDefaultKey(const char* environmentValue);

// Same, reading the environment of this process.
DefaultKeyChoice DefaultKeyFromEnvironment();

} // namespace zolu
