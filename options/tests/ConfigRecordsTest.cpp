/*
 * Tests the record format of the config file. ReadRecords splits raw bytes into fields, and
 * WriteRecord turns one text into a quoted record ending in CRLF. A parameterized table pins each
 * reading rule: line ends, trimming of unquoted blanks, commas inside quotes, doubled quotes and
 * text after a closing quote. Round-trip tests check that anything written reads back as the same
 * single field, also when another record follows it.
 */
#include "options/ConfigRecords.h"

#include <gtest/gtest.h>

namespace {

using zolu::ReadRecords;
using zolu::WriteRecord;
using Fields = std::vector<std::string>;

// One table row: the raw file bytes, and the fields ReadRecords must return for them.
struct ReadCase {
    const char* bytes;
    Fields fields;
};

// gtest calls this to name a failing parameter. It spells CR and LF as \r and \n so the line ends
// of a case stay visible in the output.
void PrintTo(const ReadCase& c, std::ostream* os) {
    for (char ch : std::string_view(c.bytes))
        *os << (ch == '\r' ? "\\r" : ch == '\n' ? "\\n" : std::string(1, ch));
}

class ReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, SplitsFieldsLikeTheFileFormatSays) {
    EXPECT_EQ(ReadRecords(GetParam().bytes), GetParam().fields) << GetParam().bytes;
}

// A lone CR, a lone LF or a CRLF each end a record. After a closing quote, the rest of the field
// up to the comma or line end is dropped, so "\"A\"junk,C\r\n" yields A and then C.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadTable,
    testing::Values(ReadCase{"", {}}, ReadCase{"\"A=1\"\r\n\"B=2\"\r\n", {"A=1", "B=2"}},
                    ReadCase{"\"A=1\"\r\n\"B=2\"", {"A=1", "B=2"}}, // no final line end
                    ReadCase{"\"A=1\"\n\"B=2\"\r\"C\"\r\n", {"A=1", "B=2", "C"}},
                    ReadCase{"  A = 1 \t,B\r\n", {"A = 1", "B"}}, // unquoted: blanks trimmed
                    ReadCase{"\" A = 1 \"\r\n", {" A = 1 "}},     // quoted: kept
                    ReadCase{"   \"A\"\r\n", {"A"}},              // blanks before the quote
                    ReadCase{"\"A,B\",\"C\"\r\n", {"A,B", "C"}},  // comma inside quotes
                    ReadCase{"\"A\"junk,C\r\n", {"A", "C"}},      // rest after the quote skipped
                    ReadCase{"\"A\"junk\"more\"\r\n\"B\"\r\n", {"A", "B"}},
                    ReadCase{"\"open\r\n\"B\"\r\n", {"open", "B"}}, // missing quote ends at the line
                    ReadCase{"\"\"\r\n\"\"\"\"\r\n", {"", "\""}},   // empty record, one quote
                    ReadCase{"\"a\"\"b\"\"\"\r\n", {"a\"b\""}},     // doubled quotes read as one
                    ReadCase{"x\"y\r\n", {"x\"y"}},                 // quote inside an unquoted field
                    ReadCase{"\r\n\"A\"\r\n", {"", "A"}}, ReadCase{"A,\r\n", {"A", ""}},
                    ReadCase{"\"\xE0\xFA\"\r\n", {"\xE0\xFA"}}));

TEST(WriteRecord, WritesQuotedTextWithCrLf) {
    EXPECT_EQ(WriteRecord("USER=Dan"), "\"USER=Dan\"\r\n");
    EXPECT_EQ(WriteRecord(""), "\"\"\r\n");
    EXPECT_EQ(WriteRecord("a\"b"), "\"a\"\"b\"\r\n");
}

// The texts have quotes at the ends, doubled quotes, blanks, commas and an embedded NUL. The NUL
// case is built with an explicit length of 8 so the string keeps the bytes after it.
TEST(WriteRecord, EveryTextWithoutLineBreaksReadsBackIntact) {
    const std::string texts[] = {"\"",
                                 "\"\"",
                                 "\"start",
                                 "end\"",
                                 "a\"\"\"b",
                                 "  blanks  ",
                                 "a,b",
                                 ",",
                                 "=\"=",
                                 "\xE0\"\xFA",
                                 std::string("nul\0byte", 8)};
    for (const std::string& text : texts) {
        EXPECT_EQ(ReadRecords(WriteRecord(text)), Fields{text}) << text;
        // Appending a second record checks that a written record stops exactly at its CRLF, so
        // nothing leaks into the next field.
        EXPECT_EQ(ReadRecords(WriteRecord(text) + WriteRecord("next")), (Fields{text, "next"})) << text;
    }
}

} // namespace
