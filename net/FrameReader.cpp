/*
 * Turns a byte stream into payloads: Feed collects four length digits, then that many bytes, and
 * emits each finished payload; a partial length or payload waits in buffer_ for the next call.
 */
#include "net/FrameReader.h"

#include "net/Framing.h"

#include <algorithm>

namespace zolu {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

void FrameReader::Reset() {
    buffer_.clear();
    expected_ = 0;
    fed_ = 0;
}

std::vector<std::string> FrameReader::Feed(std::string_view chunk) {
    std::vector<std::string> payloads;
    fed_ += chunk.size();
    // A loop rather than recursion over the rest of the chunk: a peer can send
    // thousands of tiny frames in one read.
    for (;;) {
        if (expected_ == 0) {
            std::size_t position = buffer_.size();
            // position counts length positions used, digits or not, so "0x12" fills all four
            // positions but keeps only three digits.
            while (position < kLengthFieldSize && !chunk.empty()) {
                const char c = chunk.front();
                chunk.remove_prefix(1);
                ++position;
                if (IsDigit(c)) buffer_.push_back(c);
            }
            if (buffer_.size() >= kLengthFieldSize) {
                int length = 0;
                for (std::size_t i = 0; i < kLengthFieldSize; ++i)
                    length = length * 10 + (buffer_[i] - '0');
                expected_ = length;
                buffer_.clear();
            }
        }
        // Reached with a length of 0 or an incomplete length; whatever is left of the chunk is
        // dropped.
        if (expected_ <= 0) return payloads;

        const std::size_t needed = static_cast<std::size_t>(expected_) - buffer_.size();
        const std::size_t take = std::min(needed, chunk.size());
        buffer_.append(chunk.substr(0, take));
        chunk.remove_prefix(take);
        // Example: "0003abc0002x" yields "abc", then holds "x" with expected_ at 2 until the next
        // Feed supplies one more byte.
        if (buffer_.size() == static_cast<std::size_t>(expected_)) {
            payloads.push_back(std::move(buffer_));
            buffer_.clear();
            expected_ = 0;
        }
        if (chunk.empty()) return payloads;
    }
}

} // namespace zolu
