/*
 * Checks the lobby rules in the order the lobby applies them: the name filter on arrival, then the
 * reserved-name check. It also checks the connection buttons, the host key's form and range, and
 * which addresses may be handed to a browser.
 */
#include "lobby/LobbyRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace zolu;

namespace {

// ---- a name however it arrives, then the check when the field is left -------------------

struct NameCase {
    const char* name;
    std::string arrived;
    std::string kept;
};

// Lets gtest print a failing case by its name rather than by its raw byte strings.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class NameRules : public testing::TestWithParam<NameCase> {};

TEST_P(NameRules, FilterThenReservedCheck) {
    // The filter runs before the check, so the reserved check sees the name with spaces and other
    // filtered bytes gone: "r n 8 w" becomes "rn8w" and then "kaka".
    EXPECT_EQ(lobby::CheckedUserName(lobby::ArrivedName(GetParam().arrived)), GetParam().kept);
}

// The lambda below turns each case's name field into its test name. These names must therefore be
// unique and made only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, NameRules,
    testing::Values(NameCase{"Plain", "Dana", "Dana"},
                    NameCase{"SpacesWouldSplitTheNamesList", "Dana Cohen ", "DanaCohen"},
                    NameCase{"TabsAndLineBreaksGo", "Da\tna\r\n", "Dana"},
                    NameCase{"HebrewLettersStay", "\xF9\xEC\xE5\xED", "\xF9\xEC\xE5\xED"},
                    NameCase{"BytesOutsideTheFilterGo",
                             "A\x01\x7F\x80\xFB"
                             "B",
                             "AB"},
                    NameCase{"Reserved", "rn8w", "kaka"}, NameCase{"ReservedSpreadOut", "xRyyNz8W", "kaka"},
                    NameCase{"ReservedWithDashes", "r-n-8-w", "kaka"},
                    NameCase{"ReservedOnceTheSpacesAreGone", "r n 8 w", "kaka"},
                    NameCase{"WrongOrderKept", "wn8r", "wn8r"}, NameCase{"ThreeOfFourKept", "RN8", "RN8"},
                    NameCase{"CutWhereTheHostCutsIt", std::string(25, 'x'), std::string(20, 'x')},
                    NameCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(ConnectionButtons, HostNeedsANameConnectNeedsBoth) {
    using B = lobby::ConnectionButtons;
    EXPECT_EQ(lobby::ButtonsFor("", "10.0.0.1"), (B{false, false}));
    EXPECT_EQ(lobby::ButtonsFor("", ""), (B{false, false}));
    EXPECT_EQ(lobby::ButtonsFor("Dana", ""), (B{true, false}));
    EXPECT_EQ(lobby::ButtonsFor("Dana", "10.0.0.1"), (B{true, true}));
}

TEST(HostKey, NameThenFourDigitsCoveringTheWholeRange) {
    // A fixed seed makes the 20000 draws the same on every run, so the check that both 1000 and
    // 9999 turn up cannot fail by chance.
    SeededRandom random(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const std::string key = lobby::MakeHostKey("Dana", random);
        // Eight characters are the four of the name followed by exactly four digits.
        ASSERT_EQ(key.size(), 8u);
        ASSERT_EQ(key.substr(0, 4), "Dana");
        const int number = std::stoi(key.substr(4));
        ASSERT_GE(number, 1000);
        ASSERT_LE(number, 9999);
        seen.insert(number);
    }
    EXPECT_TRUE(seen.count(1000) && seen.count(9999)) << "both ends can come up";
}

// ---- what the lobby hands to the desktop's browser ---------------------------------------

struct AddressCase {
    const char* address;
    bool opens;
};

class WebAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, OnlyWebPagesWithAHost) {
    EXPECT_EQ(lobby::IsOpenableWebAddress(QString::fromLatin1(GetParam().address)), GetParam().opens)
        << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddresses,
    testing::Values(AddressCase{"http://zolu.example/zoluforum/", true},
                    AddressCase{"https://zolu.example:8443/page?x=1", true},
                    AddressCase{"  HTTP://Zolu.Example/  ", true}, AddressCase{"http://10.0.0.7/", true},
                    AddressCase{"", false}, AddressCase{"zolu.example/page", false},
                    AddressCase{"http://", false}, AddressCase{"http:///etc/passwd", false},
                    AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                    AddressCase{"ftp://zolu.example/", false},
                    AddressCase{"mailto:someone@zolu.example", false},
                    AddressCase{"http://zo lu.example/", false}));

} // namespace
