/*
 * Splits Configs.ini bytes into fields and writes single records back in the quoted form the
 * reader accepts. ReadRecords treats a comma and a line end alike as separators, so a line holding
 * a comma yields several fields; WriteRecord puts one quoted field on each line.
 */
#include "options/ConfigRecords.h"

namespace zolu {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Example: the bytes  "a""b" x,c  followed by CR LF give two fields, a"b and c. The doubled quote
// reads as one, the text after the closing quote is skipped up to the comma, and the final line
// end adds no field. An empty line in the middle, or a comma right before a line end, yields one
// empty field.
std::vector<std::string> ReadRecords(std::string_view bytes) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::size_t start = i;
        while (i < n && IsBlank(bytes[i]))
            ++i;
        std::string field;
        if (i < n && bytes[i] == '"') {
            ++i;
            while (i < n && !IsLineEnd(bytes[i])) {
                if (bytes[i] == '"') {
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i; // closing quote
                    break;
                }
                field += bytes[i++];
            }
            while (i < n && bytes[i] != ',' && !IsLineEnd(bytes[i]))
                ++i;
        } else {
            // Back to the field's start so the unquoted text is cut from there; TrimBlanks then
            // drops the leading blanks along with the trailing ones.
            i = start;
            while (i < n && bytes[i] != ',' && !IsLineEnd(bytes[i]))
                ++i;
            field = std::string(TrimBlanks(bytes.substr(start, i - start)));
        }
        fields.push_back(std::move(field));
        // Step over the separator: a comma, or one line end (CR LF counts once).
        if (i < n && bytes[i] == ',') {
            ++i;
        } else if (i < n && bytes[i] == '\r') {
            ++i;
            if (i < n && bytes[i] == '\n') ++i;
        } else if (i < n && bytes[i] == '\n') {
            ++i;
        }
    }
    return fields;
}

// The reserve covers the two quotes and CR LF of a record without quotes; each doubled quote grows
// the string past it. Example: a"b becomes "a""b" followed by CR LF.
std::string WriteRecord(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += "\"\"";
        else if (IsLineEnd(c))
            out += ' ';
        else
            out += c;
    }
    out += "\"\r\n";
    return out;
}

} // namespace zolu
